#pragma once
// The I2C expert mode: a page of up to 64 raw I2C messages (address, read or write, data bytes,
// STOP or not, a delay and a note) sent one at a time, all in row order, as a sequence, or as
// the sequence over and over until stopped; plus the adapter's trigger output and input.
// Every message is kept twice, as the texts of its grid row and as a ready-to-send frame in
// I2C_Message_Data; whatever changes one changes the other.

#include "link/StatusTexts.h"
#include "tools/ExpertPage.h"
#include "ui/frame/DeviceWindow.h"

#include <QMetaObject>
#include <QPointer>

#include <optional>

class MainFrame;
class QAbstractButton;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class SendLoop;

namespace kelmora {

class ExpertGridModel;

class TfrmMessage : public DeviceWindow {
    Q_OBJECT
public:
    // The group of the Edit menu in the frame's menu bar (File is group 0).
    static constexpr int EditMenuGroup = 3;

    explicit TfrmMessage(MainFrame* frame);
    ~TfrmMessage() override;

    static QString defaultCaption(); // "I²C Expert Mode"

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
    QToolButton* btnIgnore = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;

    // The page.
    TMessageTable I2C_Message_Data;
    OneBased<std::int32_t, Expert::MaxMessages> SequencerArray;
    bool ExpertModified = false;
    int ActiveMessage = 0; // the row last selected
    TGridRecord CopyRow;   // the row clipboard

    // The grid in its own terms: row 0 the headers, rows 1 to RowCount() - 1 the messages.
    ExpertGridModel& grid() const { return *grid_; }
    int RowCount() const;
    QString Cells(int column, int row) const;
    int currentRow() const;
    void setCurrentRow(int row);

    // Sends the write (read) message of `Row`; the status, 0 for an unacknowledged address
    // while "Ignore Ack" is down. A read shows the bytes it read in the row's Data cell.
    TAdapterStatus SendMessage(int Row);
    TAdapterStatus ReceiveMessage(int Row);
    // Detach and re-attach the click handlers of Send Message, Send All and Send Sequence.
    void Disable();
    void Enable();

    // The page's own texts and frames from the editors.
    void setRowTexts(int row, const TGridRecord& texts);

public slots:
    void btnSendOneClick();
    void btnSendAllClick();
    void btnSequenceClick();
    void btnSendContinuousClick();
    void btnTriggerClick();
    void btnReadClick();
    void btnIgnoreClick();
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
    bool FormCloseQuery() override;
    bool hasUnsavedChanges() const override;
    bool saveChanges() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ClickHandler {
        QAbstractButton* button;
        void (TfrmMessage::*slot)();
        QMetaObject::Connection connection;
    };
    enum Handler { HandlerSendOne, HandlerSendAll, HandlerSequence, HandlerCount };

    void buildControls();
    void buildMenus();
    void attach(Handler handler);
    void detach(Handler handler);
    void openEditor();
    // Sends the entries 1 to `count` of the sequence once; false when a message failed or a
    // delay was no number. `last` takes the status of every message sent.
    bool sequencePass(int count, std::optional<TAdapterStatus>& last);
    // Waits the delay of grid row `row`; false (after the error message) when it is no number.
    bool waitDelay(int row);
    // Keeps the message editor on its message after rows moved: `map` gives the new number of
    // an old one, 0 for a removed message.
    template <class Map> void followEditedMessage(Map map);
    void dropEdit();
    void insertRecord(int number);
    void removeRecord(int number);
    void removeRow(int row);
    void clearPage(int rows);
    // Asks for a file and writes the page; true when the page is on disk.
    bool savePage();

    MainFrame* mainFrame_;
    ExpertGridModel* grid_ = nullptr;
    SendLoop* sendLoop_ = nullptr;
    ClickHandler handlers_[HandlerCount]{};
};

// The expert window while one is open.
extern QPointer<TfrmMessage> frmMessage;

// Device > "Universal Modes" > "Expert Mode": opens the expert window, or brings the open one
// to the front, and switches the frame's window items on.
TfrmMessage* showExpertMode(MainFrame& frame);

} // namespace kelmora
