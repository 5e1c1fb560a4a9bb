// Reply parser throughput and its heap allocations, the processor time of a received frame in
// the running link (port, cutting, parse, memos, communication box) against its floors, and the
// time from the simulated controller writing a reply to the parser having handled it on a
// pseudo-terminal.
#include "AllocCounter.h"
#include "BenchMain.h"
#include "Frame.h"
#include "FrameCutter.h"
#include "LinkController.h"
#include "ProcessSched.h"
#include "ReplyParser.h"
#include "Simulator.h"
#include "TRS232.h"
#include "TextLog.h"
#include "UnitCommands.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <unistd.h>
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
    UnitCommands commands(link);
    TRS232 box(link, commands);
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

namespace {
// The thread's processor time in user space (the program, Qt, the C library), without the
// kernel's; the kernel's split is sampled, so it holds over many frames only.
double threadUserNs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec) * 1e9 + double(u.ru_utime.tv_usec) * 1e3;
}

// How often the thread has waited so far (each wait ends in a wake-up).
long threadWaits()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_nvcsw;
}

// Hands prepared line bytes to the simulator from a thread of its own: the writes in order, the
// given number of times; joined when it goes.
class Feeder {
public:
    Feeder(hxqsim::Simulator &sim, const std::vector<std::string> &writes, int times)
        : m_thread([&sim, &writes, times] {
              pthread_setname_np(pthread_self(), "feeder");
              for (int k = 0; k < times; ++k)
                  for (const std::string &w : writes)
                      sim.sendRaw(w);
          })
    {
    }
    ~Feeder() { m_thread.join(); }

private:
    std::thread m_thread;
};

// Processor time per frame of the frames, the given number of times in a row, cut and parsed
// bare (no port, no event loop, no box) in reads of 4096 bytes, on this thread.
struct ParseFloor {
    double us = 0;
    ParseFloor(const std::vector<std::string> &frames, int times)
    {
        MainState st;
        SequencerFlags seq;
        TextLog memo(ReplyParser::MemoLimit), info;
        LiveUnits live, replay;
        ReplyParser p(st, live, replay, seq, memo, info);
        p.setSender([](const QByteArray &) {});
        QByteArray stream;
        for (int k = 0; k < times; ++k)
            for (const std::string &f : frames)
                stream += QByteArray::fromStdString(f);
        FrameCutter cutter;
        auto cutAndParse = [&] {
            for (qsizetype at = 0; at < stream.size(); at += 4096)
                cutter.feed(QByteArrayView(stream).sliced(at, std::min<qsizetype>(4096, stream.size() - at)),
                            [&p](QByteArrayView f) { p.ProcessReply(f); });
        };
        // Until the memo has had its size.
        for (int k = 0; k <= ReplyParser::MemoLimit / int(frames.size() * size_t(times)) + 1; ++k)
            cutAndParse();
        constexpr int Rounds = 100;
        const double c0 = threadCpuNs();
        for (int k = 0; k < Rounds; ++k)
            cutAndParse();
        us = (threadCpuNs() - c0) / 1000.0 / double(size_t(Rounds * times) * frames.size());
    }
};

// Processor time per frame of taking the writes, the given number of times in a row, from the
// simulator's pseudo-terminal with bare poll, sleep and read calls on this thread, in the link's
// passes: the first bytes wait PassMs, then all that the line holds is read; a pass that brings
// BusyLineBytes or more leaves the bytes read as they come until a read brings less. The feeder
// as in the link. Zero when the line could not be read.
struct ReadFloor {
    double us = 0;
    double framesPerWakeUp = 0;
    ReadFloor(hxqsim::Simulator &sim, const std::vector<std::string> &writes, int times, size_t framesPerTime)
    {
        const int fd = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        QElapsedTimer connected;
        connected.start();
        while (!sim.programConnected() && connected.elapsed() < 2000)
            QThread::msleep(1);
        QThread::msleep(20);   // the simulator has seen the line open
        size_t bytes = 0;
        for (const std::string &w : writes)
            bytes += w.size() * size_t(times);
        constexpr int Rounds = 30;
        const timespec pass{0, LinkController::PassMs * 1000000L};
        double cpu = 0;
        long waits = 0;
        bool complete = sim.programConnected();
        for (int k = 0; k < Rounds && complete; ++k) {
            Feeder feeder(sim, writes, times);
            size_t got = 0;
            bool busy = false;
            char buf[4096];
            const double c0 = threadCpuNs();
            const long w0 = threadWaits();
            while (got < bytes) {
                pollfd pf{fd, POLLIN, 0};
                if (::poll(&pf, 1, 2000) <= 0)
                    break;
                if (!busy)
                    clock_nanosleep(CLOCK_MONOTONIC, 0, &pass, nullptr);
                size_t taken = 0;
                for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
                    taken += size_t(n);
                got += taken;
                busy = taken >= size_t(LinkController::BusyLineBytes);
            }
            cpu += threadCpuNs() - c0;
            waits += threadWaits() - w0;
            complete = got == bytes;
        }
        ::close(fd);
        if (complete && waits > 0) {
            const double n = double(Rounds) * double(size_t(times) * framesPerTime);
            us = cpu / 1000.0 / n;
            framesPerWakeUp = n / double(waits);
        }
    }
};
}

