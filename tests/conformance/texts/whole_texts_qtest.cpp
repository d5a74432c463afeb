// Texts the program sets are never cut, over every window: no line edit carries Qt's maximum
// length (a typing limit limits typing only), and a long text set into any of them comes back
// whole; the user-definable device's dialogs keep its caption, its name, a long description and
// a three-character cell as they were set.

#include "support/CatalogWindows.h"
#include "tools/Definition.h"
#include "tools/Longi2c.h"
#include "tools/editcell.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/TypingLimit.h"

#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// The Kelmora entry of `item`.
int kelmoraIndex(const char* item) {
    const auto rig = kelmoraCatalogWindows();
    for (std::size_t i = 0; i < rig->windows().size(); ++i)
        if (rig->windows()[i].item == QLatin1String(item))
            return int(i);
    qFatal("no entry %s", item);
}
} // namespace

class WholeTextsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(settings_); }
    void noEditCutsATextSet_data() { addCatalogRows(); }
    void noEditCutsATextSet();
    void typingLimitRefusesTypingOnly();
    void defineDialogKeepsCaptionAndName();
    void editDialogKeepsDescriptionAndCell();

private:
    QTemporaryDir settings_;
};

void WholeTextsTest::noEditCutsATextSet() {
    OPEN_CATALOG_ROW(open);
    // Hex digits in upper case: no edit's own upper-casing changes it.
    const QString longText = QStringLiteral("0123456789ABCDEF").repeated(5);
    for (QLineEdit* edit : open.window->findChildren<QLineEdit*>()) {
        const QByteArray name = where(open.window, edit);
        QVERIFY2(edit->maxLength() == 32767, (name + " carries a length limit").constData());
        const QSignalBlocker quiet(edit);
        const QString before = edit->text();
        edit->setText(longText);
        QVERIFY2(edit->text() == longText, (name + " cut a text set").constData());
        edit->setText(before);
    }
    QVERIFY(open.frames().empty());
}

void WholeTextsTest::typingLimitRefusesTypingOnly() {
    QLineEdit edit;
    limitTyping(&edit, {.characters = 2, .upperCase = true});
    QCOMPARE(typingLimit(&edit), 2);
    QTest::keyClicks(&edit, QStringLiteral("a1f"));
    QCOMPARE(edit.text(), QStringLiteral("A1"));
    edit.setText(QStringLiteral("ABCDEF"));
    QCOMPARE(edit.text(), QStringLiteral("ABCDEF"));
}

void WholeTextsTest::defineDialogKeepsCaptionAndName() {
    OpenedWindow open(QStringLiteral("Kelmora"), kelmoraIndex("UserDefinableDevice"));
    auto* device = qobject_cast<kelmora::TfrmLongI2C*>(open.window);
    QVERIFY(device);
    const QString caption = device->windowTitle();
    QVERIFY(caption.size() > 20);
    kelmora::TfrmDefine& edit = kelmora::TfrmDefine::editCurrent(*device);
    QCOMPARE(edit.edtName->text(), caption);
    edit.btnOKClick();
    QCOMPARE(device->windowTitle(), caption);

    const QString name = QStringLiteral("Board thermometer, left-hand side");
    kelmora::TfrmDefine& define = kelmora::TfrmDefine::defineNew(*device);
    define.edtName->setText(name);
    define.btnOKClick();
    QCOMPARE(device->windowTitle(), name);
}

void WholeTextsTest::editDialogKeepsDescriptionAndCell() {
    OpenedWindow open(QStringLiteral("Kelmora"), kelmoraIndex("UserDefinableDevice"));
    auto* device = qobject_cast<kelmora::TfrmLongI2C*>(open.window);
    QVERIFY(device);
    const QString description =
        QStringLiteral("Threshold of the second channel, in steps of half a degree (signed).");
    QCOMPARE(description.size(), 68);
    device->RegisterDescriptions[0] = description;
    device->setCellOf(0, QStringLiteral("123"));
    kelmora::TfrmEditCell& cell = kelmora::TfrmEditCell::open(*device, 0);
    QCOMPARE(cell.edtDescription->text(), description);
    QCOMPARE(cell.edtDefault->text(), QStringLiteral("123"));
    cell.btnOKClick();
    QCOMPARE(device->RegisterDescriptions[0], description);
    QCOMPARE(device->cellOf(0), QStringLiteral("123"));
}

QTEST_MAIN(WholeTextsTest)
#include "whole_texts_qtest.moc"
