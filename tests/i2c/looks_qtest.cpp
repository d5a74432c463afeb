// How Kelmora's windows look in the frame's default size (1024 x 720), in the window style the
// program starts with: every window of the Device menu opened maximised, one at a time.

#include "shell/About.h"
#include "shell/Bitrate.h"
#include "shell/Main.h"
#include "shell/Warning.h"
#include "support/LauncherRig.h"
#include "ui/blocks/DisplayOnly.h"
#include "ui/blocks/MatrixDisplay.h"
#include "ui/blocks/RadioGroup.h"
#include "ui/frame/DialogSeam.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <map>

using namespace kelmora;

namespace {
// The frame size every fit and alignment check is made in; the windows must fit it without
// scrolling.
const QSize DefaultFrame(1024, 720);

// The Device menu's items that open a window, in menu order.
QList<QAction*> windowItems(QMenu* menu) {
    // Items come in menu order: each submenu is walked depth first at the place where it appears.
    QList<QAction*> items;
    for (QAction* action : menu->actions()) {
        // Separators and actions with no objectName are not counted as window items.
        if (action->menu())
            items << windowItems(action->menu());
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            items << action;
    }
    return items;
}

// Opens every window of the Device menu maximised in a frame of the default size and runs
// `check` on it; the window is closed before the next one opens.
void forEveryWindow(const std::function<void(LauncherRig&, DeviceWindow&, const QString&)>& check) {
    LauncherRig rig;
    rig.frame->resize(DefaultFrame);
    const QList<QAction*> items = windowItems(rig.frame->Device);
    // A lower bound so that a menu walk that finds almost nothing fails instead of passing over
    // too few windows.
    QVERIFY(items.size() > 60);
    for (QAction* item : items) {
        // Triggers the action directly; processEvents lets the new window show and lay itself out
        // before it is measured.
        item->trigger();
        QCoreApplication::processEvents();
        // The previous pass closed everything, so exactly one window means this item opened
        // exactly one.
        QVERIFY2(rig.frame->deviceWindowCount() == 1, qPrintable(item->objectName()));
        DeviceWindow& window = *rig.newest();
        // Maximised here because some windows do not open maximised; every window is then measured
        // at the same size.
        window.subWindow()->showMaximized();
        QCoreApplication::processEvents();
        check(rig, window, item->objectName());
        // A failing QVERIFY inside `check` only returns from the lambda, so the loop stops here to
        // report the first failure instead of going on.
        if (QTest::currentTestFailed())
            return;
        // Closed before the next item so that the one-window check above stays meaningful.
        rig.closeAll();
    }
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& colour) {
    // Turns an sRGB channel in 0..1 into linear light. For example, c = 0.5 gives ((0.5 + 0.055) /
    // 1.055)^2.4 ≈ 0.214, and small values are scaled linearly.
    auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The brighter colour always goes on top, so the result runs from 1 (equal colours) to 21
    // (black on white: 1.05 / 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns the upper-cased letter after the first single '&', or a null QChar if there is none.
// "&&" stands for a literal ampersand and is skipped whole: in "Save && &Quit" the pair is passed
// over and 'Q' is returned. A '&' at the very end has no letter after it and is ignored.
QChar mnemonicOf(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        // The ++i here and the loop's own increment together step past both characters of "&&".
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Upper-casing makes "&w" and "&W" count as the same key.
        return text[i + 1].toUpper();
    }
    return {};
}

// Builds the failure text "item: objectName (ClassName)", which names the offending widget even
// when it has no objectName.
QString where(const QString& item, const QWidget* widget) {
    return item + QStringLiteral(": ") + widget->objectName() + QStringLiteral(" (") +
           QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(')');
}
} // namespace

