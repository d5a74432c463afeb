#pragma once
// SE97B and SE98A memory-module temperature sensors: 16-bit registers, most significant byte
// first, chosen by a pointer byte that stays until the next one: capability (00, read-only),
// configuration (01), upper, lower and critical alarm trips (02, 03, 04), temperature (05,
// read-only), manufacturer ID (06) and device ID (07), and the SMBus register (22). Other
// pointers read 0 and take no data.
//
// Configuration: hysteresis (10-9), SHMD shut-down (8), critical trip lock CTLB (7), alarm
// window lock AWLB (6), CEVNT clear event (5, write-only in effect: it reads 0), ESTAT event
// status (4, read-only), EOCTL event output on (3), CVO critical only (2), EP polarity (1), EMD
// interrupt mode (0). A set lock bit stays set until power-on, keeps the trips it locks (and
// itself) from changing, and keeps SHMD from being set.
//
// Temperature: bits 12-0 the temperature a test set, in 1/16 degC (13-bit two's complement);
// bit 15 ACT (at or above the critical trip), 14 AAW (above the upper trip), 13 BAW (below the
// lower trip), from each conversion (every 125 ms of the clock unless shut down). Trips keep bits
// 12-2. While EOCTL enables it, the event output follows the flags (critical only with CVO); in
// interrupt mode it stays asserted until CEVNT is written 1.
//
// A chip is one row of moduleSensorChips (devices/maps): its map, read by the SE97 and SE98
// windows too, gives the capability, the IDs and the power-on values.

#include "devices/maps/TemperatureSensorMaps.h"
#include "emulator/chips/wordRegisterChip.h"
#include "link/Clock.h"

#include <span>

#include <cstdint>
#include <string_view>

using Se97Type = TemperatureSensorChip;

std::span<const Se97Type> se97Types();
const Se97Type* findSe97Type(std::string_view name);

class Se97Chip : public WordRegisterChip, public MappedRegisters {
public:
    static constexpr std::uint64_t ConversionUs = 125000;
    static constexpr auto ManufacturerId =
        static_cast<std::uint16_t>(moduleSensorChips[0].reset("MANID"));

    Se97Chip(const Se97Type& type, Clock& clock);

    RegisterRows registerMap() const override { return type_.registers; }

    // "EVENT", an output.
    std::optional<bool> pin(std::string_view name) const override;

    void setTemperatureSixteenths(int sixteenths);

    std::uint16_t config() const { return config_; }
    std::uint16_t trip(int index) const { return trips_[index]; }
    std::uint16_t smbus() const { return smbus_; }
    std::uint16_t temperatureRegister() const;
    bool eventAsserted() const { return event_; }

private:
    void catchUp() override;
    void convert();
    std::uint16_t registerWord() const override;
    void writeRegister(std::uint16_t value) override;

    const Se97Type& type_;
    Clock& clock_;
    std::uint64_t lastConversionUs_;
    int measured_ = 25 * 16;
    std::uint16_t flags_ = 0; // ACT, AAW, BAW of the last conversion
    std::uint16_t resetOf(std::string_view reg) const {
        return static_cast<std::uint16_t>(type_.reset(reg));
    }
    std::uint16_t config_ = resetOf("CONFIG");
    std::uint16_t trips_[3] = {resetOf("UBAT"), resetOf("LBAT"), resetOf("CAT")};
    std::uint16_t smbus_ = resetOf("SMBUS");
    bool event_ = false;
};
