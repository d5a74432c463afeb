#pragma once
// The PCAL6524 window: the 24-bit Agile I/O expander's flat register map on six pages, three
// registers a kind (one a port) moved in one transfer with the auto-increment flag, the output
// drive strength and interrupt edge as two-bit lists (six registers a transfer), switch
// debounce, the Device ID and the general call's software reset. Every value read into a
// writable field (and into the interrupt status) runs its change handling, so under Auto Write
// a changed value is written back, also during Read All; a failed write switches Auto Write off.

#include "panels/expanders/RegisterRowsPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmora {

class DeviceIdGroup;
class SoftwareResetGroup;

namespace Pcal6524 {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 4> Addresses;
std::span<const HelpTopic> helpTopics();
} // namespace Pcal6524

class TfrmPCAL6524 : public RegisterRowsPanel {
    Q_OBJECT
public:
    explicit TfrmPCAL6524(MainFrame* frame);

    DeviceIdGroup* grbDeviceID = nullptr;
    SoftwareResetGroup* grbSoftwareReset = nullptr;
};

extern QPointer<TfrmPCAL6524> frmPCAL6524;

} // namespace kelmora
