#pragma once
// LM75A and LM75B digital temperature sensors with thermal watchdog.
//
// A pointer byte (low two bits; the other bits are ignored) selects Temp (0, 16 bits, read-only),
// Conf (1, 8 bits), Thyst (2) or Tos (3) (16 bits, 9 significant bits, 0.5 degC a step). A
// 16-bit register travels most significant byte first; the pointer never moves on by itself, so a
// longer read repeats the register's bytes and a longer write starts it over. A read without a
// pointer byte reads the register the last pointer named.
//
// The chip converts every 100 ms of the clock: Temp then takes the temperature a test set (11
// bits, 0.125 degC a step, the five low bits 0) unless the chip is shut down, when it keeps the
// last conversion. Each conversion also runs the overtemperature output OS: it goes active after
// as many conversions in a row above Tos as the fault queue asks (1, 2, 4, 6), and goes inactive
// again in comparator mode after as many at or below Thyst; in interrupt mode it stays active
// until a register is read, and the next event is the temperature falling to Thyst or below.
// OS is active low unless the polarity bit is set. On the demonstration bench the temperature
// drifts slowly around a room's (driftAroundRoomTemperature()).
//
// The PCT2075 adds the idle-time register Tidle (pointer 4, one byte, 0x01 at power-on): the
// chip then converts every Tidle x 100 ms (100 ms for 0). Its pointer has three bits; the
// pointers 5 to 7 name no register (they read 0 and take no data).
//
// The registers' widths and power-on values are the chip's row of lm75Chips (devices/maps), the
// map the sensor windows read.

#include "devices/maps/TemperatureSensorMaps.h"
#include "emulator/I2cDevice.h"
#include "link/Clock.h"

#include <cstdint>

class Lm75Chip : public I2cDevice, public MappedRegisters {
public:
    static constexpr std::uint64_t ConversionUs = 100000;

    // The chip of `type`'s map: with Tidle, a PCT2075.
    Lm75Chip(const TemperatureSensorChip& type, Clock& clock);

    RegisterRows registerMap() const override { return type_.registers; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override {}
    // "OS" is the only pin; it is an output.
    std::optional<bool> pin(std::string_view name) const override;

    // The temperature the chip measures, in steps of 0.125 degC (-1024 to 1023); Temp shows it
    // from the next conversion on.
    void setTemperatureEighths(int eighths);
    // The bench's room: from now on the measured temperature follows a slow triangle between
    // RoomLowEighths and RoomHighEighths (21.0 to 23.5 degC), one way in RoomDriftUs (ten minutes)
    // of the clock, each conversion taking the temperature of its own moment, until a test sets
    // one with setTemperatureEighths().
    static constexpr int RoomLowEighths = 21 * 8;
    static constexpr int RoomHighEighths = 23 * 8 + 4;
    static constexpr std::uint64_t RoomDriftUs = 600'000'000;
    void driftAroundRoomTemperature();
    // The demonstration: the room's drift.
    bool startDemonstration(std::string_view) override {
        driftAroundRoomTemperature();
        return true;
    }

    // Puts `word` into Temp as it stands, low bits included (a test of the windows' masking); the
    // next conversion replaces it.
    void setTempRegister(std::uint16_t word);

    std::uint16_t tempRegister() const { return temp_; }
    std::uint8_t conf() const { return conf_; }
    std::uint16_t thyst() const { return thyst_; }
    std::uint16_t tos() const { return tos_; }
    std::uint8_t pointer() const { return pointer_; }
    std::uint8_t tidle() const { return tidle_; }
    // The time between two conversions.
    std::uint64_t conversionUs() const;
    bool osActive() const { return osActive_; }

private:
    void catchUp();
    void convert();
    int roomEighths(std::uint64_t us) const;
    int faultQueue() const;
    std::uint8_t registerByte(unsigned index) const;

    const TemperatureSensorChip& type_;
    Clock& clock_;
    bool hasTidle_;
    std::uint8_t tidle_; // steps of 100 ms
    std::uint64_t lastConversionUs_;
    int measured_ = 0; // eighths of a degree
    std::uint16_t temp_;
    std::uint8_t conf_;
    std::uint16_t thyst_;
    std::uint16_t tos_;
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
    unsigned byteIndex_ = 0;
    bool osActive_ = false;
    bool watchingHigh_ = true; // interrupt mode: the next event is a rise above Tos
    int faultsInRow_ = 0;
    bool drifting_ = false;
    std::uint64_t driftStartUs_ = 0;
};
