#pragma once
// The I2C expert mode: a page of up to 64 raw I2C messages (address, read or write, data bytes,
// STOP or not, a delay and a note) sent one at a time, all in row order, as a sequence, or as
// the sequence over and over until stopped; plus the adapter's trigger output and input.
// Every message is kept twice, as the texts of its grid row and as a ready-to-send frame in
// I2C_Message_Data; whatever changes one changes the other.

#include "link/StatusTexts.h"
#include "pages/ExpertPage.h"
#include "ui/expert/ExpertWindow.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <optional>

class MainFrame;
class QAbstractButton;

namespace kelmora {

class MessageGridModel;

class TfrmMessage : public ExpertWindow {
    Q_OBJECT
public:
    explicit TfrmMessage(MainFrame* frame);
    ~TfrmMessage() override;

    static QString defaultCaption(); // "I²C Expert Mode"

    // Controls of this window's own, each with its name as objectName.
    QToolButton* btnIgnore = nullptr;

    // The page.
    TMessageTable I2C_Message_Data;
    OneBased<std::int32_t, Expert::MaxMessages> SequencerArray;
    int ActiveMessage = 0; // the row last selected
    TGridRecord CopyRow;   // the row clipboard

    // The grid in its own terms: row 0 the headers, rows 1 to RowCount() - 1 the messages.
    MessageGridModel& grid() const { return *grid_; }
    QString Cells(int column, int row) const;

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
    void btnSendOneClick() override;
    void btnSendAllClick() override;
    void btnSequenceClick() override;
    void btnIgnoreClick();

protected:
    std::function<bool()> continuousPass() override;
    void showMessageEditor() override;
    void showSequenceEditor() override;
    SafeFile::Outcome writePage(const QString& fileName) override;
    void readPage(const QString& fileName) override;

    // The message store: one grid row a message.
    int workingMessage() const override { return currentRow(); }
    void setActiveMessage(int number) override { ActiveMessage = number; }
    void copyRow(int row) override;
    QString pasteRow(int number) override;
    void resetPage(int messages) override;
    void followEditedMessage(const std::function<int(int)>& map) override;

private:
    struct ClickHandler {
        QAbstractButton* button;
        void (TfrmMessage::*slot)();
        QMetaObject::Connection connection;
    };
    enum Handler { HandlerSendOne, HandlerSendAll, HandlerSequence, HandlerCount };

    void attach(Handler handler);
    void detach(Handler handler);
    // Sends the entries 1 to `count` of the sequence once; false when a message failed or a
    // delay was no number. `last` takes the status of every message sent.
    bool sequencePass(int count, std::optional<TAdapterStatus>& last);
    // Waits the delay of grid row `row`; false (after the error message) when it is no number.
    bool waitDelay(int row);
    // Message `number` has a frame to send (texts that make no message leave none).
    bool holdsMessage(int number) const { return I2C_Message_Data[number].PacketCount != 0; }

    MainFrame* mainFrame_;
    MessageGridModel* grid_ = nullptr;
    ClickHandler handlers_[HandlerCount]{};
};

// The expert window while one is open.
extern QPointer<TfrmMessage> frmMessage;

} // namespace kelmora
