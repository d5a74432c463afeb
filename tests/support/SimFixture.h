#pragma once
// A simulated kit with one plugged adapter, talked to directly through the kit (no link).

#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct SimRig {
    VirtualClock clock;
    SimulatedKit kit{clock};
    int id = kit.addAdapter({});

    SimAdapter& adapter() { return kit.adapter(id); }
    I2cBus& bus() { return adapter().i2c(); }

    // One bulk OUT; the bytes the kit moved.
    std::uint32_t send(Bytes frame) {
        std::uint32_t moved = 0;
        EXPECT_EQ(kit.transferBulk(kit.handleOf(id), adapter().outPipe(), false, frame.data(),
                                   static_cast<std::uint32_t>(frame.size()), moved, 4000),
                  KitSuccess);
        return moved;
    }
    // One bulk IN of up to `length` bytes; nothing when the kit failed it.
    std::optional<Bytes> receive(std::uint32_t length = 512) {
        Bytes reply(length);
        std::uint32_t moved = 0;
        if (kit.transferBulk(kit.handleOf(id), adapter().inPipe(), true, reply.data(), length,
                             moved, 4000) != KitSuccess)
            return std::nullopt;
        reply.resize(moved);
        return reply;
    }
    // A frame and its reply (asked with `length`); nothing when no reply came.
    std::optional<Bytes> exchange(Bytes frame, std::uint32_t length = 512) {
        send(std::move(frame));
        return receive(length);
    }
};

class SimFixture : public ::testing::Test, public SimRig {};
