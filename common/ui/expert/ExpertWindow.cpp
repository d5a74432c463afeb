/*
 * Builds the shared part of an expert window and runs its page, row, send and close commands,
 * reaching the program through MessageStore and the virtual hooks. A program constructs it with
 * its Look, then builds the tool bar with buildToolBar and addTool, the menus with buildMenus,
 * addItem and mergeMenus, and the rest with buildControls and its grid model. It must call
 * bindFrames before any row operation, because insertMessage and removeMessage go through
 * copyFrame_ and clearFrame_. Messages are numbered from 1, and message n covers rowsPerMessage
 * grid rows from firstRowOf(n). Every row operation shifts grid rows and stored frames together.
 */
#include "ui/expert/ExpertWindow.h"

#include "ui/expert/ExpertGrid.h"

#include "ui/blocks/SendLoop.h"
#include "ui/blocks/TriggerIo.h"
#include "ui/blocks/TypedCells.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Filters are description|pattern pairs joined by '|' and passed as they are to the frame's
// dialogs; the open and save filters differ only in capitalisation.
const QString PageFilterSave = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
const QString PageFilterOpen = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
} // namespace

ExpertWindow::ExpertWindow(MainFrame* frame, DeviceWindow::Options options, Look look)
    : DeviceWindow(frame, options), look_(std::move(look)) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(look_.caption);
}

ExpertWindow::~ExpertWindow() = default;

void ExpertWindow::buildControls(QToolBar* tools, ExpertGridModel* model) {
    // model_ must be set before any row operation, since insertMessage, removeMessage, Clear and
    // Compact all go through it.
    model_ = model;
    auto* trigger = new QToolBar(this);
    trigger->setObjectName(QStringLiteral("tlbTrigger"));
    trigger->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto triggerLabel = [this, trigger](const char* name, const QString& text) {
        auto* label = new QLabel(text, trigger);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(look_.triggerLabelWidth);
        label->setContentsMargins(6, 2, 6, 2);
        trigger->addWidget(label);
        return label;
    };
    auto triggerButton = [this, trigger](const char* name, const QString& text, int tag,
                                         void (ExpertWindow::*slot)()) {
        auto* button = new QToolButton(trigger);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        // The Tag property tells btnTriggerClick which level to set: 1 for high, 0 for low, as
        // both buttons share that slot.
        button->setProperty("Tag", tag);
        connect(button, &QToolButton::clicked, this, slot);
        trigger->addWidget(button);
        return button;
    };
    lblTriggerOut = triggerLabel("lblTriggerOut", look_.triggerOutText);
    btnTriggerHigh = triggerButton("btnTriggerHigh", QStringLiteral("Trigger Out High"), 1,
                                   &ExpertWindow::btnTriggerClick);
    btnTriggerLow = triggerButton("btnTriggerLow", QStringLiteral("Trigger Out Low"), 0,
                                  &ExpertWindow::btnTriggerClick);
    trigger->addSeparator();
    lblTrigger = triggerLabel("lblTrigger", QStringLiteral("Input State unkown"));
    btnRead = triggerButton("btnRead", QStringLiteral("Read"), 0, &ExpertWindow::btnReadClick);
    if (!look_.readHint.isEmpty())
        btnRead->setToolTip(look_.readHint);

    grdData = new QTableView(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(model);
    // No editing in place: a double-click, or a key that opensMessageEditor accepts, opens the
    // program's message editor instead.
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdData->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    grdData->verticalHeader()->hide();
    grdData->verticalHeader()->setDefaultSectionSize(22);
    grdData->horizontalHeader()->setHighlightSections(false);
    // The filter sees key presses on the grid before the view handles them; see eventFilter.
    grdData->installEventFilter(this);
    connect(grdData, &QTableView::doubleClicked, this, &ExpertWindow::grdDataDblClick);

    edtRow = new QLabel(look_.activeText, this);
    edtRow->setObjectName(QStringLiteral("edtRow"));
    edtRow->setFrameShape(QFrame::StyledPanel);
    edtRow->setMinimumWidth(120);
    lblSending = new QLabel(QStringLiteral("Idle"), this);
    lblSending->setObjectName(QStringLiteral("lblSending"));
    lblSending->setMinimumWidth(130);
    auto sendButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    btnSendOne = sendButton("btnSendOne", QStringLiteral("Send Message"));
    btnSendAll = sendButton("btnSendAll", QStringLiteral("Send All"));
    btnSequence = sendButton("btnSequence", QStringLiteral("Send Sequence"));
    btnSendContinuous = sendButton("btnSendContinuous", SendLoop::idleCaption());
    // The minimum width comes from the caption SendLoop gives while running, plus 24 pixels, so
    // the button already fits it before the loop starts.
    btnSendContinuous->setMinimumWidth(
        btnSendContinuous->fontMetrics().horizontalAdvance(SendLoop::runningCaption()) + 24);
    connect(btnSendContinuous, &QPushButton::clicked, this, &ExpertWindow::btnSendContinuousClick);
    // The last argument is how the loop closes this window; FormCloseQuery hands a close to
    // deferClose while a loop may be running.
    sendLoop_ = new SendLoop(frame(), btnSendContinuous, [this] { closeWindow(); });

    edtSequence = new QLineEdit(look_.sequenceText, this);
    edtSequence->setObjectName(QStringLiteral("edtSequence"));
    // Read-only: the sequence changes only through the sequence editor, which a double-click opens
    // via eventFilter.
    edtSequence->setReadOnly(true);
    edtSequence->setToolTip(QStringLiteral(" Double-click to edit the sequence"));
    edtSequence->installEventFilter(this);
    auto* sequenceLabel = new QLabel(QStringLiteral("Sequence"), this);

    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(edtRow);
    sendRow->addWidget(lblSending);
    sendRow->addStretch();
    for (QPushButton* button : {btnSendOne, btnSendAll, btnSequence, btnSendContinuous})
        sendRow->addWidget(button);
    auto* sequenceRow = new QHBoxLayout;
    sequenceRow->addWidget(sequenceLabel);
    sequenceRow->addWidget(edtSequence, 1);

    // Each tool bar on a line of its own and never narrower than its buttons, so no button
    // hides behind an extension arrow in a small window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QToolBar* bar : {tools, trigger}) {
        bar->setMinimumSize(bar->sizeHint());
        auto* toolRow = new QHBoxLayout;
        toolRow->addWidget(bar);
        toolRow->addStretch();
        layout->addLayout(toolRow);
    }
    layout->addWidget(grdData, 1);
    layout->addLayout(sequenceRow);
    layout->addLayout(sendRow);
    resize(look_.size);
}

