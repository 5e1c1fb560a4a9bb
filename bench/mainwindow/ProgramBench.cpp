// The whole program against one simulated controller, at user level 3:
//  - StartToFirstPollFrame: from the process start to the first poll frame on the line;
//  - PollingCpu: processor time (user and system) that the program uses while it polls, over a
//    window of `seconds` after it has settled, as a share of one core, with the simulator
//    replying at once or `paced` at the line rate (a few bytes per write, or writes of `piece`
//    bytes as a USB serial adapter delivers them); how often its threads woke; beside it, over
//    the same window, the same two figures of a bare Qt program at rest (bench/bare) and of the
//    line's floor: BareLine (bench/bare) sending the program's own requests, as it sent them in
//    the seconds before, at the same rate and pacing to a second simulator paced alike, and
//    reading with the program's wake-ups (a pass 150 ms after the first bytes, a wake at the
//    lamp's cadence), and BareQtLine (bench/bare) doing the same through QSerialPort and
//    timers in a Qt event loop, on a third simulator; the program's share over each floor's;
//    the requests per minute on the line (the poll's traffic); the machine's load average
//    before and after; resident and peak memory of the program at the end.
#include "ProcessSched.h"
#include "Simulator.h"
#include "StartFolder.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>
#include <cstring>
#include <unistd.h>

namespace {
struct Started {
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    hxqsim::Simulator floorSim;
    hxqsim::Simulator qtFloorSim;
    QProcess program;
    QProcess bare;
    QProcess floor;
    QProcess qtFloor;
    std::chrono::steady_clock::time_point t0;
};

// Replies at once, or paced at the line rate: a few bytes per write, or pieces of piece bytes.
void prepare(Started &s, bool paced = false, int piece = 0)
{
    for (hxqsim::Simulator *sim : {&s.sim, &s.floorSim, &s.qtFloorSim}) {
        sim->setPacing(paced, piece);
        sim->start();
    }
    const QString start = s.dir.path();
    writePollingStartFolder(start, s.sim.devicePath());
    s.program.setWorkingDirectory(start);
    s.program.setProcessEnvironment(offscreen(start));
    s.program.setProgram(HXQ_PROGRAM);
    s.program.setArguments({"3"});
    s.bare.setProcessEnvironment(offscreen());
    s.bare.setProgram(HXQ_BARE_WINDOW);
    s.floor.setProgram(HXQ_BARE_LINE);
    s.qtFloor.setProgram(HXQ_BARE_QT_LINE);
}

// BareLine and BareQtLine, each on a simulator of its own, with the requests the program sent
// from transcript entry `from` on, at their mean interval.
bool startFloor(Started &s, size_t from)
{
    std::vector<hxqsim::TranscriptEntry> sent;
    for (hxqsim::TranscriptEntry &e : s.sim.received(from))
        if (e.accepted) sent.push_back(std::move(e));
    if (sent.size() < 2) return false;
    const double interval = (sent.back().ms - sent.front().ms) / double(sent.size() - 1);
    QStringList frames;
    for (const hxqsim::TranscriptEntry &e : sent) frames << QString::fromStdString(e.frame);
    const QString ms = QString::number(qRound(interval));
    s.floor.setArguments(QStringList{QString::fromStdString(s.floorSim.devicePath()), ms} + frames);
    s.qtFloor.setArguments(QStringList{QString::fromStdString(s.qtFloorSim.devicePath()), ms} + frames);
    s.floor.start();
    s.qtFloor.start();
    return s.floor.waitForStarted(15000) && s.qtFloor.waitForStarted(15000);
}

bool waitFor(Started &s, const std::string &code, int timeoutMs)
{
    return bool(s.sim.waitForReceived(code, timeoutMs));
}

double statusKb(qint64 pid, const char *field)
{
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toDouble();
    return 0;
}

double loadAverage()
{
    QFile f("/proc/loadavg");
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

void stop(Started &s)
{
    stopProcess(s.program);
    stopProcess(s.bare);
    stopProcess(s.floor);
    stopProcess(s.qtFloor);
}

void StartToFirstPollFrame(benchmark::State &state)
{
    for (auto _ : state) {
        Started s;
        prepare(s);
        const auto t0 = std::chrono::steady_clock::now();
        s.program.start();
        const bool ok = waitFor(s, "NDI", 15000);
        const auto t1 = std::chrono::steady_clock::now();
        stop(s);
        if (!ok) {
            state.SkipWithError("no poll frame on the line");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(StartToFirstPollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void PollingCpu(benchmark::State &state)
{
    const int windowS = int(state.range(0));
    for (auto _ : state) {
        Started s;
        prepare(s, state.range(1) != 0, int(state.range(2)));
        s.program.start();
        s.bare.start();
        if (!waitFor(s, "INF", 15000) || !s.bare.waitForStarted(15000)) {
            stop(s);
            state.SkipWithError("the program did not poll, or the bare program did not start");
            break;
        }
        // Past the start-up and the first information set; the requests of these seconds are
        // what the floor sends (about 24 a minute).
        const size_t polling = s.sim.transcriptSize();
        QThread::sleep(10);
        if (!startFloor(s, polling)) {
            stop(s);
            state.SkipWithError("the line's floor did not start");
            break;
        }
        QThread::sleep(1);
        // The program and the processes set beside it, by the prefix of their counters.
        const qint64 pid = s.program.processId();
        const std::pair<const char *, qint64> measured[] = {
            {"", pid}, {"bare_", s.bare.processId()}, {"floor_", s.floor.processId()}, {"qt_floor_", s.qtFloor.processId()}};
        const double load0 = loadAverage();
        std::vector<Sched> before;
        for (const auto &m : measured) before.push_back(sched(m.second));
        const size_t mark = s.sim.transcriptSize();
        QThread::sleep(unsigned(windowS));
        std::map<std::string, double> cpuMs;
        for (size_t i = 0; i < std::size(measured); ++i) {
            const Sched after = sched(measured[i].second);
            const std::string prefix = measured[i].first;
            cpuMs[prefix] = after.ms - before[i].ms;
            state.counters[prefix + "cpu_percent"] = cpuMs[prefix] / (windowS * 10.0);
            state.counters[prefix + "wakeups_per_s"] = (after.runs - before[i].runs) / windowS;
        }
        state.counters["cpu_ms"] = cpuMs[""];
        for (const std::string floor : {"floor", "qt_floor"}) {
            const double floorMs = cpuMs[floor + "_"];
            state.counters["over_" + floor] = floorMs > 0 ? cpuMs[""] / floorMs : 0;
        }
        state.counters["requests_per_min"] = double(s.sim.received(mark).size()) * 60.0 / windowS;
        state.counters["load1_before"] = load0;
        state.counters["load1_after"] = loadAverage();
        state.counters["rss_kB"] = statusKb(pid, "VmRSS:");
        state.counters["peak_rss_kB"] = statusKb(pid, "VmHWM:");
        stop(s);
        state.SetIterationTime(windowS);
    }
}
BENCHMARK(PollingCpu)
    ->Args({60, 0, 0})
    ->Args({60, 1, 0})
    ->Args({60, 1, 4})
    ->ArgNames({"seconds", "paced", "piece"})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
}

BENCHMARK_MAIN();
