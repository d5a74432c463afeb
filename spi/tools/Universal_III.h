#pragma once
// The SPI expert mode: a page of up to 64 SPI messages, each a list of MOSI bytes with a delay
// and a note, sent one at a time, all in page order, as a sequence, or as the sequence over and
// over until stopped; the MISO bytes of each message show in the row under it. Plus the
// adapter's trigger output and input. Every message is kept twice, as the texts of its MOSI row
// and as a ready-to-send frame in I2C_Message_Data; whatever changes one changes the other.

#include "link/StatusTexts.h"
#include "pages/ExpertPage.h"
#include "ui/expert/ExpertWindow.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace pardune {

class MessageGridModel;
class TfrmMain;

class TfrmMessage : public ExpertWindow {
    Q_OBJECT
public:
    explicit TfrmMessage(TfrmMain* frame);
    ~TfrmMessage() override; // FormDestroy

    static QString defaultCaption(); // "SPI Expert Mode"

    // The page.
    TSPIMessageTable I2C_Message_Data;
    std::uint32_t RowPointer = 1; // the active message
    TGridRecord CopyRow;          // the row clipboard

    // The grid in its own terms: row 0 the headers, rows 1 to RowCount() - 1 the message rows.
    MessageGridModel& grid() const { return *grid_; }
    QString Cells(int column, int row) const;

    // Sends message `Row` and shows its MISO bytes in its MISO row: 0 when every reply byte
    // came, 255 when the frame did not go out whole or fewer bytes came back (the MISO row then
    // keeps its text). Shows no status.
    TAdapterStatus ReceiveMessage(std::uint32_t Row);
    // Numbers, olive "MOSI" and "MISO" and the merged number cells of every message.
    void RefreshGrid();
    // Waits after a message: `Seconds` is twice the delay, as the delay component takes it; the
    // wait is half of it, with sub-millisecond resolution, on the program clock.
    void VrHPDelayHighPrecisionDelay(double Seconds);

public slots:
    void btnSendOneClick() override;
    void btnSendAllClick() override;
    void btnSequenceClick() override;
    void btnClearMISOClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::function<bool()> continuousPass() override;
    void showMessageEditor() override;
    void showSequenceEditor() override;
    SafeFile::Outcome writePage(const QString& fileName) override;
    void readPage(const QString& fileName) override;
    void pageChanged() override { RefreshGrid(); }
    void compacted(int keptRow) override;

    // The message store: a MOSI and a MISO row a message.
    int workingMessage() const override { return static_cast<int>(RowPointer); }
    void setActiveMessage(int number) override { RowPointer = static_cast<std::uint32_t>(number); }
    void copyRow(int row) override;
    QString pasteRow(int number) override;
    void resetPage(int messages) override;
    void followEditedMessage(const std::function<int(int)>& map) override;

private:
    // The Data column takes the grid's width less the other columns.
    void FormResize();
    // Sends the sequence's entries once (Send Sequence, one pass of Send Continuously); false
    // when a message failed or a delay or an entry was no number.
    bool sequencePass();
    // The delay of message `n` (0 for an empty cell); nothing (after the conversion error) when
    // it is no number.
    std::optional<int> delayOf(std::uint32_t n);
    void wait(int ms);
    // Waits the delay of message `n`; false when it is no number.
    bool waitDelay(std::uint32_t n);

    TfrmMain* mainFrame_;
    MessageGridModel* grid_ = nullptr;
    std::uint64_t delayUs_ = 0; // the delay component's period
};

// The expert window while one is open.
extern QPointer<TfrmMessage> frmMessage;

// Device > "Universal Modes" > "Expert": creates the expert window when there is none and shows
// it.
TfrmMessage* showExpertMode(TfrmMain& frame);

} // namespace pardune
