/*
 * Pairs a plain QCheckBox with a rich-text QLabel so the caption can hold HTML, and passes the
 * box's clicked signal on as the widget's own. A left-button release on the label clicks the box.
 */
#include "ui/blocks/HtmlCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>

HtmlCheckBox::HtmlCheckBox(QWidget* parent)
    : QWidget(parent), box_(new QCheckBox(this)), label_(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(box_);
    row->addWidget(label_, 1);
    label_->setTextFormat(Qt::RichText);
    label_->installEventFilter(this);
    connect(box_, &QCheckBox::clicked, this, &HtmlCheckBox::clicked);
}

bool HtmlCheckBox::isChecked() const {
    return box_->isChecked();
}

void HtmlCheckBox::setChecked(bool checked) {
    // Blocks the box's signals, so setting it from code emits nothing.
    const QSignalBlocker quiet(box_);
    box_->setChecked(checked);
}

QString HtmlCheckBox::caption() const {
    return label_->text();
}

void HtmlCheckBox::setCaption(const QString& html) {
    label_->setText(html);
}

void HtmlCheckBox::click() {
    box_->click();
}

bool HtmlCheckBox::eventFilter(QObject* watched, QEvent* event) {
    // Only while enabled, so a disabled widget's label does not toggle the box; the release is
    // consumed.
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease && isEnabled() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        box_->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