QToolBar* ExpertWindow::buildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tlbExpert"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    using I = Item<ExpertWindow>;
    // A default I, whose name is null, becomes a separator between the page buttons and the row
    // buttons.
    const std::initializer_list<I> items{
        I{"btnNew",
          QStringLiteral("New"),
          QStringLiteral("Open blank page"),
          {},
          &ExpertWindow::btnNewClick},
        I{"btnOpen",
          QStringLiteral("Open"),
          QStringLiteral("Open File"),
          {},
          &ExpertWindow::mnuOpenClick},
        I{"btnSave",
          QStringLiteral("Save"),
          QStringLiteral("Save As.."),
          {},
          &ExpertWindow::mnuSaveClick},
        I{"btnClose",
          QStringLiteral("Close"),
          QStringLiteral("Close Expert Mode"),
          {},
          &ExpertWindow::mnuCloseClick},
        I{},
        I{"btnAddRow",
          QStringLiteral("Insert"),
          QStringLiteral("Insert Row"),
          {},
          &ExpertWindow::btnAddRowClick},
        I{"btnDeleteRow",
          QStringLiteral("Delete"),
          QStringLiteral("Delete Row"),
          {},
          &ExpertWindow::btnDeleteRowClick},
        I{"btnClearRow",
          QStringLiteral("Clear"),
          QStringLiteral("Clear current message (current row)"),
          {},
          &ExpertWindow::mnuClearClick},
        I{"btnCopy", QStringLiteral("Copy"), look_.copyHint, {}, &ExpertWindow::btnCopyClick},
        I{"btnPaste", QStringLiteral("Paste"), look_.pasteHint, {}, &ExpertWindow::btnPasteClick},
        I{"btnCompress",
          QStringLiteral("Compact"),
          QStringLiteral("Compress Data"),
          {},
          &ExpertWindow::btnCompressClick},
    };
    // Tools are added in table order; a program can later insert its own before a named one with
    // addTool's before argument.
    for (const I& item : items) {
        if (item.name)
            addTool(bar, this, item);
        else
            bar->addSeparator();
    }
    return bar;
}

