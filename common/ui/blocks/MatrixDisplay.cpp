#include "ui/blocks/MatrixDisplay.h"

#include "ui/blocks/DisplayLook.h"

#include <QFontMetrics>

MatrixDisplay::MatrixDisplay(const QString& name, QWidget* parent, const QString& text)
    : QLabel(text, parent) {
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    QFont font = displayFont(14);
    setFont(font);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setStyleSheet(QStringLiteral("color: #FF3030; background-color: black;"));
    // Room for two characters and a margin on each side, whatever is shown.
    const QFontMetrics metrics(font);
    setFixedSize(metrics.horizontalAdvance(QStringLiteral("888")) + 6, metrics.height() + 8);
}
