// Round trips through the link on the simulated adapter: one BulkWrite of a 9-byte
// write-then-read frame and one BulkRead of its 2-byte reply (a register read), single-threaded.

#include "emulator/RegisterChip.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "link/AdapterLink.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

class QuietHost : public LinkHost {
public:
    void linkMessage(const std::string&) override {}
    void postAttached(std::uint32_t) override {}
    void postDetached(bool, std::uint32_t) override {}
    void postLinkMessage(const std::string&) override {}
};

void roundTrips(benchmark::State& state, bool keepLog) {
    VirtualClock clock;
    SimulatedKit kit(clock);
    if (!keepLog)
        kit.frameLog().setMemoryLimit(0);
    const int id = kit.addAdapter({});
    kit.adapter(id).i2c().add(
        0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
    QuietHost host;
    AdapterLink link(kit, host);
    link.Initialize();
    link.chooseActive(1);
    const std::array<std::uint8_t, 9> frame{0x01, 0x40, 0x00, 0x01, 0x00, 0x01, 0x40, 0x41, 0x05};
    std::array<std::uint8_t, 2> reply{};
    for (auto _ : state) {
        if (link.BulkWrite(frame.size(), frame.data()) != frame.size() ||
            link.BulkRead(reply.size(), reply.data()) != reply.size() || reply[0] != 0) {
            state.SkipWithError("round trip failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.counters["round_trips"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // What the same traffic takes on a real full-speed adapter by the timing model.
    state.counters["modelled_us_per_round_trip"] =
        static_cast<double>(kit.modelledUs()) / static_cast<double>(state.iterations());
}

void BM_LinkRoundTrip(benchmark::State& state) {
    roundTrips(state, true);
}
void BM_LinkRoundTripNoMemoryLog(benchmark::State& state) {
    roundTrips(state, false);
}

BENCHMARK(BM_LinkRoundTrip);
BENCHMARK(BM_LinkRoundTripNoMemoryLog);

} // namespace

BENCHMARK_MAIN();