void ExpertWindow::buildMenus() {
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    using I = Item<ExpertWindow>;
    // With fileKeys off, every File item gets an empty key sequence, so those short cuts do not
    // exist.
    auto key = [this](QKeyCombination combination) {
        return look_.fileKeys ? QKeySequence(combination) : QKeySequence();
    };
    for (const I& item : {
             // With newItemRuns off, File > New gets a null slot: addItem connects nothing, and
             // the item does nothing when clicked.
             I{"mnuNew",
               QStringLiteral("New"),
               {},
               key(Qt::CTRL | Qt::Key_N),
               look_.newItemRuns ? &ExpertWindow::btnNewClick : nullptr},
             I{"mnuOpen",
               QStringLiteral("Open"),
               {},
               key(Qt::CTRL | Qt::Key_O),
               &ExpertWindow::mnuOpenClick},
             I{"mnuSave",
               look_.saveItemText,
               {},
               key(Qt::CTRL | Qt::Key_S),
               &ExpertWindow::mnuSaveClick},
             I{"mnuClose", QStringLiteral("Close"), {}, {}, &ExpertWindow::mnuCloseClick},
             I{"mnuCloseAll", QStringLiteral("Close All"), {}, {}, &ExpertWindow::mnuCloseAllClick},
             I{"mnuExit",
               QStringLiteral("Exit"),
               {},
               key(Qt::CTRL | Qt::Key_X),
               &ExpertWindow::mnuExitClick},
         })
        addItem(mnuFile, this, item);
    for (const I& item : {
             // The Edit items always get their short cuts, whatever fileKeys says.
             I{"mnuInsertRow",
               QStringLiteral("Insert Row"),
               {},
               QKeySequence(Qt::CTRL | Qt::Key_Insert),
               &ExpertWindow::btnAddRowClick},
             I{"mnuDeleteRow",
               QStringLiteral("Delete Row"),
               {},
               QKeySequence(Qt::CTRL | Qt::Key_Delete),
               &ExpertWindow::btnDeleteRowClick},
             I{"mnuClear",
               QStringLiteral("Clear current message"),
               {},
               QKeySequence(Qt::SHIFT | Qt::Key_Delete),
               &ExpertWindow::mnuClearClick},
             I{"mnuCopyRow",
               QStringLiteral("Copy Row"),
               {},
               QKeySequence(Qt::CTRL | Qt::Key_C),
               &ExpertWindow::btnCopyClick},
             I{"mnuPasteRow",
               QStringLiteral("Paste Row"),
               {},
               QKeySequence(Qt::CTRL | Qt::Key_V),
               &ExpertWindow::btnPasteClick},
             I{"mnuCompactRows",
               QStringLiteral("Compact Rows"),
               {},
               {},
               &ExpertWindow::btnCompressClick},
         })
        addItem(mnuEdit, this, item);
}

// Call this after buildMenus and after the program's own addItem calls: addActions takes only the
// Edit actions present at this moment.
void ExpertWindow::mergeMenus() {
    if (look_.editKeysInWindow) {
        // The short cuts also act while the window has the focus and its menus are not merged.
        addActions(mnuEdit->actions());
        for (QAction* action : mnuEdit->actions())
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    addMergedMenu(0, mnuFile);
    addMergedMenu(EditMenuGroup, mnuEdit);
}

// ---- The grid -------------------------------------------------------------------------------

int ExpertWindow::RowCount() const {
    // The view's rows plus header row 0. This needs buildControls to have given the view its
    // model.
    return grdData->model()->rowCount() + 1;
}

int ExpertWindow::messageCount() const {
    // Integer division: with 2 rows per message and RowCount 9 (8 message rows), there are 4
    // messages; a partial trailing message is not counted.
    return (RowCount() - 1) / look_.rowsPerMessage;
}

int ExpertWindow::messageOfRow(int row) const {
    // Rounds row / rowsPerMessage up: with 2 rows per message, rows 1 and 2 are message 1, rows 3
    // and 4 message 2, and header row 0 gives 0.
    return (row + look_.rowsPerMessage - 1) / look_.rowsPerMessage;
}

int ExpertWindow::firstRowOf(int number) const {
    // The first row of a message: message 3 with 2 rows per message starts at row 2 * 2 + 1 = 5.
    return look_.rowsPerMessage * (number - 1) + 1;
}

int ExpertWindow::currentRow() const {
    const QModelIndex current = grdData->currentIndex();
    // With no current cell, row 1 counts as current, so Clear, Copy and Paste then act on the
    // first message row.
    return current.isValid() ? current.row() + 1 : 1;
}

void ExpertWindow::setCurrentRow(int row) {
    // Clamped to the message rows: row 0 selects row 1, and one past the last selects the last.
    row = std::clamp(row, 1, RowCount() - 1);
    const QModelIndex current = grdData->currentIndex();
    const int column = look_.keepColumn && current.isValid() ? current.column() : look_.homeColumn;
    // row - 1 turns the grid row into the view row.
    grdData->setCurrentIndex(grdData->model()->index(row - 1, column));
}

void ExpertWindow::grdDataClick() {
    // The current row's message becomes the active one: with 2 rows per message, a click on row 4
    // activates message 2.
    const int number = messageOfRow(currentRow());
    setActiveMessage(number);
    edtRow->setText(QStringLiteral("Active Msg. = %1").arg(number));
}

void ExpertWindow::grdDataDblClick() {
    openEditor();
}

void ExpertWindow::openEditor() {
    // The page is marked modified as soon as an editor opens, before anything is edited, so a
    // later close asks about saving.
    ExpertModified = true;
    showMessageEditor();
}

void ExpertWindow::edtSequenceDblClick() {
    showSequenceEditor();
}

bool ExpertWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only keys that opensMessageEditor accepts are swallowed; all other events go on to
    // DeviceWindow::eventFilter.
    if (watched == grdData && event->type() == QEvent::KeyPress &&
        opensMessageEditor(*static_cast<QKeyEvent*>(event))) {
        openEditor();
        return true; // the key goes nowhere
    }
    // QLineEdit has no double-click signal, so the read-only sequence field's double-click is
    // caught here.
    if (watched == edtSequence && event->type() == QEvent::MouseButtonDblClick) {
        edtSequenceDblClick();
        return true;
    }
    return DeviceWindow::eventFilter(watched, event);
}

