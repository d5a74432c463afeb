// Writing and reading every memory image format for a 64 KB image (the largest I2C window),
// in memory and through the file helpers (QSaveFile on the temporary folder).

#include "images/ImageFile.h"
#include "images/MemImage.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

using namespace MemImage;

namespace {

// The image size used for every buffer and for the bytes-processed figure: 65536 bytes are 4096
// rows of 16.
constexpr std::size_t kSize = 65536;

Bytes randomImage() {
    // A fixed seed gives every run and every format the same bytes, so timings and file sizes
    // compare between runs.
    std::mt19937 gen(42);
    Bytes b(kSize);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(gen());
    }
    // Every fourth row erased, as a partly used EEPROM: .hex leaves those rows out.
    for (std::size_t row = 0; row < kSize / 16; row += 4) {
        // Row r starts at byte r*16, so row 4 covers bytes 64 to 79; 1024 of the 4096 rows, 16384
        // bytes, become 0xFF.
        std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(row * 16), 16, 0xFF);
    }
    return b;
}

// One settings value for every format, so each format is written with the same address, page size
// and write time.
const MemSettings kSettings{.deviceAddress = 0xA0, .pageSize = 64, .writeTimeMs = 10};

// Only write is timed, because the image is built before the loop; fileSize keeps the last
// iteration's output size for the file_bytes counter.
void BM_Write(benchmark::State& state, Format format, MemVariant variant) {
    const Bytes image = randomImage();
    std::size_t fileSize = 0;
    for (auto _ : state) {
        WriteResult w = write(format, variant, image, kSettings);
        fileSize = w.bytes.size();
        // Keeps the otherwise unused result from being optimised away.
        benchmark::DoNotOptimize(w.bytes.data());
    }
    // Throughput counts the 64 KB image, not the file, so formats of different file sizes are
    // measured on the same basis.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
    state.counters["file_bytes"] = static_cast<double>(fileSize);
}

// The file is produced once by write before timing; each pass reads it into the same grid, which
// is not cleared between passes.
void BM_Read(benchmark::State& state, Format format, MemVariant variant) {
    const Bytes image = randomImage();
    const Bytes file = write(format, variant, image, kSettings).bytes;
    Bytes grid(kSize, 0);
    for (auto _ : state) {
        const ReadResult r = read(format, variant, file, grid);
        // A refused read ends the run with an error rather than timing a failing path.
        if (!r.ok()) {
            state.SkipWithError("read refused");
            break;
        }
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_SaveFile(benchmark::State& state, Format format, MemVariant variant) {
    QTemporaryDir dir;
    const QString path =
        dir.filePath(QStringLiteral("image.") + QString::fromLatin1(extension(format).data(), 3));
    const Bytes image = randomImage();
    for (auto _ : state) {
        if (!saveImageFile(path, format, variant, image, kSettings).ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_LoadFile(benchmark::State& state, Format format, MemVariant variant) {
    QTemporaryDir dir;
    const QString path =
        dir.filePath(QStringLiteral("image.") + QString::fromLatin1(extension(format).data(), 3));
    const Bytes image = randomImage();
    // The file is saved once before the loop; if that fails, the function returns and no load is
    // timed.
    if (!saveImageFile(path, format, variant, image, kSettings).ok) {
        state.SkipWithError("save failed");
        return;
    }
    Bytes grid(kSize, 0);
    for (auto _ : state) {
        if (!loadImageFile(path, format, variant, grid).ok()) {
            state.SkipWithError("load refused");
            break;
        }
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

} // namespace

BENCHMARK_CAPTURE(BM_Write, bin, Format::Bin, MemVariant::Small);
BENCHMARK_CAPTURE(BM_Write, hex, Format::Hex, MemVariant::Small);
BENCHMARK_CAPTURE(BM_Write, mem_large, Format::Mem, MemVariant::LargeKelmora);
BENCHMARK_CAPTURE(BM_Write, csv, Format::Csv, MemVariant::Small);
BENCHMARK_CAPTURE(BM_Read, bin, Format::Bin, MemVariant::Small);
BENCHMARK_CAPTURE(BM_Read, hex, Format::Hex, MemVariant::Small);
// The large .mem format is read in both variants, each from a file written in that same variant.
BENCHMARK_CAPTURE(BM_Read, mem_large_kelmora, Format::Mem, MemVariant::LargeKelmora);
BENCHMARK_CAPTURE(BM_Read, mem_large_pardune, Format::Mem, MemVariant::LargePardune);
BENCHMARK_CAPTURE(BM_Read, csv, Format::Csv, MemVariant::Small);
BENCHMARK_CAPTURE(BM_SaveFile, bin, Format::Bin, MemVariant::Small);
BENCHMARK_CAPTURE(BM_SaveFile, hex, Format::Hex, MemVariant::Small);
BENCHMARK_CAPTURE(BM_SaveFile, mem_large, Format::Mem, MemVariant::LargeKelmora);
BENCHMARK_CAPTURE(BM_SaveFile, csv, Format::Csv, MemVariant::Small);
BENCHMARK_CAPTURE(BM_LoadFile, bin, Format::Bin, MemVariant::Small);
BENCHMARK_CAPTURE(BM_LoadFile, hex, Format::Hex, MemVariant::Small);
BENCHMARK_CAPTURE(BM_LoadFile, mem_large, Format::Mem, MemVariant::LargeKelmora);
BENCHMARK_CAPTURE(BM_LoadFile, csv, Format::Csv, MemVariant::Small);

// The small .mem format stops at 2 KB: measured at its largest size.
static void BM_SmallMem2Kb(benchmark::State& state) {
    const Bytes image(2048, 0x5A);
    // The file to read is written once, outside the loop, from 2048 bytes of 0x5A.
    const Bytes file = SmallMemImage::write(image, kSettings).bytes;
    Bytes grid(2048, 0);
    for (auto _ : state) {
        const WriteResult w = SmallMemImage::write(image, kSettings);
        benchmark::DoNotOptimize(w.bytes.data());
        benchmark::DoNotOptimize(SmallMemImage::read(file, grid).error);
    }
    // Each pass both writes and reads 2048 bytes, so 4096 bytes are counted per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2048 * 2));
}
BENCHMARK(BM_SmallMem2Kb);

BENCHMARK_MAIN();
