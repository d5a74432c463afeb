/*
 * Shows hours, minutes and optional seconds on a lime-on-black label; each setter stores its field
 * and redraws the whole text through render().
 */
#include "ui/blocks/ClockDisplay.h"

#include "ui/blocks/DisplayLook.h"

ClockDisplay::ClockDisplay(const QString& name, bool withSeconds, QWidget* parent)
    : QLabel(parent), withSeconds_(withSeconds) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFont(displayFont(18));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    paintLimeOnBlack(this);
    render();
}

void ClockDisplay::setHours(int hours) {
    hours_ = hours;
    render();
}

void ClockDisplay::setMinutes(int minutes) {
    minutes_ = minutes;
    render();
}

void ClockDisplay::setSeconds(int seconds) {
    seconds_ = seconds;
    render();
}

void ClockDisplay::render() {
    // Each field is padded with zeros to at least two digits: 5 hours and 7 minutes give "05:07",
    // and 123 stays "123".
    QString text = QStringLiteral("%1:%2")
                       .arg(hours_, 2, 10, QLatin1Char('0'))
                       .arg(minutes_, 2, 10, QLatin1Char('0'));
    if (withSeconds_)
        text += QStringLiteral(":%1").arg(seconds_, 2, 10, QLatin1Char('0'));
    setText(text);
}
