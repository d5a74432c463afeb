/*
 * All modal questions reach dialogs(), which returns a counting seam. That seam raises an open
 * count around each call and forwards the call to currentSeam, which is the Qt implementation
 * unless setDialogSeam installed another. The Qt implementation builds message boxes with
 * makeMessageBox and file dialogs with runFileDialog, turning the "text|pattern" filters into Qt's
 * form through qtFilters and filterExtension. ScriptedDialogs records every question and answers
 * it from queues, and it can first run a nested event loop so that posted work runs the way it
 * does under a real modal box. The application title is a function-local static that serves as the
 * fallback caption.
 */
#include "ui/frame/DialogSeam.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// filterIndex counts from 1, and an index out of range leaves *selected empty. For example, "bin
// files (*.bin)|*.bin|hex files (*.hex)|*.hex" with index 2 selects "hex files (*.hex)"; the
// returned list is joined with ";;".
QString dialogFilter(const FileDialogSpec& request, QString* selected) {
    const QStringList filters = qtFilters(request.filter);
    if (selected && request.filterIndex >= 1 && request.filterIndex <= filters.size())
        *selected = filters[request.filterIndex - 1];
    return filters.join(";;");
}

FileDialogResult runFileDialog(QWidget* parent, const FileDialogSpec& request, bool save) {
    QFileDialog dialog(parent, request.title, request.initialDir);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save dialog always accepts a new name; fileMustExist applies only to opening.
    dialog.setFileMode(
        save ? QFileDialog::AnyFile
             : (request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (save && !request.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString selected;
    const QString filter = dialogFilter(request, &selected);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!selected.isEmpty())
        dialog.selectNameFilter(selected);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    // The lambda holds references to dialog and request; these outlive the connection because the
    // connection ends with the dialog, which lives only inside this function.
    if (request.extensionFollowsType) {
        const QStringList filters = qtFilters(request.filter);
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &request, filters](const QString& chosen) {
                             // A filter that is not found gives -1 + 1 = 0, filterExtension
                             // returns empty for it, and the suffix stays as it was.
                             const int index = static_cast<int>(filters.indexOf(chosen)) + 1;
                             const QString extension = filterExtension(request.filter, index);
                             if (!extension.isEmpty())
                                 dialog.setDefaultSuffix(extension);
                         });
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    FileDialogResult result;
    // A cancel returns an empty fileName, so accepted() is false.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return result;
    result.fileName = dialog.selectedFiles().first();
    // If the filter the user left is not in the list, the requested index is kept.
    result.filterIndex =
        static_cast<int>(qtFilters(request.filter).indexOf(dialog.selectedNameFilter())) + 1;
    if (result.filterIndex < 1)
        result.filterIndex = request.filterIndex;
    return result;
}

class QtDialogs : public DialogSeam {
public:
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        // exec() of a box built with standard buttons returns the button that was clicked. The
        // temporary unique_ptr deletes the box at the end of this statement.
        return static_cast<QMessageBox::StandardButton>(
            makeMessageBox(parent, icon, title, text, buttons, defaultButton)->exec());
    }
    FileDialogResult openFile(QWidget* parent, const FileDialogSpec& request) override {
        return runFileDialog(parent, request, false);
    }
    FileDialogResult saveFile(QWidget* parent, const FileDialogSpec& request) override {
        return runFileDialog(parent, request, true);
    }
    int exec(QDialog* dialog) override { return dialog->exec(); }
};

QtDialogs qtDialogs;
// Never null: setDialogSeam maps nullptr back to qtDialogs.
DialogSeam* currentSeam = &qtDialogs;

// Every question goes through this one: it hands the question to the seam in use and counts the
// questions open meanwhile, for questionOpen().
class CountingSeam : public DialogSeam {
public:
    int open = 0;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override {
        // The guard raises the count for the length of the call and lowers it on any exit, so a
        // question asked from inside another one counts 2.
        const Open question(open);
        return currentSeam->message(parent, icon, title, text, buttons, defaultButton);
    }
    FileDialogResult openFile(QWidget* parent, const FileDialogSpec& request) override {
        const Open question(open);
        return currentSeam->openFile(parent, request);
    }
    FileDialogResult saveFile(QWidget* parent, const FileDialogSpec& request) override {
        const Open question(open);
        return currentSeam->saveFile(parent, request);
    }
    int exec(QDialog* dialog) override {
        const Open question(open);
        return currentSeam->exec(dialog);
    }

private:
    struct Open {
        explicit Open(int& count) : count_(count) { ++count_; }
        ~Open() { --count_; }
        Open(const Open&) = delete;
        Open& operator=(const Open&) = delete;
        int& count_;
    };
};

CountingSeam countingSeam;

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) {
    // Texts may break their lines with CR LF or a lone CR; Qt breaks on LF.
    QString shown = text;
    // CR LF is replaced first; the other order would turn "a\r\nb" into "a\n\nb", an extra blank
    // line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty title falls back to applicationTitle().
    auto box = std::make_unique<QMessageBox>(icon, title.isEmpty() ? applicationTitle() : title,
                                             QString(), buttons, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    box->setDefaultButton(defaultButton);
    return box;
}

DialogSeam& dialogs() {
    return countingSeam;
}

bool questionOpen() {
    return countingSeam.open > 0;
}

void setDialogSeam(DialogSeam* seam) {
    currentSeam = seam ? seam : &qtDialogs;
}

namespace {
QString& title() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // other files' statics are initialised.
    static QString text;
    return text;
}
} // namespace

