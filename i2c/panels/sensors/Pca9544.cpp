/*
 * Builds the four chip groups of the multiplexer window from a fixed table, turns radio choices
 * into control bytes, and turns control bytes read back into radio choices. The constructor makes
 * one ControlByteGroup per table row and fills its radio with "No channel" plus one item per
 * channel. It adds read-only interrupt boxes only for rows that name them. A radio click goes
 * through channelChosen, which shows the derived byte and writes it when Auto Write is on. A Read
 * fills the display, the radio and any interrupt boxes from the byte read.
 */
#include "panels/sensors/Pca9544.h"

#include "panels/sensors/ControlByteGroup.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"
#include "ui/blocks/RadioGroup.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kelmora {

QPointer<TfrmPCA954x> frmPCA954x;

namespace mux {
std::uint8_t controlCode(int item, std::uint8_t enable) {
    // Item 0 ("No channel") gives 00. Item n gives the enable bit plus channel n-1: with enable
    // 0x04, item 3 (Channel 2) gives 0x06; with enable 0x08, item 8 (Channel 7) gives 0x0F.
    return item <= 0 ? 0 : static_cast<std::uint8_t>(enable - 1 + item);
}

int itemOf(std::uint8_t control, std::uint8_t enable, int items) {
    // 2 * enable - 1 keeps the enable bit and every bit below it: 0x07 for 0x04, 0x0F for 0x08.
    // With enable 0x04, control 0x35 gives field 5, which is above 3, so item 2 (Channel 1);
    // control 0x02 lacks the enable bit and gives item 0.
    const int field = control & (2 * enable - 1);
    const int item = field > enable - 1 ? field - (enable - 1) : 0;
    // A field past the last radio item is clamped: 0x07 on a two-channel chip, whose radio has 3
    // items, gives item 2.
    return std::min(item, items - 1);
}
} // namespace mux

namespace {
// One table row per chip group: the shared control-group spec, the radio's object name, the
// channel count, the enable bit handed to the mux helpers, and the interrupt box group with its
// per-channel name pattern.
struct MuxGroup {
    ControlGroupSpec control;
    const char* radio;
    int channels;
    std::uint8_t enable;
    const char* interruptBox; // nullptr without interrupt logic
    const char* interruptName;
};

// Row order is the group number g used everywhere: it indexes groups_, channels_ and interrupts_,
// and rdgPCA9547Click assumes the PCA9547 is row 3.
const MuxGroup muxGroups[TfrmPCA954x::Groups] = {
    {{"PCA9540B", "grbPCA9540", "grbPCA9540Control", "edtPCA9540Control", "btnPCA9540Write",
      "Write PCA9540B Control Register", "btnPCA9540Read", "Read PCA9540B Control Register",
      "chbPCA9540Auto", nullptr, " Device address", 1, 0xE0},
     "rdg9540ChannelSelect",
     2,
     0x04,
     nullptr,
     nullptr},
    {{"PCA9542A", "grbPCA9542", "grbPCA9542Control", "edtPCA9542Control", "btnPCA9542Write",
      "Write PCA9542A Control Register", "btnPCA9542Read", "Read PCA9542A Control Register",
      "chbPCA9542Auto", "cmbPCA9542Address", " Select the PCA9542 address", 8},
     "rdg9542ChannelSelect",
     2,
     0x04,
     "grbPCA9542Interrupts",
     "chbPCA9542Int%1"},
    {{"PCA9544A", "grbPCA9544", "grbPCA9544Control", "edtPCA9544Control", "btnPCA9544Write",
      "Write PCA9544A Control Register", "btnPCA9544Read", "Read PCA9544A Control Register",
      "chbPCA9544Auto", "cmbPCA9544Address", " Choose the PCA9544 address", 8},
     "rdg9544ChannelSelect",
     4,
     0x04,
     "grbPCA9544Interrupts",
     "chbPCA9544Int%1"},
    {{"PCA9547", "grbPCA9547", "grbPCA9548Control", "edtPCA9547Control", "btnPCA9548Write",
      "Write PCA9547 Control Register", "btnPCA9548Read", "Read PCA9547 Control Register",
      "chbPCA9547Auto", "cmbPCA9547ddress", " Select the PCA9548 address", 8},
     "rdgPCA9547",
     8,
     0x08,
     nullptr,
     nullptr},
};
} // namespace

