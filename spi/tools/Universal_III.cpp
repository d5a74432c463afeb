/*
 * Implements the SPI expert window: it builds the toolbar, grid and menus, sends messages over the
 * frame's adapter link, and loads and saves pages. Message n is I2C_Message_Data[n] together with
 * grid rows 2n - 1 (MOSI texts and Delay) and 2n (MISO bytes). ReceiveMessage sends the stored
 * frame and writes the reply into the MISO row; Send One, Send All, Send Sequence and the
 * continuous loop all go through it. Send All and the sequence paths then wait each message's
 * delay, read from its MOSI row. RowPointer is the active message that Send One uses. Hooks called
 * by ExpertWindow keep the grid, the frames and the message editor in step when the page is reset,
 * compacted, pasted or read.
 */
#include "tools/Universal_III.h"

#include "link/Clock.h"
#include "link/Transaction.h"
#include "pages/SPIDataFile.h"
#include "shell/Main.h"
#include "tools/MessageEditor.h"
#include "tools/MessageGrid.h"
#include "tools/Sequence.h"
#include "ui/blocks/SendLoop.h"
#include "ui/blocks/TypedNumbers.h"
#include "ui/core/HexText.h"
#include "ui/core/SequenceText.h"
#include "ui/frame/DialogSeam.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include <cmath>

namespace pardune {

// Set by showExpertMode; the QPointer turns null when the window is destroyed.
QPointer<TfrmMessage> frmMessage;

namespace {
// Fixed widths of every column but Data; FormResize gives Data what is left.
constexpr int NumberWidth = 50;
constexpr int IOWidth = 50;
constexpr int DelayWidth = 60;
constexpr int NotesWidth = 220;
} // namespace

QString TfrmMessage::defaultCaption() {
    return QStringLiteral("SPI Expert Mode");
}

TfrmMessage::TfrmMessage(TfrmMain* frame)
    : ExpertWindow(
          frame,
          Options{.resetOnActivate = false, .disableMenusWhenLast = false, .resetOnDestroy = false},
          Look{.caption = defaultCaption(),
               .triggerOutText = QStringLiteral("GPIO4 ?"),
               .triggerLabelWidth = 130,
               .readHint = QStringLiteral("Read Input Pin"),
               .copyHint = QStringLiteral("Copy MOSI Row Data"),
               .pasteHint = QStringLiteral("Paste MOSI Row Data"),
               .saveItemText = QStringLiteral("Save As.."),
               .newItemRuns = false,
               .activeText = QStringLiteral("Active Msg. = 1"),
               .sequenceText = QStringLiteral("01,02,03,04,05,06,07,08,09,10"),
               .size = QSize(1000, 600),
               .rowsPerMessage = 2,
               .homeColumn = MessageGridModel::ColData,
               .editKeysInWindow = true}),
      mainFrame_(frame) {
    // FormCreate
    QToolBar* tools = buildToolBar();
    // The Clear MISO button is placed in the toolbar by reference to the existing btnCopy tool.
    addTool(tools, this,
            Item<TfrmMessage>{"btnClearMISO",
                              QStringLiteral("Clear MISO"),
                              QStringLiteral("Clear all MISO rows"),
                              {},
                              &TfrmMessage::btnClearMISOClick},
            "btnCopy");
    // Made before buildControls, which takes the model for the grid view.
    grid_ = new MessageGridModel(this);
    buildControls(tools, grid_);
    // The base window is bound to this window's frame table.
    bindFrames(I2C_Message_Data);
    grdData->setColumnWidth(MessageGridModel::ColNumber, NumberWidth);
    grdData->setColumnWidth(MessageGridModel::ColIO, IOWidth);
    grdData->setColumnWidth(MessageGridModel::ColDelay, DelayWidth);
    grdData->setColumnWidth(MessageGridModel::ColNotes, NotesWidth);
    // Viewport resizes reach eventFilter, which calls FormResize.
    grdData->viewport()->installEventFilter(this);
    connect(btnSendOne, &QPushButton::clicked, this, &TfrmMessage::btnSendOneClick);
    connect(btnSendAll, &QPushButton::clicked, this, &TfrmMessage::btnSendAllClick);
    connect(btnSequence, &QPushButton::clicked, this, &TfrmMessage::btnSequenceClick);

    buildMenus();
    addItem(mnuEdit, this,
            Item<TfrmMessage>{"mnuClearMISO",
                              QStringLiteral("Clear MISO rows"),
                              {},
                              {},
                              &TfrmMessage::btnClearMISOClick},
            "mnuCopyRow");
    mergeMenus();

    // reset takes only the rows below the header, one fewer than gridRows gives.
    grid_->reset(SpiExpert::gridRows(SpiExpert::NewPageMessages) - 1);
    RefreshGrid();
    // View row 0 is grid row 1, the MOSI row of message 1: the header is the view's own, not a
    // model row.
    grdData->setCurrentIndex(grid_->index(0, MessageGridModel::ColData));
    // Connected after the current index is set, so the start-up selection does not call
    // grdDataClick.
    connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmMessage::grdDataClick);
    // Exit closes the frame without asking its windows: a running loop must end first.
    mainFrame_->installEventFilter(this);
}