// Each slot runs on a clean settings store. Most slots walk the Device menu through a LauncherRig.
class LooksTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once: settings go to a temporary folder before the application is prepared, so the
    // user's own settings are neither read nor written.
    void initTestCase() {
        isolateSettings(settingsFolder);
        prepareKelmoraApplication(*qApp);
    }
    // Runs before every slot, so values stored by one slot, such as the maker entries in the About
    // test, do not reach the next.
    void init() { clearKelmoraSettings(); }

    void nothingIsAppendedToTheCaptions();
    void frameCaptionStaysWhileADeviceWindowIsMaximised();
    void dialogCaptionsAreExact();
    void everyWindowFitsTheDefaultFrame();
    void readBacksAreReadable();
    void bitsLineUpFromGroupToGroup();
    void channelsAreListedChannelZeroFirst();
    void mnemonicsDoNotClashWithTheFrameMenus();
    void altWOpensTheWindowMenuInAMemoryWindow();
    void aboutBoxIsWideEnoughForItsTexts();
    void matrixDisplaysAreOneWidget();

private:
    QTemporaryDir settingsFolder;
};

// Qt's display name falls back to the application name only when no display name has been set.
// Seeing the probe name come back therefore shows that no display name was set and nothing is
// appended to captions.
void LooksTest::nothingIsAppendedToTheCaptions() {
    // The platform appends Qt's application display name to every caption when one is set; the
    // program's title is kept for message boxes instead.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("looks-probe"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("looks-probe"));
    // The real name is restored before the title check and the later slots.
    QCoreApplication::setApplicationName(name);
    QCOMPARE(applicationTitle(), QStringLiteral("Kelmora Caldrin"));
}

// The frame caption must stay exactly the same with a device window maximised, after it is
// restored, and after all windows are closed. A maximised sub-window's title must match its device
// window's caption.
void LooksTest::frameCaptionStaysWhileADeviceWindowIsMaximised() {
    LauncherRig rig;
    const QString caption = QStringLiteral("Kelmora (64-bit)");
    struct Case {
        const char* item;
        bool maximise; // windows that do not open maximised are maximised by the user
    };
    // Two windows that open maximised and two that the test maximises itself, so both paths into
    // the maximised state are covered.
    for (const Case& c : {Case{"mnuExpert", false}, Case{"mnuPCA9543", false},
                          Case{"mnuPCA9554", true}, Case{"mnu2K", true}}) {
        rig.trigger(c.item);
        DeviceWindow* window = rig.newest();
        if (c.maximise)
            window->subWindow()->showMaximized();
        QCoreApplication::processEvents();
        QVERIFY2(window->subWindow()->isMaximized(), c.item);
        QCOMPARE(rig.frame->windowTitle(), caption);
        QCOMPARE(window->subWindow()->windowTitle(), window->windowTitle());
        window->subWindow()->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(rig.frame->windowTitle(), caption);
        rig.closeAll();
    }
    QCOMPARE(rig.frame->windowTitle(), caption);
}

// The I²C frequency dialog is opened through the frame's click handler; the warning and About
// boxes are built directly with the frame as their parent.
void LooksTest::dialogCaptionsAreExact() {
    LauncherRig rig;
    TfrmMain& frame = *rig.frame;
    frame.BitRateClick();
    QVERIFY(frmBitrate);
    QCOMPARE(frmBitrate->windowTitle(), QStringLiteral("I\u00b2C Frequency"));
    TdlgWarning warning(frame, warningSpec, &frame);
    QCOMPARE(warning.windowTitle(), QStringLiteral("Warning !"));
    TAboutBox about(frame, aboutBoxSpec(), &frame);
    QCOMPARE(about.windowTitle(), QStringLiteral("About Kelmora Caldrin"));
}