// ---- Sending --------------------------------------------------------------------------------

void ExpertWindow::btnSendContinuousClick() {
    // A new pass is built on every click and handed to the loop with the click.
    sendLoop_->click(continuousPass());
}

void ExpertWindow::btnTriggerClick() {
    // Without a sender, as in a direct call, the output is set low.
    const bool high = sender() && sender()->property("Tag").toInt() != 0;
    setTriggerOutput(frame()->link(), lblTriggerOut, high);
}

void ExpertWindow::btnReadClick() {
    readTriggerInput(frame()->link(), lblTrigger);
}

// ---- Row operations -------------------------------------------------------------------------

void ExpertWindow::insertMessage(int number) {
    // Grid rows go first, then frames shift from the end: inserting message 3 copies 63 to 64, 62
    // to 63, and on down to 3 to 4. The old frame 64 is overwritten, and frame 3 is then cleared.
    model_->insertGridRows(firstRowOf(number), look_.rowsPerMessage);
    for (int i = MaxMessages; i > number; --i)
        copyFrame_(i, i - 1);
    clearFrame_(number);
}

void ExpertWindow::removeMessage(int number) {
    // Frames shift down: removing 3 copies 4 to 3, 5 to 4, and on up to 64 to 63, then frame 64 is
    // cleared.
    model_->removeGridRows(firstRowOf(number), look_.rowsPerMessage);
    for (int i = number; i < MaxMessages; ++i)
        copyFrame_(i, i + 1);
    clearFrame_(MaxMessages);
}

void ExpertWindow::btnAddRowClick() {
    const int number = workingMessage();
    // Refused when the page already holds MaxMessages or the working message is out of range; the
    // new empty message goes right after the working one.
    if (messageCount() >= MaxMessages || number < 1 || number > messageCount())
        return;
    insertMessage(number + 1);
    // Only messages after number move up one: with working message 2, the editor of old message 3
    // now edits message 4.
    followEditedMessage([number](int n) { return n > number ? n + 1 : n; });
    pageChanged();
    ExpertModified = true;
}

void ExpertWindow::btnDeleteRowClick() {
    const int number = workingMessage();
    // The only message is never deleted, so the page always keeps at least one.
    if (messageCount() <= 1 || number < 1 || number > messageCount())
        return;
    // keep is a grid row; after the removal, that row shows the message that followed the deleted
    // one.
    const int keep = currentRow();
    removeMessage(number);
    followEditedMessage([number](int n) { return n == number ? 0 : n > number ? n - 1 : n; });
    // Deleting the last message moves the selection to the first row of the new last message;
    // otherwise the kept row stays current.
    setCurrentRow(number > messageCount() ? firstRowOf(number - 1) : keep);
    // Makes the newly current row's message active and updates edtRow, as a click would.
    grdDataClick();
    pageChanged();
    ExpertModified = true;
}

void ExpertWindow::mnuClearClick() {
    model_->clearRow(currentRow());
    const int number = workingMessage();
    if (number >= 1 && number <= MaxMessages)
        clearFrame_(number);
}

void ExpertWindow::btnCopyClick() {
    copyRow(currentRow());
}

