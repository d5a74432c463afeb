/*
 * Converts between the bus clock in kHz and the adapter's two SCL dividers, and runs the dialog
 * that edits the three values. Each control reports its focus changes to eventFilter. On entry the
 * control's change handler is attached, and on exit it is detached, so only the control being
 * edited drives the other two, and values written back from code do not loop. Both handlers write
 * the frame's I2SCLH, I2SCLL and I2CFrequency at once. OK sends the dividers to the adapter,
 * refreshes the clock panel and closes the dialog, which then deletes itself.
 */
#include "shell/Bitrate.h"

#include "link/Frames.h"
#include "link/Transaction.h"
#include "shell/Main.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelmora {

// TfrmMain::BitRateClick sets it. The QPointer turns null when the dialog deletes itself on close,
// so the next opening builds a fresh dialog.
QPointer<TfrmBitrate> frmBitrate;

// Rounds by the remainder: twice the rest above the denominator rounds up, and exactly equal
// rounds up only from an odd quotient. 7 / 2 has quotient 3 and twiceRest 2, equal and odd, so 4;
// 5 / 2 stays 2.
std::int32_t divideRoundHalfEven(std::int32_t numerator, std::int32_t denominator) {
    const std::int32_t quotient = numerator / denominator;
    const std::int32_t twiceRest = 2 * (numerator % denominator);
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

// The sum is taken in int, so two dividers of 255 give 510 without wrapping. 40 + 40 = 80 gives
// 8000 / 80 = 100 kHz. A sum of 0 is left to callers to avoid.
std::int32_t busClockKHz(std::uint8_t sclHigh, std::uint8_t sclLow) {
    return divideRoundHalfEven(8000, sclHigh + sclLow);
}

namespace {
// The floor of 3 keeps the sum of both dividers at 6 or more, so busClockKHz never divides by 0
// for values from these spins.
QSpinBox* divider(QWidget* parent, const char* name) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(3, 255);
    // Changed with the arrows only.
    if (auto* edit = spin->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    return spin;
}
} // namespace

TfrmBitrate::TfrmBitrate(TfrmMain& frame) : QDialog(&frame), frame_(frame) {
    setObjectName(QStringLiteral("frmBitrate"));
    // Deleted on close, which clears frmBitrate, so BitRateClick builds a new dialog the next
    // time.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("I\u00b2C Frequency"));
    // A title bar without the window buttons, kept above the frame.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    edtFrequency = new QSpinBox(this);
    edtFrequency->setObjectName(QStringLiteral("edtFrequency"));
    // Typed only, with no arrows. edtFrequencyChange ignores values of 15 and below.
    edtFrequency->setRange(1, 1000);
    edtFrequency->setValue(100);
    edtFrequency->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edtFrequency->setAlignment(Qt::AlignRight);
    spnSCLh = divider(this, "spnSCLh");
    spnSCLl = divider(this, "spnSCLl");
    lblNote = new QLabel(QStringLiteral("Note: minimum frequency = 15.7 kHz"), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmBitrate::btnOKClick);

    auto* grid = new QGridLayout;
    grid->addWidget(edtFrequency, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("kHz"), this), 0, 1);
    grid->addWidget(spnSCLh, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("SCL High"), this), 1, 1);
    grid->addWidget(spnSCLl, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("SCL Low"), this), 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblNote);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The filter turns focus changes of these three controls into the Enter and Exit slots.
    for (QWidget* control : {static_cast<QWidget*>(edtFrequency), static_cast<QWidget*>(spnSCLh),
                             static_cast<QWidget*>(spnSCLl)})
        control->installEventFilter(this);
    // Loaded last, while no control has focus. No change handler is attached yet, so the loaded
    // values do not drive each other.
    FormCreate();
}

TfrmBitrate::~TfrmBitrate() = default;

void TfrmBitrate::FormCreate() {
    edtFrequency->setValue(frame_.I2CFrequency);
    spnSCLh->setValue(frame_.I2SCLH);
    spnSCLl->setValue(frame_.I2SCLL);
}

