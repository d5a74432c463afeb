#pragma once
// Every modal question the programs ask goes through this seam: message boxes, open and save
// dialogs and the programs' own modal dialogs. The programs use the Qt dialogs; tests install a
// ScriptedDialogs that answers without blocking.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

// An open or save dialog as the windows describe it. The filter uses the "text|pattern|..."
// pairs of the programs' file dialogs; filterIndex counts from 1.
struct FileDialogSpec {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString defaultExt; // without the dot; empty = none
    QString initialDir;
    QString fileName;
    bool overwritePrompt = false;
    bool fileMustExist = false;
    // The default extension follows the file type the user picks while the dialog is open, so
    // that a name typed without extension gets the extension of the chosen type.
    bool extensionFollowsType = false;
};

// The extension of the first pattern of filter `filterIndex` (1-based) of a "text|pattern|..."
// filter ("hex" for "*.hex"); empty when there is none.
QString filterExtension(const QString& pipeFilter, int filterIndex);

// The chosen file, empty when the dialog was cancelled, with the filter index the user left.
struct FileDialogResult {
    QString fileName;
    int filterIndex = 1;
    bool accepted() const { return !fileName.isEmpty(); }
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    virtual FileDialogResult openFile(QWidget* parent, const FileDialogSpec& request) = 0;
    virtual FileDialogResult saveFile(QWidget* parent, const FileDialogSpec& request) = 0;
    // Runs one of the programs' own modal dialogs; returns QDialog::Accepted or Rejected.
    virtual int exec(QDialog* dialog) = 0;

    // Shorthands.
    void inform(QWidget* parent, const QString& text);
    void error(QWidget* parent, const QString& text);
    QMessageBox::StandardButton ask(QWidget* parent, const QString& text,
                                    QMessageBox::StandardButtons buttons);
};

// The seam in use (the Qt dialogs unless a test installed another).
DialogSeam& dialogs();
void setDialogSeam(DialogSeam* seam); // not owned; nullptr restores the Qt dialogs
// True while a question asked through dialogs() is open: the handler that asked it has not
// finished, and no repeated bus work may start meanwhile.
bool questionOpen();

// The program's title ("Kelmora Caldrin"): the caption of message boxes that have none of their
// own. It is kept apart from Qt's application display name on purpose: the platform appends that
// name to every window caption, and the windows' captions are exactly their own.
void setApplicationTitle(const QString& title);
QString applicationTitle();
// The message box the Qt dialogs show. Its text is plain text: nothing in it (a file name, a
// text from the update server) is taken as markup or becomes a link.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);

// Converts "bin files (*.bin)|*.bin|hex files (*.hex)|*.hex" into Qt's filter list.
QStringList qtFilters(const QString& pipeFilter);

// Answers from queues; records every question. Unanswered questions get the default button,
// a cancelled file dialog, or a rejected dialog.
class ScriptedDialogs : public DialogSeam {
public:
    // A real box runs an event loop of its own while it is open: adapters come and go, posted
    // work and timers run, and so do the deferred deletes of what that work let go. Once this is
    // called, every question runs such a loop before it is answered: `arrivals` first (where a
    // test delivers what its adapters queued), then the events queued until then and those they
    // queue in turn.
    void letQueuedWorkRun(std::function<void()> arrivals = {});

    struct Message {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    std::vector<Message> messages;
    // Called as each message box opens, with the window it belongs to, before it is answered:
    // sees the program as the user sees it while the box is up.
    std::function<void(QWidget* parent, const Message&)> whenShown;
    std::vector<FileDialogSpec> fileDialogs;
    std::vector<QString> dialogsShown; // objectName or class name of each exec'd dialog
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<FileDialogResult> files;
    // Called for each exec'd dialog; may change its controls and returns the result.
    std::deque<std::function<int(QDialog*)>> dialogHandlers;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    FileDialogResult openFile(QWidget* parent, const FileDialogSpec& request) override;
    FileDialogResult saveFile(QWidget* parent, const FileDialogSpec& request) override;
    int exec(QDialog* dialog) override;

    QStringList texts() const;
    QString lastText() const { return messages.empty() ? QString() : messages.back().text; }

private:
    void whileOpen();
    bool queuedWorkRuns_ = false;
    std::function<void()> arrivals_;
};

// Installs a ScriptedDialogs for the lifetime of the object.
class ScopedScriptedDialogs : public ScriptedDialogs {
public:
    ScopedScriptedDialogs() { setDialogSeam(this); }
    ~ScopedScriptedDialogs() override { setDialogSeam(nullptr); }
};
