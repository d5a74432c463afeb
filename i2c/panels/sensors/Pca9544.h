#pragma once
// The multiplexer window (PCA9540B, PCA9542A, PCA9544A, PCA9547): one group per chip type, each
// with its own address (the PCA9540B's is fixed), Auto Write box and control byte, which holds an
// enable bit and the number of the one channel that is on. The window keeps no copy of the
// control bytes: the displays are the only record.

#include "ui/frame/DeviceWindow.h"

#include <QPointer>

#include <array>
#include <cstdint>

class BitBoxGroup;

class RadioGroup;

namespace kelmora {

class ControlByteGroup;

namespace mux {
// The control byte of radio item `item` ("No channel", "Channel 0", ...) for a chip whose
// enable bit is `enable` (0x04, or 0x08 for the PCA9547): 00, or enable + channel.
std::uint8_t controlCode(int item, std::uint8_t enable);
// The radio item a control byte selects: the channel field with the enable bit, less the
// enable bit minus one when above it, else "No channel"; never beyond the last of `items`.
int itemOf(std::uint8_t control, std::uint8_t enable, int items);
} // namespace mux

class TfrmPCA954x : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr const char* Caption =
        " PCA9540B / PCA9542A / PCA9544A / PCA9547 I²C Multiplexers";
    static constexpr int Groups = 4;

    explicit TfrmPCA954x(MainFrame* frame);

    ControlByteGroup* group(int number) const { return groups_[static_cast<std::size_t>(number)]; }

public slots:
    void rdgChannelSelectClick(int item);
    void rdgPCA9547Click(int item);
    void btnWriteClick(int group);
    void btnPCA954xReadClick(int group);

private:
    void channelChosen(int group, int item);

    std::array<ControlByteGroup*, Groups> groups_{};
    std::array<RadioGroup*, Groups> channels_{};
    std::array<BitBoxGroup*, Groups> interrupts_{};
};

extern QPointer<TfrmPCA954x> frmPCA954x;

} // namespace kelmora
