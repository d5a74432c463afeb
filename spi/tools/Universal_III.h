#pragma once
// The SPI expert mode: a page of up to 64 SPI messages, each a list of MOSI bytes with a delay
// and a note, sent one at a time, all in page order, as a sequence, or as the sequence over and
// over until stopped; the MISO bytes of each message show in the row under it. Plus the
// adapter's trigger output and input. Every message is kept twice, as the texts of its MOSI row
// and as a ready-to-send frame in I2C_Message_Data; whatever changes one changes the other.

#include "link/StatusTexts.h"
#include "tools/SpiPage.h"
#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class SendLoop;

namespace pardune {

class MessageGridModel;
class TfrmMain;

class TfrmMessage : public DeviceWindow {
    Q_OBJECT
public:
    // The group of the Edit menu in the frame's menu bar (File is group 0).
    static constexpr int EditMenuGroup = 3;

    explicit TfrmMessage(TfrmMain* frame);
    ~TfrmMessage() override; // FormDestroy

    static QString defaultCaption(); // "SPI Expert Mode"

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

    // The page.
    TSPIMessageTable I2C_Message_Data;
    std::uint32_t RowPointer = 1; // the active message
    bool ExpertModified = false;
    TGridRecord CopyRow; // the row clipboard

    // The grid in its own terms: row 0 the headers, rows 1 to RowCount() - 1 the message rows.
    MessageGridModel& grid() const { return *grid_; }
    int RowCount() const;
    QString Cells(int column, int row) const;
    int currentRow() const;
    void setCurrentRow(int row);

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
    void btnSendOneClick();
    void btnSendAllClick();
    void btnSequenceClick();
    void btnSendContinuousClick();
    void btnTriggerClick();
    void btnReadClick();
    void grdDataClick();
    void grdDataDblClick();
    void edtSequenceDblClick();
    void btnAddRowClick();
    void btnDeleteRowClick();
    void mnuClearClick();
    void btnClearMISOClick();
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
    bool FormCloseQuery() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // The Data column takes the grid's width less the other columns.
    void FormResize();
    void openEditor();
    // Sends the sequence's entries once (Send Sequence, one pass of Send Continuously); false
    // when a message failed or a delay or an entry was no number.
    bool sequencePass();
    // The delay of message `n` (0 for an empty cell); nothing (after the conversion error) when
    // it is no number.
    std::optional<int> delayOf(std::uint32_t n);
    void wait(int ms);
    // Waits the delay of message `n`; false when it is no number.
    bool waitDelay(std::uint32_t n);
    bool holdsMessage(std::uint32_t n) const;
    // Keeps the message editor on its message after messages moved: `map` gives the new number
    // of an old one, 0 for a removed message (the edit is dropped).
    template <class Map> void followEditedMessage(Map map);
    void insertMessage(int number);
    void removeMessage(int number);
    void resetPage(int messages);
    // Asks whether to save the changes; true when the page may go (No, or Yes and saved).
    bool settleChanges(bool offerCancel);
    // Asks for a file and writes the page; true when the page is on disk.
    bool savePage();

    TfrmMain* mainFrame_;
    MessageGridModel* grid_ = nullptr;
    SendLoop* sendLoop_ = nullptr;
    std::uint64_t delayUs_ = 0; // the delay component's period
};

// The expert window while one is open.
extern QPointer<TfrmMessage> frmMessage;

// Device > "Universal Modes" > "Expert": creates the expert window when there is none and shows
// it.
TfrmMessage* showExpertMode(TfrmMain& frame);

} // namespace pardune