void setApplicationTitle(const QString& text) {
    title() = text;
}

QString applicationTitle() {
    return title();
}

QString filterExtension(const QString& pipeFilter, int filterIndex) {
    const QStringList parts = pipeFilter.split('|');
    // Texts sit at even parts and patterns at odd ones. For example, index 2 of "bin files
    // (*.bin)|*.bin|hex files (*.hex)|*.hex" gives at = 2*1+1 = 3, which is "*.hex", and the
    // result is "hex".
    const qsizetype at = 2 * (static_cast<qsizetype>(filterIndex) - 1) + 1;
    if (filterIndex < 1 || at >= parts.size())
        return {};
    // Only the first pattern of a list counts: "*.a;*.b" gives "*.a".
    const QString pattern = parts[at].section(';', 0, 0).trimmed();
    const qsizetype dot = pattern.lastIndexOf('.');
    // "*.*" gives an empty extension because its suffix holds '*', and a pattern with no dot gives
    // none either.
    if (dot < 0 || pattern.mid(dot + 1).contains('*'))
        return {};
    return pattern.mid(dot + 1);
}

QStringList qtFilters(const QString& pipeFilter) {
    QStringList result;
    const QStringList parts = pipeFilter.split('|');
    // A trailing text without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces. For example, "hex files|*.hex;*.ihx" becomes "hex
        // files (*.hex *.ihx)".
        patterns.replace(';', ' ');
        const QString& text = parts[i];
        // "bin files (*.bin)" already names its pattern; others get it appended.
        result << (text.contains('(') ? text : QStringLiteral("%1 (%2)").arg(text, patterns));
    }
    return result;
}

void DialogSeam::inform(QWidget* parent, const QString& text) {
    message(parent, QMessageBox::Information, QString(), text, QMessageBox::Ok, QMessageBox::Ok);
}

void DialogSeam::error(QWidget* parent, const QString& text) {
    message(parent, QMessageBox::Critical, QString(), text, QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton DialogSeam::ask(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons) {
    // With no default button, the Qt box picks its own default, and ScriptedDialogs falls back to
    // Ok or Cancel.
    return message(parent, QMessageBox::Question, QString(), text, buttons, QMessageBox::NoButton);
}

void ScriptedDialogs::letQueuedWorkRun(std::function<void()> arrivals) {
    // Once this is switched on, it stays on for every later question.
    queuedWorkRuns_ = true;
    arrivals_ = std::move(arrivals);
}

void ScriptedDialogs::whileOpen() {
    if (!queuedWorkRuns_)
        return;
    // A loop of its own, as the box's: the deferred deletes of the work done inside it run here,
    // those the asking handler posted before it asked do not.
    QEventLoop loop;
    // The work is queued so that it runs inside loop.exec(), in the new loop and not in the
    // caller's.
    QMetaObject::invokeMethod(
        &loop,
        [this, &loop] {
            if (arrivals_)
                arrivals_();
            // This delivers whatever the arrivals and earlier work have posted so far.
            QCoreApplication::sendPostedEvents();
            // The quit is queued behind the events those deliveries posted in turn, so they run
            // before the loop ends.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    loop.exec();
}

QMessageBox::StandardButton ScriptedDialogs::message(QWidget* parent, QMessageBox::Icon icon,
                                                     const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton) {
    // The message is recorded before whenShown runs, so the callback sees it as messages.back().
    messages.push_back({icon, title, text, buttons});
    if (whenShown)
        whenShown(parent, messages.back());
    whileOpen();
    // Answers are used in the order they were queued, one per question of any kind of box.
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    if (defaultButton != QMessageBox::NoButton)
        return defaultButton;
    // With no scripted answer and no default, a box offering Ok gets Ok; any other box gets
    // Cancel, even one without a Cancel button.
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
}

FileDialogResult ScriptedDialogs::openFile(QWidget*, const FileDialogSpec& request) {
    fileDialogs.push_back(request);
    whileOpen();
    if (files.empty())
        return {};
    const auto result = files.front();
    files.pop_front();
    return result;
}

FileDialogResult ScriptedDialogs::saveFile(QWidget* parent, const FileDialogSpec& request) {
    // Open and save share one record (fileDialogs) and one answer queue (files).
    FileDialogResult result = openFile(parent, request);
    // As the Qt dialog does when the extension follows the type: a name typed without one gets
    // the extension of the type the answer picked.
    if (result.accepted() && request.extensionFollowsType &&
        QFileInfo(result.fileName).suffix().isEmpty()) {
        // For example, "dump" answered with filterIndex 2 of the hex filter above becomes
        // "dump.hex"; a name that already has a suffix is left alone.
        const QString extension = filterExtension(request.filter, result.filterIndex);
        if (!extension.isEmpty())
            result.fileName += QLatin1Char('.') + extension;
    }
    return result;
}

int ScriptedDialogs::exec(QDialog* dialog) {
    // The dialog is recorded by its objectName, or by its class name when it has none.
    dialogsShown.push_back(dialog->objectName().isEmpty()
                               ? QString::fromLatin1(dialog->metaObject()->className())
                               : dialog->objectName());
    whileOpen();
    // With no handler queued, the dialog is rejected without being touched.
    if (dialogHandlers.empty())
        return QDialog::Rejected;
    auto handler = std::move(dialogHandlers.front());
    dialogHandlers.pop_front();
    return handler(dialog);
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const auto& m : messages)
        result << m.text;
    return result;
}
