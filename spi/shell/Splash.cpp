/*
 * Builds the quick-start MDI child: a read-only, unwrapped memo of splashLines and a check box
 * that copies its state into the frame's ShowSplash. The constructor places the window in the
 * frame's MDI area, shows it and centres it in the area's viewport, then centres it once more on
 * the next event-loop turn. It watches the area's activations and closes itself as soon as another
 * child becomes active.
 */
#include "shell/Splash.h"

#include "shell/Main.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pardune {

QPointer<TfrmSplash> frmSplash;

// The empty strings leave a blank line between the steps once the lines are joined with newlines.
const QStringList& splashLines() {
    static const QStringList lines{
        QStringLiteral("Step 1: Read the Quick Start, Hardware, and Software User's "),
        QStringLiteral("Manuals."),
        QString(),
        QStringLiteral("Step 2: The software automatically detects the presence of "),
        QStringLiteral("the USB hardware."),
        QString(),
        QStringLiteral("Step 3:  If necessary, adjust the SPI operating frequency in "),
        QStringLiteral("the Options Menu.  Default frequency is 1 MHz."),
        QString(),
        QStringLiteral("Step 4:  Select a device, or create your own SPI device"),
        QStringLiteral("using the Expert Mode from the Device Menu."),
    };
    return lines;
}

namespace {
// Turns off resetting on activation, menu disabling when last and resetting on destroy, so this
// window triggers none of them.
DeviceWindow::Options splashOptions() {
    DeviceWindow::Options options;
    options.resetOnActivate = false;
    options.disableMenusWhenLast = false;
    options.resetOnDestroy = false;
    return options;
}
} // namespace

TfrmSplash::TfrmSplash(TfrmMain& frame) : DeviceWindow(&frame, splashOptions()), main_(frame) {
    setObjectName(QStringLiteral("frmSplash"));
    frmSplash = this;
    memSplash = new QPlainTextEdit(this);
    memSplash->setObjectName(QStringLiteral("memSplash"));
    memSplash->setReadOnly(true);
    memSplash->setLineWrapMode(QPlainTextEdit::NoWrap);
    memSplash->setPlainText(splashLines().join(QLatin1Char('\n')));
    const QFontMetrics metrics(memSplash->font());
    // Width is measured on line index 6 plus 32, and height is the 11 lines times the line spacing
    // plus 16, so the unwrapped text fits.
    memSplash->setMinimumSize(metrics.horizontalAdvance(splashLines()[6]) + 32,
                              metrics.lineSpacing() * static_cast<int>(splashLines().size()) + 16);
    chbShow = new QCheckBox(this);
    chbShow->setObjectName(QStringLiteral("chbShow"));
    // Checked at start, matching ShowSplash being true whenever the window is created.
    chbShow->setChecked(true);
    connect(chbShow, &QCheckBox::clicked, this, &TfrmSplash::chbShowClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memSplash);
    layout->addWidget(chbShow);
    FormCreate();
    showInFrame();
    if (QMdiSubWindow* sub = subWindow()) {
        // Only a close box in the title bar (the style draws it only with the system menu).
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->adjustSize();
        sub->show();
        centre();
        // The frame may not be laid out yet: centre again once it is.
        QTimer::singleShot(0, this, &TfrmSplash::centre);
    }
    connect(frame.mdiArea(), &QMdiArea::subWindowActivated, this, &TfrmSplash::FormDeactivate);
}

TfrmSplash::~TfrmSplash() = default; // FormDestroy: frmSplash empties itself

// The position is clamped at 0, so a window larger than the viewport keeps its top-left corner
// visible.
void TfrmSplash::centre() {
    QMdiSubWindow* sub = subWindow();
    if (!sub)
        return;
    const QRect area = main_.mdiArea()->viewport()->rect();
    QRect placed = sub->frameGeometry();
    placed.moveCenter(area.center());
    sub->move(std::max(placed.left(), 0), std::max(placed.top(), 0));
}

void TfrmSplash::FormCreate() {
    setCaption(QStringLiteral("Pardune Quick Start"));
    chbShow->setText(QStringLiteral("Open each time Pardune starts"));
}

// clicked fires only on a user's click, so setChecked in the constructor never writes ShowSplash.
void TfrmSplash::chbShowClick() {
    main_.ShowSplash = chbShow->isChecked();
}

// The isClosing check keeps a window that is already closing from being closed again.
void TfrmSplash::FormDeactivate(QMdiSubWindow* activated) {
    // Another child became active: the quick-start window goes.
    if (activated && activated != subWindow() && !isClosing())
        if (QMdiSubWindow* sub = subWindow())
            sub->close();
}

} // namespace pardune
