/*
 * Runs the I²C expert page of raw messages. Each grid row holds a message's texts, and
 * I2C_Message_Data holds the frame sent for it; holdsMessage checks that frame's PacketCount
 * before anything goes out. SendMessage and ReceiveMessage run one transaction on the main frame's
 * link and report its status, and an address NACK counts as success while Ignore Ack is down. Send
 * One, Send All and Send Sequence reach their slots through handlers_, so Disable and Enable can
 * drop and restore those clicks. Pages go to disk and come back through ExpertDataFile, which
 * refills both the grid and the frame table.
 */
#include "tools/Universal_III.h"

#include "link/Clock.h"
#include "link/Transaction.h"
#include "pages/ExpertDataFile.h"
#include "tools/MessageEditor.h"
#include "tools/MessageGrid.h"
#include "tools/Sequence.h"
#include "ui/blocks/SendLoop.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/SequenceText.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace kelmora {

QPointer<TfrmMessage> frmMessage;

namespace {
// Send All and a sequence pass stop at any status other than these two. An AddressNack passes only
// after Ignore Ack has already turned it into Success.
bool succeeded(TAdapterStatus status) {
    return status == Status::Success || status == Status::SentWithNoAck;
}

} // namespace

QString TfrmMessage::defaultCaption() {
    return QStringLiteral("I²C Expert Mode");
}

TfrmMessage::TfrmMessage(MainFrame* frame)
    : ExpertWindow(frame, Options{.resetOnActivate = false},
                   Look{.caption = defaultCaption(),
                        .triggerOutText = QStringLiteral("GPIO ?"),
                        .triggerLabelWidth = 120,
                        .copyHint = QStringLiteral("Copy Row"),
                        .pasteHint = QStringLiteral("Paste Row"),
                        .saveItemText = QStringLiteral("Save"),
                        .fileKeys = true,
                        .activeText = QStringLiteral("Active Msg. = 00"),
                        .size = QSize(1000, 560),
                        .homeColumn = MessageGridModel::ColAddress,
                        .keepColumn = true}),
      mainFrame_(frame) {
    QToolBar* tools = buildToolBar();
    tools->addSeparator();
    btnIgnore = addTool(tools, this,
                        Item<TfrmMessage>{"btnIgnore",
                                          QStringLiteral("Ignore Ack"),
                                          QStringLiteral("Ignore Acknowledge"),
                                          {},
                                          &TfrmMessage::btnIgnoreClick});
    // Checkable, so the button's down state holds the Ignore Ack setting. Each send reads it at
    // the moment it runs.
    btnIgnore->setCheckable(true);
    btnIgnore->setAutoRaise(false);

    grid_ = new MessageGridModel(this);
    buildControls(tools, grid_);
    bindFrames(I2C_Message_Data);
    // One width per column in column order, so the array needs at least ColumnCount entries. A 0
    // keeps the column's default width; Data is then stretched and Notes given 220 separately.
    const int widths[] = {50, 40, 60, 50, 0, 50, 110, 0};
    for (int column = 0; column < MessageGridModel::ColumnCount; ++column)
        if (widths[column] > 0)
            grdData->setColumnWidth(column, widths[column]);
    grdData->horizontalHeader()->setSectionResizeMode(MessageGridModel::ColData,
                                                      QHeaderView::Stretch);
    grdData->setColumnWidth(MessageGridModel::ColNotes, 220);
    // The button and the slot are set here with an empty connection, so the Enable just below
    // connects each button exactly once.
    handlers_[HandlerSendOne] = {btnSendOne, &TfrmMessage::btnSendOneClick, {}};
    handlers_[HandlerSendAll] = {btnSendAll, &TfrmMessage::btnSendAllClick, {}};
    handlers_[HandlerSequence] = {btnSequence, &TfrmMessage::btnSequenceClick, {}};
    Enable();

    buildMenus();
    mergeMenus();

    grid_->reset(Expert::NewPageMessages);
    // The row signal is connected only after this first selection, so grdDataClick does not run
    // for it.
    grdData->setCurrentIndex(grid_->index(0, MessageGridModel::ColAddress));
    // Selecting a row, by mouse or keyboard.
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmMessage::grdDataClick);
}

TfrmMessage::~TfrmMessage() = default;

// ---- The grid -------------------------------------------------------------------------------

QString TfrmMessage::Cells(int column, int row) const {
    return grid_->cell(column, row);
}

