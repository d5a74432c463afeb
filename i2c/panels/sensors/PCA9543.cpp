/*
 * Builds the bus switch window from a table of four group configurations, placed two per row. Each
 * group is a ControlByteGroup with channel boxes and, where the table names them, read-only
 * interrupt boxes. A channel click changes the window's copy of that group's control byte in
 * SwitchControl, shows it and, under Auto Write, writes it. A read fetches the byte through the
 * group, then shows it in the display and boxes and stores it as the copy. The group index g ties
 * the table entry, the widget arrays, SwitchControl and the slots together.
 */
#include "panels/sensors/PCA9543.h"

#include "panels/sensors/ControlByteGroup.h"
#include "ui/blocks/AddressSelector.h"
#include "ui/blocks/BitBoxGroup.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace kelmora {

// A QPointer that becomes null once the window is destroyed.
QPointer<TfrmPCA9543> frmPCA9543;

namespace {
// One group's configuration: the spec handed to ControlByteGroup, the names and count of its
// channel boxes, and the names of its interrupt boxes.
struct SwitchGroup {
    ControlGroupSpec control;
    const char* channelBox;  // "rdg9543ChannelSelect"
    const char* channelName; // "chb9543ch%1"
    int channels;
    const char* interruptBox;  // "grbPCA9543Interrupts", nullptr without interrupt logic
    const char* interruptName; // "chb9543Int%1"
};

// The entry order is the group number g used by the slots and by SwitchControl. The PCA9546A and
// PCA9548A/PCA9549 entries have no interrupt boxes, so interrupts_ stays null for groups 2 and 3.
const SwitchGroup switchGroups[TfrmPCA9543::Groups] = {
    {{"PCA9543A", "grbPCA9543", "grbPCA9543Control", "edtPCA9543Control", "btnPCA9543Write",
      "Write PCA9543A Control Register", "btnPCA9543Read", "Read PCA9543A Control Register",
      "chbPCA9543Auto", "cmbPCA9543Address", " Select the PCA9543 address", 4},
     "rdg9543ChannelSelect",
     "chb9543ch%1",
     2,
     "grbPCA9543Interrupts",
     "chb9543Int%1"},
    {{"PCA9545A", "grbPCA9545", "grbPCA9545Control", "edtPCA9545Control", "btnPCA9545Write",
      "Write PCA9545A Control Register", "btnPCA9545Read", "Read PCA9545A Control Register",
      "chbPCA9545Auto", "cmbPCA9545Address", " Select the PCA9545 address", 4},
     "rdg9545ChannelSelect",
     "chb9545ch%1",
     4,
     "grbPCA9545Interrupts",
     "chb9545Int%1"},
    {{"PCA9546A", "grbPCA9546", "grbPCA9546Control", "edtPCA9546Control", "btnPCA9546Write",
      "Write PCA9546A Control Register", "btnPCA9546Read", "Read PCA9546A Control Register",
      "chbPCA9546Auto", "cmbPCA9546Address", " Select the PCA9546 address", 8},
     "rdg9546ChannelSelect",
     "chb9546ch%1",
     4,
     nullptr,
     nullptr},
    {{"PCA9548A/PCA9549", "grbPCA9548", "grbPCA9548Control", "edtPCA9548Control", "btnPCA9548Write",
      "Write PCA9548A/PCA9549 Control Register", "btnPCA9548Read",
      "Read PCA9548A/9549 Control Register", "chbPCA9548Auto", "cmbPCA9548Address",
      " Select the PCA9548 address", 8},
     "rdg9548ChannelSelect",
     "chb9548ch%1",
     8,
     nullptr,
     nullptr},
};

} // namespace

TfrmPCA9543::TfrmPCA9543(MainFrame* frame) : DeviceWindow(frame, Options{.openMaximized = true}) {
    setObjectName(QStringLiteral("frmPCA9543"));
    setWindowTitle(QString::fromUtf8(Caption));
    auto* layout = new QGridLayout(this);
    for (int g = 0; g < Groups; ++g) {
        const SwitchGroup& config = switchGroups[g];
        auto* group = new ControlByteGroup(config.control, g, frame, this);
        groups_[static_cast<std::size_t>(g)] = group;
        BitBoxGroup* channels =
            group->addChannelBoxes(config.channelBox, "Channel Select", "Checked = channel active",
                                   config.channelName, config.channels, false);
        channels_[static_cast<std::size_t>(g)] = channels;
        // The lambda captures g, so one slot serves every group.
        connect(channels, &BitBoxGroup::bitClicked, this,
                [this, g](std::uint32_t mask, bool checked) { channelClicked(g, mask, checked); });
        // Only groups that name an interrupt box get indicators. For the others interrupts_ keeps
        // nullptr, which SetCheckBoxes tests.
        if (config.interruptBox) {
            interrupts_[static_cast<std::size_t>(g)] = group->addChannelBoxes(
                config.interruptBox, "Interrupts", " Interrupt flags are read only",
                config.interruptName, config.channels, true);
        }
        group->channelArea()->addStretch(1);
        connect(group, &ControlByteGroup::writeClicked, this, &TfrmPCA9543::btnPCA9543WriteClick);
        connect(group, &ControlByteGroup::readClicked, this, &TfrmPCA9543::btnPCA954xReadClick);
        // Row g / 2 and column g % 2 give a 2x2 grid: groups 0 and 1 in row 0, groups 2 and 3 in
        // row 1.
        layout->addWidget(group, g / 2, g % 2);
    }
    // The addresses the launcher selects; it selects them again on every click.
    group(0)->addressList()->select(1);
    // Row 2 and column 2 lie past the grid; stretching them keeps the groups packed at the top
    // left.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(2, 1);
}

void TfrmPCA9543::channelClicked(int g, std::uint32_t mask, bool checked) {
    std::uint8_t& control = SwitchControl[static_cast<std::size_t>(g)];
    // Sets or clears only the clicked bit. For example, control 0x01 with mask 0x04 ticked gives
    // 0x05, and then mask 0x01 unticked gives 0x04.
    control = static_cast<std::uint8_t>(checked ? control | mask : control & ~mask);
    ControlByteGroup* target = group(g);
    target->setDisplay(control);
    if (target->autoWrite())
        target->writeControl(control);
}

void TfrmPCA9543::btnPCA9543WriteClick(int g) {
    group(g)->writeDisplayed();
}

void TfrmPCA9543::btnPCA954xReadClick(int g) {
    ControlByteGroup* target = group(g);
    const auto control = target->readControl();
    // A failed read leaves the display, the boxes and SwitchControl as they were.
    if (!control)
        return;
    target->setDisplay(*control);
    SetCheckBoxes(g, *control);
    SwitchControl[static_cast<std::size_t>(g)] = *control;
}

void TfrmPCA9543::SetCheckBoxes(int DeviceType, std::uint8_t Control) {
    const auto g = static_cast<std::size_t>(DeviceType);
    BitBoxGroup* channels = channels_[g];
    // Channel flags are the low bits and interrupt flags start at bit 4, each cut to its group's
    // own mask. For example, control 0x35 gives 0x05 to the channels before masking and 0x03 to
    // the interrupts.
    channels->setValue(Control & channels->mask());
    if (BitBoxGroup* interrupts = interrupts_[g])
        interrupts->setValue((Control >> 4) & interrupts->mask());
}

} // namespace kelmora
