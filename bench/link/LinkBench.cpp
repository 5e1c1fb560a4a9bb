// Reply parser throughput, and the time from the simulated controller writing a reply to the
// parser having handled it on a pseudo-terminal.
#include "Frame.h"
#include "FrameCutter.h"
#include "LinkController.h"
#include "ReplyParser.h"
#include "Simulator.h"
#include "TextLog.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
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
    ReplyParser p(st, seq, memo, info);
    p.setSender([](const QByteArray &) {});
    const QList<QByteArray> frames = informationSet();
    for (auto _ : state)
        for (const QByteArray &f : frames)
            p.ProcessReply(f);
    state.SetItemsProcessed(state.iterations() * frames.size());
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations() * frames.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseReplies);

static void BM_CutAndParse(benchmark::State &state)
{
    MainState st;
    SequencerFlags seq;
    TextLog memo, info;
    ReplyParser p(st, seq, memo, info);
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

// Wall time from the simulator's write of the last byte of a reply to the end of its parse.
static void BM_ReplyLatencyPty(benchmark::State &state)
{
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    if (!sim.start(dir.filePath("hxq").toStdString())) {
        state.SkipWithError("simulator did not start");
        return;
    }
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    LinkController::LineSettings s;
    s.port = dir.filePath("hxq");
    if (!link.OpenRelaisBoxCommunictionPortClick(s)) {
        state.SkipWithError("port did not open");
        return;
    }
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
