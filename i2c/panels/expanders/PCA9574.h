#pragma once
// The PCA9574 8-bit I/O expander window: eight registers, one byte each, and the software reset
// call. A new window opens on every click of its menu item; each works on its own address list.

#include "devices/maps/FlaggedExpanderMaps.h"
#include "panels/expanders/TaggedExpanderPanel.h"

#include <QPointer>

#include <array>

namespace kelmora {

namespace PCA9574 {
extern const std::array<const char*, 2> Addresses;
} // namespace PCA9574

// The registers of the PCA9574, and as pairs those of the PCA9575, whose input fields open with
// `inputStart`; the other fields open at the power-on values of the chip's map.
constexpr std::array<TaggedRegister, 8> pca957xRegisters(const char* inputStart) {
    return {{
        {.tag = 0,
         .group = "Register 0",
         .label = "Input",
         .prefix = "I",
         .start = inputStart,
         .input = true},
        {.tag = 1,
         .group = "Register 1",
         .label = "Polarity Inversion",
         .prefix = "N",
         .hint = "0 = Input data retained, 1 = Input data inverted"},
        {.tag = 2,
         .group = "Register 2",
         .label = "Bus-hold/ Pull-up enable",
         .prefix = "E",
         .hint = "0 = disables pull-up/pull-downs; 1 = enables selection pull-up/pull-down",
         .bits = 2,
         .mask = 0x03},
        {.tag = 3,
         .group = "Register 3",
         .label = "Pull-up / Pull-down",
         .prefix = "P",
         .hint = "0 = pull-down, 1=pull-up"},
        {.tag = 4,
         .group = "Register 4",
         .label = "Configuration",
         .prefix = "C",
         .hint = "0 = corresponding port pin enabled as an output; 1 = corresponding port pin "
                 "configured as input "},
        {.tag = 5,
         .group = "Register 5",
         .label = "Output",
         .prefix = "O",
         .hint = "reflects outgoing logic levels of pins defined as outputs by Register 4"},
        {.tag = 6,
         .group = "Register 6",
         .label = "Interrupt Mask",
         .prefix = "M",
         .hint = "0 = enable interrupt; 1 = disable interrupt"},
        {.tag = 7,
         .group = "Register 7",
         .label = "Interrupt Status",
         .prefix = "S",
         .hint = "Identifies source of interrupt"},
    }};
}

class TfrmPCA9574 : public TaggedExpanderPanel {
    Q_OBJECT
public:
    explicit TfrmPCA9574(MainFrame* frame);
    ~TfrmPCA9574() override;
};

extern QPointer<TfrmPCA9574> frmPCA9574;

} // namespace kelmora
