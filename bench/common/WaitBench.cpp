// Processor time of the program's message-pumping wait, set against the floor of waiting the
// same time in a bare event loop (a QEventLoop ended by a timer), both in the same run:
//  - SleepForXTime(500) and SleepUntil(500, never): processor time per wait and its wall time;
//  - the floor: QEventLoop::exec until a 500 ms precise timer fires.
// A wait ended early: SleepUntil ended by a flag a 20 ms timer sets reports how late it ends.
#include "ProcessSched.h"
#include "Sleep.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
constexpr int WaitMs = 500;

// Runs `wait` once per iteration; reports its processor and wall time per wait.
template <typename Wait> void measure(benchmark::State &state, Wait wait)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const double c0 = threadCpuNs();
        wait();
        cpu += (threadCpuNs() - c0) / 1e6;
        wall += double(t.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["cpu_ms_per_wait"] = cpu / n;
    state.counters["wall_ms_per_wait"] = wall / n;
}
}

static void BM_WaitFloorEventLoop(benchmark::State &state)
{
    measure(state, [] {
        QEventLoop loop;
        QTimer::singleShot(WaitMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    });
}
BENCHMARK(BM_WaitFloorEventLoop)->Iterations(6)->Unit(benchmark::kMillisecond);

static void BM_SleepForXTime(benchmark::State &state)
{
    measure(state, [] { SleepForXTime(WaitMs); });
}
BENCHMARK(BM_SleepForXTime)->Iterations(6)->Unit(benchmark::kMillisecond);

static void BM_SleepUntilNever(benchmark::State &state)
{
    measure(state, [] { SleepUntil(WaitMs, [] { return false; }); });
}
BENCHMARK(BM_SleepUntilNever)->Iterations(6)->Unit(benchmark::kMillisecond);

// How long after the flag is set the wait ends.
static void BM_SleepUntilEndedByAnEvent(benchmark::State &state)
{
    double late = 0;
    for (auto _ : state) {
        bool set = false;
        QElapsedTimer t;
        t.start();
        qint64 setAtNs = 0;
        QTimer::singleShot(20, Qt::PreciseTimer, [&] { set = true; setAtNs = t.nsecsElapsed(); });
        SleepUntil(WaitMs, [&] { return set; });
        late += double(t.nsecsElapsed() - setAtNs) / 1e6;
    }
    state.counters["ms_after_the_flag"] = late / double(state.iterations());
}
BENCHMARK(BM_SleepUntilEndedByAnEvent)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
