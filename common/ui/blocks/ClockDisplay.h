#pragma once
// Hours, minutes and (optionally) seconds, lime on black, shown as they are set, also beyond a
// clock's range (39 hours show as "39"). Setting them runs nothing.

#include <QLabel>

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
