#pragma once
// Pieces the LED driver windows share: the top panel's address edit and Auto Write box, and the
// group of the four address registers SUBADR1 to SUBADR3 and ALLCALLADR.

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class AutoWriteBox;
class HexByteEdit;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QWidget;

namespace kelmora {

// The items of the OUTNE list (MODE2 bits 1-0), one for each value the chips hold: 11 acts as
// 10 (high impedance) and has an item of its own, so that a value read back is shown and sent
// again as it is.
inline constexpr const char* OutneCodes[] = {"00", "01", "10", "11"};
inline constexpr const char* OutneTexts[] = {"When OE=1, LEDn=0", "When OE=1, LEDn=1 when OUTDRV=1",
                                             "When OE=1, LEDn=high-impedance",
                                             "When OE=1, LEDn=high-impedance (11)"};

// `cmbOUTNE` with `items` (OutneCodes or OutneTexts); its index is OUTNE.
QComboBox* outneList(QWidget* parent, std::span<const char* const> items);

// Adds "Device Address", `edtAddress` ("C0"; `exit` runs when the user leaves it) and
// `chbAutoWrite` (checked) to `row`.
void addAddressAndAutoWrite(QWidget* panel, QBoxLayout* row, HexByteEdit*& edtAddress,
                            AutoWriteBox*& chbAutoWrite, std::function<void()> exit);

// The group "Subaddresses (SUBADRx)": edtSUBADR1 to edtSUBADR3 and edtAllCall for registers
// `first` to `first` + 3 (their Tags) showing `values`; `changed` runs with the register and the
// value when an edit holds two digits.
QGroupBox* subAddressGroup(QWidget* parent, int first, const std::array<std::uint8_t, 4>& values,
                           std::array<HexByteEdit*, 4>& edits,
                           std::function<void(int reg, std::uint32_t value)> changed);

} // namespace kelmora
