#include "tools/Universal_III.h"

#include "link/Clock.h"
#include "link/Transaction.h"
#include "shell/Main.h"
#include "tools/MessageEditor.h"
#include "tools/MessageGrid.h"
#include "tools/SPIDataFile.h"
#include "tools/Sequence.h"
#include "ui/blocks/SendLoop.h"
#include "ui/blocks/TriggerIo.h"
#include "ui/blocks/TypedCells.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/HexText.h"
#include "ui/core/SequenceText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/StatusPanels.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace pardune {

QPointer<TfrmMessage> frmMessage;

namespace {
const QString PageFilterSave = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
const QString PageFilterOpen = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int NumberWidth = 50;
constexpr int IOWidth = 50;
constexpr int DelayWidth = 60;
constexpr int NotesWidth = 220;
} // namespace

QString TfrmMessage::defaultCaption() {
    return QStringLiteral("SPI Expert Mode");
}

TfrmMessage::TfrmMessage(TfrmMain* frame)
    : DeviceWindow(frame, Options{.resetOnActivate = false,
                                  .disableMenusWhenLast = false,
                                  .resetOnDestroy = false}),
      mainFrame_(frame) {
    // FormCreate
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(defaultCaption());
    buildControls();
    buildMenus();
    grid_->reset(SpiExpert::gridRows(SpiExpert::NewPageMessages) - 1);
    RefreshGrid();
    grdData->setCurrentIndex(grid_->index(0, MessageGridModel::ColData));
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmMessage::grdDataClick);
    // Exit closes the frame without asking its windows: a running loop must end first.
    mainFrame_->installEventFilter(this);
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
    tool("btnClearMISO", QStringLiteral("Clear MISO"), QStringLiteral("Clear all MISO rows"),
         &TfrmMessage::btnClearMISOClick);
    tool("btnCopy", QStringLiteral("Copy"), QStringLiteral("Copy MOSI Row Data"),
         &TfrmMessage::btnCopyClick);
    tool("btnPaste", QStringLiteral("Paste"), QStringLiteral("Paste MOSI Row Data"),
         &TfrmMessage::btnPasteClick);
    tool("btnCompress", QStringLiteral("Compact"), QStringLiteral("Compress Data"),
         &TfrmMessage::btnCompressClick);

    auto* trigger = new QToolBar(this);
    trigger->setObjectName(QStringLiteral("tlbTrigger"));
    trigger->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto triggerLabel = [trigger](const char* name, const QString& text) {
        auto* label = new QLabel(text, trigger);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(130);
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
    lblTriggerOut = triggerLabel("lblTriggerOut", QStringLiteral("GPIO4 ?"));
    btnTriggerHigh = triggerButton("btnTriggerHigh", QStringLiteral("Trigger Out High"), 1,
                                   &TfrmMessage::btnTriggerClick);
    btnTriggerLow = triggerButton("btnTriggerLow", QStringLiteral("Trigger Out Low"), 0,
                                  &TfrmMessage::btnTriggerClick);
    trigger->addSeparator();
    lblTrigger = triggerLabel("lblTrigger", QStringLiteral("Input State unkown"));
    btnRead = triggerButton("btnRead", QStringLiteral("Read"), 0, &TfrmMessage::btnReadClick);
    btnRead->setToolTip(QStringLiteral("Read Input Pin"));

    grid_ = new MessageGridModel(this);
    grdData = new QTableView(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->setModel(grid_);
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdData->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    grdData->verticalHeader()->hide();
    grdData->verticalHeader()->setDefaultSectionSize(22);
    grdData->horizontalHeader()->setHighlightSections(false);
    grdData->setColumnWidth(MessageGridModel::ColNumber, NumberWidth);
    grdData->setColumnWidth(MessageGridModel::ColIO, IOWidth);
    grdData->setColumnWidth(MessageGridModel::ColDelay, DelayWidth);
    grdData->setColumnWidth(MessageGridModel::ColNotes, NotesWidth);
    grdData->installEventFilter(this);
    grdData->viewport()->installEventFilter(this);
    connect(grdData, &QTableView::doubleClicked, this, &TfrmMessage::grdDataDblClick);

    edtRow = new QLabel(QStringLiteral("Active Msg. = 1"), this);
    edtRow->setObjectName(QStringLiteral("edtRow"));
    edtRow->setFrameShape(QFrame::StyledPanel);
    edtRow->setMinimumWidth(120);
    lblSending = new QLabel(QStringLiteral("Idle"), this);
    lblSending->setObjectName(QStringLiteral("lblSending"));
    lblSending->setMinimumWidth(130);
    auto sendButton = [this](const char* name, const QString& text, void (TfrmMessage::*slot)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        return button;
    };
    btnSendOne =
        sendButton("btnSendOne", QStringLiteral("Send Message"), &TfrmMessage::btnSendOneClick);
    btnSendAll =
        sendButton("btnSendAll", QStringLiteral("Send All"), &TfrmMessage::btnSendAllClick);
    btnSequence =
        sendButton("btnSequence", QStringLiteral("Send Sequence"), &TfrmMessage::btnSequenceClick);
    btnSendContinuous = sendButton("btnSendContinuous", SendLoop::idleCaption(),
                                   &TfrmMessage::btnSendContinuousClick);
    btnSendContinuous->setMinimumWidth(
        btnSendContinuous->fontMetrics().horizontalAdvance(SendLoop::runningCaption()) + 24);
    sendLoop_ = new SendLoop(mainFrame_, btnSendContinuous, [this] { closeWindow(); });

    edtSequence = new QLineEdit(QStringLiteral("01,02,03,04,05,06,07,08,09,10"), this);
    edtSequence->setObjectName(QStringLiteral("edtSequence"));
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
    resize(1000, 600);
}

void TfrmMessage::buildMenus() {
    auto item = [this](QMenu* menu, const char* name, const QString& text,
                       const QKeySequence& shortcut, void (TfrmMessage::*slot)()) {
        auto* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        if (slot)
            connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // File > New has no handler of its own; the tool button btnNew starts a new page.
    item(mnuFile, "mnuNew", QStringLiteral("New"), {}, nullptr);
    item(mnuFile, "mnuOpen", QStringLiteral("Open"), {}, &TfrmMessage::mnuOpenClick);
    item(mnuFile, "mnuSave", QStringLiteral("Save As.."), {}, &TfrmMessage::mnuSaveClick);
    item(mnuFile, "mnuClose", QStringLiteral("Close"), {}, &TfrmMessage::mnuCloseClick);
    item(mnuFile, "mnuCloseAll", QStringLiteral("Close All"), {}, &TfrmMessage::mnuCloseAllClick);
    item(mnuFile, "mnuExit", QStringLiteral("Exit"), {}, &TfrmMessage::mnuExitClick);
    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuInsertRow", QStringLiteral("Insert Row"),
         QKeySequence(Qt::CTRL | Qt::Key_Insert), &TfrmMessage::btnAddRowClick);
    item(mnuEdit, "mnuDeleteRow", QStringLiteral("Delete Row"),
         QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmMessage::btnDeleteRowClick);
    item(mnuEdit, "mnuClear", QStringLiteral("Clear current message"),
         QKeySequence(Qt::SHIFT | Qt::Key_Delete), &TfrmMessage::mnuClearClick);
    item(mnuEdit, "mnuClearMISO", QStringLiteral("Clear MISO rows"), {},
         &TfrmMessage::btnClearMISOClick);
    item(mnuEdit, "mnuCopyRow", QStringLiteral("Copy Row"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &TfrmMessage::btnCopyClick);
    item(mnuEdit, "mnuPasteRow", QStringLiteral("Paste Row"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &TfrmMessage::btnPasteClick);
    item(mnuEdit, "mnuCompactRows", QStringLiteral("Compact Rows"), {},
         &TfrmMessage::btnCompressClick);
    // The short cuts also act while the window has the focus and its menus are not merged.
    addActions(mnuEdit->actions());
    for (QAction* action : mnuEdit->actions())
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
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
    grdData->setCurrentIndex(grid_->index(row - 1, MessageGridModel::ColData));
}

void TfrmMessage::RefreshGrid() {
    grdData->clearSpans();
    for (int n = 1; n <= grid_->messageCount(); ++n)
        grdData->setSpan(2 * n - 2, MessageGridModel::ColNumber, 2, 1);
    grdData->viewport()->update();
}

void TfrmMessage::FormResize() {
    grdData->setColumnWidth(MessageGridModel::ColData,
                            std::max(60, grdData->viewport()->width() - DelayWidth - NotesWidth -
                                             NumberWidth - IOWidth));
}

void TfrmMessage::grdDataClick() {
    RowPointer = static_cast<std::uint32_t>((currentRow() + 1) / 2);
    edtRow->setText(QStringLiteral("Active Msg. = %1").arg(RowPointer));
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
        return true;
    }
    if (watched == mainFrame_) {
        if (event->type() == QEvent::Close)
            sendLoop_->interrupt({});
        return false; // the frame's own events and children are not the window's
    }
    if (grdData && watched == grdData->viewport() && event->type() == QEvent::Resize)
        FormResize();
    if (watched == edtSequence && event->type() == QEvent::MouseButtonDblClick) {
        edtSequenceDblClick();
        return true;
    }
    return DeviceWindow::eventFilter(watched, event);
}

// ---- Sending --------------------------------------------------------------------------------

TAdapterStatus TfrmMessage::ReceiveMessage(std::uint32_t Row) {
    TSPIMessage& message = I2C_Message_Data[static_cast<int>(Row)];
    message.Command = Cmd::SpiExchange;
    std::vector<std::uint8_t> miso(message.Count);
    if (adapterQuery(mainFrame_->link(), message.frame(), miso) != AdapterAnswer::Complete)
        return Status::HardwareNotDetected;
    grid_->setCell(MessageGridModel::ColData, static_cast<int>(2 * Row), hexList(miso));
    return Status::Success;
}

void TfrmMessage::VrHPDelayHighPrecisionDelay(double Seconds) {
    // The component waits one period, half its Delay.
    delayUs_ = static_cast<std::uint64_t>(std::llround(Seconds * 1e6 / 2));
}

std::optional<int> TfrmMessage::delayOf(std::uint32_t n) {
    const QString text = Cells(MessageGridModel::ColDelay, static_cast<int>(2 * n - 1));
    if (text.isEmpty())
        return 0; // a message pasted or read without a delay
    return SequenceText::parseDecimalOrComplain(text, this);
}

void TfrmMessage::wait(int ms) {
    VrHPDelayHighPrecisionDelay(2.0 * ms / 1000);
    programClock().sleepUs(delayUs_); // switching the component on waits one period
}

bool TfrmMessage::waitDelay(std::uint32_t n) {
    const auto delay = delayOf(n);
    if (delay && *delay > 0)
        wait(*delay);
    return delay.has_value();
}

bool TfrmMessage::holdsMessage(std::uint32_t n) const {
    return n >= 1 && n <= static_cast<std::uint32_t>(grid_->messageCount());
}

void TfrmMessage::btnSendOneClick() {
    if (RowPointer >= 1 && RowPointer <= SpiExpert::MaxMessages &&
        I2C_Message_Data[static_cast<int>(RowPointer)].Count > 0)
        ReceiveMessage(RowPointer);
}

void TfrmMessage::btnSendAllClick() {
    TAdapterStatus last = Status::Success;
    for (int n = 1; n <= grid_->messageCount(); ++n) {
        if (I2C_Message_Data[n].Count == 0)
            continue;
        last = ReceiveMessage(static_cast<std::uint32_t>(n));
        if (last != Status::Success) {
            mainFrame_->ErrorMessage(last);
            return;
        }
        const auto delay = delayOf(static_cast<std::uint32_t>(n));
        if (!delay)
            return;
        if (*delay > 0) {
            lblSending->setText(QStringLiteral("Sent Msg # %1").arg(n));
            lblSending->repaint();
            wait(*delay);
        }
    }
    lblSending->setText(QStringLiteral("Done"));
    mainFrame_->ErrorMessage(last);
}

bool TfrmMessage::sequencePass() {
    const QString text = edtSequence->text();
    const int count = SequenceText::entryCount(text);
    for (int i = 1; i <= count && !sendLoop_->interrupted(); ++i) {
        const auto entry =
            SequenceText::parseDecimalOrComplain(SequenceText::entryText(text, i), this);
        if (!entry)
            return false;
        if (*entry < 1 || *entry > SpiExpert::MaxMessages)
            continue; // no such message
        const auto n = static_cast<std::uint32_t>(*entry);
        if (I2C_Message_Data[*entry].Count > 0) {
            if (ReceiveMessage(n) != Status::Success || !waitDelay(n))
                return false;
        }
        lblSending->setText(QStringLiteral("Sending Msg # %1").arg(n));
        lblSending->repaint();
    }
    return true;
}

void TfrmMessage::btnSequenceClick() {
    sequencePass();
}

void TfrmMessage::btnSendContinuousClick() {
    sendLoop_->click([this] { return sequencePass(); });
}

void TfrmMessage::btnTriggerClick() {
    const bool high = sender() && sender()->property("Tag").toInt() != 0;
    setTriggerOutput(mainFrame_->link(), lblTriggerOut, high);
}

void TfrmMessage::btnReadClick() {
    readTriggerInput(mainFrame_->link(), lblTrigger);
}

// ---- Row operations -------------------------------------------------------------------------

void TfrmMessage::insertMessage(int number) {
    for (int i = SpiExpert::MaxMessages; i > number; --i)
        I2C_Message_Data[i] = I2C_Message_Data[i - 1];
    I2C_Message_Data[number] = {};
}

void TfrmMessage::removeMessage(int number) {
    grid_->removeGridRows(2 * number - 1, 2);
    for (int i = number; i < SpiExpert::MaxMessages; ++i)
        I2C_Message_Data[i] = I2C_Message_Data[i + 1];
    I2C_Message_Data[SpiExpert::MaxMessages] = {};
    followEditedMessage([number](int n) { return n == number ? 0 : n > number ? n - 1 : n; });
}

template <class Map> void TfrmMessage::followEditedMessage(Map map) {
    if (frmEditor && frmEditor->parent() == this && frmEditor->EditMessage > 0)
        frmEditor->followMessage(
            static_cast<std::uint32_t>(map(static_cast<int>(frmEditor->EditMessage))));
}

void TfrmMessage::btnAddRowClick() {
    if (RowCount() >= SpiExpert::gridRows(SpiExpert::MaxMessages) || !holdsMessage(RowPointer))
        return;
    const int p = static_cast<int>(RowPointer);
    grid_->insertGridRows(2 * p + 1, 2);
    insertMessage(p + 1);
    followEditedMessage([p](int n) { return n > p ? n + 1 : n; });
    RefreshGrid();
    ExpertModified = true;
}

void TfrmMessage::btnDeleteRowClick() {
    if (RowCount() < 4 || !holdsMessage(RowPointer))
        return;
    const int p = static_cast<int>(RowPointer);
    const int keep = currentRow();
    removeMessage(p);
    if (p > grid_->messageCount())
        setCurrentRow(2 * (p - 1) - 1);
    else
        setCurrentRow(keep);
    grdDataClick();
    RefreshGrid();
    ExpertModified = true;
}

void TfrmMessage::mnuClearClick() {
    grid_->setTexts(currentRow(), {});
    if (RowPointer >= 1 && RowPointer <= SpiExpert::MaxMessages)
        I2C_Message_Data[static_cast<int>(RowPointer)] = {};
}

void TfrmMessage::btnClearMISOClick() {
    for (int row = 2; row < RowCount(); row += 2)
        grid_->setTexts(row, {});
}

void TfrmMessage::btnCopyClick() {
    CopyRow = grid_->texts(currentRow());
    ExpertModified = true;
}

void TfrmMessage::btnPasteClick() {
    const int m = (currentRow() + 1) / 2;
    grid_->setTexts(2 * m - 1, CopyRow);
    ExpertModified = true;
    QString error;
    const auto message = SpiExpert::messageFromData(CopyRow.DataString, &error);
    if (!message) {
        dialogs().error(this, error);
        return;
    }
    I2C_Message_Data[m] = *message;
}

void TfrmMessage::btnCompressClick() {
    for (int m = grid_->messageCount(); m >= 1; --m)
        if (grid_->messageCount() > 1 && grid_->texts(2 * m - 1).empty())
            removeMessage(m);
    setCurrentRow(1);
    RowPointer = 1;
    grdDataClick();
    RefreshGrid();
    ExpertModified = true;
}

// ---- Pages ----------------------------------------------------------------------------------

void TfrmMessage::resetPage(int messages) {
    followEditedMessage([](int) { return 0; });
    const int keep = currentRow();
    grid_->reset(SpiExpert::gridRows(messages) - 1);
    I2C_Message_Data.clear();
    {
        // The grid's current row follows the page; the active message stays as it was.
        const QSignalBlocker blocker(grdData->selectionModel());
        setCurrentRow(keep);
    }
    RefreshGrid();
}

bool TfrmMessage::settleChanges(bool offerCancel) {
    if (!ExpertModified)
        return true;
    const auto buttons = offerCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                     : QMessageBox::Yes | QMessageBox::No;
    switch (dialogs().ask(this, QStringLiteral("Save changes?"), buttons)) {
    case QMessageBox::Yes:
        return savePage(); // a cancelled or failed save keeps the page
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TfrmMessage::btnNewClick() {
    const bool wasModified = ExpertModified;
    if (!settleChanges(true))
        return;
    if (!wasModified)
        setCaption(defaultCaption());
    resetPage(SpiExpert::NewPageMessages);
    ExpertModified = false;
}

bool TfrmMessage::savePage() {
    FileDialogSpec request;
    request.filter = PageFilterSave;
    request.defaultExt = QStringLiteral("txt");
    request.overwritePrompt = true;
    const FileDialogResult file = dialogs().saveFile(this, request);
    if (!file.accepted())
        return false;
    const SafeFile::Outcome saved =
        SPIDataFile::save(file.fileName, grid_->rows(), edtSequence->text());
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
    if (!settleChanges(false))
        return;
    FileDialogSpec request;
    request.title = QStringLiteral("Open data file");
    request.filter = PageFilterOpen;
    request.defaultExt = QStringLiteral("txt");
    request.fileMustExist = true;
    const FileDialogResult file = dialogs().openFile(this, request);
    if (file.accepted()) {
        const SPIDataFile::ReadResult result = SPIDataFile::load(file.fileName);
        const QString name = QFileInfo(file.fileName).fileName();
        switch (result.outcome) {
        case SPIDataFile::Outcome::NotRead:
            dialogs().error(this, result.error);
            break;
        case SPIDataFile::Outcome::Refused:
            mainFrame_->ErrorMessage(Status::InvalidTextFile);
            break;
        case SPIDataFile::Outcome::InvalidHeader:
            setCaption(name);
            mainFrame_->ErrorMessage(Status::InvalidTextFile);
            ExpertModified = false;
            break;
        case SPIDataFile::Outcome::ConversionError:
        case SPIDataFile::Outcome::Read: {
            setCaption(name);
            const SPIDataFile::Page& page = result.page;
            followEditedMessage([](int) { return 0; });
            const int keep = currentRow();
            grid_->setRows(page.rows);
            I2C_Message_Data = page.records;
            if (page.sequence)
                edtSequence->setText(*page.sequence);
            {
                const QSignalBlocker blocker(grdData->selectionModel());
                setCurrentRow(keep);
            }
            if (result.outcome == SPIDataFile::Outcome::ConversionError)
                dialogs().error(this, result.error); // the lines read before stay
            else
                ExpertModified = false;
            break;
        }
        }
    }
    RefreshGrid();
    mainFrame_->pnlStatusBar->repaint();
}

// ---- Closing --------------------------------------------------------------------------------

bool TfrmMessage::FormCloseQuery() {
    return !sendLoop_->deferClose(); // closes once the running loop has ended
}

void TfrmMessage::mnuCloseClick() {
    if (!settleChanges(true))
        return;
    closeWindow();
}

void TfrmMessage::mnuCloseAllClick() {
    const QList<QMdiSubWindow*> children = mainFrame_->mdiArea()->subWindowList();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->close();
}

void TfrmMessage::mnuExitClick() {
    mainFrame_->ExitClick();
}

// ---- Launcher -------------------------------------------------------------------------------

TfrmMessage* showExpertMode(TfrmMain& frame) {
    if (!frmMessage) {
        frmMessage = new TfrmMessage(&frame);
        frmMessage->showMaximizedInFrame();
    } else {
        frmMessage->showInFrame();
    }
    return frmMessage;
}

} // namespace pardune
