// A device of 256 registers saved into definition files of about 1 MB that people made by hand:
// one section of many keys with blank lines after them, many small sections, and many blank
// lines. Each is measured as the merge in memory and as the whole save through the file (read,
// merge, safe write), and read back.

#include "formats/DeviceFiles.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kelmora;
using namespace kelmora::DeviceFiles;

namespace {

constexpr qsizetype FileBytes = 1'000'000;

Device fullDevice() {
    Device device;
    device.address = QStringLiteral("4E");
    device.name = QStringLiteral("Bench");
    for (int i = 0; i < Registers; ++i) {
        device.values[i] = QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
        device.descriptions[i] = QStringLiteral("Register number %1 of the bench device").arg(i);
    }
    return device;
}

enum class Shape { ManyKeys, ManySections, ManyBlankLines };

QByteArray handMade(Shape shape) {
    QByteArray bytes = "[Device Data]\r\nName=Hand made\r\n";
    switch (shape) {
    case Shape::ManyKeys:
        // Notes as keys of the two register sections, half the file each, a blank line after
        // each section.
        for (const char* section : {"[Register Data]", "[Register Description]"}) {
            bytes += QByteArray(section) + "\r\n";
            const qsizetype end = bytes.size() + FileBytes / 2;
            for (int k = 0; bytes.size() < end; ++k)
                bytes += "note" + QByteArray::number(k) + "=some text\r\n";
            bytes += "\r\n";
        }
        break;
    case Shape::ManySections:
        for (int i = 0; bytes.size() < FileBytes; ++i)
            bytes += "[Section " + QByteArray::number(i) + "]\r\nkey=value\r\n\r\n";
        break;
    case Shape::ManyBlankLines:
        bytes += "[Register Data]\r\n0=00\r\n";
        while (bytes.size() < FileBytes)
            bytes += "\r\n";
        break;
    }
    return bytes;
}

void BM_Merge(benchmark::State& state, Shape shape) {
    const QByteArray existing = handMade(shape);
    const Device device = fullDevice();
    for (auto _ : state) {
        const QByteArray merged = writeDefinition(existing, device, SaveKind::Update);
        benchmark::DoNotOptimize(merged.data());
    }
    state.counters["file_bytes"] = static_cast<double>(existing.size());
}

void BM_Save(benchmark::State& state, Shape shape) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.def"));
    const QByteArray existing = handMade(shape);
    const Device device = fullDevice();
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(existing) != existing.size()) {
            state.SkipWithError("cannot write the hand-made file");
            break;
        }
        file.close();
        state.ResumeTiming();
        const SafeFile::Outcome saved = saveDefinition(path, device, SaveKind::Update);
        if (!saved.ok) {
            state.SkipWithError("save refused");
            break;
        }
    }
}

void BM_Read(benchmark::State& state, Shape shape) {
    const QByteArray bytes = writeDefinition(handMade(shape), fullDevice(), SaveKind::Update);
    for (auto _ : state) {
        const ReadResult read = readDefinition(bytes);
        benchmark::DoNotOptimize(read.device.values.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Merge, many_keys, Shape::ManyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Merge, many_sections, Shape::ManySections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Merge, many_blank_lines, Shape::ManyBlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, many_keys, Shape::ManyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, many_sections, Shape::ManySections)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, many_blank_lines, Shape::ManyBlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, many_keys, Shape::ManyKeys)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Read, many_sections, Shape::ManySections)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
