#pragma once
// The SAA1064 LED display driver's registers: CONTROL (00: bit 0 dynamic mode, bits 1-2 digits
// 1+3 and 2+4 on, bit 3 segment test, bits 6-4 output current) and DIGIT1 to DIGIT4 (01-04, a bit
// a segment), chosen by bits 2-0 of the instruction byte that starts a write. They are written
// only: a read returns the status byte, whatever register the last write chose. All are 0 after
// power-on. The register numbers 5 to 7 exist but drive nothing.

#include "devices/maps/RegisterFacts.h"

namespace saa1064 {

inline constexpr RegisterDef Map[] = {
    {.name = "CONTROL", .address = 0x00, .access = RegisterDef::WriteOnly},
    {.name = "DIGIT1", .address = 0x01, .access = RegisterDef::WriteOnly},
    {.name = "DIGIT2", .address = 0x02, .access = RegisterDef::WriteOnly},
    {.name = "DIGIT3", .address = 0x03, .access = RegisterDef::WriteOnly},
    {.name = "DIGIT4", .address = 0x04, .access = RegisterDef::WriteOnly},
};

} // namespace saa1064
