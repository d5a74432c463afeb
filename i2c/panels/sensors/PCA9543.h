#pragma once
// The bus switch window (PCA9543A, PCA9545A, PCA9546A, PCA9548A, PCA9549): one group per chip
// type, each with its own address, Auto Write box and control byte, whose bits enable the
// channels (any set at once). The PCA9543A and PCA9545A show their interrupt flags too.

#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>

class BitBoxGroup;

namespace kelmora {

class ControlByteGroup;

class TfrmPCA9543 : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption =
        "PCA9543 / PCA9545 / PCA9546 / PCA9548 / PCA9549 Switches";
    static constexpr int Groups = 4;

    explicit TfrmPCA9543(MainFrame* frame);

    // The window's copy of each group's control byte.
    std::array<std::uint8_t, Groups> SwitchControl{};

    ControlByteGroup* group(int number) const { return groups_[static_cast<std::size_t>(number)]; }
    // Shows `Control` in the channel boxes and interrupt indicators of group `DeviceType`
    // without running their click handling.
    void SetCheckBoxes(int DeviceType, std::uint8_t Control);

public slots:
    void btnPCA9543WriteClick(int group);
    void btnPCA954xReadClick(int group);

private:
    void channelClicked(int group, std::uint32_t mask, bool checked);

    std::array<ControlByteGroup*, Groups> groups_{};
    std::array<BitBoxGroup*, Groups> channels_{};
    std::array<BitBoxGroup*, Groups> interrupts_{};
};

extern QPointer<TfrmPCA9543> frmPCA9543;

} // namespace kelmora
