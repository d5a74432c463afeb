#pragma once
// Bench files: the simulated adapters and the chips on their buses, in INI syntax.
//
//   ; comments start with ';' or '#'
//   [adapter]                 ; every [adapter] section adds one adapter
//   product = 0x2000          ; product id (vendor = 0x18E4 unless given)
//   serial = QV2000123456
//   revision = 0x19           ; firmware revision, 0x19 = 1.9
//   plugged = yes             ; optional; "no" adds it unplugged
//   i2c = 0x50 24LC256        ; a chip: 7-bit address and model (see chipModelNames())
//   i2c = 0x51 24LC02 demo    ; "demo": a memory holds a banner naming it and a counting
//                             ; pattern, a temperature sensor a room temperature that drifts
//   spi = 25LC640             ; an SPI memory in the next socket of the SPI bus (see
//                             ; spiMemoryTypes()); the first is wired to the chip select
//   spi-socket = 1            ; optional: the socket wired to the chip select instead
//
// Numbers are decimal or hexadecimal with "0x".

#include "emulator/SimulatedKit.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct BenchChip {
    std::uint8_t address = 0;
    std::string model;
    bool demo = false; // started in its demonstration state
};

struct BenchAdapter {
    AdapterConfig config;
    bool plugged = true;
    std::vector<BenchChip> i2c;
    std::vector<std::string> spiMemories;
    std::size_t spiSocket = 0;
};

struct Bench {
    std::vector<BenchAdapter> adapters;
};

// Each program makes its default bench from its catalogs (kelmora::defaultBenchText(),
// pardune::defaultBenchText()).

// Parses bench text; on a fault returns nothing and sets `error` ("line 3: ...").
std::optional<Bench> parseBench(std::string_view text, std::string& error);
// The largest bench file read: a bench is a few lines a chip, far below this.
inline constexpr long long MaxBenchBytes = 1 << 20;
// Reads and parses the bench file at `path` through the programs' file reader: a pipe, a device,
// a folder or a file over MaxBenchBytes is refused before anything is read, with `error` naming
// the file and the reason.
std::optional<Bench> loadBench(const std::string& path, std::string& error);
// Adds the adapters and chips of `bench` to `kit`. False with `error` set for an unknown model,
// a taken address or "demo" on a chip that has no demonstration state (what was added before
// stays).
bool applyBench(const Bench& bench, SimulatedKit& kit, std::string& error);
