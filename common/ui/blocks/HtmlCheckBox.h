#pragma once
// A check box whose caption is formatted text ("<FONT color=\"#FF0000\">Sleep ...</FONT>").
// Checking it from code runs no click handling; a user's click on the box or its caption
// toggles it and fires `clicked`.

#include <QWidget>

class QCheckBox;
class QLabel;

class HtmlCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit HtmlCheckBox(QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    QString caption() const;
    void setCaption(const QString& html);
    // A user's click.
    void click();

signals:
    void clicked(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* box_;
    QLabel* label_;
};
