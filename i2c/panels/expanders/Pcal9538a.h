#pragma once
// The PCAL6408A / PCAL9538 / PCAL9554 window: the four classic registers 00h-03h and the Agile
// I/O registers 40h-46h and 4Fh of the 8-bit parts, one register a group (40h and 41h, the
// output drive strength, share one as four two-bit lists each). A single Read under Auto Write
// writes a changed value back (not 00h, 46h, nor the drive strength, whose Read suspends Auto
// Write); Read All suspends Auto Write; a failed write switches it off.

#include "panels/expanders/RegisterRowsPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>

namespace kelmora {

namespace Pcal9538a {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 4> Addresses;
} // namespace Pcal9538a

class TfrmPCAL9538A : public RegisterRowsPanel {
    Q_OBJECT
public:
    explicit TfrmPCAL9538A(MainFrame* frame);
};

extern QPointer<TfrmPCAL9538A> frmPCAL9538A;

} // namespace kelmora
