#pragma once
// Register expanders with an auto-increment flag, the GPIO block of a UART-less bridge and the
// 40-bit expanders: one RegisterChip table each and where they keep their ports.
//
// Flagged register expanders (RegisterChip tables): the pointer byte names the register in its
// low bits; with bit 7 (80h) set the pointer moves on after every byte, with it clear the same
// register is read or written again and again.
//   PCA9574  8 registers: input (read-only, the pins "IO0_0".."IO0_7"), polarity, bus-hold /
//            pull-up enable (bits 1-0), pull-up / pull-down, configuration, output, interrupt
//            mask, interrupt status (read-only).
//   PCA9575  the same 16 registers as pairs, port 0 at the even number ("IO0_0".."IO1_7").
//   PCA9502  GPIO registers at sub-address register x 8 (bits 6-3; bits 2-1 name the channel and
//            are ignored): 50h IODir, 58h IOState (the pins "GPIO0".."GPIO7"), 60h IOIntEna,
//            70h IOControl (bits 3 and 0); no auto-increment. IOState reads the pins and
//            writes the output latch; IODir 1 makes a pin an output.
//   PCA9698  five banks: input 00h-04h (read-only, "IO0_0".."IO4_7"), output 08h-0Ch,
//            polarity 10h-14h, configuration 18h-1Ch, interrupt mask 20h-24h, OUTCONF 28h,
//            ALLBNK 29h, MODE 2Ah. PCA9505 / PCA9506 the banks without 28h-2Ah. The PCA9574,
//            PCA9575, PCA9502 and 40-bit parts take their registers from their maps
//            (devices/maps).
// Writes to read-only registers are acknowledged and dropped; a pointer past the last register
// is not acknowledged. The 40-bit parts take the general call's software reset; the PCA9698
// answers the Device ID read and, with MODE bit 4 set, the SMBus alert response address
// (0001 100, read: its own 8-bit address). The PCA9574 and PCA9575 take the software reset call
// at 0000 011 (A5h 5Ah, see ledDrivers.h). The alert response address itself is alertResponder.h.

#include "devices/maps/FlaggedExpanderMaps.h"
#include "devices/maps/FortyBitExpanderMaps.h"
#include "devices/maps/Pca9502Map.h"
#include "emulator/ChipModelTable.h"
#include "emulator/RegisterChip.h"
#include "emulator/chips/expanders.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a flagged expander keeps its ports: the first register of each kind (port p at + p).
// The pins: an output pin (its configuration bit says output) shows the output register, an
// input pin what a test drives (undriven pins read high); the input register reads the levels,
// inverted where the polarity register says so.
struct PortRegisters {
    std::uint8_t ports = 1;
    std::uint8_t input = 0;
    std::uint8_t output = 0;
    std::optional<std::uint8_t> polarity{};
    std::uint8_t config = 0;
    bool configOneIsInput = true;
    const char* pinPrefix = "IO"; // "IO1_5"; "GPIO" with one port: "GPIO5"
};

// The flagged register expanders by their tables.
class FlaggedExpander : public RegisterChip, public ReservedAddressTarget {
public:
    struct Extras {
        PortRegisters ports{};
        std::optional<std::array<std::uint8_t, 3>> deviceId{};
        bool generalCallReset = false;
        bool resetCall = false;
        bool alert = false; // answers the alert response address while MODE bit 4 is set
    };
    FlaggedExpander(const RegisterChipType& type, Extras extras);

    std::uint8_t read() override;
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;
    // The input register of `port` as it reads now.
    std::uint8_t input(unsigned port) const;

    std::optional<std::array<std::uint8_t, 3>> deviceId() const override {
        return extras_.deviceId;
    }
    bool softwareReset() override;
    // The software reset call at 0000 011 (A5h 5Ah), for the chips that take it.
    void resetCall();
    bool answersAlert() const;
    bool takesResetCall() const { return extras_.resetCall; }

private:
    void powerOn();
    std::optional<unsigned> pinIndex(std::string_view name) const;
    bool level(unsigned port, unsigned bit) const;

    Extras extras_;
    std::vector<std::uint8_t> powerOn_;
    std::array<std::uint8_t, 5> driven_{0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

const ChipModelTable& flaggedExpanderModels();
