/*
 * Builds the register help dialog and fills it from one topic: the topic's caption, its height and
 * its non-null lines joined by line breaks. The dialog is then fixed at 320 pixels wide and that
 * height, centred on the primary screen and run modally.
 */
#include "panels/expanders/RegisterHelp.h"

#include "ui/frame/DialogSeam.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kelmora {

namespace {
constexpr int Width = 320;
const QColor Cream(0xFF, 0xFB, 0xF0);
} // namespace

TdlgOutputRegisters::TdlgOutputRegisters(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgOutputRegisters"));
    setModal(true);
    // The palette colours the background under styles that paint from it; autoFill makes the
    // widget use it.
    QPalette look = palette();
    look.setColor(QPalette::Window, Cream);
    setPalette(look);
    setAutoFillBackground(true);
    // The window style draws dialogs from its style sheet: the cream goes there too.
    setStyleSheet(
        QStringLiteral("QDialog#dlgOutputRegisters { background-color: %1; }").arg(Cream.name()));
    auto* column = new QVBoxLayout(this);
    text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    column->addWidget(text, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void TdlgOutputRegisters::showTopic(std::span<const HelpTopic> topics, int tag) {
    text->clear();
    // A tag with no topic keeps the current height and window title.
    int height = this->height();
    if (tag >= 0 && tag < int(topics.size())) {
        const HelpTopic& topic = topics[static_cast<std::size_t>(tag)];
        setWindowTitle(QString::fromUtf8(topic.caption));
        height = topic.height;
        QStringList lines;
        // Null entries are unused lines and are skipped. For example, three lines out of eight
        // become one text with two <br>.
        for (const char* line : topic.lines)
            if (line)
                lines << QString::fromUtf8(line);
        text->setText(lines.join(QStringLiteral("<br>")));
    }
    setFixedSize(Width, height);
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(Width / 2, height / 2));
}

void showRegisterHelp(QWidget* parent, std::span<const HelpTopic> topics, int tag) {
    // The dialog lives on the stack, so it is destroyed once exec returns after Close.
    TdlgOutputRegisters dialog(parent);
    dialog.showTopic(topics, tag);
    dialogs().exec(&dialog);
}

} // namespace kelmora
