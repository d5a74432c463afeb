#pragma once
// The GPIO registers of the PCA9502 I/O expander, at their sub-addresses (the chip's register
// number x 8; the bits that name a channel are 0):
//   IODIR 50h (1 = output), IOSTATE 58h (reads the pins, writes the output latch), IOINTENA 60h,
//   IOCONTROL 70h (bit 3 software reset, bit 0 input latch).
// After power-on every pin is an input and reads high undriven, the output latch is high and the
// others are 0.

#include "devices/maps/RegisterFacts.h"

namespace pca9502 {

inline constexpr RegisterDef Map[] = {
    {.name = "IODIR", .address = 0x50},
    {.name = "IOSTATE", .address = 0x58, .reset = 0xFF},
    {.name = "IOINTENA", .address = 0x60},
    {.name = "IOCONTROL", .address = 0x70},
};

} // namespace pca9502
