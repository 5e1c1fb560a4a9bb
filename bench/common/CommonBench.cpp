// Profile-file look-ups on a settings-table-sized file, and number pictures.
#include "IniFile.h"
#include "Numbers.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_IniReadTable(benchmark::State &state)
{
    // The table is written before the timed loop, so only look-ups are measured; building each
    // section and key name is part of their cost.
    QTemporaryDir dir;
    IniFile ini(dir.filePath("table.hxqp"));
    for (int s = 0; s < 20; ++s)
        for (int k = 0; k < 50; ++k)
            ini.writeString(QStringLiteral("Section%1").arg(s), QStringLiteral("Key%1").arg(k), QString::number(k));
    for (auto _ : state) {
        int sum = 0;
        for (int s = 0; s < 20; ++s)
            for (int k = 0; k < 50; ++k)
                sum += ini.readString(QStringLiteral("Section%1").arg(s), QStringLiteral("Key%1").arg(k)).size();
        benchmark::DoNotOptimize(sum);
    }
    // 20 sections of 50 keys make 1000 look-ups per iteration; this figure must follow the loop
    // bounds.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_IniReadTable);

static void BM_FormatFloat(benchmark::State &state)
{
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Numbers::formatFloat(QStringLiteral("0.0"), v));
        // Moves the value on, so that successive calls do not format the same number.
        v += 0.01;
    }
}
BENCHMARK(BM_FormatFloat);

// The library's own main: no Qt application object exists while these run.
BENCHMARK_MAIN();
