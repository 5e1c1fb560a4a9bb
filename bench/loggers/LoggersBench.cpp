// The time line's full redraw and the replay's pace, in the program's real windows on the
// offscreen platform.
#include "BenchMain.h"
#include "CalculationForm.h"
#include "DialogService.h"
#include "Frame.h"
#include "LinkController.h"
#include "LogLine.h"
#include "Loggers.h"
#include "MainForm.h"
#include "ProgramWindows.h"
#include "TimeLineWindow.h"
#include "StartFolder.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {
// A start folder and the program's windows, built once. Message boxes are scripted: on the
// offscreen platform a real one would wait for ever inside the replay's event pump.
struct Program {
    Program()
    {
        DialogService::setInstance(&dialogs);
        QDir::setCurrent(dir.path());
        writeStartFolder(dir.path(), "VER=1\r\nComport=NONE SELECTED\r\n");
        windows.build(UserLevel::Developer);
        windows.main().StartupTimer->stop();
        windows.main().show();
    }
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    ProgramWindows windows;
};
std::unique_ptr<Program> &programSlot()
{
    static std::unique_ptr<Program> p;
    return p;
}
Program &program()
{
    if (!programSlot()) programSlot() = std::make_unique<Program>();
    return *programSlot();
}
TForm1 &form() { return program().windows.main(); }
TTimeLine &timeLine() { return program().windows.timeLine(); }
TLoggers &loggers() { return program().windows.loggers(); }

// Information sets of one unit as a remote logger records them, one frame a line.
QByteArray recording(int sets)
{
    QByteArray out;
    for (int s = 0; s < sets; ++s)
        for (int item = 1; item <= 99; ++item) {
            QByteArray value = item == 54 ? "2.2" : QByteArray::number(double(item + s % 7) / 2, 'f', 1);
            QByteArray f = "HXQ001PCU999ZINF" + Frame::threeDigits(item) + value;
            out += "<" + f + Frame::threeDigits(Frame::checksum(f)) + ">\r\n";
        }
    return out;
}
}

// Shift of the four histories, refill of the four series (2880 points each) and replot.
static void BM_TimeLineRedraw(benchmark::State &state)
{
    program();
    timeLine().resize(818, 623);
    timeLine().show();
    QApplication::processEvents();
    form().link->setConnectionStatus(ConnectionStatus::Connected);
    float t = 0;
    for (auto _ : state) {
        form().link->live().current().UnitInfo.fAvgRoomTemperature = 20 + (t += 0.01f);
        form().link->live().current().UnitInfo.nVentilatorSpeed = int(t * 100) % 1200;
        timeLine().Timer1Timer();
    }
    state.counters["replot_ms"] = timeLine().Grafiek->replotTime(true);
    timeLine().hide();
}
BENCHMARK(BM_TimeLineRedraw)->Unit(benchmark::kMillisecond);

// The import of a recording through the program: parse, display refresh, progress window, log
// line and event passes (time-line tracking off). Wall-clock rate: painting uses helper threads.
static void BM_ReplayProgram(benchmark::State &state)
{
    program();
    const int sets = int(state.range(0));
    const QString path = program().dir.filePath("recording.txt");
    writeBenchFile(path, recording(sets));
    for (auto _ : state) {
        QDir(form().state.sLogfilesDir).removeRecursively();
        QDir().mkpath(form().state.sLogfilesDir);
        program().dialogs.clear();
        loggers().replay.run(path);
        if (!program().dialogs.requests.isEmpty()) {
            const std::string text = "a box came up: " + program().dialogs.requests.first().text.toStdString();
            state.SkipWithError(text.c_str());
            break;
        }
    }
    // The last run's logs: one file a replayed day, each with its header, one line a set in all.
    qsizetype lines = 0;
    int days = 0;
    for (; QFile::exists(form().state.sLogfilesDir + LogLine::replayFileName(days)); ++days) {
        QFile log(form().state.sLogfilesDir + LogLine::replayFileName(days));
        if (!log.open(QIODevice::ReadOnly)) break;
        lines += log.readAll().count('\r') - 1;
    }
    if (days == 0 || lines != sets)
        state.SkipWithError("the replay logs do not hold one line a set");
    state.counters["days"] = days;
    state.counters["sets_per_s"] = benchmark::Counter(double(sets) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayProgram)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file alone: frames cut from the recording and parsed, with no window behind the parser.
static void BM_ReplayFileOnly(benchmark::State &state)
{
    const int sets = int(state.range(0));
    const QByteArray rec = recording(sets);
    MainState ms;
    SequencerFlags seq;
    LinkController link(ms, seq);
    for (auto _ : state) {
        ReplayFrameBuffer frame;
        for (char c : rec)
            if (frame.feed(c)) link.ProcessFileFrame(frame.frame());
    }
    state.counters["sets_per_s"] = benchmark::Counter(double(sets) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFileOnly)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runWithWindows(argc, argv, [] {
        if (programSlot()) {
            form().link->CloseRelaisBoxCommunictionPortClick();
            programSlot().reset();
        }
    });
}