// Processor time of the window thread per received frame, as the program handles it: the port
// read in passes, frames cut and parsed, the traffic memo filled, the communication box
// (hidden, as while polling) attached, the thread waiting in its event loop in between. The
// line bytes of the information sets (99 frames each) are made before the timing and handed to
// the simulator by a thread of their own, so the window thread runs only the program.
// small_writes 0: a whole set per write; 1: a frame per write. Both come far faster than the
// line and the link takes both in its passes (PassMs after the first bytes, then bytes as they
// come while reads bring BusyLineBytes or more), so the second measures what a stream cut into
// small writes costs in those passes, not a wake-up per frame.
// Floors in the same run, on the same thread: the same bytes cut and parsed bare, and taken
// from the same pseudo-terminal by bare poll, sleep and read calls in the same passes.
static void BM_ReceivedFrameInTheLink(benchmark::State &state)
{
    const bool framePerWrite = state.range(0) != 0;
    OpenLink o;
    UnitCommands commands(o.link);
    TRS232 box(o.link, commands);
    if (!o.open(state))
        return;
    LinkController &link = o.link;
    hxqsim::Simulator &sim = o.sim;
    char name[16] = {};   // the thread's name while measured, for profiles
    pthread_getname_np(pthread_self(), name, sizeof name);
    pthread_setname_np(pthread_self(), "window");

    QEventLoop loop;
    long parsed = 0, target = 0;
    QObject::connect(&link, &LinkController::frameParsed, &loop, [&] {
        if (++parsed == target)
            loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);

    // The line bytes: each frame, and each set as one write or a frame per write.
    std::vector<std::string> frames;
    for (const QByteArray &f : informationSet())
        frames.push_back('<' + f.toStdString() + '>');
    std::vector<std::string> writes = frames;
    if (!framePerWrite) {
        std::string whole;
        for (const std::string &f : frames)
            whole += f;
        writes = {whole};
    }
    constexpr int SetsPerRound = 10;
    long allocs = 0, waits = 0;
    double user = 0;
    // Processor time of the window thread for this many sets; negative when they did not all come.
    auto informationSets = [&](int sets) {
        target = parsed + long(frames.size()) * sets;
        guard.start(10000);
        Feeder feeder(sim, writes, sets);
        const long a0 = AllocCounter::count();
        const double c0 = threadCpuNs(), u0 = threadUserNs();
        const long w0 = threadWaits();
        {
            AllocCounter::Counting counting;
            loop.exec();
        }
        const double cpu = threadCpuNs() - c0;
        user += threadUserNs() - u0;
        waits += threadWaits() - w0;
        allocs += AllocCounter::count() - a0;
        guard.stop();
        return parsed >= target ? cpu : -1.0;
    };
    // Warm up: the unit's version is known, the traffic memo has been filled and emptied once.
    informationSets(ReplyParser::MemoLimit / int(frames.size()) + 1);
    double cpu = 0;
    long received = 0;
    allocs = 0;
    waits = 0;
    user = 0;
    for (auto _ : state) {
        const long before = parsed;
        const double c = informationSets(SetsPerRound);
        if (c < 0) {
            state.SkipWithError("information sets not handled");
            break;
        }
        cpu += c;
        received += parsed - before;
    }
    const long memoLines = link.comMemo().count();
    pthread_setname_np(pthread_self(), name);
    link.CloseRelaisBoxCommunictionPortClick();
    if (received == 0)
        return;

    const ParseFloor parseFloor(frames, SetsPerRound);
    const ReadFloor readFloor(sim, writes, SetsPerRound, frames.size());

    const double us = cpu / 1000.0 / double(received);
    state.counters["cpu_us/frame"] = us;
    state.counters["user_us/frame"] = user / 1000.0 / double(received);
    state.counters["frames/wake-up"] = double(received) / double(std::max(1L, waits));
    state.counters["allocs/frame"] = double(allocs) / double(received);
    state.counters["memo_lines"] = memoLines;
    state.counters["parse_floor_us"] = parseFloor.us;
    state.counters["x_parse_floor"] = us / parseFloor.us;
    if (readFloor.us > 0) {
        state.counters["read_floor_us"] = readFloor.us;
        state.counters["read_floor_frames/wake-up"] = readFloor.framesPerWakeUp;
        state.counters["x_read_floor"] = us / readFloor.us;
    }
}
BENCHMARK(BM_ReceivedFrameInTheLink)
    ->ArgName("small_writes")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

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