void ExpertWindow::btnPasteClick() {
    // Paste goes to the current row's message, not to workingMessage as Insert and Delete do.
    const int number = messageOfRow(currentRow());
    // The message has no frame until its pasted texts make one: a paste that makes nothing to
    // send leaves it sending nothing rather than what it held before.
    emptyFrame(number);
    const QString error = pasteRow(number);
    // Marked modified even when the paste fails, because the frame has already been emptied.
    ExpertModified = true;
    if (!error.isEmpty())
        dialogs().error(this, error);
}

void ExpertWindow::emptyFrame(int number) {
    if (number >= 1 && number <= MaxMessages)
        clearFrame_(number);
}

void ExpertWindow::btnCompressClick() {
    const int keep = currentRow();
    // Runs from the last message down, so a removal never renumbers messages still to be checked.
    // The messageCount() > 1 test keeps one message even when all are empty, and only a message's
    // first grid row is checked.
    for (int number = messageCount(); number >= 1; --number)
        if (messageCount() > 1 && model_->rowEmpty(firstRowOf(number))) {
            removeMessage(number);
            followEditedMessage([number](int n) {
                return n == number ? 0 : n > number ? n - 1 : n;
            });
        }
    // keep is the row from before the removals and may now lie past the grid; the default
    // compacted passes it to setCurrentRow, which clamps it.
    compacted(keep);
    pageChanged();
    ExpertModified = true;
}

// ---- Pages ----------------------------------------------------------------------------------

bool ExpertWindow::settleChanges(bool offerCancel) {
    // Only New offers Cancel; Open asks Yes or No.
    return settleUnsavedChanges(offerCancel
                                    ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                    : QMessageBox::Yes | QMessageBox::No);
}

void ExpertWindow::btnNewClick() {
    // Read before settleChanges, which may save and reset the flag. Only a page without changes
    // gets look_.caption back here; after a Yes answer and a save, the caption stays the file name
    // that savePage set.
    const bool wasModified = ExpertModified;
    if (!settleChanges(true))
        return;
    if (!wasModified)
        setCaption(look_.caption);
    // Every edit in progress is dropped, since all messages are replaced.
    followEditedMessage([](int) { return 0; });
    resetPage(NewPageMessages);
    pageChanged();
    ExpertModified = false;
}

bool ExpertWindow::savePage() {
    FileDialogSpec request;
    request.filter = PageFilterSave;
    request.defaultExt = QStringLiteral("txt");
    request.overwritePrompt = true;
    const FileDialogResult file = dialogs().saveFile(this, request);
    // A cancelled dialog returns false and leaves ExpertModified as it was.
    if (!file.accepted())
        return false;
    const SafeFile::Outcome saved = writePage(file.fileName);
    // The status bar is refreshed whether or not the write worked.
    frame()->pnlStatusBar->refresh();
    if (!saved.ok) {
        dialogs().error(this, saved.message); // names the file; the old file is as it was
        return false;
    }
    ExpertModified = false;
    // The caption becomes the file's name without its directory.
    setCaption(QFileInfo(file.fileName).fileName());
    return true;
}

void ExpertWindow::mnuSaveClick() {
    savePage();
}

void ExpertWindow::mnuOpenClick() {
    if (!settleChanges(false))
        return;
    FileDialogSpec request;
    request.title = QStringLiteral("Open data file");
    request.filter = PageFilterOpen;
    request.defaultExt = QStringLiteral("txt");
    request.fileMustExist = true;
    const FileDialogResult file = dialogs().openFile(this, request);
    // A cancelled dialog reads nothing, but pageChanged and the status refresh still run.
    if (file.accepted())
        readPage(file.fileName);
    pageChanged();
    frame()->pnlStatusBar->refresh();
}

// ---- Closing --------------------------------------------------------------------------------

bool ExpertWindow::FormCloseQuery() {
    // True, letting the close go on, only when the send loop does not defer it.
    return !sendLoop_->deferClose(); // closes once the running loop has ended
}

bool ExpertWindow::hasUnsavedChanges() const {
    // Every close asks: File > Close, Close All, Exit and the close box alike.
    return ExpertModified;
}

bool ExpertWindow::saveChanges() {
    return savePage();
}

void ExpertWindow::mnuCloseClick() {
    closeWindow(); // asks as it closes
}

void ExpertWindow::mnuCloseAllClick() {
    // The frame's Close All: every window, the last first, each asking about its changes; a
    // Cancel ends it there.
    frame()->fileCloseAll();
}

void ExpertWindow::mnuExitClick() {
    frame()->fileExit();
}
