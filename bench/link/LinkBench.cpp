// Reply parser throughput and its heap allocations, the processor time of a received frame in
// the running link (port, cutting, parse, memos, communication box), and the time from the
// simulated controller writing a reply to the parser having handled it on a pseudo-terminal.
#include "AllocCounter.h"
#include "BenchMain.h"
#include "Frame.h"
#include "FrameCutter.h"
#include "LinkController.h"
#include "ReplyParser.h"
#include "Simulator.h"
#include "TRS232.h"
#include "TextLog.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <vector>

namespace {
// One information set (INF 1..99) of unit 5 at version 2.2, brackets removed.
QList<QByteArray> informationSet()
{
    QList<QByteArray> frames;
    for (int item = 1; item <= 99; ++item) {
        const QByteArray value = item == 54 ? QByteArray("2.2") : QByteArray::number(item * 1.25, 'f', 2);
        QByteArray f = "HXQ005PCU9991INF" + Frame::threeDigits(item) + value;
        frames.append(f + Frame::threeDigits(Frame::checksum(f)));
    }
    return frames;
}
}

static void BM_ParseReplies(benchmark::State &state)
{
    MainState st;
    SequencerFlags seq;
    TextLog memo, info;
    LiveUnits live, replay;
    ReplyParser p(st, live, replay, seq, memo, info);
    p.setSender([](const QByteArray &) {});
    const QList<QByteArray> frames = informationSet();
    // Warm-up: the unit's version is known (checksums are tested from here on), and the traffic
    // memo has filled and been emptied once, as it does every 10000 lines while polling.
    for (int k = 0; k <= ReplyParser::MemoLimit / int(frames.size()) + 1; ++k)
        for (const QByteArray &f : frames)
            p.ProcessReply(f);
    const long before = AllocCounter::count();
    {
        AllocCounter::Counting counting;
        for (auto _ : state)
            for (const QByteArray &f : frames)
                p.ProcessReply(f);
    }
    const double n = double(state.iterations() * frames.size());
    state.SetItemsProcessed(state.iterations() * frames.size());
    state.counters["frames/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = double(AllocCounter::count() - before) / n;
    state.counters["info_lines"] = info.count();   // no checksum or conversion errors
}
BENCHMARK(BM_ParseReplies);

static void BM_CutAndParse(benchmark::State &state)
{
    MainState st;
    SequencerFlags seq;
    TextLog memo, info;
    LiveUnits live, replay;
    ReplyParser p(st, live, replay, seq, memo, info);
    p.setSender([](const QByteArray &) {});
    QByteArray stream;
    for (const QByteArray &f : informationSet())
        stream += "<" + f + ">\r\n";
    FrameCutter cutter;
    QList<QByteArray> out;
    qint64 frames = 0;
    for (auto _ : state) {
        for (qsizetype at = 0; at < stream.size(); at += 200) {   // reads of up to 200 bytes
            cutter.feed(QByteArrayView(stream).sliced(at, std::min<qsizetype>(200, stream.size() - at)), out);
            for (const QByteArray &f : out)
                p.ProcessReply(f);
            frames += out.size();
            out.clear();
        }
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_CutAndParse);

// Parse and memo of a received frame as the program wires them: the link's parser with its
// memos bound to the communication box, frames handed over a read at a time (about 200 bytes)
// with a turn of the event loop after each read, as the port delivers them. Arg 0: the box is
// hidden (as while polling); 1: the box is on screen and shows the traffic.
static void BM_ParseAndMemoAsWired(benchmark::State &state)
{
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    TRS232 box(link);
    if (state.range(0))
        box.show();
    QCoreApplication::processEvents();
    ReplyParser &p = link.parser();
    const QList<QByteArray> frames = informationSet();
    auto handOver = [&] {
        for (qsizetype i = 0; i < frames.size(); ++i) {
            p.ProcessReply(frames[i]);
            if (i % 7 == 6)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    };
    for (int k = 0; k <= ReplyParser::MemoLimit / int(frames.size()) + 1; ++k)
        handOver();
    for (auto _ : state)
        handOver();
    state.SetItemsProcessed(state.iterations() * frames.size());
    state.counters["us/frame"] = benchmark::Counter(double(state.iterations() * frames.size()) * 1e-6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseAndMemoAsWired)->Arg(0)->Arg(1);

// The link with its port open on a simulated controller.
struct OpenLink {
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    MainState st;
    SequencerFlags seq;
    LinkController link{st, seq};
    // Starts the simulator and opens the port; false (with the benchmark skipped) otherwise.
    bool open(benchmark::State &state)
    {
        sim.setTranscriptLimit(1000);
        LinkController::LineSettings s;
        s.port = dir.filePath("hxq");
        if (!sim.start(s.port.toStdString()))
            state.SkipWithError("simulator did not start");
        else if (!link.OpenRelaisBoxCommunictionPortClick(s))
            state.SkipWithError("port did not open");
        else
            return true;
        return false;
    }
};

// Processor time of the window thread per received frame, as the program handles it: the port
// drained as data arrives, frames cut and parsed, the traffic memo filled, the communication box
// (hidden, as while polling) attached. The simulator sends information sets of 99 frames.
static void BM_ReceivedFrameInTheLink(benchmark::State &state)
{
    OpenLink o;
    TRS232 box(o.link);
    if (!o.open(state))
        return;
    LinkController &link = o.link;
    hxqsim::Simulator &sim = o.sim;
    long parsed = 0;
    QObject::connect(&link, &LinkController::frameParsed, [&] { ++parsed; });
    auto threadCpuNs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
    };
    auto informationSets = [&](int sets) {
        const long target = parsed + 99L * sets;
        for (int k = 0; k < sets; ++k)
            sim.sendInformationSet(0);
        QElapsedTimer guard;
        guard.start();
        while (parsed < target && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return parsed >= target;
    };
    informationSets(2);   // warm up: the unit's version is known, the memo has its room
    double cpu = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = parsed;
        const double c0 = threadCpuNs();
        if (!informationSets(10)) {
            state.SkipWithError("information sets not handled");
            break;
        }
        cpu += threadCpuNs() - c0;
        frames += parsed - before;
    }
    if (frames > 0) {
        state.counters["cpu_us/frame"] = cpu / 1000.0 / double(frames);
        state.counters["memo_lines"] = link.comMemo().count();
    }
    link.CloseRelaisBoxCommunictionPortClick();
}
BENCHMARK(BM_ReceivedFrameInTheLink)->Iterations(30)->Unit(benchmark::kMillisecond);

// Wall time from the simulator's write of the last byte of a reply to the end of its parse.
static void BM_ReplyLatencyPty(benchmark::State &state)
{
    OpenLink o;
    if (!o.open(state))
        return;
    LinkController &link = o.link;
    hxqsim::Simulator &sim = o.sim;
    QEventLoop loop;
    hxqsim::Clock::time_point handled;
    QObject::connect(&link, &LinkController::frameParsed, &loop, [&] {
        handled = hxqsim::Clock::now();
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);

    std::vector<double> us;
    int item = 0;
    for (auto _ : state) {
        const size_t before = sim.transcriptSize();
        handled = {};
        sim.sendReply(0, "INF", 1 + (item++ % 98), "21.5");
        guard.start(1000);
        loop.exec();
        const auto sent = sim.findEntry(
            [](const hxqsim::TranscriptEntry &e) { return e.direction == hxqsim::Direction::ToProgram; }, before);
        if (!sent || handled == hxqsim::Clock::time_point{}) {
            state.SkipWithError("reply not handled");
            break;
        }
        us.push_back(std::chrono::duration<double, std::micro>(handled - sent->time).count());
    }
    if (!us.empty()) {
        std::sort(us.begin(), us.end());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
        state.counters["max_us"] = us.back();
    }
    link.CloseRelaisBoxCommunictionPortClick();
}
BENCHMARK(BM_ReplyLatencyPty)->Iterations(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
