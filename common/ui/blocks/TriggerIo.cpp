/*
 * Drives the adapter's trigger output with a one-way frame and reads its trigger input through a
 * query. Each result is shown on a label by its text and background colour.
 */
#include "ui/blocks/TriggerIo.h"

#include "link/Frames.h"
#include "link/Transaction.h"

#include <QLabel>

namespace {
// A null text colour keeps the label's current text colour. Auto fill is turned on because
// otherwise the Window colour would not be painted behind the label.
void setColours(QLabel* label, const QColor& background, const QColor* text) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    if (text)
        palette.setColor(QPalette::WindowText, *text);
    label->setAutoFillBackground(true);
    label->setPalette(palette);
}
} // namespace

void setTriggerOutput(AdapterLink& link, QLabel* shown, bool high) {
    shown->setText(high ? QStringLiteral("GPIO High") : QStringLiteral("GPIO Low"));
    sendFrame(link, Frame::triggerOutput(high));
}

void readTriggerInput(AdapterLink& link, QLabel* shown) {
    // One byte asked and one used: the pin's state.
    std::vector<std::uint8_t> reply;
    // Only a Complete answer is read. Any other answer leaves the label's text as it was.
    if (adapterQuery(link, Frame::command(Cmd::ReadTriggerInput), 1, 1, reply) ==
        AdapterAnswer::Complete) {
        const std::uint8_t input = reply[0];
        static const QColor white(0xFF, 0xFF, 0xFF);
        setColours(shown, QColor(0x00, 0x80, 0x00), &white);
        if (input == 0)
            shown->setText(QStringLiteral("Input Low"));
        else if (input == 1)
            shown->setText(QStringLiteral("Input High"));
    } else {
        // Only the background changes here, so after an earlier green reading the old text stays
        // white on yellow.
        setColours(shown, QColor(0xFF, 0xFF, 0x00), nullptr);
    }
}