// For each window maximised in the default frame: the MDI area shows no scroll bar and the minimum
// size hint fits the viewport. Every visible child lies inside the window, no button with text is
// narrower than its size hint, and no toolbar has pushed tools into its overflow.
void LooksTest::everyWindowFitsTheDefaultFrame() {
    forEveryWindow([](LauncherRig& rig, DeviceWindow& window, const QString& item) {
        QMdiArea* area = rig.frame->mdiArea();
        QVERIFY2(!area->horizontalScrollBar()->isVisible(), qPrintable(item));
        QVERIFY2(!area->verticalScrollBar()->isVisible(), qPrintable(item));
        const QSize room = area->viewport()->size();
        QVERIFY2(window.minimumSizeHint().width() <= room.width() &&
                     window.minimumSizeHint().height() <= room.height(),
                 qPrintable(item));
        const QRect inside = window.rect();
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Hidden widgets have no place to check, and top-level widgets are not positioned
            // inside the window.
            if (!widget->isVisible() || widget->isWindow())
                continue;
            // The widget's top-left corner in window coordinates, with its size, gives a rectangle
            // comparable with the window's own.
            const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
            QVERIFY2(inside.contains(place), qPrintable(where(item, widget)));
            // No text cut short: "Not Inverted" and the other state captions of the bit boxes.
            if (auto* button = qobject_cast<QAbstractButton*>(widget);
                button && !button->text().isEmpty())
                QVERIFY2(button->width() >= button->sizeHint().width(),
                         qPrintable(where(item, widget) + QStringLiteral(" ") + button->text()));
            // No tool button behind an extension arrow.
            if (widget->objectName() == QLatin1String("qt_toolbar_ext_button"))
                QFAIL(qPrintable(where(item, widget->parentWidget())));
        }
        // Tools that are pushed into the overflow are hidden, so every tool widget of a toolbar
        // must be visible.
        for (QToolBar* bar : window.findChildren<QToolBar*>())
            for (QAction* action : bar->actions())
                if (QWidget* tool = bar->widgetForAction(action))
                    QVERIFY2(tool->isVisible(), qPrintable(where(item, tool)));
    });
}

// Each listed read-back must be disabled and marked display-only. Beyond that, every disabled
// visible widget in any window must be display-only, and its disabled colours must reach a
// contrast of 4.5:1, for line edits both as text and as field.
void LooksTest::readBacksAreReadable() {
    // The read-backs the windows show on display-only panels.
    const std::multimap<QString, QString> readBacks = {
        {"mnuPCA9536", "chbReg03"},       {"mnuPCA9554", "chbReg05"},
        {"mnuPCA9556", "chbReg07"},       {"mnuPCA9670", "edtRead"},
        {"mnuPCA9670", "chbReadP7"},      {"mnuPCA9671", "edtReadPort1"},
        {"mnuPCA9671", "chbReadP15"},     {"mnuPCA9543", "chb9545Int3"},
        {"mnuPCA9544", "chbPCA9542Int1"}, {"mnuPCA9544", "chbPCA9544Int0"},
        {"mnuPCA9541", "chbBusLost"},     {"mnuNE1617A", "chbOPEN"},
        {"mnuNE1617A", "chbRunStop"},     {"mnuSA56004", "chbOPEN"},
    };
    int seen = 0;
    forEveryWindow([&](LauncherRig&, DeviceWindow& window, const QString& item) {
        // A multimap, so one item can list several widgets; most items have no entries and the
        // range is empty.
        const auto [first, last] = readBacks.equal_range(item);
        for (auto it = first; it != last; ++it) {
            auto* widget = window.findChild<QWidget*>(it->second);
            QVERIFY2(widget, qPrintable(item + QLatin1Char(' ') + it->second));
            QVERIFY2(!widget->isEnabled() && isDisplayOnly(widget),
                     qPrintable(where(item, widget)));
            // Counted so that, at the end, every listed pair is known to have been reached; an
            // item that is not in the menu would leave the count short.
            ++seen;
        }
        // Nothing of a window at rest is drawn in the disabled style but its display-only
        // panels, and those are as readable as enabled text.
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            // Only widgets drawn in the disabled style are judged; enabled ones use the normal
            // palette.
            if (!widget->isVisible() || widget->isEnabled())
                continue;
            QVERIFY2(isDisplayOnly(widget), qPrintable(where(item, widget)));
            const QPalette palette = widget->palette();
            const double text = contrast(palette.color(QPalette::Disabled, QPalette::WindowText),
                                         palette.color(QPalette::Disabled, QPalette::Window));
            // 4.5:1 is the WCAG AA minimum for normal text.
            QVERIFY2(text >= 4.5, qPrintable(where(item, widget) + QString::number(text)));
            // A line edit also draws its field with Text on Base, so that pair has to pass as
            // well.
            if (qobject_cast<QLineEdit*>(widget)) {
                const double field = contrast(palette.color(QPalette::Disabled, QPalette::Text),
                                              palette.color(QPalette::Disabled, QPalette::Base));
                QVERIFY2(field >= 4.5, qPrintable(where(item, widget) + QString::number(field)));
            }
        }
    });
    // All 14 pairs must have been found.
    QCOMPARE(seen, int(readBacks.size()));
}

