#pragma once
// What both programs' screenshot tools share: the offscreen start, the output folder, letting the
// simulated adapters' work run, the picture of a window with its caption bar, and the expert
// window's pictures.

#include "ui/frame/DialogSeam.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

class MainFrame;
class QWidget;
class UsbKit;

// The argument that asks for the names of the pictures instead of the pictures.
inline constexpr const char* NamesOnly = "--names";

// Checks the command line (one argument, OUTDIR or NamesOnly) and selects the offscreen platform
// and the simulated adapters; call before the QApplication is made. False after a usage message.
bool prepareShots(int argc, char* argv[]);

// OUTDIR, created when missing; nullopt after a message when it cannot be.
std::optional<QDir> shotFolder(const char* path);

// Delivers the kit's callbacks and the window work they posted.
void settle(UsbKit* kit);

// Shows the program's frame window, lets its start run (it waits for the frame's first paint)
// and settles; false after a message when the start did not run.
bool startFrame(MainFrame& frame, UsbKit* kit);

// The window as the desktop shows it: its caption bar above it (the offscreen platform draws no
// window decoration); a frame with a maximised device window shows that window's caption after
// its own, as the desktop's MDI frames do.
QPixmap withCaption(QWidget& window, const QString& child = QString());

// Saves `picture` as PNG through the safe writer and names the file on standard output; false
// after a message "<file> was not saved: <reason>" on standard error (the old file stays).
bool saveShot(const QPixmap& picture, const QString& path);

// Opens `page` (an expert data file's text) in the expert window through its Open item, the
// dialog seam `answers` choosing a scratch file named `fileName`, and sends every message with
// Send All; the page then counts as saved. Returns the window (nullptr when there is none).
template <class Expert>
Expert* sendExpertPage(Expert* expert, const char* page, const QString& fileName,
                       ScriptedDialogs& answers) {
    if (!expert)
        return nullptr;
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page) < 0)
        return expert;
    file.close();
    answers.files.push_back({path});
    expert->mnuOpenClick();
    expert->btnSendAll->click();
    expert->ExpertModified = false;
    return expert;
}

// The expert window's three pictures, added to `list`: `name`, the window with its page sent
// (nullptr: the frame, the window maximised in it); `name`-editor, its message editor opened on
// the grid's row `editorRow`; `name`-sequence, its sequence editor. `withPage` opens the window
// with its page sent (sendExpertPage) on the frame it is given; `editor` and `sequence` are the
// program's pointers to its two editor windows.
template <class Shot, class WithPage, class Editor, class SequenceEditor>
void addExpertShots(std::vector<Shot>& list, const QString& name, WithPage withPage, int editorRow,
                    const QPointer<Editor>& editor, const QPointer<SequenceEditor>& sequence) {
    list.push_back({name, [withPage](auto& frame) -> QWidget* {
                        withPage(frame);
                        return nullptr;
                    }});
    list.push_back(
        {name + QStringLiteral("-editor"), [withPage, editorRow, &editor](auto& frame) -> QWidget* {
             auto* expert = withPage(frame);
             if (!expert)
                 return nullptr;
             expert->setCurrentRow(editorRow);
             expert->grdDataDblClick();
             expert->ExpertModified = false;
             return editor.data();
         }});
    list.push_back(
        {name + QStringLiteral("-sequence"), [withPage, &sequence](auto& frame) -> QWidget* {
             auto* expert = withPage(frame);
             if (!expert)
                 return nullptr;
             expert->edtSequenceDblClick();
             expert->ExpertModified = false;
             return sequence.data();
         }});
}

// The catalog entry whose window the picture `name` shows: the one of that picture marked as its
// sample, else the first of it; nullptr when no entry has that picture. `entries` holds the
// program's catalog entries or pointers to them.
template <class Entries> auto pictureSample(const Entries& entries, std::string_view name) {
    using Item = std::remove_cvref_t<decltype(*std::begin(entries))>;
    using Entry = std::remove_pointer_t<Item>;
    const Entry* first = nullptr;
    for (const auto& item : entries) {
        const Entry* entry = nullptr;
        if constexpr (std::is_pointer_v<Item>)
            entry = item;
        else
            entry = &item;
        if (entry->picture.name != name)
            continue;
        if (entry->picture.sample)
            return entry;
        if (!first)
            first = entry;
    }
    return first;
}
