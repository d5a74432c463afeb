#include "emulator/BenchFile.h"

#include "emulator/chips/expanders.h"

#include "emulator/ChipModels.h"
#include "emulator/SpiMemory.h"
#include "emulator/chips/ledDrivers.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {
constexpr std::string_view defaultText = R"(; The default simulated bench.
[adapter]
product = 0x2000
serial = QV2000123456
revision = 0x19
i2c = 0x50 24LC256
i2c = 0x51 PCF8563
i2c = 0x52 FM24W256
i2c = 0x53 24LC02
i2c = 0x54 RAM1K
i2c = 0x58 RAM1K
i2c = 0x20 PCA9555
i2c = 0x21 registers256
i2c = 0x60 PCA9550
i2c = 0x6F registers16ai7
i2c = 0x70 PCA9543
i2c = 0x61 PCA9530
i2c = 0x62 PCA9533
i2c = 0x63 PCA9553
i2c = 0x64 PCA9531
i2c = 0x65 PCA9532
i2c = 0x66 PCA9551
i2c = 0x67 PCA9552
i2c = 0x68 PCA9633
i2c = 0x48 LM75B
i2c = 0x71 PCA9543
i2c = 0x72 PCA9544A
i2c = 0x73 PCA9547
i2c = 0x41 PCA9536
i2c = 0x49 PCA9537
i2c = 0x38 PCA9554A
i2c = 0x18 PCA9557
i2c = 0x74 PCA9539
i2c = 0x10 PCA9671
i2c = 0x01 PCA9674A
i2c = 0x26 PCF8575
i2c = 0x27 PCF8574

; The SPI bus of the same adapter: one memory of each addressing kind, socket 0 wired.
spi = 25LC040A
spi = 25LC640
spi = 25LC1024
spi = M25P80
)";

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<unsigned> number(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
} // namespace

std::string_view defaultBenchText() {
    return defaultText;
}

std::optional<Bench> parseBench(std::string_view text, std::string& error) {
    Bench bench;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line = trim(line.substr(0, line.find_first_of(";#")));
        if (line.empty())
            continue;
        if (line.front() == '[') {
            if (line != "[adapter]")
                return fail("unknown section " + std::string(line));
            bench.adapters.emplace_back();
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            return fail("expected key = value");
        if (bench.adapters.empty())
            return fail("a key outside an [adapter] section");
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        BenchAdapter& adapter = bench.adapters.back();
        const std::optional<unsigned> n = number(value);
        if (key == "product" || key == "vendor") {
            if (!n || *n > 0xFFFF)
                return fail("a 16-bit id expected");
            (key == "product" ? adapter.config.productId : adapter.config.vendorId) =
                static_cast<std::uint16_t>(*n);
        } else if (key == "revision") {
            if (!n || *n > 0xFF)
                return fail("a revision byte expected");
            adapter.config.revision = static_cast<std::uint8_t>(*n);
        } else if (key == "serial") {
            adapter.config.serial = std::string(value);
        } else if (key == "plugged") {
            if (value != "yes" && value != "no")
                return fail("plugged is yes or no");
            adapter.plugged = value == "yes";
        } else if (key == "i2c") {
            const auto blank = value.find_first_of(" \t");
            const std::optional<unsigned> address = number(value.substr(0, blank));
            if (!address || *address > 0x7F || blank == std::string_view::npos)
                return fail("expected a 7-bit address and a model");
            adapter.i2c.push_back(
                {static_cast<std::uint8_t>(*address), std::string(trim(value.substr(blank)))});
        } else if (key == "spi") {
            adapter.spiMemories.emplace_back(value);
        } else if (key == "spi-socket") {
            if (!n)
                return fail("a socket number expected");
            adapter.spiSocket = *n;
        } else {
            return fail("unknown key " + std::string(key));
        }
    }
    return bench;
}

std::optional<Bench> loadBench(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<Bench> bench = parseBench(text.str(), error);
    if (!bench)
        error = path + ": " + error;
    return bench;
}

bool applyBench(const Bench& bench, SimulatedKit& kit, std::string& error) {
    for (const BenchAdapter& entry : bench.adapters) {
        const int id = kit.addAdapter(entry.config, false);
        for (const BenchChip& chip : entry.i2c) {
            std::unique_ptr<I2cDevice> device = makeChip(chip.model, kit.clock());
            if (!device) {
                error = "unknown chip model " + chip.model;
                return false;
            }
            try {
                kit.adapter(id).i2c().add(chip.address, std::move(device));
            } catch (const std::invalid_argument& e) {
                error = chip.model + ": " + e.what();
                return false;
            }
        }
        for (const std::string& model : entry.spiMemories) {
            const SpiMemoryType* type = findSpiMemoryType(model);
            if (!type) {
                error = "unknown SPI memory " + model;
                return false;
            }
            kit.adapter(id).firmware().spi().add(std::make_unique<SpiMemory>(*type, kit.clock()));
        }
        kit.adapter(id).firmware().spi().selectSocket(entry.spiSocket);
        // The general call and the Device ID address answer for the chips that take them.
        addReservedAddressResponders(kit.adapter(id).i2c());
        addLedResetCall(kit.adapter(id).i2c()); // the LED drivers' reset call
        if (entry.plugged)
            kit.plug(id);
    }
    return true;
}