// Always passes the event on to QDialog, so the controls still get their focus events.
bool TfrmBitrate::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::FocusIn;
    if (enter || event->type() == QEvent::FocusOut) {
        if (watched == spnSCLh)
            enter ? spnSCLhEnter() : spnSCLhExit();
        else if (watched == spnSCLl)
            enter ? spnSCLlEnter() : spnSCLlExit();
        else if (watched == edtFrequency)
            enter ? edtFrequencyEnter() : edtFrequencyExit();
    }
    return QDialog::eventFilter(watched, event);
}

namespace {
// Connects only when no connection is held, so a second FocusIn does not connect the handler
// twice.
void attach(QMetaObject::Connection& connection, QSpinBox* control, TfrmBitrate* dialog,
            void (TfrmBitrate::*handler)()) {
    if (!connection)
        connection = QObject::connect(control, &QSpinBox::valueChanged, dialog, handler);
}
// Cleared after disconnecting, so attach sees it as empty and connects again on the next entry.
void detach(QMetaObject::Connection& connection) {
    QObject::disconnect(connection);
    connection = {};
}
} // namespace

void TfrmBitrate::spnSCLhEnter() {
    attach(sclhChange_, spnSCLh, this, &TfrmBitrate::spnSCLChange);
}
void TfrmBitrate::spnSCLhExit() {
    detach(sclhChange_);
}
void TfrmBitrate::spnSCLlEnter() {
    attach(scllChange_, spnSCLl, this, &TfrmBitrate::spnSCLChange);
}
void TfrmBitrate::spnSCLlExit() {
    detach(scllChange_);
}
void TfrmBitrate::edtFrequencyEnter() {
    attach(frequencyChange_, edtFrequency, this, &TfrmBitrate::edtFrequencyChange);
}
void TfrmBitrate::edtFrequencyExit() {
    detach(frequencyChange_);
}

// Reads both spins, whichever one changed, and rounds half to even. SCL High 40 and SCL Low 41
// give 8000 / 81 = 98.8, shown as 99 kHz. Setting edtFrequency does not call back, since its
// handler is attached only while it has focus.
void TfrmBitrate::spnSCLChange() {
    frame_.I2SCLH = static_cast<std::uint8_t>(spnSCLh->value());
    frame_.I2SCLL = static_cast<std::uint8_t>(spnSCLl->value());
    frame_.I2CFrequency = busClockKHz(frame_.I2SCLH, frame_.I2SCLL);
    edtFrequency->setValue(frame_.I2CFrequency);
}

// Splits the rounded divisor into two halves, with the odd unit going to SCL Low, and stores the
// frequency the dividers give by truncating division. For 300 kHz, 8000 / 300 rounds to 27, split
// as 13 and 14, and the frame holds 8000 / 27 = 296.
void TfrmBitrate::edtFrequencyChange() {
    const int f = edtFrequency->value();
    // At 16 kHz the divisor is 500 and each half is 250. From 15 down the halves pass 255 and no
    // longer fit a byte or the spins' range, so nothing changes.
    if (f <= 15)
        return;
    const std::int32_t n = divideRoundHalfEven(8000, f);
    frame_.I2SCLH = static_cast<std::uint8_t>(n / 2);
    frame_.I2SCLL = static_cast<std::uint8_t>(n - frame_.I2SCLH);
    frame_.I2CFrequency = 8000 / (frame_.I2SCLH + frame_.I2SCLL);
    spnSCLh->setValue(frame_.I2SCLH);
    spnSCLl->setValue(frame_.I2SCLL);
}

// Only here do the dividers reach the adapter; the frame's values were already changed while
// editing.
void TfrmBitrate::btnOKClick() {
    sendFrame(frame_.link(), Frame::setBitRate(frame_.I2SCLH, frame_.I2SCLL));
    frame_.showClock();
    close();
}

} // namespace kelmora
