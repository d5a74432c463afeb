// Round trips through the link on the simulated adapter: one BulkWrite of a 9-byte
// write-then-read frame and one BulkRead of its 2-byte reply (a register read), single-threaded.
// And what the link's recovery after a failed read costs in the adapter's time (the kit's virtual
// clock): the first exchange after the failure against an exchange on the usual path, at 15.7 kHz
// and at 400 kHz, for a register and for blocks of 128 and 256 bytes; and what the first exchange
// with an adapter that has just appeared costs against the next one. The *_usb_ms counters add
// the USB time of the timing model (packets, the USB frame a reply waits for) to the clock's.

#include "emulator/RegisterChip.h"
#include "emulator/SimulatedKit.h"
#include "emulator/VirtualClock.h"
#include "link/AdapterLink.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <span>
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

// The time exchanges took, summed: on the kit's clock, and by the timing model, which adds the
// USB time (packets, the USB frame a reply waits for) to it.
struct Spent {
    std::uint64_t clockUs = 0;
    std::uint64_t modelledUs = 0;
};

// Sends `frame` and reads its reply of `reply.size()` bytes, adding the time it took to `spent`;
// false when either transfer failed.
bool timedExchange(VirtualClock& clock, SimulatedKit& kit, AdapterLink& link,
                   std::span<const std::uint8_t> frame, std::vector<std::uint8_t>& reply,
                   Spent& spent) {
    const std::uint64_t start = clock.nowUs();
    const std::uint64_t modelled = kit.modelledUs();
    const auto length = static_cast<std::uint32_t>(frame.size());
    const bool answered =
        link.BulkWrite(length, frame.data()) == length &&
        link.BulkRead(static_cast<std::uint32_t>(reply.size()), reply.data()) == reply.size();
    spent.clockUs += clock.nowUs() - start;
    spent.modelledUs += kit.modelledUs() - modelled;
    return answered;
}

// What the exchanges measured cost over as many on the usual path, each on average.
void costCounters(benchmark::State& state, const Spent& measured, const Spent& usual,
                  const char* name) {
    const auto n = static_cast<double>(state.iterations());
    state.counters[name] = static_cast<double>(measured.clockUs) / n / 1000.0;
    state.counters["usual_ms"] = static_cast<double>(usual.clockUs) / n / 1000.0;
    state.counters["cost_ms"] = static_cast<double>(measured.clockUs - usual.clockUs) / n / 1000.0;
    state.counters["cost_usb_ms"] =
        static_cast<double>(measured.modelledUs - usual.modelledUs) / n / 1000.0;
}

// Args: the SCL dividers (each; 255 gives 15.7 kHz, 10 gives 400 kHz) and the bytes read.
void BM_LinkRecovery(benchmark::State& state) {
    Rig rig(false);
    const auto divider = static_cast<std::uint8_t>(state.range(0));
    const auto count = static_cast<std::uint16_t>(state.range(1));
    const std::array<std::uint8_t, 4> bitRate{0x01, 0x90, divider, divider};
    rig.link.BulkWrite(bitRate.size(), bitRate.data());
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
    Spent recovery;
    Spent usual;
    for (auto _ : state) {
        // The reply is lost: the read fails, the adapter is marked.
        rig.kit.injectFault(rig.id, Fault::NoAnswer);
        rig.link.BulkWrite(frame.size(), frame.data());
        rig.link.BulkRead(static_cast<std::uint32_t>(reply.size()), reply.data());
        if (!timedExchange(rig.clock, rig.kit, rig.link, frame, reply, recovery) ||
            !timedExchange(rig.clock, rig.kit, rig.link, frame, reply, usual)) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    state.counters["kHz"] = 8000.0 / (2.0 * divider);
    costCounters(state, recovery, usual, "recovery_ms");
}

// The first exchange with an adapter that has just appeared (a new link over it, as a program
// started again): the adapter status query, against the same query once the link is in step.
void BM_LinkFirstExchange(benchmark::State& state) {
    VirtualClock clock;
    SimulatedKit kit{clock};
    kit.frameLog().setMemoryLimit(0);
    kit.addAdapter({});
    QuietHost host;
    const std::array<std::uint8_t, 2> status{0x01, 0xF7};
    std::vector<std::uint8_t> reply(5);
    Spent first;
    Spent usual;
    for (auto _ : state) {
        AdapterLink link{kit, host};
        link.Initialize();
        link.chooseActive(1);
        const bool answered = timedExchange(clock, kit, link, status, reply, first) &&
                              timedExchange(clock, kit, link, status, reply, usual);
        link.Stop();
        if (!answered) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    costCounters(state, first, usual, "first_ms");
}

BENCHMARK(BM_LinkRoundTrip);
BENCHMARK(BM_LinkRoundTripNoMemoryLog);
BENCHMARK(BM_LinkRecovery)->ArgsProduct({{255, 10}, {1, 128, 256}});
BENCHMARK(BM_LinkFirstExchange);

} // namespace

BENCHMARK_MAIN();