// In each window, the check boxes for the same bit in every register group must share their left
// edge and width, so that bits form straight columns across the groups.
void LooksTest::bitsLineUpFromGroupToGroup() {
    struct Case {
        const char* item;
        int bits;
        QStringList patterns; // one per register, "%1" the bit
    };
    const Case cases[] = {
        {"mnuPCA9536", 4, {"chbReg0%1", "chbReg1%1", "chbReg2%1", "chbReg3%1"}},
        {"mnuPCA9554", 8, {"chbReg0%1", "chbReg1%1", "chbReg2%1", "chbReg3%1"}},
        {"mnuPCA9556", 8, {"chbReg0%1", "chbReg1%1", "chbReg2%1", "chbReg3%1"}},
        {"mnuPCA9555", 8, {"chbReg2%1", "chbReg3%1", "chb4%1", "chb5%1", "chb6%1", "chb7%1"}},
    };
    LauncherRig rig;
    rig.frame->resize(DefaultFrame);
    for (const Case& c : cases) {
        rig.trigger(c.item);
        DeviceWindow* window = rig.newest();
        window->subWindow()->showMaximized();
        QCoreApplication::processEvents();
        // For mnuPCA9536, bit 2 compares chbReg02, chbReg12, chbReg22 and chbReg32.
        for (int bit = 0; bit < c.bits; ++bit) {
            QList<QRect> places;
            for (const QString& pattern : c.patterns) {
                auto* box = window->findChild<QCheckBox*>(pattern.arg(bit));
                QVERIFY2(box, qPrintable(pattern.arg(bit)));
                // Window coordinates make boxes in different group boxes comparable.
                places << QRect(box->mapTo(window, QPoint(0, 0)), box->size());
            }
            for (const QRect& place : places) {
                const QString message = QStringLiteral("%1 bit %2").arg(c.item).arg(bit);
                // Each rectangle is compared with the first one; the first is trivially equal to
                // itself.
                QVERIFY2(place.left() == places.front().left(), qPrintable(message));
                QVERIFY2(place.width() == places.front().width(), qPrintable(message));
            }
        }
        rig.closeAll();
    }
}

