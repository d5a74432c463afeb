// Pardune's memory windows' costs on the host:
// - Verify of a 16 MB flash against its file on the simulated adapter: the host's CPU time
//   against the time the timing model gives the same frames on the adapter and the bus (goal:
//   host under 5 %);
// - opening the 1 MB window through its launcher (65,537 rows; goal: under 100 ms) and the
//   memory the shown window holds (goal: under 64 MB).

#include "emulator/SimulatedKit.h"
#include "emulator/SpiMemory.h"
#include "emulator/VirtualClock.h"
#include "launchers/Catalog.h"
#include "launchers/Launchers.h"
#include "link/StatusTexts.h"
#include "shell/Main.h"
#include "tools/LargeFlash.h"
#include "tools/sa3EEPROM.h"
#include "ui/frame/DialogSeam.h"
#include "ui/frame/MainFrame.h"
#include "ui/frame/StatusPanels.h"

#include "HostMeasures.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

using namespace pardune;

namespace {

const catalog::Entry& launcher(const char* name) {
    if (const catalog::Entry* entry = catalog::findEntry(name))
        return *entry;
    std::abort();
}

// A frame window with an SPI memory of `model` in the adapter's socket.
struct SpiBench {
    VirtualClock clock;
    SimulatedKit kit{clock};
    ScopedScriptedDialogs seam;
    std::unique_ptr<MainFrame> frame;
    SpiMemory* chip = nullptr;

    explicit SpiBench(const char* model) {
        setProgramClock(&clock);
        const int id = kit.addAdapter({});
        chip = &kit.adapter(id).firmware().spi().add(
            std::make_unique<SpiMemory>(*findSpiMemoryType(model), clock));
        kit.frameLog().setMemoryLimit(0);
        frame = std::make_unique<MainFrame>(&kit, spiStatusTable(), spiPanels());
        frame->resize(1200, 800);
        frame->show();
        frame->startLink();
        frame->link().chooseActive(1);
    }
    ~SpiBench() {
        frame->closeAllDeviceWindows();
        frame->hide();
        QObject::disconnect(frame->mdiArea(), nullptr, frame.get(), nullptr);
        frame->stopLink();
        frame.reset();
        setProgramClock(nullptr);
    }
};

void BM_OpenWindow1M(benchmark::State& state) {
    SpiBench bench("M25P80");
    double memory = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        auto* window = launchMemoryWindow(*bench.frame, launcher("mnu1M"));
        QApplication::processEvents();
        memory = std::max(memory, residentBytes() - before);
        state.PauseTiming();
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["window_MB"] = memory / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenWindow1M)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FlashVerify16M(benchmark::State& state) {
    SpiBench bench("M25P128");
    QTemporaryDir folder;
    const QString path = folder.filePath("flash.bin");
    std::vector<std::uint8_t> bytes(16u << 20);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    bench.chip->contents() = bytes;
    auto* window =
        qobject_cast<TfrmLargeFlash*>(launchMemoryWindow(*bench.frame, launcher("N16Mx8128Mb1")));
    bench.seam.files.push_back({path, 1});
    window->mnuOpenClick();
    QApplication::processEvents();
    double hostUs = 0, modelledUs = 0;
    for (auto _ : state) {
        const std::uint64_t modelledBefore = bench.kit.modelledUs();
        const double start = threadCpuUs();
        window->btnVerifyClick();
        QApplication::processEvents();
        hostUs += threadCpuUs() - start;
        modelledUs += static_cast<double>(bench.kit.modelledUs() - modelledBefore);
    }
    const QString status = bench.frame->pnlStatusBar->panelText(0);
    if (!status.contains("Verification Successful"))
        state.SkipWithError(status.toStdString().c_str());
    const double n = static_cast<double>(state.iterations());
    state.counters["host_ms"] = hostUs / n / 1000.0;
    state.counters["modelled_ms"] = modelledUs / n / 1000.0;
    state.counters["host_percent"] = 100.0 * hostUs / modelledUs;
}
BENCHMARK(BM_FlashVerify16M)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // The windows are measured, not looked at: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
