// Processor time of a start, set against a bare Qt widgets program started the same way in the
// same run (offscreen platform, a fresh process each time):
//  - the program at user level 3 against one simulated controller, from the process start to
//    its first poll frame on the line (its waits, the pause, splash and start-up timer, cost
//    no processor time);
//  - BareWindow (bench/bare), from its start to its first paint;
//  - BareWindow --surfaces: the same with a splash-sized window painted first and the main
//    window's size, each with a line of text: the surfaces and font set-up the program's two
//    start-up windows cost whatever they hold.
// Reports the medians (ms, user and system, all threads) and the program's ratio to each.
#include "Median.h"
#include "ProcessSched.h"
#include "Simulator.h"
#include "StartFolder.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

namespace {
// The program up to its first poll frame; negative when it never sent one.
double programStart()
{
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    sim.addUnit({5, 'A', "2.2", 1});
    if (!sim.start()) return -1;
    writePollingStartFolder(dir.path(), sim.devicePath());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.setProcessEnvironment(offscreen(dir.path()));
    program.start(HXQ_PROGRAM, {"3"});
    const bool polled = bool(sim.waitForReceived("NDI", 15000));
    const double ms = polled ? sched(program.processId()).ms : -1;
    stopProcess(program);
    return ms;
}

// The bare program up to its first paint, as it reports it; negative on failure.
double bareStart(const QStringList &mode = {})
{
    QTemporaryDir dir;
    QProcess bare;
    bare.setProcessEnvironment(offscreen(dir.path()));
    bare.start(HXQ_BARE_WINDOW, QStringList{"--first-paint"} + mode);
    if (!bare.waitForFinished(10000)) return -1;
    const QList<QByteArray> words = bare.readAllStandardOutput().trimmed().split(' ');
    return words.size() == 3 && words[0] == "painted" ? words[2].toDouble() : -1;
}
}

static void StartCpuAgainstBareQt(benchmark::State &state)
{
    std::vector<double> program, bare, surfaces;
    for (auto _ : state) {
        const double p = programStart(), b = bareStart(), f = bareStart({"--surfaces"});
        if (p < 0 || b < 0 || f < 0) {
            state.SkipWithError(p < 0 ? "the program did not poll" : "the bare program did not paint");
            return;
        }
        program.push_back(p);
        bare.push_back(b);
        surfaces.push_back(f);
    }
    const double pm = median(program), bm = median(bare), fm = median(surfaces);
    state.counters["program_cpu_ms"] = pm;
    state.counters["bare_cpu_ms"] = bm;
    state.counters["ratio"] = bm > 0 ? pm / bm : 0;
    state.counters["surfaces_cpu_ms"] = fm;
    state.counters["ratio_to_surfaces"] = fm > 0 ? pm / fm : 0;
    state.counters["program_min_ms"] = *std::min_element(program.begin(), program.end());
    state.counters["bare_min_ms"] = *std::min_element(bare.begin(), bare.end());
}
BENCHMARK(StartCpuAgainstBareQt)->Iterations(7)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
