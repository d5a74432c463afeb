/*
 * Builds small display and input widgets. The displays share one look: displayFont gives a bold
 * fixed-width face at a given size, and they use a sunken panel frame, with paintLimeOnBlack
 * setting colours and a fixed height. ClockDisplay and DigitDisplay keep their values in fields
 * and rebuild their whole text on every set, so the text always matches the stored values. The
 * free functions create widgets parented to `parent`, which then owns them.
 */
#include "ui/blocks/SensorWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QToolButton* repeatingButton(const QString& name, Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Delay and interval are both RepeatPauseMs, so a held button clicks after 150 ms and then
    // every 150 ms, each repeat emitting clicked.
    button->setAutoRepeatDelay(UpDownButtons::RepeatPauseMs);
    button->setAutoRepeatInterval(UpDownButtons::RepeatPauseMs);
    return button;
}
} // namespace

QFont displayFont(int pointSize) {
    // Starts from the platform's fixed-width system font so digits line up in columns.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

UpDownButtons::UpDownButtons(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    // No margins and 1 px spacing keep the two arrows tight together.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    up_ = repeatingButton(QStringLiteral("up"), Qt::UpArrow, this);
    down_ = repeatingButton(QStringLiteral("down"), Qt::DownArrow, this);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, &UpDownButtons::upClicked);
    connect(down_, &QToolButton::clicked, this, &UpDownButtons::downClicked);
}

void paintLimeOnBlack(QWidget* widget) {
    // Replaces any style sheet the widget had before.
    widget->setStyleSheet(QStringLiteral("color: lime; background-color: black;"));
    // Displays keep their height when their group grows.
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ClockDisplay::ClockDisplay(const QString& name, bool withSeconds, QWidget* parent)
    : QLabel(parent), withSeconds_(withSeconds) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    setFont(displayFont(18));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    paintLimeOnBlack(this);
    // The first render shows 00:00, or 00:00:00 with seconds.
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
    // Each field is zero-padded to two places but never cut: hours 7, minutes 5 and seconds 3 give
    // 07:05:03, and 123 hours show as 123.
    QString text = QStringLiteral("%1:%2")
                       .arg(hours_, 2, 10, QLatin1Char('0'))
                       .arg(minutes_, 2, 10, QLatin1Char('0'));
    if (withSeconds_)
        text += QStringLiteral(":%1").arg(seconds_, 2, 10, QLatin1Char('0'));
    setText(text);
}

DigitDisplay::DigitDisplay(const QString& name, int digits, bool leadingZeros, QWidget* parent)
    : QLabel(parent), digits_(digits), leadingZeros_(leadingZeros) {
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFont(displayFont(16));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    paintLimeOnBlack(this);
    // Room for one digit more than the display holds: 4 digits reserve the width of 88888.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(digits_ + 1, QLatin1Char('8'))));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setValue(0);
}

void DigitDisplay::setValue(int value) {
    value_ = value;
    // Right-aligned to digits_ places: 42 on 4 digits shows as 0042 with leading zeros, else as
    // two spaces then 42. Longer numbers are shown whole.
    setText(QStringLiteral("%1").arg(value, digits_, 10,
                                     leadingZeros_ ? QLatin1Char('0') : QLatin1Char(' ')));
}

// Each button's id is its item index, so the group's ids and the item indices coincide.
RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items,
                       QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
    connect(buttons_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

int RadioGroup::itemIndex() const {
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
    // An index with no button is ignored; checking from code emits no idClicked.
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

int RadioGroup::count() const {
    return static_cast<int>(buttons_->buttons().size());
}

QRadioButton* RadioGroup::item(int index) const {
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

QGroupBox* namedGroup(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

QPushButton* namedButton(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    return button;
}

QComboBox* namedList(const char* name, std::initializer_list<const char*> items, const char* hint,
                     QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromUtf8(name));
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
    // Clears the automatic selection of the first item added.
    list->setCurrentIndex(-1);
    if (hint)
        list->setToolTip(QString::fromUtf8(hint));
    return list;
}

QLabel* readout(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // An 80 px minimum width keeps short texts from shrinking the read-out.
    label->setMinimumWidth(80);
    paintLimeOnBlack(label);
    return label;
}

QLabel* matrixDisplay(const QString& name, QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("00"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(displayFont(20));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // The width of three characters for the two shown leaves a margin; the display starts showing
    // 00.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("888")));
    // Red rather than lime, so paintLimeOnBlack is not used and the size policy is set separately.
    label->setStyleSheet(QStringLiteral("color: red; background-color: black;"));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}
