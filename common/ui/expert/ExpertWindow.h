#pragma once
// The expert windows of both programs: a page of raw messages in a grid, each kept twice (as the
// texts of its grid rows and as a ready-to-send frame), sent one at a time, all in page order,
// as a sequence, or as the sequence over and over until stopped; plus the adapter's trigger
// output and input, and page files.
//
// What both windows do the same way lives here: the tool bars and the File and Edit menus (each
// built from the program's table), the grid view and the send row, the page questions of New,
// Open, Save and Close, the row operations (Insert, Delete, Clear, Copy, Paste, Compact) over the
// window's MessageStore, the loop of Send Continuously, the trigger buttons and the way the
// editors open. Each program keeps its rows, records, send and receive, texts and page file.

#include "images/SafeFile.h"
#include "ui/frame/DeviceWindow.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <initializer_list>

class ExpertGridModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SendLoop;

// What the row operations need of a program's page beyond its grid and its stored frames.
class MessageStore {
public:
    // The message the row operations work on, and the one a click on the grid selected.
    virtual int workingMessage() const = 0;
    virtual void setActiveMessage(int number) = 0;
    // The row clipboard: copied from grid row `row`; pasted into message `number`, whose frame the
    // window has emptied: its texts, and its frame when they make one to send; the text of the
    // error when they make none (none when they make an empty message).
    virtual void copyRow(int row) = 0;
    virtual QString pasteRow(int number) = 0;
    // The page emptied to `messages` empty messages.
    virtual void resetPage(int messages) = 0;
    // The message editor follows its message after messages moved: `map` gives the new number
    // of an old one, 0 for a removed message (the edit is dropped).
    virtual void followEditedMessage(const std::function<int(int)>& map) = 0;

protected:
    ~MessageStore() = default;
};

class ExpertWindow : public DeviceWindow, protected MessageStore {
    Q_OBJECT
public:
    // The group of the Edit menu in the frame's menu bar (File is group 0).
    static constexpr int EditMenuGroup = 3;
    static constexpr int NewPageMessages = 8;
    static constexpr int MaxMessages = 64;

    // What differs between the programs' windows beyond their tables.
    struct Look {
        QString caption{};        // the window's caption while no page file is named
        QString triggerOutText{}; // the trigger output label before the first click
        int triggerLabelWidth = 120;
        QString readHint{}; // the hint of the trigger input's Read button
        QString copyHint{}; // the hints of the Copy and Paste tool buttons
        QString pasteHint{};
        QString saveItemText{};  // File > Save
        bool fileKeys = false;   // File > New, Open, Save and Exit have short cuts
        bool newItemRuns = true; // File > New starts a new page (else only the tool button does)
        QString activeText{};    // edtRow before the first selection
        QString sequenceText{};  // the sequence of a new window
        QSize size{};            // the window's size before it is maximised
        int rowsPerMessage = 1;  // grid rows of a message
        int homeColumn = 0;      // the grid column a row is selected in
        bool keepColumn = false; // a row selected by the window keeps the current column
        bool editKeysInWindow = false; // the Edit menu's short cuts act in the window too
    };

    // Controls, each with its name as objectName.
    QTableView* grdData = nullptr;
    QLineEdit* edtSequence = nullptr;
    QLabel* edtRow = nullptr;
    QLabel* lblSending = nullptr;
    QPushButton* btnSendOne = nullptr;
    QPushButton* btnSendAll = nullptr;
    QPushButton* btnSequence = nullptr;
    QPushButton* btnSendContinuous = nullptr;
    QLabel* lblTriggerOut = nullptr;
    QToolButton* btnTriggerHigh = nullptr;
    QToolButton* btnTriggerLow = nullptr;
    QLabel* lblTrigger = nullptr;
    QToolButton* btnRead = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;

    bool ExpertModified = false; // the page has unsaved changes

    // The grid in its own terms: row 0 the headers, rows 1 to RowCount() - 1 the message rows.
    int RowCount() const;
    int currentRow() const;
    void setCurrentRow(int row);

    // Message `number` was given texts that make no message (a failed Paste, an editor closed
    // with them): its frame is emptied, so that it sends nothing rather than what it held before.
    void emptyFrame(int number);

public slots:
    virtual void btnSendOneClick() = 0;
    virtual void btnSendAllClick() = 0;
    virtual void btnSequenceClick() = 0;
    void btnSendContinuousClick();
    void btnTriggerClick();
    void btnReadClick();
    void grdDataClick();
    void grdDataDblClick();
    void edtSequenceDblClick();
    void btnAddRowClick();
    void btnDeleteRowClick();
    void mnuClearClick();
    void btnCopyClick();
    void btnPasteClick();
    void btnCompressClick();
    void btnNewClick();
    void mnuOpenClick();
    void mnuSaveClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();

protected:
    // A tool button or menu item of a program's table; an entry without a name is a separator
    // (tool bar) and one without a slot does nothing when clicked.
    template <class Window> struct Item {
        const char* name = nullptr;
        QString text{};
        QString hint{};          // tool buttons
        QKeySequence shortcut{}; // menu items
        void (Window::*slot)() = nullptr;
    };

