// Round trips through the link on the simulated adapter: one BulkWrite of a 9-byte
// write-then-read frame and one BulkRead of its 2-byte reply (a register read), single-threaded.
// And what the link's recovery after a failed read costs in the adapter's time (the kit's virtual
// clock): the first exchange after the failure against an exchange on the usual path, at 15.7 kHz
// and at 400 kHz, for a register and for blocks of 128 and 256 bytes.

#include "emulator/RegisterChip.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "link/AdapterLink.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

class QuietHost : public LinkHost {
public:
    void linkMessage(const std::string&) override {}
    void postAttached(std::uint32_t) override {}
    void postDetached(bool, std::uint32_t) override {}
    void postLinkMessage(const std::string&) override {}
};

// One simulated adapter with 256 registers at 0x20, active on a link, on virtual time.
struct Rig {
    VirtualClock clock;
    SimulatedKit kit{clock};
    int id = kit.addAdapter({});
    QuietHost host;
    AdapterLink link{kit, host};
    explicit Rig(bool keepLog) {
        if (!keepLog)
            kit.frameLog().setMemoryLimit(0);
        kit.adapter(id).i2c().add(
            0x20, std::make_unique<RegisterChip>(*findRegisterChipType("registers256")));
        link.Initialize();
        link.chooseActive(1);
    }
};

void roundTrips(benchmark::State& state, bool keepLog) {
    Rig rig(keepLog);
    SimulatedKit& kit = rig.kit;
    AdapterLink& link = rig.link;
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

// Args: the SCL dividers (each; 255 gives 15.7 kHz, 10 gives 400 kHz) and the bytes read.
void BM_LinkRecovery(benchmark::State& state) {
    Rig rig(false);
    VirtualClock& clock = rig.clock;
    SimulatedKit& kit = rig.kit;
    const int id = rig.id;
    AdapterLink& link = rig.link;
    const auto divider = static_cast<std::uint8_t>(state.range(0));
    const auto count = static_cast<std::uint16_t>(state.range(1));
    const std::array<std::uint8_t, 4> bitRate{0x01, 0x90, divider, divider};
    link.BulkWrite(bitRate.size(), bitRate.data());
    const std::array<std::uint8_t, 9> frame{0x01,
                                            0x40,
                                            0x00,
                                            0x01,
                                            static_cast<std::uint8_t>(count >> 8),
                                            static_cast<std::uint8_t>(count),
                                            0x40,
                                            0x41,
                                            0x00};
    std::vector<std::uint8_t> reply(count + 1u);
    const auto exchangeUs = [&] {
        const std::uint64_t start = clock.nowUs();
        if (link.BulkWrite(frame.size(), frame.data()) != frame.size() ||
            link.BulkRead(static_cast<std::uint32_t>(reply.size()), reply.data()) != reply.size())
            return std::uint64_t{0};
        return clock.nowUs() - start;
    };
    std::uint64_t recoveryUs = 0;
    std::uint64_t usualUs = 0;
    for (auto _ : state) {
        kit.injectFault(
            id, Fault::NoAnswer); // the reply is lost: the read fails, the adapter is marked
        link.BulkWrite(frame.size(), frame.data());
        link.BulkRead(static_cast<std::uint32_t>(reply.size()), reply.data());
        const std::uint64_t recovery = exchangeUs();
        const std::uint64_t usual = exchangeUs();
        if (!recovery || !usual) {
            state.SkipWithError("exchange failed");
            break;
        }
        recoveryUs += recovery;
        usualUs += usual;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["kHz"] = 8000.0 / (2.0 * divider);
    state.counters["recovery_ms"] = static_cast<double>(recoveryUs) / n / 1000.0;
    state.counters["usual_ms"] = static_cast<double>(usualUs) / n / 1000.0;
    state.counters["cost_ms"] = static_cast<double>(recoveryUs - usualUs) / n / 1000.0;
}

BENCHMARK(BM_LinkRoundTrip);
BENCHMARK(BM_LinkRoundTripNoMemoryLog);
BENCHMARK(BM_LinkRecovery)->ArgsProduct({{255, 10}, {1, 128, 256}});

} // namespace

BENCHMARK_MAIN();
