// The memory editors' costs on the host:
// - Read All, Write All and Verify of the 64 KB EEPROM and RAM windows on the simulated adapter
//   at the bus clocks the bit-rate dialog allows (its fastest, 1333 kHz, and 1000, 400, 100 and
//   16 kHz), against the time the timing model gives the same frames on the adapter and the bus
//   (goal: host under 1 %; host time does not depend on the clock, so the fastest clock is the
//   hardest case);
// - opening a 64 KB EEPROM window and Read All (goal: host under 5 %);
// - filling the grid model with 1 MB (65,536 rows; goal: under 100 ms) and the memory a shown
//   window of that size holds (goal: under 64 MB).

#include "emulator/SerialMemory.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "launchers/Catalog.h"
#include "link/Frames.h"
#include "link/Transaction.h"
#include "tools/MemoryWindow.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"
#include "ui/memory/MemoryGrid.h"

#include "HostMeasures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

using namespace kelmora;

namespace {

// A new 64 KB EEPROM or RAM window, opened as its Device menu item opens it.
MemoryWindow* launchMemory(MainFrame& frame, bool eeprom) {
    return qobject_cast<MemoryWindow*>(
        catalog::launch(frame, *catalog::memoryEntry(65536, eeprom)));
}

// Measured first, before other benchmarks leave freed memory for it to reuse.
void BM_WindowMemory1M(benchmark::State& state) {
    for (auto _ : state) {
        const double before = residentBytes();
        auto editor = std::make_unique<MemoryEditor>(MemoryGridOptions{});
        editor->resize(900, 700);
        editor->setDataRows(65536);
        editor->show();
        editor->moveTo(0x80000);
        QApplication::processEvents();
        state.counters["window_MB"] = (residentBytes() - before) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_WindowMemory1M)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenAndReadAll64K(benchmark::State& state) {
    VirtualClock clock;
    setProgramClock(&clock);
    SimulatedKit kit(clock);
    const int id = kit.addAdapter({});
    kit.adapter(id).i2c().add(0x50,
                              std::make_unique<SerialMemory>(*findMemoryType("24LC512"), clock));
    kit.frameLog().setMemoryLimit(0);
    ScopedScriptedDialogs seam;
    MainFrame frame(&kit, i2cStatusTable(), i2cPanels());
    frame.resize(1200, 800);
    frame.show();
    frame.startLink();
    frame.link().chooseActive(1);
    double hostUs = 0, modelledUs = 0;
    for (auto _ : state) {
        const std::uint64_t modelledBefore = kit.modelledUs();
        const auto start = std::chrono::steady_clock::now();
        MemoryWindow* window = launchMemory(frame, true);
        window->btnReadClick();
        QApplication::processEvents();
        hostUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        modelledUs += static_cast<double>(kit.modelledUs() - modelledBefore);
        state.PauseTiming();
        frame.closeAllDeviceWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["host_ms"] = hostUs / n / 1000.0;
    state.counters["modelled_ms"] = modelledUs / n / 1000.0;
    state.counters["host_percent"] = 100.0 * hostUs / modelledUs;
    frame.hide();
    QObject::disconnect(frame.mdiArea(), nullptr, &frame, nullptr);
    frame.stopLink();
    setProgramClock(nullptr);
}
BENCHMARK(BM_OpenAndReadAll64K)->Unit(benchmark::kMillisecond)->Iterations(5);

enum Operation { ReadAll, WriteAll, Verify };

// One frame window, shown, with a 64 KB memory window on a chip that holds what its grid does.
struct TransferBench {
    VirtualClock clock;
    SimulatedKit kit{clock};
    ScopedScriptedDialogs seam;
    std::unique_ptr<MainFrame> frame;
    MemoryWindow* window = nullptr;

    TransferBench(bool eeprom, int divider) {
        setProgramClock(&clock);
        const int id = kit.addAdapter({});
        auto& chip = kit.adapter(id).i2c().add(
            0x50,
            std::make_unique<SerialMemory>(*findMemoryType(eeprom ? "24LC512" : "FM24V05"), clock));
        kit.frameLog().setMemoryLimit(0);
        frame = std::make_unique<MainFrame>(&kit, i2cStatusTable(), i2cPanels());
        frame->resize(1200, 800);
        frame->show();
        frame->startLink();
        frame->link().chooseActive(1);
        const auto high = static_cast<std::uint8_t>(divider / 2);
        sendFrame(frame->link(),
                  Frame::setBitRate(high, static_cast<std::uint8_t>(divider - high)));
        window = launchMemory(*frame, eeprom);
        std::vector<std::uint8_t> bytes(65536);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        window->image()->assign(bytes);
        chip.contents() = bytes;
        QApplication::processEvents();
    }
    ~TransferBench() {
        window->MemoryModified = false;
        frame->closeAllDeviceWindows();
        frame->hide();
        QObject::disconnect(frame->mdiArea(), nullptr, frame.get(), nullptr);
        frame->stopLink();
        frame.reset();
        setProgramClock(nullptr);
    }
};

// CPU time of this thread: the host's work, whatever else the machine runs meanwhile (the
// simulated adapter answers on this thread too).
// args: operation, EEPROM (1) or RAM (0) window, the SCL divider sum (8000 kHz / sum).
void BM_Transfer64K(benchmark::State& state) {
    const auto operation = static_cast<Operation>(state.range(0));
    TransferBench bench(state.range(1) != 0, static_cast<int>(state.range(2)));
    MemoryWindow* w = bench.window;
    double hostUs = 0, modelledUs = 0;
    for (auto _ : state) {
        const std::uint64_t modelledBefore = bench.kit.modelledUs();
        const double start = threadCpuUs();
        switch (operation) {
        case ReadAll:
            w->btnReadClick();
            break;
        case WriteAll:
            w->btnWriteClick();
            break;
        case Verify:
            w->btnVerifyClick();
            break;
        }
        // What the operation left to paint is host time too.
        QApplication::processEvents();
        hostUs += threadCpuUs() - start;
        modelledUs += static_cast<double>(bench.kit.modelledUs() - modelledBefore);
    }
    const QString status = bench.frame->pnlStatusBar->panelText(0);
    if (!status.contains("successful", Qt::CaseInsensitive))
        state.SkipWithError(status.toStdString().c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["kHz"] = 8000.0 / static_cast<double>(state.range(2));
    state.counters["host_ms"] = hostUs / n / 1000.0;
    state.counters["modelled_ms"] = modelledUs / n / 1000.0;
    state.counters["host_percent"] = 100.0 * hostUs / modelledUs;
}
BENCHMARK(BM_Transfer64K)
    ->ArgNames({"op", "eeprom", "divider"})
    ->ArgsProduct({{ReadAll, WriteAll, Verify}, {1, 0}, {6, 8, 20, 80, 500}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_FillGridModel1M(benchmark::State& state) {
    MemoryGridOptions options;
    options.rowHeaderWidth = 44;
    MemoryEditor editor(options);
    editor.resize(900, 700);
    editor.show();
    QApplication::processEvents();
    std::vector<std::uint8_t> bytes(1 << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    for (auto _ : state) {
        editor.setDataRows(65536);
        editor.image()->assign(bytes);
        editor.moveTo(0xFFFFF);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillGridModel1M)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
