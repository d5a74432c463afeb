#include "tools/Universal_III.h"

#include "link/Clock.h"
#include "link/Transaction.h"
#include "tools/ExpertDataFile.h"
#include "tools/ExpertGrid.h"
#include "tools/MessageEditor.h"
#include "tools/Sequence.h"
#include "ui/blocks/SendLoop.h"
#include "ui/blocks/TriggerIo.h"
#include "ui/blocks/TypedCells.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/SequenceText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelmora {

QPointer<TfrmMessage> frmMessage;

namespace {
const QString PageFilterSave = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
const QString PageFilterOpen = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

bool succeeded(TAdapterStatus status) {
    return status == Status::Success || status == Status::SentWithNoAck;
}

} // namespace

QString TfrmMessage::defaultCaption() {
    return QStringLiteral("I²C Expert Mode");
}

TfrmMessage::TfrmMessage(MainFrame* frame)
    : DeviceWindow(frame, Options{.resetOnActivate = false}), mainFrame_(frame) {
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(defaultCaption());
    buildControls();
    buildMenus();
    grid_->reset(Expert::NewPageMessages);
    grdData->setCurrentIndex(grid_->index(0, ExpertGridModel::ColAddress));
    // Selecting a row, by mouse or keyboard.
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmMessage::grdDataClick);
}

TfrmMessage::~TfrmMessage() = default;

