// Texts that make no message in a row of the I2C expert window leave its stored frame empty, so
// that the row sends nothing, whichever way the page is sent, and the messages around it go out
// as before. Two ways give a row such texts:
// - a Paste that fails (nothing copied, or texts that make no message): the row shows the pasted
//   texts;
// - the message editor closed with an address or byte holding the letter S (its key filter lets
//   it through): the conversion error is shown, the editor stays open and the row shows its
//   texts. Mended and closed again, the row sends what it shows.

#include "support/ExpertBench.h"
#include "support/ExpertSends.h"
#include "tools/MessageEditor.h"
#include "tools/Sequence.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelmora;

namespace {

struct FailedPaste {
    const char* name;
    TGridRecord copied;
    const char* error; // the box the Paste shows
};
const FailedPaste failedPastes[] = {
    {"nothing copied", {}, "'$' is not a valid integer value"},
    {"data that is no hex",
     {"A0", "Write", "00,3G", "Yes", "0", {}},
     "'$3G' is not a valid integer value"},
    {"address that is no hex",
     {"X0", "Write", "00,33", "Yes", "0", {}},
     "'$X0' is not a valid integer value"},
};

enum class Closing { Button, CloseBox };
struct FailedClose {
    const char* name;
    Closing closing;
    const char* address; // typed into edtAddress; null: left as loaded
    const char* byte2;   // typed into the second byte cell; null: left as loaded
    TGridRecord shown;   // the row after the close
    const char* error;   // the box the close shows
};
const FailedClose failedCloses[] = {
    {"Close Editor, address S0",
     Closing::Button,
     "S0",
     nullptr,
     {"S0", "Write", "00,11", "Yes", "0", {}},
     "'$S0' is not a valid integer value"},
    {"close box, byte 5S",
     Closing::CloseBox,
     nullptr,
     "5S",
     {"A0", "Write", "00,5S", "Yes", "0", {}},
     "'$5S' is not a valid integer value"},
};

// Message 2 as it goes out: write 00,22 to A0.
const Bytes message2{0x01, 0x00, 0x00, 0x02, 0xA0, 0x00, 0x22};
// Message 1 once mended in the editor: write 00,33 to A0.
const Bytes mended1{0x01, 0x00, 0x00, 0x02, 0xA0, 0x00, 0x33};

// The page of the cases: message 1 writes 00,11 and message 2 00,22 to A0; the sequence is 01,02.
bool putPage(ExpertBench& bench) {
    TfrmMessage& w = *bench.window;
    bench.putRow(1, {"A0", "Write", "00,11", "Yes", "0", {}});
    bench.putRow(2, {"A0", "Write", "00,22", "Yes", "0", {}});
    w.edtSequenceDblClick();
    if (!frmSequenceEditor)
        return false;
    frmSequenceEditor->grdSequencer->item(0, 0)->setText(QStringLiteral("1"));
    frmSequenceEditor->grdSequencer->item(0, 1)->setText(QStringLiteral("2"));
    frmSequenceEditor->btnClose->click();
    return w.edtSequence->text() == QStringLiteral("01,02") && bench.dialogs.texts().isEmpty();
}

} // namespace

class ExpertFailedPasteTest : public QObject {
    Q_OBJECT
private slots:
    void failedPasteSendsNothing_data();
    void failedPasteSendsNothing();
    void failedEditorCloseSendsNothing_data();
    void failedEditorCloseSendsNothing();
};

void ExpertFailedPasteTest::failedPasteSendsNothing_data() {
    addSendRows(failedPastes, {message2}, {});
}

void ExpertFailedPasteTest::failedPasteSendsNothing() {
    QFETCH(int, kind);
    QFETCH(int, send);
    QFETCH(std::vector<Bytes>, frames);
    const FailedPaste& failed = failedPastes[kind];
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QVERIFY(putPage(bench));

    w.setCurrentRow(1);
    w.CopyRow = failed.copied;
    w.btnPasteClick();
    QCOMPARE(bench.dialogs.texts(), QStringList{QString::fromLatin1(failed.error)});
    QCOMPARE(w.grid().texts(1), failed.copied);

    bench.kit.frameLog().clear();
    sendPage(w, ExpertSend(send), 1);
    QCOMPARE(bench.outFrames(), frames);
}

void ExpertFailedPasteTest::failedEditorCloseSendsNothing_data() {
    addSendRows(failedCloses, {message2}, {});
}

void ExpertFailedPasteTest::failedEditorCloseSendsNothing() {
    QFETCH(int, kind);
    QFETCH(int, send);
    QFETCH(std::vector<Bytes>, frames);
    const FailedClose& failed = failedCloses[kind];
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    QVERIFY(putPage(bench));

    w.setCurrentRow(1);
    w.grdDataDblClick();
    QVERIFY(frmEditor && frmEditor->isVisible());
    TfrmEditor& e = *frmEditor;
    if (failed.address)
        e.edtAddress->setText(QString::fromLatin1(failed.address));
    if (failed.byte2)
        e.grdWrite->item(0, 1)->setText(QString::fromLatin1(failed.byte2));
    const auto closeEditor = [&] {
        if (failed.closing == Closing::Button)
            e.btnOK->click();
        else
            e.close();
    };
    closeEditor();
    QVERIFY(e.isVisible());
    QCOMPARE(bench.dialogs.texts(), QStringList{QString::fromLatin1(failed.error)});
    QCOMPARE(w.grid().texts(1), failed.shown);

    bench.kit.frameLog().clear();
    sendPage(w, ExpertSend(send), 1);
    QCOMPARE(bench.outFrames(), frames);

    e.edtAddress->setText(QStringLiteral("A0"));
    e.grdWrite->item(0, 1)->setText(QStringLiteral("33"));
    closeEditor();
    QVERIFY(!e.isVisible());
    QCOMPARE(w.grid().texts(1), (TGridRecord{"A0", "Write", "00,33", "Yes", "0", {}}));
    bench.kit.frameLog().clear();
    sendPage(w, ExpertSend(send), 1);
    frames.insert(frames.begin(), mended1);
    QCOMPARE(bench.outFrames(), frames);
}

QTEST_MAIN(ExpertFailedPasteTest)
#include "expert_failed_paste_test.moc"
