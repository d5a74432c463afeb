// A Paste that fails in the I2C expert window (nothing copied, or texts that make no message)
// leaves the row's texts as pasted and its stored frame empty: the row sends nothing, whichever
// way the page is sent, and the messages around it go out as before.

#include "support/ExpertBench.h"
#include "support/ExpertSends.h"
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

// Message 2 as it goes out: write 00,22 to A0.
const Bytes message2{0x01, 0x00, 0x00, 0x02, 0xA0, 0x00, 0x22};

} // namespace

class ExpertFailedPasteTest : public QObject {
    Q_OBJECT
private slots:
    void failedPasteSendsNothing_data();
    void failedPasteSendsNothing();
};

void ExpertFailedPasteTest::failedPasteSendsNothing_data() {
    std::vector<const char*> names;
    for (const FailedPaste& failed : failedPastes)
        names.push_back(failed.name);
    addSendRows(names, {message2}, {});
}

void ExpertFailedPasteTest::failedPasteSendsNothing() {
    QFETCH(int, kind);
    QFETCH(int, send);
    QFETCH(std::vector<Bytes>, frames);
    const FailedPaste& failed = failedPastes[kind];
    ExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putRow(1, {"A0", "Write", "00,11", "Yes", "0", {}});
    bench.putRow(2, {"A0", "Write", "00,22", "Yes", "0", {}});
    w.edtSequenceDblClick();
    QVERIFY(frmSequenceEditor);
    frmSequenceEditor->grdSequencer->item(0, 0)->setText(QStringLiteral("1"));
    frmSequenceEditor->grdSequencer->item(0, 1)->setText(QStringLiteral("2"));
    frmSequenceEditor->btnClose->click();
    QCOMPARE(w.edtSequence->text(), QStringLiteral("01,02"));

    w.setCurrentRow(1);
    w.CopyRow = failed.copied;
    w.btnPasteClick();
    QCOMPARE(bench.dialogs.texts(), QStringList{QString::fromLatin1(failed.error)});
    QCOMPARE(w.grid().texts(1), failed.copied);

    bench.kit.frameLog().clear();
    sendPage(w, ExpertSend(send), 1);
    QCOMPARE(bench.outFrames(), frames);
}

QTEST_MAIN(ExpertFailedPasteTest)
#include "expert_failed_paste_test.moc"
