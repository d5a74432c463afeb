/*
 * Owns the two supply menu actions and keeps them, their lamps and status panels 3 and 4 in step
 * with the supply state. click asks for confirmation when a supply is switched on while warnings
 * are enabled. It then toggles the check, sends the switch frame over the frame's link, and
 * unchecks the item if sending fails. showState and reset only update the display and send
 * nothing.
 */
#include "ui/frame/SupplyItems.h"

#include "link/Frames.h"
#include "link/Transaction.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/MenuItems.h"

#include <QAction>

namespace {
struct SupplyText {
    const char* itemName;
    const char* caption;
    int panel;
    const char* label;
};
// The position matches the Supply enum: 0 for 3.3 V, 1 for 5 V. `panel` is the status-bar index
// the state is written to.
constexpr std::array<SupplyText, 2> supplies{{
    {"mnu3VPower", "Enable 3.3V Output Power", 3, "3.3V"},
    {"mnu5VPower", "Enable 5V Output Power", 4, "5.0V"},
}};

QString panelText(const char* colour, const char* label, const char* state) {
    return QString::fromStdString(panelHtml(colour, std::string(label) + " " + state));
}
} // namespace

SupplyItems::SupplyItems(MainFrame& frame, std::function<bool()> confirm)
    : QObject(&frame), frame_(frame), confirm_(std::move(confirm)) {
    for (int s = 0; s < 2; ++s) {
        const SupplyText& text = supplies[static_cast<std::size_t>(s)];
        QAction* item = new QAction(QString::fromUtf8(text.caption), &frame);
        item->setObjectName(QLatin1String(text.itemName));
        item->setCheckable(true);
        item->setIcon(offIcon());
        item->setIconVisibleInMenu(true);
        // connectClick stops Qt's own toggle, so click reads the state from before the click.
        connectClick(item, this, [this, s] { click(static_cast<Supply>(s)); });
        items_[static_cast<std::size_t>(s)] = item;
    }
}

void SupplyItems::click(Supply supply) {
    QAction* item = items_[supply];
    // Only switching on is confirmed. If the warning is cancelled, the item stays as it was and
    // the bar is just refreshed.
    if (frame_.ShowWarning && !item->isChecked() && !confirm_()) {
        frame_.pnlStatusBar->refresh();
        return;
    }
    const bool on = !item->isChecked();
    item->setChecked(on);
    const TAdapterFrame frame = supply == Supply3V3 ? Frame::supply3V3(on) : Frame::supply5V(on);
    // A failed send leaves the item unchecked whichever way it was switched, so the panel then
    // shows red Off.
    if (!sendFrame(frame_.link(), frame))
        item->setChecked(false);
    showState(supply, item->isChecked());
    frame_.pnlStatusBar->refresh();
}

void SupplyItems::showState(Supply supply, bool on) {
    const SupplyText& text = supplies[supply];
    QAction* item = items_[supply];
    item->setChecked(on);
    item->setIcon(on ? onIcon() : offIcon());
    frame_.pnlStatusBar->setPanelText(text.panel, on ? panelText("clGreen", text.label, "On")
                                                     : panelText("clRed", text.label, "Off"));
}

void SupplyItems::reset(bool icons) {
    // Gray Off here differs from showState's red Off; the lamp icon is reset only when asked.
    for (int s = 0; s < 2; ++s) {
        const SupplyText& text = supplies[static_cast<std::size_t>(s)];
        QAction* item = items_[static_cast<std::size_t>(s)];
        item->setChecked(false);
        if (icons)
            item->setIcon(offIcon());
        frame_.pnlStatusBar->setPanelText(text.panel, panelText("clGray", text.label, "Off"));
    }
}
