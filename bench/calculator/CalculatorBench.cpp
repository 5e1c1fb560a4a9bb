// The calculator's recalculation with its four charts redrawn, and the heating example drawn
// in full, in real windows on the offscreen platform.
#include "BenchMain.h"
#include "CalculationForm.h"
#include "GraphExampleForm.h"
#include "ChartView.h"
#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {
void pick(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }
}

static void BM_RecalculationWithCharts(benchmark::State &state)
{
    TCalculationform form;
    form.setActivatorSettingText([](int, int column) { return QString::number(60 + 10 * column); });
    form.resize(1207, 683);
    form.show();
    QApplication::processEvents();
    form.StartupTimerTimer();
    pick(form.dspHeaterType, QStringLiteral("Lirea"));
    pick(form.dspTypeSelection, QStringLiteral("QV25 PRO"));
    pick(form.dspHeight, QStringLiteral("040"));
    pick(form.dspLength, QStringLiteral("120"));
    for (auto _ : state) {
        form.calc.dspLengthChange();
        form.refresh();   // the four charts have new data and are drawn again
        benchmark::DoNotOptimize(form.charts[Calculator::Flow]->graph(0)->dataCount());
    }
}
BENCHMARK(BM_RecalculationWithCharts)->Unit(benchmark::kMillisecond);

static void BM_HeatingExample(benchmark::State &state)
{
    TGraphExample window;
    window.resize(1207, 683);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.Button1Click();
        benchmark::DoNotOptimize(window.Grafiek->graph(5)->dataCount());
    }
}
BENCHMARK(BM_HeatingExample)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
