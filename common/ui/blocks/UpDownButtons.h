#pragma once
// An up and a down button side by side ("up" and "down" as their objectNames) that repeat while
// held (first repeat after 150 ms). Each click fires `upClicked` or `downClicked`; the window
// moves its value itself. The property "Tag" is free for the window.

#include <QWidget>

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