// The buttons in each channel box, read from top to bottom, must be the channel captions in order,
// with "No channel" first in the multiplexer selectors and not in the interrupt groups.
void LooksTest::channelsAreListedChannelZeroFirst() {
    // Top to bottom, the captions of the buttons in `box`.
    auto captions = [](QWidget* box) {
        // findChildren searches the whole subtree, so nested buttons count as well.
        QList<QAbstractButton*> buttons = box->findChildren<QAbstractButton*>();
        // Sorted by top edge in box coordinates, so the order is the on-screen order and not the
        // creation order.
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(box, QPoint(0, 0)).y() < b->mapTo(box, QPoint(0, 0)).y();
        });
        QStringList texts;
        for (QAbstractButton* button : buttons)
            texts << button->text();
        return texts;
    };
    // channels(4, true) gives "No channel", "Channel 0", "Channel 1", "Channel 2", "Channel 3".
    auto channels = [](int count, bool noChannel) {
        QStringList texts;
        if (noChannel)
            texts << QStringLiteral("No channel");
        for (int n = 0; n < count; ++n)
            texts << QStringLiteral("Channel %1").arg(n);
        return texts;
    };
    struct Case {
        const char* item;
        const char* box;
        int channels;
        bool noChannel;
    };
    const Case cases[] = {
        {"mnuPCA9543", "rdg9543ChannelSelect", 2, false},
        {"mnuPCA9543", "grbPCA9543Interrupts", 2, false},
        {"mnuPCA9543", "rdg9545ChannelSelect", 4, false},
        {"mnuPCA9543", "grbPCA9545Interrupts", 4, false},
        {"mnuPCA9543", "rdg9546ChannelSelect", 4, false},
        {"mnuPCA9543", "rdg9548ChannelSelect", 8, false},
        {"mnuPCA9544", "rdg9540ChannelSelect", 2, true},
        {"mnuPCA9544", "rdg9542ChannelSelect", 2, true},
        {"mnuPCA9544", "grbPCA9542Interrupts", 2, false},
        {"mnuPCA9544", "rdg9544ChannelSelect", 4, true},
        {"mnuPCA9544", "grbPCA9544Interrupts", 4, false},
        {"mnuPCA9544", "rdgPCA9547", 8, true},
    };
    LauncherRig rig;
    for (const Case& c : cases) {
        rig.trigger(c.item);
        auto* box = rig.newest()->findChild<QWidget*>(QString::fromLatin1(c.box));
        QVERIFY2(box, c.box);
        // Comparing whole lists catches a wrong order as well as missing or extra buttons.
        QCOMPARE(captions(box), channels(c.channels, c.noChannel));
        rig.closeAll();
    }
}

// With a window active, the menu bar's mnemonics must be unique and include W. No button, group
// box title or buddied label in the window may reuse a letter already taken by a menu or by an
// earlier widget.
void LooksTest::mnemonicsDoNotClashWithTheFrameMenus() {
    forEveryWindow([](LauncherRig& rig, DeviceWindow& window, const QString& item) {
        // The window is made active so the menu bar carries its merged menus while it is read.
        rig.frame->mdiArea()->setActiveSubWindow(window.subWindow());
        QCoreApplication::processEvents();
        // The menu bar as it is while the window is active (its own menus merged in).
        QMap<QChar, QString> taken;
        for (QAction* menu : rig.frame->menuBar()->actions()) {
            const QChar letter = mnemonicOf(menu->text());
            // Hidden menus take no key, and menus without a mnemonic cannot clash.
            if (!menu->isVisible() || letter.isNull())
                continue;
            QVERIFY2(!taken.contains(letter),
                     qPrintable(item + QStringLiteral(" menu ") + menu->text()));
            taken.insert(letter, menu->text());
        }
        // The Window menu must keep Alt+W; the next slot relies on this.
        QVERIFY2(taken.contains(QLatin1Char('W')), qPrintable(item));
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            QString text;
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                text = group->title();
            else if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
                text = label->text();
            const QChar letter = mnemonicOf(text);
            if (letter.isNull())
                continue;
            QVERIFY2(!taken.contains(letter),
                     qPrintable(where(item, widget) + QStringLiteral(" \"") + text +
                                QStringLiteral("\" clashes with \"") + taken.value(letter) +
                                QLatin1Char('"')));
            taken.insert(letter, text);
        }
    });
}

