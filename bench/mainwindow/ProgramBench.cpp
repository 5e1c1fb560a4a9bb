// The whole program against one simulated controller, at user level 3:
//  - StartToFirstPollFrame: from the process start to the first poll frame on the line;
//  - PollingCpu: processor time (user and system) that the program uses while it polls, over a
//    window of `seconds` after it has settled, as a share of one core, with the simulator
//    replying at once or `paced` at the line rate (a few bytes per write); the machine's load
//    average before and after (figures are meaningful on a quiet machine); resident and peak
//    memory of the program at the end.
#include "Simulator.h"
#include "StartFolder.h"
#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstring>
#include <unistd.h>

namespace {
struct Started {
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    QProcess program;
    std::chrono::steady_clock::time_point t0;
};

void prepare(Started &s, bool paced = false)
{
    s.sim.setPacing(paced);   // replies at the line rate (a few bytes per write) or at once
    s.sim.start();
    const QString start = s.dir.path();
    writeStartFolder(start, "VER=1\r\nAUTOREADEEPROM=0\r\nComport=" + QByteArray::fromStdString(s.sim.devicePath()) + "\r\n");
    s.program.setWorkingDirectory(start);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    s.program.setProcessEnvironment(env);
    s.program.setProgram(HXQ_PROGRAM);
    s.program.setArguments({"3"});
}

bool waitFor(Started &s, const std::string &code, int timeoutMs)
{
    return bool(s.sim.waitForReceived(code, timeoutMs));
}

// Processor time (ms) of a process, all its threads, to the nanosecond (schedstat: the time on a
// processor, not sampled at clock ticks); and fields of its status (kB).
double cpuMs(qint64 pid)
{
    double ns = 0;
    for (const QString &task : QDir(QString("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QString("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
        if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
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
    s.program.terminate();
    if (!s.program.waitForFinished(3000)) s.program.kill(), s.program.waitForFinished(3000);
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
        prepare(s, state.range(1) != 0);
        s.program.start();
        if (!waitFor(s, "INF", 15000)) {
            stop(s);
            state.SkipWithError("the program did not poll");
            break;
        }
        QThread::sleep(5);   // past the start-up and the first information set
        const qint64 pid = s.program.processId();
        const double load0 = loadAverage();
        const double c0 = cpuMs(pid);
        const size_t mark = s.sim.transcriptSize();
        QThread::sleep(unsigned(windowS));
        const double c1 = cpuMs(pid);
        state.counters["cpu_percent"] = (c1 - c0) / (windowS * 10.0);
        state.counters["cpu_ms"] = c1 - c0;
        state.counters["requests_per_min"] = double(s.sim.received(mark).size()) * 60.0 / windowS;
        state.counters["load1_before"] = load0;
        state.counters["load1_after"] = loadAverage();
        state.counters["rss_kB"] = statusKb(pid, "VmRSS:");
        state.counters["peak_rss_kB"] = statusKb(pid, "VmHWM:");
        stop(s);
        state.SetIterationTime(windowS);
    }
}
BENCHMARK(PollingCpu)->Args({60, 0})->Args({60, 1})->ArgNames({"seconds", "paced"})->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
}

BENCHMARK_MAIN();