void TfrmMessage::buildControls() {
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tlbExpert"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto tool = [this, tools](const char* name, const QString& text, const QString& hint,
                              void (TfrmMessage::*slot)()) {
        auto* button = new QToolButton(tools);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setToolTip(hint);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, slot);
        tools->addWidget(button);
        return button;
    };
    tool("btnNew", QStringLiteral("New"), QStringLiteral("Open blank page"),
         &TfrmMessage::btnNewClick);
    tool("btnOpen", QStringLiteral("Open"), QStringLiteral("Open File"),
         &TfrmMessage::mnuOpenClick);
    tool("btnSave", QStringLiteral("Save"), QStringLiteral("Save As.."),
         &TfrmMessage::mnuSaveClick);
    tool("btnClose", QStringLiteral("Close"), QStringLiteral("Close Expert Mode"),
         &TfrmMessage::mnuCloseClick);
    tools->addSeparator();
    tool("btnAddRow", QStringLiteral("Insert"), QStringLiteral("Insert Row"),
         &TfrmMessage::btnAddRowClick);
    tool("btnDeleteRow", QStringLiteral("Delete"), QStringLiteral("Delete Row"),
         &TfrmMessage::btnDeleteRowClick);
    tool("btnClearRow", QStringLiteral("Clear"),
         QStringLiteral("Clear current message (current row)"), &TfrmMessage::mnuClearClick);
    tool("btnCopy", QStringLiteral("Copy"), QStringLiteral("Copy Row"), &TfrmMessage::btnCopyClick);
    tool("btnPaste", QStringLiteral("Paste"), QStringLiteral("Paste Row"),
         &TfrmMessage::btnPasteClick);
    tool("btnCompress", QStringLiteral("Compact"), QStringLiteral("Compress Data"),
         &TfrmMessage::btnCompressClick);
    tools->addSeparator();
    btnIgnore = tool("btnIgnore", QStringLiteral("Ignore Ack"),
                     QStringLiteral("Ignore Acknowledge"), &TfrmMessage::btnIgnoreClick);
    btnIgnore->setCheckable(true);
    btnIgnore->setAutoRaise(false);

    auto* trigger = new QToolBar(this);
    trigger->setObjectName(QStringLiteral("tlbTrigger"));
    trigger->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto triggerLabel = [trigger](const char* name, const QString& text) {
        auto* label = new QLabel(text, trigger);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(120);
        label->setContentsMargins(6, 2, 6, 2);
        trigger->addWidget(label);
        return label;
    };
    auto triggerButton = [this, trigger](const char* name, const QString& text, int tag,
                                         void (TfrmMessage::*slot)()) {
        auto* button = new QToolButton(trigger);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        button->setProperty("Tag", tag);
        connect(button, &QToolButton::clicked, this, slot);
        trigger->addWidget(button);
        return button;
    };
    lblTriggerOut = triggerLabel("lblTriggerOut", QStringLiteral("GPIO ?"));
    btnTriggerHigh = triggerButton("btnTriggerHigh", QStringLiteral("Trigger Out High"), 1,
                                   &TfrmMessage::btnTriggerClick);
    btnTriggerLow = triggerButton("btnTriggerLow", QStringLiteral("Trigger Out Low"), 0,
                                  &TfrmMessage::btnTriggerClick);
    trigger->addSeparator();
    lblTrigger = triggerLabel("lblTrigger", QStringLiteral("Input State unkown"));
    btnRead = triggerButton("btnRead", QStringLiteral("Read"), 0, &TfrmMessage::btnReadClick);

    grid_ = new ExpertGridModel(this);
    grdData = new QTableView(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(grid_);
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdData->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    grdData->verticalHeader()->hide();
    grdData->horizontalHeader()->setHighlightSections(false);
    grdData->verticalHeader()->setDefaultSectionSize(22);
    const int widths[] = {50, 40, 60, 50, 0, 50, 110, 0};
    for (int column = 0; column < ExpertGridModel::ColumnCount; ++column)
        if (widths[column] > 0)
            grdData->setColumnWidth(column, widths[column]);
    grdData->horizontalHeader()->setSectionResizeMode(ExpertGridModel::ColData,
                                                      QHeaderView::Stretch);
    grdData->setColumnWidth(ExpertGridModel::ColNotes, 220);
    grdData->installEventFilter(this);
    connect(grdData, &QTableView::doubleClicked, this, &TfrmMessage::grdDataDblClick);

    edtRow = new QLabel(QStringLiteral("Active Msg. = 00"), this);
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
    btnSendContinuous->setMinimumWidth(
        btnSendContinuous->fontMetrics().horizontalAdvance(SendLoop::runningCaption()) + 24);
    handlers_[HandlerSendOne] = {btnSendOne, &TfrmMessage::btnSendOneClick, {}};
    handlers_[HandlerSendAll] = {btnSendAll, &TfrmMessage::btnSendAllClick, {}};
    handlers_[HandlerSequence] = {btnSequence, &TfrmMessage::btnSequenceClick, {}};
    Enable();
    connect(btnSendContinuous, &QPushButton::clicked, this, &TfrmMessage::btnSendContinuousClick);
    sendLoop_ = new SendLoop(mainFrame_, btnSendContinuous, [this] { closeWindow(); });

    edtSequence = new QLineEdit(this);
    edtSequence->setObjectName(QStringLiteral("edtSequence"));
    edtSequence->setReadOnly(true);
    edtSequence->setToolTip(QStringLiteral(" Double-click to edit the sequence"));
    edtSequence->installEventFilter(this);
    auto* sequenceLabel = new QLabel(QStringLiteral("Sequence"), this);

    auto* sendRow = new QHBoxLayout;
    sendRow->addWidget(edtRow);
    sendRow->addWidget(lblSending);
    sendRow->addStretch();
    sendRow->addWidget(btnSendOne);
    sendRow->addWidget(btnSendAll);
    sendRow->addWidget(btnSequence);
    sendRow->addWidget(btnSendContinuous);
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
    resize(1000, 560);
}

