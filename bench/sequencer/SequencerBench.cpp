// Runner overhead: a run of quick measurement steps (each passes in its first cycle) through
// the whole program against the simulated controller replying at once. The waits the steps
// require are the terminal send's 500 + 100 ms and the 50 ms pause per cycle, and the 200 ms
// flash per passed step, and the sender's 1 ms pacing per byte of each frame; everything beyond
// them is the runner's (and its host's) overhead.
#include "BenchMain.h"
#include "DialogService.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "ScriptFile.h"
#include "SequencerWindow.h"
#include "Simulator.h"
#include "StartFolder.h"
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
constexpr double CycleWaitMs = 500 + 100 + 50, FlashMs = 200;
}

static void BM_RunnerOverhead(benchmark::State &state)
{
    const int steps = int(state.range(0));
    static ScriptedDialogs dialogs;   // nothing may wait on a box
    DialogService::setInstance(&dialogs);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    writeStartFolder(dir.path(), "VER=1\r\nComport=NONE SELECTED\r\n");
    hxqsim::Simulator sim;
    sim.addUnit({5, 'A', "2.2", 1});
    if (!sim.start()) {
        state.SkipWithError("simulator did not start");
        return;
    }
    ProgramWindows windows;
    windows.build(UserLevel::Developer);
    TForm1 &form = windows.main();
    form.StartupTimer->stop();
    LinkController::LineSettings port;
    port.port = QString::fromStdString(sim.devicePath());
    form.link->OpenRelaisBoxCommunictionPortClick(port);

    TSequencer &seq = windows.sequencer();
    QStringList items;
    for (int i = 0; i < steps; ++i) {
        StepData &s = seq.state.Steps[size_t(i)];
        s.sStepTestName = QStringLiteral("Test PCBType");
        s.dLowerLimit = 3;   // the simulated board type
        s.fTimeOut = 10;
        s.bEnabled = true;
        items << s.sStepTestName;
    }
    seq.state.StepList = items;
    seq.setStepItems(items);
    QDir().mkpath("LOG");
    seq.state.sLogDir = dir.path() + "/LOG/";

    for (auto _ : state) {
        const size_t mark = sim.transcriptSize();
        QElapsedTimer t;
        t.start();
        seq.BitBtn1Click();
        const double runMs = double(t.nsecsElapsed()) / 1e6;
        if (seq.StatusPanel->text() != QLatin1String("Passed")) {
            state.SkipWithError("the run failed");
            break;
        }
        double pacingMs = 0;
        for (const auto &e : sim.received(mark))
            pacingMs += double(e.frame.size());
        const double cycles = double(sim.countReceived("TSI", mark));
        const double waits = cycles * CycleWaitMs + steps * FlashMs;
        const double required = waits + pacingMs;
        const double overhead = runMs - required;
        state.SetIterationTime(runMs / 1000.0);
        state.counters["run_s"] = runMs / 1000.0;
        state.counters["waits_s"] = waits / 1000.0;
        state.counters["pacing_s"] = pacingMs / 1000.0;
        state.counters["cycles"] = cycles;
        state.counters["overhead_ms_per_step"] = overhead / steps;
        state.counters["overhead_pct"] = 100.0 * overhead / required;
    }
    form.link->CloseRelaisBoxCommunictionPortClick();
}
BENCHMARK(BM_RunnerOverhead)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
