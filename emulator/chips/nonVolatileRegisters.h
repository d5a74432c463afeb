#pragma once
// The non-volatile register chips (NonVolatileChip):
//   PCA8550 / PCA9559  one EEPROM byte of 5 / 6 bits: a write's single byte is the value, a plain
//                      read returns it.
//   PCA9560 / PCA9561  two / four EEPROM bytes (registers 0-1 / 0-3), a mode byte written alone
//                      (F8h-FFh / F0h-FDh), the multiplexer input read at FFh (pins "MUX_IN_A"..).
// Registers, access and power-on values are their maps' (devices/maps/NonVolatileMaps.h).
// The EEPROM keeps what was written; its write cycle is not modelled (the windows never wait
// for one). The PCA9559, PCA9560 and PCA9561 have a write-protect pin "WP" (low: writable): held
// high, an EEPROM byte is not acknowledged and not stored.

#include "devices/maps/NonVolatileMaps.h"
#include "emulator/ChipModelTable.h"
#include "emulator/I2cDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A chip of nonVolatileChips (devices/maps/NonVolatileMaps.h), whose map the chip serves.
using NonVolatileType = NonVolatileChipRow;

class NonVolatileChip : public I2cDevice, public MappedRegisters {
public:
    explicit NonVolatileChip(const NonVolatileType& type);

    RegisterRows registerMap() const override { return type_.registers; }

    bool start(std::uint8_t address, bool read) override;
    bool write(std::uint8_t byte) override;
    std::uint8_t read() override;
    void stop() override;
    bool setPin(std::string_view name, bool level) override;
    std::optional<bool> pin(std::string_view name) const override;

    std::uint8_t eeprom(unsigned index) const { return eeprom_[index]; }
    void setEeprom(unsigned index, std::uint8_t value) { eeprom_[index] = value & type_.dataMask; }
    std::uint8_t mode() const { return mode_; }

private:
    std::optional<unsigned> muxBit(std::string_view name) const;

    const NonVolatileType& type_;
    std::array<std::uint8_t, 4> eeprom_{};
    std::uint8_t mode_ = 0;
    std::uint8_t mux_ = 0xFF;
    bool wp_ = false;
    std::uint8_t pointer_ = 0;
    bool expectPointer_ = false;
};

const ChipModelTable& nonVolatileChipModels();