    ExpertWindow(MainFrame* frame, DeviceWindow::Options options, Look look);
    ~ExpertWindow() override;

    // The tool bar and the File and Edit menus of both windows; a program puts its own buttons
    // and items in with addTool and addItem (before the one named `before`, or at the end), then
    // calls mergeMenus.
    QToolBar* buildToolBar();
    void buildMenus();
    template <class Window>
    QToolButton* addTool(QToolBar* bar, Window* window, const Item<Window>& item,
                         const char* before = nullptr);
    template <class Window>
    QAction* addItem(QMenu* menu, Window* window, const Item<Window>& item,
                     const char* before = nullptr);
    void mergeMenus();
    // Below the tool bar `tools`: the trigger bar, the grid view of `model`, the sequence field
    // and the send row (Send Continuously connected; the program connects the other three).
    void buildControls(QToolBar* tools, ExpertGridModel* model);
    // The page's stored frames, a one-based table of MaxMessages frames.
    template <class Table> void bindFrames(Table& table) {
        copyFrame_ = [&table](int to, int from) { table[to] = table[from]; };
        clearFrame_ = [&table](int number) { table[number] = {}; };
    }

    // The page's messages: each takes rowsPerMessage grid rows.
    int messageCount() const;
    int messageOfRow(int row) const;
    int firstRowOf(int number) const;

    SendLoop& sendLoop() const { return *sendLoop_; }
    const Look& look() const { return look_; }

    // The program's parts.
    // One pass of Send Continuously, as taken when the loop starts.
    virtual std::function<bool()> continuousPass() = 0;
    virtual void showMessageEditor() = 0;
    virtual void showSequenceEditor() = 0;
    // Writes the page to `fileName`; reads `fileName` into the window.
    virtual SafeFile::Outcome writePage(const QString& fileName) = 0;
    virtual void readPage(const QString& fileName) = 0;
    // After messages were put in, taken out or read: the grid's own look.
    virtual void pageChanged() {}
    // After Compact: the row selected (`keptRow` was the current row before).
    virtual void compacted(int keptRow) { setCurrentRow(keptRow); }

    // Asks whether to save the changes; true when the page may go (no changes, No, or Yes and
    // saved).
    bool settleChanges(bool offerCancel);
    // Asks for a file and writes the page; true when the page is on disk.
    bool savePage();

    bool FormCloseQuery() override;
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openEditor();
    // An empty message (texts and frame) put in as number `number`; message `number` taken out.
    void insertMessage(int number);
    void removeMessage(int number);

    Look look_;
    ExpertGridModel* model_ = nullptr;
    std::function<void(int, int)> copyFrame_;
    std::function<void(int)> clearFrame_;
    SendLoop* sendLoop_ = nullptr;
};

// Shows the editor `holder` names, creating it on first use: a hidden editor comes
// up (and, with `activate`, to the front); a visible one comes to the front.
// `make` creates the editor when there is none.
template <class Editor, class Make>
void showEditorOf(QPointer<Editor>& holder, bool activate, Make make) {
    if (!holder)
        holder = make();
    const bool wasVisible = holder->isVisible();
    holder->show();
    if (wasVisible || activate) {
        holder->raise();
        holder->activateWindow();
    }
}

template <class Window>
QToolButton* ExpertWindow::addTool(QToolBar* bar, Window* window, const Item<Window>& item,
                                   const char* before) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(item.name));
    button->setText(item.text);
    button->setToolTip(item.hint);
    button->setAutoRaise(true);
    if (item.slot)
        connect(button, &QToolButton::clicked, window, item.slot);
    QAction* place = nullptr;
    for (QAction* action : bar->actions())
        if (before && bar->widgetForAction(action) &&
            bar->widgetForAction(action)->objectName() == QLatin1String(before))
            place = action;
    bar->insertWidget(place, button);
    return button;
}

template <class Window>
QAction* ExpertWindow::addItem(QMenu* menu, Window* window, const Item<Window>& item,
                               const char* before) {
    auto* action = new QAction(item.text, menu);
    action->setObjectName(QString::fromLatin1(item.name));
    action->setShortcut(item.shortcut);
    if (item.slot)
        connect(action, &QAction::triggered, window, item.slot);
    QAction* place = nullptr;
    for (QAction* other : menu->actions())
        if (before && other->objectName() == QLatin1String(before))
            place = other;
    menu->insertAction(place, action);
    return action;
}
