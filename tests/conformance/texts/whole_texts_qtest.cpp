// Texts the program sets are never cut, over every window and every dialog a window or a frame
// opens (its modal dialogs as the dialog seam runs them; its editors and other windows of their
// own once they are open): no line edit carries Qt's maximum length (a typing limit limits typing
// only), and a long text set into any of them comes back whole; the user-definable device's
// dialogs keep its caption, its name, a long description and a three-character cell as they were
// set.

#include "support/CatalogWindows.h"
#include "tools/Definition.h"
#include "tools/Longi2c.h"
#include "tools/editcell.h"
#include "ui/blocks/HexByteEdit.h"
#include "ui/blocks/TypingLimit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// Hex digits in upper case: no edit's own upper-casing changes it.
const QString longText = QStringLiteral("0123456789ABCDEF").repeated(5);

// What is wrong with `edit`: a Qt length limit, or a long text set into it coming back cut;
// empty when nothing is.
QByteArray textFault(QLineEdit* edit) {
    const QByteArray name = where(edit->window(), edit);
    if (edit->maxLength() != 32767)
        return name + " carries a length limit";
    const QSignalBlocker quiet(edit);
    const QString before = edit->text();
    edit->setText(longText);
    const bool whole = edit->text() == longText;
    edit->setText(before);
    return whole ? QByteArray() : name + " cut a text set";
}

QByteArrayList textFaults(const QList<QLineEdit*>& edits) {
    QByteArrayList faults;
    for (QLineEdit* edit : edits)
        if (const QByteArray fault = textFault(edit); !fault.isEmpty())
            faults << fault;
    return faults;
}

// A dialog seam that checks the edits of every dialog the program runs modally, then answers it
// as the scripted seam does.
struct CheckingDialogs : ScriptedDialogs {
    QByteArrayList faults;
    int exec(QDialog* dialog) override {
        faults << textFaults(dialog->findChildren<QLineEdit*>());
        return ScriptedDialogs::exec(dialog);
    }
};

// The edits of every widget of the program: the windows, the editors and dialogs left open.
QByteArrayList faultsOfEveryEdit() {
    QList<QLineEdit*> edits;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edits << edit;
    return textFaults(edits);
}

// Opens what the window opens as a user would: a double click into each of its grids and edits
// (the expert modes' editors), each of its commands but those that close it, each of its buttons.
void openEveryDialog(QWidget& window) {
    const QPointer<QWidget> alive(&window);
    for (const QPointer<QAbstractItemView> view : window.findChildren<QAbstractItemView*>())
        if (view && view->model() && view->model()->rowCount() > 0)
            emit view->doubleClicked(view->currentIndex().isValid() ? view->currentIndex()
                                                                    : view->model()->index(0, 0));
    for (const QPointer<QLineEdit> edit : window.findChildren<QLineEdit*>()) {
        if (!edit)
            continue;
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &twice);
    }
    static const QStringList closing{QStringLiteral("mnuClose"), QStringLiteral("mnuCloseAll"),
                                     QStringLiteral("mnuExit")};
    for (const QPointer<QAction> command : window.findChildren<QAction*>())
        if (alive && command && command->isEnabled() && !command->menu() &&
            !command->isSeparator() && !closing.contains(command->objectName()))
            command->trigger();
    QCoreApplication::processEvents();
    if (alive)
        pressEveryButton(window, [](QPushButton& button) {
            button.click();
            QCoreApplication::processEvents();
        });
}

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
    void noDialogEditCutsATextSet_data() { addCatalogRows(); }
    void noDialogEditCutsATextSet();
    void noFrameDialogEditCutsATextSet_data();
    void noFrameDialogEditCutsATextSet();
    void typingLimitRefusesTypingOnly();
    void defineDialogKeepsCaptionAndName();
    void editDialogKeepsDescriptionAndCell();

private:
    QTemporaryDir settings_;
};

void WholeTextsTest::noEditCutsATextSet() {
    OPEN_CATALOG_ROW(open);
    const QByteArrayList faults = textFaults(open.window->findChildren<QLineEdit*>());
    QVERIFY2(faults.isEmpty(), faults.join('\n').constData());
    QVERIFY(open.frames().empty());
}

void WholeTextsTest::noDialogEditCutsATextSet() {
    OPEN_CATALOG_ROW(open);
    open.giveWork();
    CheckingDialogs checking;
    setDialogSeam(&checking);
    openEveryDialog(*open.window);
    open.rig->settle();
    setDialogSeam(&open.rig->dialogs());
    const QByteArrayList faults = checking.faults + faultsOfEveryEdit();
    QVERIFY2(faults.isEmpty(), (open.name() + ": " + faults.join('\n')).constData());
}

void WholeTextsTest::noFrameDialogEditCutsATextSet_data() {
    QTest::addColumn<QString>("program");
    for (const QString& program : catalogPrograms())
        QTest::newRow(qPrintable(program)) << program;
}

// The frame's own dialogs: the bus settings, the power warnings, the About box.
void WholeTextsTest::noFrameDialogEditCutsATextSet() {
    QFETCH(QString, program);
    const auto rig = catalogWindows(program);
    CheckingDialogs checking;
    setDialogSeam(&checking);
    int opened = 0;
    for (const char* name : {"BitRate", "ICFrequency1", "mnuConfig", "mnu3VPower", "mnu5VPower",
                             "Enable33VOutputPower1", "Enable5VOutputPower1", "AboutItem"})
        if (QAction* command = rig->frame().findChild<QAction*>(QString::fromLatin1(name))) {
            command->trigger();
            rig->settle();
        }
    opened = int(checking.dialogsShown.size());
    setDialogSeam(&rig->dialogs());
    QVERIFY2(opened >= 2, qPrintable(program + ": the frame opened no dialog"));
    const QByteArrayList faults = checking.faults + faultsOfEveryEdit();
    QVERIFY2(faults.isEmpty(), (program.toUtf8() + ": " + faults.join('\n')).constData());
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
