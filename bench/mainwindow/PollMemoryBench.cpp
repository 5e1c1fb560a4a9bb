// An hour of polling in a few minutes: the main window with its link and communication box
// against the simulated controller, the poll tick run back to back (each tick as soon as the one
// before has had its replies) instead of once a second. The program's memory grows with the ticks
// and frames it handles, not with the clock, so 3600 ticks stand for an hour: the information
// set every sixth tick (99 frames), the status request, the memo filled and emptied every 10000
// lines. Reports resident memory and the heap in use after 60 ticks (a minute) and after 3600.
#include "BenchMain.h"
#include "StartedWindows.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {
double residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

double heapKb() { return double(mallinfo2().uordblks) / 1024.0; }

// One poll tick, then the events until its exchange is complete (at most half a second).
void tick(TForm1 &form)
{
    form.Timer1Timer();
    QElapsedTimer t;
    t.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (!form.state.bCommandCompleted && t.elapsed() < 500);
}
}

static void PollingMemoryOverAnHour(benchmark::State &state)
{
    for (auto _ : state) {
        hxqsim::Simulator sim;
        sim.setTranscriptLimit(200);
        if (!sim.start()) {
            state.SkipWithError("simulator did not start");
            return;
        }
        StartedWindows started(sim);   // the benchmark ticks
        TForm1 &form = started.form();
        double minuteRss = 0, minuteHeap = 0;
        for (int t = 1; t <= 3600; ++t) {
            tick(form);
            if (t == 60) {
                minuteRss = residentKb();
                minuteHeap = heapKb();
            }
        }
        state.counters["rss_kB_1min"] = minuteRss;
        state.counters["rss_kB_1h"] = residentKb();
        state.counters["rss_growth_kB"] = residentKb() - minuteRss;
        state.counters["heap_kB_1min"] = minuteHeap;
        state.counters["heap_growth_kB"] = heapKb() - minuteHeap;
        state.counters["frames_sent"] = double(sim.transcriptSize());
        state.counters["memo_lines"] = form.link->comMemo().count();
    }
}
BENCHMARK(PollingMemoryOverAnHour)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
