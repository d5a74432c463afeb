/*
 * Turns bench text into a Bench, and a Bench into adapters and chips of a SimulatedKit. loadBench
 * reads the file through SafeFile within MaxBenchBytes and hands the bytes to parseBench.
 * parseBench walks the text line by line: each [adapter] line starts a new BenchAdapter, and the
 * keys after it fill that adapter. applyBench then adds each adapter to the kit, makes its I2C
 * chips by model name and its SPI memories by type, and plugs it only after all of them are on its
 * buses. Parse faults name their line, and apply faults stop at the first bad entry.
 */
#include "emulator/BenchFile.h"

#include "emulator/chips/expanders.h"

#include "emulator/ChipModels.h"
#include "emulator/SpiMemory.h"
#include "emulator/chips/alertResponder.h"
#include "emulator/chips/ledDrivers.h"
#include "images/SafeFile.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace {
// Spaces, tabs and carriage returns go from both ends, so a file with CRLF line ends parses like
// one with LF; an all-blank text gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The banner a memory in its demonstration state starts with.
std::string demonstrationBanner(const BenchChip& chip) {
    // The address is shifted left one bit, so the 7-bit 0x51 prints as 0xA2, giving "24LC02 at
    // 0xA2, simulated bench ". snprintf cuts a banner that would pass 63 characters.
    char banner[64];
    std::snprintf(banner, sizeof banner, "%s at 0x%02X, simulated bench ", chip.model.c_str(),
                  chip.address << 1);
    return banner;
}

// "0x" switches to base 16 only when at least one character follows it, so a bare "0x" stays
// decimal and fails. from_chars must consume the whole text, so "", "12z", "-1" and values past
// unsigned all give nothing. For example, "0x1F" gives 31.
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
        // A last line without a newline is still read, and a trailing newline ends the loop with
        // no extra empty pass.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Everything from the first ';' or '#' is cut off, so no value, a serial included, can
        // hold either character.
        line = trim(line.substr(0, line.find_first_of(";#")));
        if (line.empty())
            continue;
        // Only the exact text "[adapter]" opens a section. Each one appends a default adapter that
        // the following keys fill, and repeated scalar keys overwrite the earlier value.
        if (line.front() == '[') {
            if (line != "[adapter]")
                return fail("unknown section " + std::string(line));
            bench.adapters.emplace_back();
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            return fail("expected key = value");
        // A key before the first [adapter] has no adapter to fill, so it is refused rather than
        // dropped.
        if (bench.adapters.empty())
            return fail("a key outside an [adapter] section");
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        BenchAdapter& adapter = bench.adapters.back();
        // The value is parsed as a number for every key, but only the numeric keys look at the
        // result.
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
            // The serial is kept as raw text, with no check on its form.
            adapter.config.serial = std::string(value);
        } else if (key == "plugged") {
            // The match is exact and case-sensitive: "Yes" is refused.
            if (value != "yes" && value != "no")
                return fail("plugged is yes or no");
            adapter.plugged = value == "yes";
        } else if (key == "i2c") {
            // For "0x51 24LC02 demo", blank is 4, the address is 0x51 and the model text is
            // "24LC02 demo". The second blank then splits off "demo", leaving "24LC02". Because
            // the value is trimmed, a blank found here means a model follows.
            const auto blank = value.find_first_of(" \t");
            const std::optional<unsigned> address = number(value.substr(0, blank));
            if (!address || *address > 0x7F || blank == std::string_view::npos)
                return fail("expected a 7-bit address and a model");
            std::string_view model = trim(value.substr(blank));
            bool demo = false;
            if (const auto second = model.find_first_of(" \t"); second != std::string_view::npos) {
                if (trim(model.substr(second)) != "demo")
                    return fail("expected a 7-bit address, a model and optionally demo");
                demo = true;
                model = model.substr(0, second);
            }
            adapter.i2c.push_back({static_cast<std::uint8_t>(*address), std::string(model), demo});
        } else if (key == "spi") {
            // SPI model names are not checked here; applyBench looks each one up.
            adapter.spiMemories.emplace_back(value);
        } else if (key == "spi-socket") {
            // Any unsigned number is taken as the socket; nothing here checks it against the
            // memories listed.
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
    // A read failure returns the reader's own message, which already names the file.
    const SafeFile::Contents file = SafeFile::read(QString::fromStdString(path), MaxBenchBytes);
    if (!file.ok()) {
        error = file.message.toStdString();
        return std::nullopt;
    }
    std::optional<Bench> bench = parseBench(
        std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())),
        error);
    if (!bench)
        error = path + ": " + error;
    return bench;
}

// Adapters are added in file order, and the id from addAdapter addresses every later call for that
// adapter. A fault returns at once: the adapters and chips added so far stay in the kit, and the
// adapter in progress is left unplugged because kit.plug is not reached.
bool applyBench(const Bench& bench, SimulatedKit& kit, std::string& error) {
    for (const BenchAdapter& entry : bench.adapters) {
        const int id = kit.addAdapter(entry.config, false);
        for (const BenchChip& chip : entry.i2c) {
            std::unique_ptr<I2cDevice> device = makeChip(chip.model, kit.clock());
            if (!device) {
                error = "unknown chip model " + chip.model;
                return false;
            }
            // The demonstration state is started before the chip goes on the bus, so a chip that
            // lacks one fails before it takes its address.
            if (chip.demo && !device->startDemonstration(demonstrationBanner(chip))) {
                error = chip.model + " has no demonstration state";
                return false;
            }
            // A refusal from the bus, thrown as invalid_argument, becomes the error with the
            // model's name in front.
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
            // Memories go onto the SPI bus in the order they are listed.
            kit.adapter(id).firmware().spi().add(std::make_unique<SpiMemory>(*type, kit.clock()));
        }
        // The socket is selected after every memory is added; the default 0 selects the first one
        // listed.
        kit.adapter(id).firmware().spi().selectSocket(entry.spiSocket);
        // The general call and the Device ID address answer for the chips that take them.
        addReservedAddressResponders(kit.adapter(id).i2c());
        addLedResetCall(kit.adapter(id).i2c());   // the LED drivers' reset call
        addAlertResponder(kit.adapter(id).i2c()); // the 40-bit expanders' alert response
        if (entry.plugged)
            kit.plug(id);
    }
    return true;
}
