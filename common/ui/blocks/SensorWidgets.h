#pragma once
// Small display and input widgets of the sensor, clock and bus switch windows.
//
// - UpDownButtons: an up and a down button side by side ("up" and "down" as their objectNames)
//   that repeat while held (first repeat after 150 ms). Each click fires `upClicked` or
//   `downClicked`; the window moves its value itself. The property "Tag" is free for the window.
// - ClockDisplay: hours, minutes and (optionally) seconds, lime on black, shown as they are set,
//   also beyond a clock's range (39 hours show as "39"). Setting them runs nothing.
// - DigitDisplay: a number on a digit display; `leadingZeros` pads it to its digits.
// - RadioGroup: a group box of radio buttons, one per item. Selecting an item from code runs
//   nothing; the user's click fires `itemClicked`.
// - readout(): a sunken static text, lime on black.
// - matrixDisplay(): a two-character LED-matrix text display.

#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;

class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    static constexpr int RepeatPauseMs = 150;

    explicit UpDownButtons(const QString& name, QWidget* parent = nullptr);

    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }

signals:
    void upClicked();
    void downClicked();

private:
    QToolButton* up_;
    QToolButton* down_;
};

class ClockDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int hours READ hours)
    Q_PROPERTY(int minutes READ minutes)
    Q_PROPERTY(int seconds READ seconds)
public:
    ClockDisplay(const QString& name, bool withSeconds, QWidget* parent = nullptr);

    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }
    void setHours(int hours);
    void setMinutes(int minutes);
    void setSeconds(int seconds);

private:
    void render();

    bool withSeconds_;
    int hours_ = 0;
    int minutes_ = 0;
    int seconds_ = 0;
};

class DigitDisplay : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int value READ value)
public:
    DigitDisplay(const QString& name, int digits, bool leadingZeros, QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);

private:
    int digits_;
    bool leadingZeros_;
    int value_ = 0;
};

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items,
               QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    int count() const;
    QRadioButton* item(int index) const;

signals:
    void itemClicked(int index);

private:
    QButtonGroup* buttons_;
};

// Controls with their objectName, caption and hint (a null hint gives none). A list starts
// with no item selected.
QGroupBox* namedGroup(const char* name, const char* caption, QWidget* parent);
QPushButton* namedButton(const char* name, const char* caption, const char* hint, QWidget* parent);
QComboBox* namedList(const char* name, std::initializer_list<const char*> items, const char* hint,
                     QWidget* parent);

// The bold fixed-width font of the displays.
QFont displayFont(int pointSize);
// The lime-on-black colours of the displays and read-outs.
void paintLimeOnBlack(QWidget* widget);
QLabel* readout(const QString& name, const QString& text, QWidget* parent);
QLabel* matrixDisplay(const QString& name, QWidget* parent);