TfrmPCA954x::TfrmPCA954x(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmPCA954x"));
    setWindowTitle(QString::fromUtf8(Caption));
    auto* layout = new QGridLayout(this);
    for (int g = 0; g < Groups; ++g) {
        const MuxGroup& config = muxGroups[g];
        auto* group = new ControlByteGroup(config.control, g, frame, this);
        groups_[static_cast<std::size_t>(g)] = group;
        QStringList items{QStringLiteral("No channel")};
        for (int channel = 0; channel < config.channels; ++channel)
            items << QStringLiteral("Channel %1").arg(channel);
        auto* radio = new RadioGroup(QString::fromUtf8(config.radio),
                                     QStringLiteral("Channel Select"), items, group);
        radio->setToolTip(QStringLiteral(" Select the desired channel"));
        radio->setItemIndex(0);
        channels_[static_cast<std::size_t>(g)] = radio;
        group->channelArea()->addWidget(radio);
        // The first three radios carry their group number in the Tag property, which
        // rdgChannelSelectClick reads back; the fourth radio has its own slot, which passes 3.
        if (g < 3) {
            radio->setProperty("Tag", g);
            connect(radio, &RadioGroup::itemClicked, this, &TfrmPCA954x::rdgChannelSelectClick);
        } else {
            connect(radio, &RadioGroup::itemClicked, this, &TfrmPCA954x::rdgPCA9547Click);
        }
        // Rows without an interrupt box name leave their interrupts_ entry null, which
        // btnPCA954xReadClick tests.
        if (config.interruptBox)
            interrupts_[static_cast<std::size_t>(g)] = group->addChannelBoxes(
                config.interruptBox, "Interrupts", " Interrupt flags are read only",
                config.interruptName, config.channels, true);
        group->channelArea()->addStretch(1);
        connect(group, &ControlByteGroup::writeClicked, this, &TfrmPCA954x::btnWriteClick);
        connect(group, &ControlByteGroup::readClicked, this, &TfrmPCA954x::btnPCA954xReadClick);
        // Two groups a row, as in the switch window, so the window fits a small screen.
        layout->addWidget(group, g / 2, g % 2);
    }
    // Row 2 and column 2 stay empty and take the extra space, so the groups stay packed at the top
    // left.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
}

void TfrmPCA954x::channelChosen(int g, int item) {
    ControlByteGroup* target = group(g);
    const std::uint8_t code = mux::controlCode(item, muxGroups[g].enable);
    target->setDisplay(code);
    // The code is shown before the write, so the display holds it whether or not Auto Write sends
    // it.
    if (target->autoWrite())
        target->writeControl(code);
}

void TfrmPCA954x::rdgChannelSelectClick(int item) {
    const QObject* radio = sender();
    // sender() is null when the slot is called directly rather than from a signal, and then there
    // is no Tag to read.
    if (!radio)
        return;
    channelChosen(radio->property("Tag").toInt(), item);
}

void TfrmPCA954x::rdgPCA9547Click(int item) {
    channelChosen(3, item);
}

void TfrmPCA954x::btnWriteClick(int g) {
    group(g)->writeDisplayed();
}

void TfrmPCA954x::btnPCA954xReadClick(int g) {
    ControlByteGroup* target = group(g);
    const auto control = target->readControl();
    // A failed read leaves the display, the radio and the interrupt boxes as they were.
    if (!control)
        return;
    const auto index = static_cast<std::size_t>(g);
    target->setDisplay(*control);
    RadioGroup* radio = channels_[index];
    radio->setItemIndex(mux::itemOf(*control, muxGroups[g].enable, radio->count()));
    if (BitBoxGroup* interrupts = interrupts_[index])
        interrupts->setValue((*control >> 4) & interrupts->mask());
}

} // namespace kelmora
