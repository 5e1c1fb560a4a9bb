// The first show of a settings tab: the main window after its start-up against the simulated
// controller, then "Temp settings" chosen and the window painted, with the settings pages built
// on the way. Beside it, in the same run, the floor: the same tab chosen again, with the pages
// already there (the tab switch and paint alone). A fresh window each pass; medians of the
// wall time and of the window thread's processor time, and the ratio of the first show to the
// floor.
#include "BenchMain.h"
#include "Median.h"
#include "ProcessSched.h"
#include "StartedWindows.h"
#include <QElapsedTimer>
#include <QTabWidget>
#include <vector>

namespace {
struct Took {
    double wallMs = 0, cpuMs = 0;
};

// Chooses tab `index` and paints the window at once.
Took show(TForm1 &form, int index)
{
    QElapsedTimer wall;
    const double cpu0 = threadCpuNs();
    wall.start();
    form.ui.PageControl2->setCurrentIndex(index);
    form.repaint();
    return {double(wall.nsecsElapsed()) / 1e6, (threadCpuNs() - cpu0) / 1e6};
}
}

static void FirstSettingsTabShown(benchmark::State &state)
{
    std::vector<double> firstWall, firstCpu, againWall, againCpu;
    for (auto _ : state) {
        hxqsim::Simulator sim;
        sim.addUnit({5, 'A', "2.2", 1});
        if (!sim.start()) {
            state.SkipWithError("simulator did not start");
            return;
        }
        StartedWindows started(sim);
        TForm1 &form = started.form();
        form.LogfileTimer->stop();
        form.repaint();
        QCoreApplication::processEvents();

        const Took first = show(form, 2);   // "Temp settings", built now
        show(form, 0);
        const Took again = show(form, 2);   // the same, already built
        firstWall.push_back(first.wallMs);
        firstCpu.push_back(first.cpuMs);
        againWall.push_back(again.wallMs);
        againCpu.push_back(again.cpuMs);
    }
    state.counters["first_ms"] = median(firstWall);
    state.counters["first_cpu_ms"] = median(firstCpu);
    state.counters["again_ms"] = median(againWall);
    state.counters["again_cpu_ms"] = median(againCpu);
    state.counters["ratio_cpu"] = median(againCpu) > 0 ? median(firstCpu) / median(againCpu) : 0;
}
BENCHMARK(FirstSettingsTabShown)->Iterations(9)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
