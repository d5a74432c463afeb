#pragma once
// The PCAL6416A / PCAL9535A / PCAL9539A / PCAL9555A window: the Agile I/O expanders of two ports,
// every register a pair (port 0 at the even number) shown as two fields with their check
// groups, the output drive strength as two four-digit fields with eight two-bit lists each, and
// a help button per group. Buttons read and write whole pairs; Auto Write writes the register
// whose field changed (a drive-strength field: its pair). Reads never write; a failed write
// switches Auto Write off. Write All leaves out the pull-up/pull-down selection 48h/49h.

#include "panels/expanders/RegisterRowsPanel.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <span>

namespace kelmora {

namespace Pcal9555a {
extern std::uint8_t DeviceAddress;
extern const std::array<const char*, 12> Addresses;
// The register help by the help buttons' Tag.
std::span<const HelpTopic> helpTopics();
} // namespace Pcal9555a

class TfrmPCAL9555A : public RegisterRowsPanel {
    Q_OBJECT
public:
    explicit TfrmPCAL9555A(MainFrame* frame);
};

extern QPointer<TfrmPCAL9555A> frmPCAL9555A;

} // namespace kelmora