TfrmMessage::~TfrmMessage() = default;

// ---- The grid -------------------------------------------------------------------------------

QString TfrmMessage::Cells(int column, int row) const {
    return grid_->cell(column, row);
}

void TfrmMessage::RefreshGrid() {
    // Spans are cleared first because the message count may have shrunk. Message n's number cell
    // spans view rows 2n - 2 and 2n - 1; for example, message 3 covers view rows 4 and 5, which
    // are grid rows 5 and 6.
    grdData->clearSpans();
    for (int n = 1; n <= grid_->messageCount(); ++n)
        grdData->setSpan(2 * n - 2, MessageGridModel::ColNumber, 2, 1);
    grdData->viewport()->update();
}

void TfrmMessage::FormResize() {
    // Example: a 1000-pixel viewport leaves 1000 - 60 - 220 - 50 - 50 = 620 for Data; at or below
    // 440 pixels Data stays 60 wide.
    grdData->setColumnWidth(MessageGridModel::ColData,
                            std::max(60, grdData->viewport()->width() - DelayWidth - NotesWidth -
                                             NumberWidth - IOWidth));
}

void TfrmMessage::showMessageEditor() {
    showEditorOf(frmEditor, false, [this] { return new TfrmEditor(this); });
}

void TfrmMessage::showSequenceEditor() {
    showEditorOf(frmSequenceEditor, true, [this] { return newSequenceEditor(this); });
}

bool TfrmMessage::eventFilter(QObject* watched, QEvent* event) {
    // A close of the main frame interrupts a running send loop; returning false lets the frame
    // still close.
    if (watched == mainFrame_) {
        if (event->type() == QEvent::Close)
            sendLoop().interrupt({});
        return false; // the frame's own events and children are not the window's
    }
    // Viewport resizes re-fit the Data column, then the event goes on to the base filter as well.
    if (grdData && watched == grdData->viewport() && event->type() == QEvent::Resize)
        FormResize();
    return ExpertWindow::eventFilter(watched, event);
}

// ---- Sending --------------------------------------------------------------------------------

TAdapterStatus TfrmMessage::ReceiveMessage(std::uint32_t Row) {
    // The message number indexes the frame table directly, counting from 1.
    TSPIMessage& message = I2C_Message_Data[static_cast<int>(Row)];
    // The command is set on every send, whatever the stored frame held.
    message.Command = Cmd::SpiExchange;
    // Every MISO byte of the message is asked for and shown.
    std::vector<std::uint8_t> miso;
    // Any answer but Complete returns the not-detected status before the grid is touched, so the
    // MISO row keeps its old text.
    if (adapterQuery(mainFrame_->link(), message.frame(), message.Count, message.Count, miso) !=
        AdapterAnswer::Complete)
        return Status::HardwareNotDetected;
    // Grid row 2 * Row is the message's MISO row; for example, message 4 writes grid row 8.
    grid_->setCell(MessageGridModel::ColData, static_cast<int>(2 * Row), hexList(miso));
    return Status::Success;
}