// In the memory windows, Alt+W must open the frame's Window menu and not move focus to the Write
// All button. The frame has to be the active window so the key press is delivered.
void LooksTest::altWOpensTheWindowMenuInAMemoryWindow() {
    LauncherRig rig;
    rig.frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.frame));
    for (const char* item : {"mnu2K", "mnu64Kx8", "mnuRAM_2K_bit"}) {
        rig.trigger(item);
        DeviceWindow* window = rig.newest();
        auto* writeAll = window->findChild<QAbstractButton*>(QStringLiteral("btnWrite"));
        QVERIFY(writeAll);
        // The '&' is removed so the caption is checked wherever its mnemonic sits.
        QCOMPARE(writeAll->text().remove(QLatin1Char('&')), QStringLiteral("Write All"));
        // Focus starts on the Read button so that a jump to Write All would show as a change of
        // focus.
        window->findChild<QAbstractButton*>(QStringLiteral("btnRead"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
        QCoreApplication::processEvents();
        QVERIFY2(rig.frame->Window1->isVisible(), item);
        QVERIFY2(!writeAll->hasFocus(), item);
        // The popup is hidden so the next iteration starts with no menu open.
        rig.frame->Window1->hide();
        rig.closeAll();
    }
}

// The About box is built twice, first with default settings and then with long maker entries
// stored. Each time, every visible label must get at least its size-hint width, and the box must
// be at least its minimum width and as wide as its caption needs.
void LooksTest::aboutBoxIsWideEnoughForItsTexts() {
    LauncherRig rig;
    auto textsFit = [](TAboutBox& box) {
        for (QLabel* label : box.findChildren<QLabel*>())
            if (label->isVisibleTo(&box))
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->objectName() + QStringLiteral(" ") + label->text()));
        QVERIFY(box.width() >= TAboutBox::MinimumWidth);
        QVERIFY(box.width() >= box.captionRoom());
    };
    {
        // Kept in an inner scope so this box is destroyed before the second one is built.
        TAboutBox box(*rig.frame, aboutBoxSpec(), rig.frame);
        box.FormShow();
        box.show();
        QCoreApplication::processEvents();
        textsFit(box);
        QVERIFY(box.lblFirmware->text().startsWith(QStringLiteral("Firmware Revision: ")));
    }
    // Same organisation and application keys as the program; sync writes the values out before the
    // second box is built.
    QSettings settings(TfrmMain::Organisation, TfrmMain::Application);
    settings.setValue("Maker/WebAddress", "https://www.an-example-maker-with-a-long-name.example");
    settings.setValue("Maker/SalesMail",
                      "sales.department@an-example-maker-with-a-long-name.example");
    settings.setValue("Maker/SupportMail", "support@an-example-maker-with-a-long-name.example");
    settings.setValue("Maker/OrderTelephone", "+44 (0) 1234 567 890");
    settings.sync();
    TAboutBox box(*rig.frame, aboutBoxSpec(), rig.frame);
    box.FormShow();
    box.show();
    QCoreApplication::processEvents();
    // The sales label must be shown once the maker entries exist.
    QVERIFY(box.lblSales->isVisibleTo(&box));
    textsFit(box);
}

// The matrix displays in three windows must be MatrixDisplay widgets, fit two characters, and all
// have the size of the first one found.
void LooksTest::matrixDisplaysAreOneWidget() {
    LauncherRig rig;
    QList<QSize> sizes;
    for (const auto& [item, name] :
         {std::pair{"mnuPCA9552", "edtReg2"}, std::pair{"mnuPCA9543", "edtPCA9548Control"},
          std::pair{"mnuPCA9544", "edtPCA9547Control"}}) {
        rig.trigger(item);
        auto* display = qobject_cast<MatrixDisplay*>(
            rig.newest()->findChild<QLabel*>(QString::fromLatin1(name)));
        QVERIFY2(display, name);
        // Two characters fit whatever they are.
        display->setText(QStringLiteral("88"));
        QVERIFY(display->sizeHint().width() <= display->width());
        QVERIFY(display->sizeHint().height() <= display->height());
        sizes << display->size();
        // Checked against the first display's size; the first pass compares it with itself.
        QCOMPARE(sizes.back(), sizes.front());
        rig.closeAll();
    }
}

// Builds the application and runs the private slots in the order they are declared.
QTEST_MAIN(LooksTest)
#include "looks_qtest.moc"
