// A write of all settings and a read of the whole memory against the simulated controller
// replying at the line rate (38400 baud), as a ratio to their floor: the frames sent (line time
// and the 1 ms pacing after each byte), the line time of the replies and the fixed pauses.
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
#include <map>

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
    void setSequencerMessage(const QStringList &) override {}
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
        state.nUserLevel = 2;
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
        pages = std::make_unique<SettingsPages>(parents, SettingsPages::Host{state, DialogService::instance(),
                                                                             [this] { return &messages; }, {}, &window});
        const QString table = state.sSettingsDir + DefaultTable::FileName;
        QFile f(table);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(DefaultTable::lines().join("\r\n").toLatin1() + "\r\n");
        f.close();
        pages->ReadSettingsFromFile(table);
        host = std::make_unique<Host>(*link, messages);
        memory = std::make_unique<SettingsMemory>(
            SettingsMemory::Services{state, link->live(), seq, *pages, endurance, DialogService::instance(), *host, &window});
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

    // Floor of what the line carried since mark, plus the fixed pauses; frames sent more than once.
    struct Line {
        double floorMs = 0;
        int repeats = 0;
    };
    Line line(size_t mark, double pausesMs) const
    {
        Line l{pausesMs, 0};
        std::map<std::string, int> sent;
        std::string last;
        const std::vector<hxqsim::TranscriptEntry> all = sim.transcript();
        for (size_t i = mark; i < all.size(); ++i) {
            const hxqsim::TranscriptEntry &e = all[i];
            const double bytes = double(e.frame.size());
            if (e.direction == hxqsim::Direction::FromProgram) {
                l.floorMs += bytes * (ByteLineMs + PacingMs);
                if (e.frame == last) ++l.repeats;
                last = e.frame;
            } else {
                l.floorMs += bytes * ByteLineMs;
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

// Runs the operation once per iteration; pausesMs are its fixed pauses.
template <class Op> void measure(benchmark::State &state, Op op, double pausesMs)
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
        const Bench::Line l = b.line(mark, pausesMs);
        floor.push_back(l.floorMs);
        repeats += l.repeats;
    }
    report(state, wall, floor, repeats);
}

// 500 ms after the poll switch, 1000 ms before the temperature page, 100 + 50 ms after the marker.
static void BM_WriteAllSettings(benchmark::State &state)
{
    measure(state, [](SettingsMemory &m) { return m.writeAllSettings() == SettingsMemory::WriteOutcome::Done; },
            500 + 1000 + 100 + 50);
}
BENCHMARK(BM_WriteAllSettings)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1000 ms with the read button disabled, 100 ms after the first reply.
static void BM_ReadWholeMemory(benchmark::State &state)
{
    measure(state, [](SettingsMemory &m) { return m.readSettings() == SettingsMemory::ReadOutcome::Done; }, 1000 + 100);
}
BENCHMARK(BM_ReadWholeMemory)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) { return runWithWindows(argc, argv); }
