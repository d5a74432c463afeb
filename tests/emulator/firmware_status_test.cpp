// The adapter's status reply (0xF7) from a firmware that leaves out the spare fifth byte.

#include "emulator/Firmware.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Dividers high and low, then the 3.3 V and 5 V flags (0: on), then the spare 0 where it is sent.
TEST(FirmwareStatus, ReplyWithAndWithoutTheSpareByte) {
    const struct {
        const char* name;
        bool withoutSpare;
        std::vector<Bytes> before; // frames the firmware ran first
        Bytes reply;
    } cases[] = {
        {"five bytes at power-on", false, {}, {40, 40, 1, 1, 0}},
        {"four bytes at power-on", true, {}, {40, 40, 1, 1}},
        {"four bytes after 13/14 and 3.3 V on",
         true,
         {{0x01, 0x90, 13, 14}, {0x01, 0x71}},
         {13, 14, 0, 1}},
        {"four bytes after 5 V on", true, {{0x01, 0x75}}, {40, 40, 1, 0}},
    };
    for (const auto& c : cases) {
        Firmware firmware(0x19);
        firmware.powerOn();
        firmware.setStatusWithoutSpare(c.withoutSpare);
        for (const Bytes& frame : c.before)
            firmware.receive(frame);
        firmware.receive(Bytes{0x01, 0xF7});
        EXPECT_TRUE(firmware.hasReply()) << c.name;
        EXPECT_EQ(firmware.reply(), c.reply) << c.name;
    }
}