void TfrmMessage::setRowTexts(int row, const TGridRecord& texts) {
    grid_->setTexts(row, texts);
}

void TfrmMessage::showMessageEditor() {
    showEditorOf(frmEditor, false, [this] { return new TfrmEditor(this); });
}

void TfrmMessage::showSequenceEditor() {
    showEditorOf(frmSequenceEditor, true, [this] { return newSequenceEditor(this); });
}

// ---- Sending --------------------------------------------------------------------------------

void TfrmMessage::attach(Handler handler) {
    // Connecting only while no connection is held keeps a repeated Enable from making one click
    // run the slot twice.
    ClickHandler& h = handlers_[handler];
    if (!h.connection)
        h.connection = connect(h.button, &QAbstractButton::clicked, this, h.slot);
}

// The connection is cleared after disconnecting so that a later attach connects again.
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
    // Detaching the send buttons for the transaction means a click handled while it runs starts no
    // other send.
    Disable();
    const TI2CMessage& message = I2C_Message_Data[Row];
    // The frame is the header plus Count data bytes of the stored message.
    TAdapterStatus status = writeTransaction(
        mainFrame_->link(), message.bytes(TI2CMessage::HeaderSize + message.Count));
    // The raw status is reported before the Ignore Ack rewrite, so an address NACK still shows
    // even when it is then returned as Success.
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
    // Only the header goes out, and Count bytes are asked for. Data shows the reply after its
    // first byte, and only when the reply came whole.
    const ReadResult result =
        readTransaction(mainFrame_->link(), message.bytes(TI2CMessage::HeaderSize), message.Count,
                        reply, Status::NoHardwareConnected);
    if (result.complete)
        grid_->setCell(MessageGridModel::ColData, Row,
                       Expert::dataText(std::span(reply).subspan(1)));
    TAdapterStatus status = result.status;
    mainFrame_->ErrorMessage(status);
    if (btnIgnore->isChecked() && status == Status::AddressNack)
        status = Status::Success;
    return status;
}

bool TfrmMessage::waitDelay(int row) {
    // An empty result means the cell was no decimal number and the complaint was already shown. A
    // delay of 0 or less waits nothing; "250" sleeps 250 ms on the program clock, blocking this
    // window.
    const auto delay =
        SequenceText::parseDecimalOrComplain(Cells(MessageGridModel::ColDelay, row), this);
    if (!delay)
        return false;
    if (*delay > 0)
        programClock().sleepMs(static_cast<std::uint64_t>(*delay));
    return true;
}

void TfrmMessage::btnSendOneClick() {
    const int row = currentRow();
    // A row with an empty Address or no frame sends nothing. The R/W text chooses the direction:
    // "Write" writes, and any other text reads.
    if (Cells(MessageGridModel::ColAddress, row).isEmpty() || !holdsMessage(row))
        return;
    if (Cells(MessageGridModel::ColRW, row) == QLatin1String("Write"))
        SendMessage(row);
    else
        ReceiveMessage(row);
}

void TfrmMessage::btnSendAllClick() {
    // Rows start at 1 because row 0 holds the headers. A row with empty Data or no frame is
    // skipped.
    detach(HandlerSendAll);
    std::optional<TAdapterStatus> last;
    bool stopped = false;
    for (int row = 1; row < RowCount() && !stopped; ++row) {
        if (Cells(MessageGridModel::ColData, row).isEmpty() || !holdsMessage(row))
            continue;
        lblSending->setText(QStringLiteral("Sending Msg# %1").arg(row));
        lblSending->repaint();
        last = Cells(MessageGridModel::ColRW, row) == QLatin1String("Write") ? SendMessage(row)
                                                                             : ReceiveMessage(row);
        // The run stops at the first failed status or unparsable delay, leaving lblSending on that
        // message's number instead of "Done".
        stopped = !succeeded(*last) || !waitDelay(row);
    }
    if (!stopped)
        lblSending->setText(QStringLiteral("Done"));
    // The last status is shown once more at the end, but only if any message was sent.
    if (last)
        mainFrame_->ErrorMessage(*last);
    attach(HandlerSendAll);
}