void TfrmMessage::buildMenus() {
    auto item = [this](QMenu* menu, const char* name, const QString& text,
                       const QKeySequence& shortcut, void (TfrmMessage::*slot)()) {
        auto* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    item(mnuFile, "mnuNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_N),
         &TfrmMessage::btnNewClick);
    item(mnuFile, "mnuOpen", QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
         &TfrmMessage::mnuOpenClick);
    item(mnuFile, "mnuSave", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
         &TfrmMessage::mnuSaveClick);
    item(mnuFile, "mnuClose", QStringLiteral("Close"), {}, &TfrmMessage::mnuCloseClick);
    item(mnuFile, "mnuCloseAll", QStringLiteral("Close All"), {}, &TfrmMessage::mnuCloseAllClick);
    item(mnuFile, "mnuExit", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_X),
         &TfrmMessage::mnuExitClick);
    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuInsertRow", QStringLiteral("Insert Row"),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfrmMessage::btnAddRowClick);
    item(mnuEdit, "mnuDeleteRow", QStringLiteral("Delete Row"),
         QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmMessage::btnDeleteRowClick);
    item(mnuEdit, "mnuClear", QStringLiteral("Clear current message"),
         QKeySequence(Qt::SHIFT | Qt::Key_Delete), &TfrmMessage::mnuClearClick);
    item(mnuEdit, "mnuCopyRow", QStringLiteral("Copy Row"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &TfrmMessage::btnCopyClick);
    item(mnuEdit, "mnuPasteRow", QStringLiteral("Paste Row"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &TfrmMessage::btnPasteClick);
    item(mnuEdit, "mnuCompactRows", QStringLiteral("Compact Rows"), {},
         &TfrmMessage::btnCompressClick);
    addMergedMenu(0, mnuFile);
    addMergedMenu(EditMenuGroup, mnuEdit);
}

// ---- The grid -------------------------------------------------------------------------------

int TfrmMessage::RowCount() const {
    return grid_->RowCount();
}

QString TfrmMessage::Cells(int column, int row) const {
    return grid_->cell(column, row);
}

int TfrmMessage::currentRow() const {
    const QModelIndex current = grdData->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TfrmMessage::setCurrentRow(int row) {
    row = std::clamp(row, 1, RowCount() - 1);
    const int column = grdData->currentIndex().isValid() ? grdData->currentIndex().column()
                                                         : int(ExpertGridModel::ColAddress);
    grdData->setCurrentIndex(grid_->index(row - 1, column));
}

void TfrmMessage::setRowTexts(int row, const TGridRecord& texts) {
    grid_->setTexts(row, texts);
}

void TfrmMessage::grdDataClick() {
    ActiveMessage = currentRow();
    edtRow->setText(QStringLiteral("Active Msg. = %1").arg(ActiveMessage));
}

void TfrmMessage::grdDataDblClick() {
    openEditor();
}

void TfrmMessage::openEditor() {
    ExpertModified = true;
    if (!frmEditor)
        frmEditor = new TfrmEditor(this);
    if (frmEditor->isVisible()) {
        frmEditor->raise();
        frmEditor->activateWindow();
        return;
    }
    frmEditor->show();
}

void TfrmMessage::edtSequenceDblClick() {
    if (!frmSequenceEditor)
        frmSequenceEditor = new TfrmSequenceEditor(this);
    frmSequenceEditor->show();
    frmSequenceEditor->raise();
    frmSequenceEditor->activateWindow();
}

bool TfrmMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdData && event->type() == QEvent::KeyPress &&
        opensMessageEditor(*static_cast<QKeyEvent*>(event))) {
        openEditor();
        return true; // the key goes nowhere
    }
    if (watched == edtSequence && event->type() == QEvent::MouseButtonDblClick) {
        edtSequenceDblClick();
        return true;
    }
    return DeviceWindow::eventFilter(watched, event);
}

// ---- Sending --------------------------------------------------------------------------------

void TfrmMessage::attach(Handler handler) {
    ClickHandler& h = handlers_[handler];
    if (!h.connection)
        h.connection = connect(h.button, &QAbstractButton::clicked, this, h.slot);
}

void TfrmMessage::detach(Handler handler) {
    ClickHandler& h = handlers_[handler];
    if (h.connection) {
        disconnect(h.connection);
        h.connection = {};
    }
}

void TfrmMessage::Disable() {
    for (int handler = 0; handler < HandlerCount; ++handler)
        detach(Handler(handler));
}

void TfrmMessage::Enable() {
    for (int handler = 0; handler < HandlerCount; ++handler)
        attach(Handler(handler));
}

TAdapterStatus TfrmMessage::SendMessage(int Row) {
    Disable();
    const TI2CMessage& message = I2C_Message_Data[Row];
    TAdapterStatus status = writeTransaction(
        mainFrame_->link(), message.bytes(TI2CMessage::HeaderSize + message.Count));
    mainFrame_->ErrorMessage(status);
    if (btnIgnore->isChecked() && status == Status::AddressNack)
        status = Status::Success;
    Enable();
    return status;
}

TAdapterStatus TfrmMessage::ReceiveMessage(int Row) {
    const TI2CMessage& message = I2C_Message_Data[Row];
    // A whole reply shows its bytes whatever its status; a shorter one leaves the cell.
    std::vector<std::uint8_t> reply;
    const ReadResult result =
        readTransaction(mainFrame_->link(), message.bytes(TI2CMessage::HeaderSize), message.Count,
                        reply, Status::NoHardwareConnected);
    if (result.complete)
        grid_->setCell(ExpertGridModel::ColData, Row,
                       Expert::dataText(std::span(reply).subspan(1)));
    TAdapterStatus status = result.status;
    mainFrame_->ErrorMessage(status);
    if (btnIgnore->isChecked() && status == Status::AddressNack)
        status = Status::Success;
    return status;
}

bool TfrmMessage::waitDelay(int row) {
    const auto delay =
        SequenceText::parseDecimalOrComplain(Cells(ExpertGridModel::ColDelay, row), this);
    if (!delay)
        return false;
    if (*delay > 0)
        programClock().sleepMs(static_cast<std::uint64_t>(*delay));
    return true;
}

void TfrmMessage::btnSendOneClick() {
    const int row = currentRow();
    if (Cells(ExpertGridModel::ColAddress, row).isEmpty())
        return;
    if (Cells(ExpertGridModel::ColRW, row) == QLatin1String("Write"))
        SendMessage(row);
    else
        ReceiveMessage(row);
}

void TfrmMessage::btnSendAllClick() {
    detach(HandlerSendAll);
    std::optional<TAdapterStatus> last;
    bool stopped = false;
    for (int row = 1; row < RowCount() && !stopped; ++row) {
        if (Cells(ExpertGridModel::ColData, row).isEmpty())
            continue;
        lblSending->setText(QStringLiteral("Sending Msg# %1").arg(row));
        lblSending->repaint();
        last = Cells(ExpertGridModel::ColRW, row) == QLatin1String("Write") ? SendMessage(row)
                                                                            : ReceiveMessage(row);
        stopped = !succeeded(*last) || !waitDelay(row);
    }
    if (!stopped)
        lblSending->setText(QStringLiteral("Done"));
    if (last)
        mainFrame_->ErrorMessage(*last);
    attach(HandlerSendAll);
}

bool TfrmMessage::sequencePass(int count, std::optional<TAdapterStatus>& last) {
    count = std::min(count, Expert::MaxMessages);
    for (int i = 1; i <= count && !sendLoop_->interrupted(); ++i) {
        const int n = SequencerArray[i];
        lblSending->setText(QStringLiteral("Sending Msg # %1").arg(n));
        lblSending->repaint();
        if (n < 1 || n > Expert::MaxMessages || I2C_Message_Data[n].PacketCount == 0)
            continue;
        last = I2C_Message_Data[n].isRead() ? ReceiveMessage(n) : SendMessage(n);
        if (!succeeded(*last) || !waitDelay(n))
            return false;
    }
    return true;
}

void TfrmMessage::btnSequenceClick() {
    std::optional<TAdapterStatus> last;
    sequencePass(SequenceText::entryCount(edtSequence->text()), last);
    lblSending->setText(QStringLiteral("Done"));
    if (last)
        mainFrame_->ErrorMessage(*last);
}

void TfrmMessage::btnSendContinuousClick() {
    const int count = SequenceText::entryCount(edtSequence->text());
    sendLoop_->click([this, count] {
        std::optional<TAdapterStatus> last;
        return sequencePass(count, last);
    });
}

void TfrmMessage::btnTriggerClick() {
    const bool high = sender() && sender()->property("Tag").toInt() != 0;
    setTriggerOutput(mainFrame_->link(), lblTriggerOut, high);
}

void TfrmMessage::btnReadClick() {
    readTriggerInput(mainFrame_->link(), lblTrigger);
}

void TfrmMessage::btnIgnoreClick() {
    // The button's down look is its state; SendMessage and ReceiveMessage read it.
}

// ---- Row operations -------------------------------------------------------------------------

void TfrmMessage::insertRecord(int number) {
    for (int i = Expert::MaxMessages; i > number; --i)
        I2C_Message_Data[i] = I2C_Message_Data[i - 1];
    I2C_Message_Data[number] = {};
}

void TfrmMessage::removeRecord(int number) {
    for (int i = number; i < Expert::MaxMessages; ++i)
        I2C_Message_Data[i] = I2C_Message_Data[i + 1];
    I2C_Message_Data[Expert::MaxMessages] = {};
}

template <class Map> void TfrmMessage::followEditedMessage(Map map) {
    if (frmEditor && frmEditor->parent() == this && frmEditor->EditMessage > 0)
        frmEditor->followMessage(map(frmEditor->EditMessage));
}

void TfrmMessage::dropEdit() {
    followEditedMessage([](int) { return 0; });
}

void TfrmMessage::btnAddRowClick() {
    if (RowCount() - 1 >= Expert::MaxMessages)
        return;
    const int current = currentRow();
    grid_->insertMessageRow(current + 1);
    insertRecord(current + 1);
    followEditedMessage([current](int n) { return n > current ? n + 1 : n; });
    setCurrentRow(current);
    ExpertModified = true;
}

void TfrmMessage::removeRow(int row) {
    grid_->removeMessageRow(row);
    removeRecord(row);
    followEditedMessage([row](int n) { return n == row ? 0 : n > row ? n - 1 : n; });
}

void TfrmMessage::btnDeleteRowClick() {
    if (RowCount() - 1 <= 1)
        return;
    const int current = currentRow();
    removeRow(current);
    setCurrentRow(current);
    ExpertModified = true;
}

void TfrmMessage::mnuClearClick() {
    const int row = currentRow();
    grid_->setTexts(row, {});
    I2C_Message_Data[row] = {};
}

void TfrmMessage::btnCopyClick() {
    CopyRow = grid_->texts(currentRow());
}

void TfrmMessage::btnPasteClick() {
    const int row = currentRow();
    grid_->setTexts(row, CopyRow);
    ExpertModified = true;
    QString error;
    const auto message = Expert::messageFromTexts(CopyRow, &error);
    if (!message) {
        dialogs().error(this, error);
        return;
    }
    I2C_Message_Data[row] = *message;
}

void TfrmMessage::btnCompressClick() {
    const int current = currentRow();
    for (int row = RowCount() - 1; row >= 1; --row)
        if (RowCount() - 1 > 1 && grid_->texts(row).empty())
            removeRow(row);
    setCurrentRow(current);
    ExpertModified = true;
}

// ---- Pages ----------------------------------------------------------------------------------

void TfrmMessage::clearPage(int rows) {
    const int keep = currentRow();
    dropEdit();
    grid_->reset(rows);
    I2C_Message_Data.clear();
    setCurrentRow(keep);
}

void TfrmMessage::btnNewClick() {
    const bool wasModified = ExpertModified;
    if (ExpertModified) {
        const auto answer = dialogs().ask(this, QStringLiteral("Save changes?"),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes && !savePage())
            return; // the page was not saved: keep it
        ExpertModified = false;
    }
    if (!wasModified)
        setCaption(defaultCaption());
    clearPage(Expert::NewPageMessages);
}

bool TfrmMessage::savePage() {
    FileDialogSpec request;
    request.filter = PageFilterSave;
    request.defaultExt = QStringLiteral("txt");
    request.overwritePrompt = true;
    const FileDialogResult file = dialogs().saveFile(this, request);
    if (!file.accepted())
        return false;
    std::vector<TGridRecord> rows;
    for (int row = 1; row < RowCount(); ++row)
        rows.push_back(grid_->texts(row));
    const SafeFile::Outcome saved = ExpertDataFile::save(file.fileName, rows, edtSequence->text());
    mainFrame_->pnlStatusBar->repaint();
    if (!saved.ok) {
        dialogs().error(this, saved.message); // names the file; the old file is as it was
        return false;
    }
    ExpertModified = false;
    setCaption(QFileInfo(file.fileName).fileName());
    return true;
}

void TfrmMessage::mnuSaveClick() {
    savePage();
}

void TfrmMessage::mnuOpenClick() {
    if (ExpertModified) {
        const auto answer = dialogs().ask(this, QStringLiteral("Save changes?"),
                                          QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes && !savePage())
            return; // the page was not saved: keep it
    }
    FileDialogSpec request;
    request.title = QStringLiteral("Open data file");
    request.filter = PageFilterOpen;
    request.defaultExt = QStringLiteral("txt");
    request.fileMustExist = true;
    const FileDialogResult file = dialogs().openFile(this, request);
    if (!file.accepted())
        return;
    const QString name = QFileInfo(file.fileName).fileName();
    const ExpertDataFile::ReadResult result = ExpertDataFile::load(file.fileName);
    mainFrame_->pnlStatusBar->repaint();
    switch (result.outcome) {
    case ExpertDataFile::Outcome::InvalidHeader:
        mainFrame_->ErrorMessage(Status::InvalidTextFile);
        return;
    case ExpertDataFile::Outcome::Refused:
        dialogs().error(this, QStringLiteral("%1 was not opened.\n%2").arg(name, result.error));
        return;
    case ExpertDataFile::Outcome::NotRead:
        dialogs().error(this, result.error);
        return;
    case ExpertDataFile::Outcome::Read:
        break;
    }
    const ExpertDataFile::Page& page = result.page;
    const int keep = currentRow();
    dropEdit();
    grid_->setMessages(page.rows);
    I2C_Message_Data = page.records;
    if (page.sequence) {
        edtSequence->setText(*page.sequence);
        SequencerArray.clear();
        for (std::size_t k = 0; k < page.sequenceEntries.size(); ++k)
            SequencerArray[static_cast<int>(k) + 1] = page.sequenceEntries[k];
    }
    setCurrentRow(keep);
    setCaption(name);
    ExpertModified = false;
}

// ---- Closing --------------------------------------------------------------------------------

bool TfrmMessage::FormCloseQuery() {
    return !sendLoop_->deferClose(); // closes once the running loop has ended
}

bool TfrmMessage::hasUnsavedChanges() const {
    return ExpertModified;
}

bool TfrmMessage::saveChanges() {
    return savePage();
}

void TfrmMessage::mnuCloseClick() {
    closeWindow();
}

void TfrmMessage::mnuCloseAllClick() {
    mainFrame_->fileCloseAll();
}

void TfrmMessage::mnuExitClick() {
    mainFrame_->fileExit();
}

// ---- Launcher -------------------------------------------------------------------------------

TfrmMessage* showExpertMode(MainFrame& frame) {
    if (!frmMessage) {
        frmMessage = new TfrmMessage(&frame);
        frmMessage->showMaximizedInFrame();
    } else {
        frmMessage->showInFrame();
    }
    frame.EnableMenus();
    return frmMessage;
}

} // namespace kelmora
