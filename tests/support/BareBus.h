#pragma once
// A simulated I2C bus without an adapter, for chip model tests: chips placed by model name,
// writes and reads as the wire carries them.

#include "emulator/ChipModels.h"
#include "emulator/I2cBus.h"
#include "emulator/VirtualClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

struct BareBus : ::testing::Test {
    using Bytes = std::vector<std::uint8_t>;

    VirtualClock clock;
    I2cBus bus;
    template <class Chip> Chip& add(std::uint8_t address, const char* model) {
        return dynamic_cast<Chip&>(bus.add(address, makeChip(model, clock)));
    }
    // START, address, bytes; false at the first byte not acknowledged. STOP unless told.
    bool write(std::uint8_t address, Bytes bytes, bool stop = true) {
        bool ack = bus.start(static_cast<std::uint8_t>(address << 1));
        for (std::uint8_t b : bytes)
            ack = ack && bus.write(b);
        if (stop)
            bus.stop();
        return ack;
    }
    std::optional<Bytes> read(std::uint8_t address, std::size_t count) {
        if (!bus.start(static_cast<std::uint8_t>(address << 1 | 1))) {
            bus.stop();
            return std::nullopt;
        }
        Bytes out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(bus.read());
        bus.stop();
        return out;
    }
    // The sub-address without STOP, then a read with a repeated START.
    std::optional<Bytes> readAt(std::uint8_t address, std::uint8_t sub, std::size_t count) {
        if (!write(address, {sub}, false))
            return std::nullopt;
        return read(address, count);
    }
};