bool TfrmMessage::sequencePass(int count, std::optional<TAdapterStatus>& last) {
    // Entries are 1-based message numbers from SequencerArray. For entries {3, 0, 5} where message
    // 5 has no frame, only 3 is sent: 0 is out of range and 5 is empty, though each number still
    // shows in lblSending. An interruption of the send loop is checked before every entry.
    count = std::min(count, Expert::MaxMessages);
    for (int i = 1; i <= count && !sendLoop().interrupted(); ++i) {
        const int n = SequencerArray[i];
        lblSending->setText(QStringLiteral("Sending Msg # %1").arg(n));
        lblSending->repaint();
        if (n < 1 || n > Expert::MaxMessages || !holdsMessage(n))
            continue;
        // The direction comes from the frame itself here, not from the grid's R/W text as in Send
        // One and Send All.
        last = I2C_Message_Data[n].isRead() ? ReceiveMessage(n) : SendMessage(n);
        if (!succeeded(*last) || !waitDelay(n))
            return false;
    }
    return true;
}

void TfrmMessage::btnSequenceClick() {
    std::optional<TAdapterStatus> last;
    // One pass only. "Done" follows even when the pass stopped at a failure, and the last status
    // is shown once more.
    sequencePass(SequenceText::entryCount(edtSequence->text()), last);
    lblSending->setText(QStringLiteral("Done"));
    if (last)
        mainFrame_->ErrorMessage(*last);
}

std::function<bool()> TfrmMessage::continuousPass() {
    // The entry count is taken once, when the loop is set up, so editing the sequence text later
    // does not change how many entries each pass sends. Each call runs one pass with its own
    // status holder and returns whether it completed.
    const int count = SequenceText::entryCount(edtSequence->text());
    return [this, count] {
        std::optional<TAdapterStatus> last;
        return sequencePass(count, last);
    };
}

void TfrmMessage::btnIgnoreClick() {
    // The button's down look is its state; SendMessage and ReceiveMessage read it.
}

// ---- The message store ----------------------------------------------------------------------

void TfrmMessage::copyRow(int row) {
    // Only the texts are copied; the frame is rebuilt from them when the row is pasted.
    CopyRow = grid_->texts(row);
}

QString TfrmMessage::pasteRow(int number) {
    // The grid row always takes the texts. The frame is replaced only when the texts make a
    // message; otherwise the old frame stays and the error text goes back to the caller.
    grid_->setTexts(number, CopyRow);
    QString error;
    const auto message = Expert::messageFromTexts(CopyRow, &error);
    if (message)
        I2C_Message_Data[number] = *message;
    return error;
}

void TfrmMessage::resetPage(int messages) {
    // The current row is kept across the reset, and the frame table is cleared together with the
    // grid.
    const int keep = currentRow();
    grid_->reset(messages);
    I2C_Message_Data.clear();
    setCurrentRow(keep);
}

void TfrmMessage::followEditedMessage(const std::function<int(int)>& map) {
    // Only an editor parented to this window and editing a message is moved; map turns its old
    // number into the new one.
    if (frmEditor && frmEditor->parent() == this && frmEditor->EditMessage > 0)
        frmEditor->followMessage(map(frmEditor->EditMessage));
}

// ---- Pages ----------------------------------------------------------------------------------

SafeFile::Outcome TfrmMessage::writePage(const QString& fileName) {
    std::vector<TGridRecord> rows;
    // Rows 1 onward are saved, leaving out the header row, together with the sequence text as it
    // is typed.
    for (int row = 1; row < RowCount(); ++row)
        rows.push_back(grid_->texts(row));
    return ExpertDataFile::save(fileName, rows, edtSequence->text());
}

void TfrmMessage::readPage(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const ExpertDataFile::ReadResult result = ExpertDataFile::load(fileName);
    // Every failure returns before the page changes, so the grid, the frames and the caption stay
    // as they were.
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
    // Before the grid is replaced, an open editor is told its message is now number 0.
    followEditedMessage([](int) { return 0; });
    grid_->setMessages(page.rows);
    I2C_Message_Data = page.records;
    // Only a file that carries a sequence replaces it; otherwise the sequence text and
    // SequencerArray keep their previous contents. Entries fill the array from index 1.
    if (page.sequence) {
        edtSequence->setText(*page.sequence);
        SequencerArray.clear();
        for (std::size_t k = 0; k < page.sequenceEntries.size(); ++k)
            SequencerArray[static_cast<int>(k) + 1] = page.sequenceEntries[k];
    }
    setCurrentRow(keep);
    setCaption(name);
    // A page just read counts as unmodified.
    ExpertModified = false;
}

} // namespace kelmora
