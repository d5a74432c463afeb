#pragma once
// The link against one simulated adapter with a register chip at 0x20 (register r holding
// 0x80 + 3r) and an SPI memory (byte i holding 7i + 3), and commands whose outcome says whether
// they showed the chip's own data: "ok", "failed", or what they wrongly showed with success.

#include "support/LinkSimFixture.h"
#include "support/RecordingKit.h"

#include "emulator/RegisterChip.h"
#include "emulator/SpiMemory.h"
#include "link/I2cRoutines.h"
#include "link/SpiRoutines.h"
#include "link/Transaction.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
using Items = std::vector<std::string>;

class LinkCommandsFixture : public LinkSimFixture {
protected:
    int a = -1;
    SpiMemory* memory = nullptr;
    RegisterChip* chip = nullptr;
    AdapterLink* used = &link; // the link the commands below go through

    void SetUp() override {
        a = kit.addAdapter({.productId = 0x2000, .serial = "A1000001"});
        chip = &kit.adapter(a).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        for (int r = 0; r < 256; ++r)
            chip->setReg(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(0x80 + r * 3));
        memory = &kit.adapter(a).firmware().spi().add(
            std::make_unique<SpiMemory>(*findSpiMemoryType("25LC080"), clock));
        for (std::size_t i = 0; i < memory->contents().size(); ++i)
            memory->contents()[i] = static_cast<std::uint8_t>(i * 7 + 3);
        window.start();
        settle();
        host.messages.clear();
        kit.frameLog().clear();
    }
    // A second program's link over the same adapters, its first adapter active; the commands
    // below go through it.
    struct Program {
        SilentHost host;
        AdapterLink link;
        explicit Program(UsbKit& kit) : link(kit, host) {}
    };
    std::unique_ptr<Program> startAgain() {
        auto program = std::make_unique<Program>(kit);
        program->link.Initialize();
        program->link.chooseActive(1);
        used = &program->link;
        return program;
    }
    // Unplugs the adapter and plugs it in again: its firmware starts afresh, and the attach work
    // brings it in step with the link.
    void plugInAgain() {
        kit.unplug(a);
        settle();
        kit.plug(a);
        settle();
        ASSERT_FALSE(link.isMarked(kit.handleOf(a)));
    }
    // Ends the second program, when there is one, and starts this link again.
    void backFromSecondProgram(Program* program) {
        if (!program)
            return;
        program->link.Stop();
        used = &link;
        window.start();
    }
    std::pair<TAdapterStatus, std::uint8_t> readRegister(std::uint8_t reg) {
        std::vector<std::uint8_t> buffer;
        const TAdapterStatus status = I2CReadByte(*used, 0x40, reg, buffer);
        return {status, buffer.size() > 1 ? buffer[1] : 0};
    }
    // 16 bytes of the SPI memory from `address`; empty when the read failed.
    Bytes readMemory(std::uint16_t address) {
        Bytes bytes;
        if (SPI_ReadArrayDB(*used, SpiMemory::READ, static_cast<std::uint8_t>(address >> 8),
                            static_cast<std::uint8_t>(address), 2, 16, bytes) == 0)
            return {};
        return bytes;
    }
    Bytes memoryAt(std::size_t address) const {
        return Bytes(memory->contents().begin() + static_cast<std::ptrdiff_t>(address),
                     memory->contents().begin() + static_cast<std::ptrdiff_t>(address + 16));
    }
    // The transfers logged since the last call: "OUT", "IN", "OUT failed", "IN failed".
    Items transfers() {
        Items lines;
        for (const FrameRecord& r : kit.frameLog().records())
            lines.push_back(std::string(r.direction == TransferDirection::Out ? "OUT" : "IN") +
                            (r.status == KitSuccess ? "" : " failed"));
        kit.frameLog().clear();
        return lines;
    }

    // One command of a path: "ok" when it succeeded with the chip's own data, "failed" when it
    // failed, anything else names what it wrongly showed as success.
    using Command = std::function<std::string(int)>;
    std::string registerCommand(int n) {
        const auto reg = static_cast<std::uint8_t>(5 + n);
        const auto [status, value] = readRegister(reg);
        if (status != 0)
            return "failed";
        if (value == chip->reg(reg))
            return "ok";
        std::ostringstream shown;
        shown << "register " << int(reg) << " shown as " << int(value) << " with success";
        return shown.str();
    }
    // A block of `count` registers from 16 * n: "ok", "failed" or what it showed with success.
    std::string blockCommand(int n, int count) {
        const auto first = static_cast<std::uint8_t>(16 * n);
        std::vector<std::uint8_t> buffer;
        if (I2CReadArray(*used, 0x40, first, count, buffer).status != 0)
            return "failed";
        for (int i = 0; i < count; ++i)
            if (buffer[static_cast<std::size_t>(i) + 1] !=
                chip->reg(static_cast<std::uint8_t>(first + i)))
                return "block from " + std::to_string(first) + " shown with another frame's bytes";
        return "ok";
    }
    // 256 bytes of the SPI memory from 256 * n.
    std::string memoryBlockCommand(int n) {
        const auto address = static_cast<std::uint16_t>(0x100 * (n % 4)); // 1 KB
        Bytes bytes;
        if (SPI_ReadArrayDB(*used, SpiMemory::READ, static_cast<std::uint8_t>(address >> 8), 0, 2,
                            256, bytes) == 0)
            return "failed";
        const auto from = memory->contents().begin() + address;
        return bytes == Bytes(from, from + 256) ? "ok"
                                                : "memory block at " + std::to_string(address) +
                                                      " shown with another frame's bytes";
    }
    std::string memoryCommand(int n) {
        const auto address = static_cast<std::uint16_t>(0x100 + 0x40 * n);
        const Bytes bytes = readMemory(address);
        if (bytes.empty())
            return "failed";
        if (bytes == memoryAt(address))
            return "ok";
        std::ostringstream shown;
        shown << "memory at " << address << " shown with another frame's bytes";
        return shown.str();
    }
};
