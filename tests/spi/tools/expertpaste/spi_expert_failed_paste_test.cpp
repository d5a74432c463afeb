// A Paste that fails in the SPI expert window (nothing copied, or a data text that makes no
// message) leaves the MOSI row's texts as pasted and the message's stored frame empty: the message
// sends nothing, whichever way the page is sent, and the messages around it go out as before.

#include "../expert/SpiExpertBench.h"
#include "support/ExpertSends.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace pardune;

namespace {

struct FailedPaste {
    const char* name;
    TGridRecord copied;
    const char* error; // the box the Paste shows; none when the paste itself succeeds
};
const QString tooLong = QStringList(130, QStringLiteral("33")).join(',');
const FailedPaste failedPastes[] = {
    {"nothing copied", {}, nullptr},
    {"data that is no hex", {"00,3G", "0", {}}, "'$3G' is not a valid integer value"},
    {"more bytes than a message holds", {tooLong, "0", {}}, "A message holds at most 129 bytes."},
};

// Message 2 as it goes out: one byte, 22.
const Bytes message2{0x01, 0x61, 0x00, 0x01, 0x22};

} // namespace

class SpiExpertFailedPasteTest : public QObject {
    Q_OBJECT
private slots:
    void failedPasteSendsNothing_data();
    void failedPasteSendsNothing();
};

void SpiExpertFailedPasteTest::failedPasteSendsNothing_data() {
    addSendRows(failedPastes, {message2}, {});
}

void SpiExpertFailedPasteTest::failedPasteSendsNothing() {
    QFETCH(int, kind);
    QFETCH(int, send);
    QFETCH(std::vector<Bytes>, frames);
    const FailedPaste& failed = failedPastes[kind];
    SpiExpertBench bench;
    TfrmMessage& w = *bench.window;
    bench.putMessage(1, QStringLiteral("11"), QStringLiteral("0"));
    bench.putMessage(2, QStringLiteral("22"), QStringLiteral("0"));
    w.edtSequence->setText(QStringLiteral("01,02"));

    w.setCurrentRow(1);
    w.CopyRow = failed.copied;
    w.btnPasteClick();
    QCOMPARE(bench.dialogs.texts(),
             failed.error ? QStringList{QString::fromLatin1(failed.error)} : QStringList{});
    QCOMPARE(w.grid().texts(1), failed.copied);

    bench.frames();
    sendPage(w, ExpertSend(send), 1);
    QCOMPARE(bench.frames(), frames);
}

QTEST_MAIN(SpiExpertFailedPasteTest)
#include "spi_expert_failed_paste_test.moc"