// Example: a 10 ms delay arrives as 0.02 s and gives 0.02 * 1e6 / 2 = 10000 µs, with llround
// rounding to the nearest microsecond.
void TfrmMessage::VrHPDelayHighPrecisionDelay(double Seconds) {
    // The component waits one period, half its Delay.
    delayUs_ = static_cast<std::uint64_t>(std::llround(Seconds * 1e6 / 2));
}

std::optional<int> TfrmMessage::delayOf(std::uint32_t n) {
    // The Delay text lives on the MOSI row 2n - 1, in the milliseconds that wait takes.
    const QString text = Cells(MessageGridModel::ColDelay, static_cast<int>(2 * n - 1));
    if (text.isEmpty())
        return 0; // a message pasted or read without a delay
    // A non-number shows its complaint and yields nothing, which every caller treats as a stop.
    return SequenceText::parseDecimalOrComplain(text, this);
}

void TfrmMessage::wait(int ms) {
    // Doubled to match the Seconds convention, which VrHPDelayHighPrecisionDelay halves again, so
    // the sleep is ms * 1000 µs.
    VrHPDelayHighPrecisionDelay(2.0 * ms / 1000);
    programClock().sleepUs(delayUs_); // switching the component on waits one period
}

bool TfrmMessage::waitDelay(std::uint32_t n) {
    const auto delay = delayOf(n);
    // Zero and negative delays wait nothing but still count as valid.
    if (delay && *delay > 0)
        wait(*delay);
    return delay.has_value();
}

void TfrmMessage::btnSendOneClick() {
    // Sends only the active message, and only when it is in range and has bytes; the result is not
    // shown.
    if (RowPointer >= 1 && RowPointer <= SpiExpert::MaxMessages &&
        I2C_Message_Data[static_cast<int>(RowPointer)].Count > 0)
        ReceiveMessage(RowPointer);
}

