// A write of all settings and a read of the whole memory against the simulated controller
// replying at the line rate (38400 baud), as a ratio to their floor.
//
// Write floor = fixed pauses + sent bytes x max(line time, 1 ms pacing) + reply bytes x line time:
// a byte is on the line during the pause that follows it, so a sent byte costs the longer of the
// two, not their sum; an acknowledgement is awaited before the next frame goes out.
// Read floor = 1000 ms + sent bytes x max(line time, 1 ms pacing) + max(100 ms, reply bytes x line
// time): the 100 ms wait after the first reply runs while the remaining replies arrive.
#include "BenchMain.h"
#include "DefaultTable.h"
#include "DialogService.h"
#include "EnduranceTest.h"
#include "LinkMemoryHost.h"
#include "MessageWindow.h"
#include "SequencerFlags.h"
#include "SettingsPages.h"
#include "Simulator.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>

namespace {
constexpr double ByteLineMs = 10.0 / 38400.0 * 1000.0;   // start, 8 data and stop bits
constexpr double PacingMs = 1.0;

class Host : public LinkMemoryHost {
public:
    Host(LinkController &link, TForm3 &messages) : LinkMemoryHost(link), m_messages(messages) {}
    MessageView &messages() override { return m_messages; }
    int shownPage() const override { return m_page; }
    void showPage(int page) override { m_page = page; }
    void setWriteRunning(bool) override {}
    void setReadButtonEnabled(bool) override {}
    void setCancelEnabled(bool) override {}
    void setWaitBoxVisible(bool) override {}
private:
    TForm3 &m_messages;
    int m_page = 0;
};

// Settings pages with the default table, the link on the simulator's line, and the operations.
struct Bench {
    QTemporaryDir dir;
    hxqsim::Simulator sim;
    MainState state;
    SequencerFlags seq;
    EnduranceTest endurance;
    std::unique_ptr<LinkController> link;
    QWidget window;
    std::unique_ptr<SettingsModel> model;
    std::unique_ptr<SettingsPages> pages;
    TForm3 messages;
    std::unique_ptr<Host> host;
    std::unique_ptr<SettingsMemory> memory;
    bool ready = false;

    Bench()
    {
        sim.addUnit({5, 'A', "2.2", 1});
        sim.setPacing(true);
        if (!sim.start()) return;
        state.nUserLevel = UserLevel::Expert;
        state.setBaseDir(dir.path());
        QDir().mkpath(state.sSettingsDir);
        link = std::make_unique<LinkController>(state, seq);
        LinkController::LineSettings line;
        line.port = QString::fromStdString(sim.devicePath());
        if (!link->OpenRelaisBoxCommunictionPortClick(line)) return;
        SettingsPages::Parents parents;
        parents.temperature = new QWidget(&window);
        parents.activator = new QWidget(&window);
        parents.common = new QWidget(&window);
        parents.network = new QWidget(&window);
        model = std::make_unique<SettingsModel>(SettingsModel::Host{state, DialogService::instance(), {}, &window});
        pages = std::make_unique<SettingsPages>(parents, *model, SettingsPages::Host{state, DialogService::instance(), &window});
        pages->build();   // the write and read buttons stand on the settings pages, so these are shown
        const QString table = state.sSettingsDir + DefaultTable::FileName;
        QFile f(table);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(DefaultTable::lines().join("\r\n").toLatin1() + "\r\n");
        f.close();
        model->ReadSettingsFromFile(table);
        host = std::make_unique<Host>(*link, messages);
        memory = std::make_unique<SettingsMemory>(
            SettingsMemory::Services{state, link->live(), seq, *model, endurance, DialogService::instance(), *host, &window});
        LinkMemoryHost::connectHooks(link->hooks(), *memory);
        seq.windowShown = [] { return true; };   // as in a production test: no question, no comparison
        HXQPLUSINFO &u = link->live().unit(5).UnitInfo;
        u.nNetworkID = 5;
        u.cNetworkGroup = 'A';
        link->live().setCurrent(5);
        state.bCommandCompleted = true;
        ready = true;
    }
    ~Bench()
    {
        if (link) {
            link->hooks() = LinkHooks();
            link->CloseRelaisBoxCommunictionPortClick();
        }
    }

    // What the line carried since mark; frames sent more than once.
    struct Line {
        double sentBytes = 0;
        double replyBytes = 0;
        int repeats = 0;
    };
    Line line(size_t mark) const
    {
        Line l;
        std::string last;
        const std::vector<hxqsim::TranscriptEntry> all = sim.transcript();
        for (size_t i = mark; i < all.size(); ++i) {
            const hxqsim::TranscriptEntry &e = all[i];
            const double bytes = double(e.frame.size());
            if (e.direction == hxqsim::Direction::FromProgram) {
                l.sentBytes += bytes;
                if (e.frame == last) ++l.repeats;
                last = e.frame;
            } else {
                l.replyBytes += bytes;
            }
        }
        return l;
    }
};

void report(benchmark::State &state, const std::vector<double> &wall, const std::vector<double> &floor, int repeats)
{
    double w = 0, f = 0;
    for (size_t i = 0; i < wall.size(); ++i) {
        w += wall[i];
        f += floor[i];
    }
    state.counters["wall_ms"] = w / double(wall.size());
    state.counters["floor_ms"] = f / double(wall.size());
    state.counters["ratio"] = w / f;
    state.counters["sent_again"] = repeats;
}
}

constexpr double SentByteMs = ByteLineMs > PacingMs ? ByteLineMs : PacingMs;

// Runs the operation once per iteration; floorOf turns what the line carried into its floor.
template <class Op, class Floor> void measure(benchmark::State &state, Op op, Floor floorOf)
{
    Bench b;
    if (!b.ready) {
        state.SkipWithError("simulator or port did not start");
        return;
    }
    std::vector<double> wall, floor;
    int repeats = 0;
    for (auto _ : state) {
        const size_t mark = b.sim.transcriptSize();
        QElapsedTimer t;
        t.start();
        const bool done = op(*b.memory);
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!done) {
            state.SkipWithError("the operation failed");
            return;
        }
        const Bench::Line l = b.line(mark);
        floor.push_back(floorOf(l));
        repeats += l.repeats;
    }
    report(state, wall, floor, repeats);
}

// Fixed pauses: 500 ms after the poll switch, 1000 ms before the temperature page, 100 + 50 ms
// after the marker.
static void BM_WriteAllSettings(benchmark::State &state)
{
    measure(state, [](SettingsMemory &m) { return m.writeAllSettings() == SettingsMemory::WriteOutcome::Done; },
            [](const Bench::Line &l) { return 500 + 1000 + 100 + 50 + l.sentBytes * SentByteMs + l.replyBytes * ByteLineMs; });
}
BENCHMARK(BM_WriteAllSettings)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1000 ms with the read button disabled; the 100 ms after the first reply overlap the replies.
static void BM_ReadWholeMemory(benchmark::State &state)
{
    measure(state, [](SettingsMemory &m) { return m.readSettings() == SettingsMemory::ReadOutcome::Done; },
            [](const Bench::Line &l) { return 1000 + l.sentBytes * SentByteMs + std::max(100.0, l.replyBytes * ByteLineMs); });
}
BENCHMARK(BM_ReadWholeMemory)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
