#pragma once
// The PCA9541 2-to-1 master selector: three byte registers behind a pointer byte, the interrupt
// enable IE (0), the control register CONTROL (1) and the interrupt status ISTAT (2, read-only),
// all 0 at power-on as this master sees them. The PCA9541 window and the simulated selector both
// read this map.

#include "devices/maps/RegisterFacts.h"

namespace selectormap {

inline constexpr RegisterDef Pca9541[] = {
    {.name = "IE", .address = 0x00},
    {.name = "CONTROL", .address = 0x01},
    {.name = "ISTAT", .address = 0x02, .access = RegisterDef::ReadOnly},
};

} // namespace selectormap