void TfrmMessage::btnSendAllClick() {
    // By the loop's end, last can only be Success, since every failure has already returned; so
    // Done is followed by ErrorMessage of Success.
    TAdapterStatus last = Status::Success;
    // Messages go in page order from 1; empty frames are skipped, with no delay.
    for (int n = 1; n <= grid_->messageCount(); ++n) {
        if (I2C_Message_Data[n].Count == 0)
            continue;
        last = ReceiveMessage(static_cast<std::uint32_t>(n));
        if (last != Status::Success) {
            mainFrame_->ErrorMessage(last);
            return;
        }
        const auto delay = delayOf(static_cast<std::uint32_t>(n));
        // A delay that is no number stops the run after its complaint, leaving the label as it
        // was.
        if (!delay)
            return;
        if (*delay > 0) {
            // The label changes only for messages with a positive delay; repaint paints at once
            // because the loop runs without returning to the event loop.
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
    // Entries count from 1; with "01,02,03", entries 1 to 3 are messages 1, 2 and 3.
    const int count = SequenceText::entryCount(text);
    // The interrupt is checked only between entries, so a stop takes effect after the current
    // message and its delay.
    for (int i = 1; i <= count && !sendLoop().interrupted(); ++i) {
        const auto entry =
            SequenceText::parseDecimalOrComplain(SequenceText::entryText(text, i), this);
        if (!entry)
            return false;
        // Numbers outside 1 to MaxMessages are skipped without a label update.
        if (*entry < 1 || *entry > SpiExpert::MaxMessages)
            continue; // no such message
        const auto n = static_cast<std::uint32_t>(*entry);
        // An empty message is not sent, but the label below still names it.
        if (I2C_Message_Data[*entry].Count > 0) {
            if (ReceiveMessage(n) != Status::Success || !waitDelay(n))
                return false;
        }
        // Set after the message and its delay, so the label names the message last handled.
        lblSending->setText(QStringLiteral("Sending Msg # %1").arg(n));
        lblSending->repaint();
    }
    return true;
}

void TfrmMessage::btnSequenceClick() {
    sequencePass();
}

std::function<bool()> TfrmMessage::continuousPass() {
    // Each call of the returned function is one pass over the sequence, and its result goes back
    // to the loop.
    return [this] { return sequencePass(); };
}

// ---- The message store ----------------------------------------------------------------------

void TfrmMessage::btnClearMISOClick() {
    // The even grid rows from 2 are the MISO rows. With 3 messages, RowCount() is 7 and rows 2, 4
    // and 6 are cleared. The frames are not touched.
    for (int row = 2; row < RowCount(); row += 2)
        grid_->setTexts(row, {});
}

void TfrmMessage::copyRow(int row) {
    // The row clipboard keeps the texts only; pasteRow rebuilds a frame from the Data text.
    CopyRow = grid_->texts(row);
    ExpertModified = true;
}

QString TfrmMessage::pasteRow(int number) {
    // The MOSI row's texts are replaced before the Data text is converted.
    grid_->setTexts(firstRowOf(number), CopyRow);
    QString error;
    const auto message = SpiExpert::messageFromData(CopyRow.DataString, &error);
    // An empty data text gives no byte to send: the message keeps its emptied frame (Count 0).
    if (message && message->Count > 0)
        I2C_Message_Data[number] = *message;
    // A conversion error goes back to the caller to report; the grid keeps the pasted texts.
    return error;
}

void TfrmMessage::compacted(int) {
    // The kept row is ignored: after compacting, message 1 becomes both current and active, and
    // grdDataClick runs for it.
    setCurrentRow(1);
    RowPointer = 1;
    grdDataClick();
}

void TfrmMessage::resetPage(int messages) {
    // The grid row is kept as a number, since reset replaces every row.
    const int keep = currentRow();
    grid_->reset(SpiExpert::gridRows(messages) - 1);
    I2C_Message_Data.clear();
    // The grid's current row follows the page; the active message stays as it was.
    const QSignalBlocker blocker(grdData->selectionModel());
    setCurrentRow(keep);
}

void TfrmMessage::followEditedMessage(const std::function<int(int)>& map) {
    // Acts only on an editor owned by this window that has a message open; map turns its old
    // message number into the new one.
    if (frmEditor && frmEditor->parent() == this && frmEditor->EditMessage > 0)
        frmEditor->followMessage(
            static_cast<std::uint32_t>(map(static_cast<int>(frmEditor->EditMessage))));
}

// ---- Pages ----------------------------------------------------------------------------------

SafeFile::Outcome TfrmMessage::writePage(const QString& fileName) {
    // Only the grid texts and the sequence text are written; on reading, the frames come back as
    // page.records.
    return SPIDataFile::save(fileName, grid_->rows(), edtSequence->text());
}

void TfrmMessage::readPage(const QString& fileName) {
    const SPIDataFile::ReadResult result = SPIDataFile::load(fileName);
    const QString name = QFileInfo(fileName).fileName();
    // NotRead and Refused leave the caption, grid and modified flag as they were; InvalidHeader
    // takes the caption and clears the flag but keeps the grid.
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
        // Every edited message number maps to 0 before the rows are replaced.
        followEditedMessage([](int) { return 0; });
        const int keep = currentRow();
        // Grid texts and frames are replaced together, so the two copies of each message agree.
        grid_->setRows(page.rows);
        I2C_Message_Data = page.records;
        // A page with no sequence leaves the current sequence text in place.
        if (page.sequence)
            edtSequence->setText(*page.sequence);
        {
            // Blocked so grdDataClick does not run and the active message stays.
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

// ---- Launcher -------------------------------------------------------------------------------

TfrmMessage* showExpertMode(TfrmMain& frame) {
    // A first call creates the window maximized; later calls show the existing one.
    if (!frmMessage) {
        frmMessage = new TfrmMessage(&frame);
        frmMessage->showMaximizedInFrame();
    } else {
        frmMessage->showInFrame();
    }
    return frmMessage;
}

} // namespace pardune
