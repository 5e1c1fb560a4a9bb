/*
 * Connects the memory operations to pages at one end and to the simulator at the other, so that a
 * test can start an operation through memory and then inspect the cells that arrived, the recorded
 * window state or the report. SetUp opens the link first and then lets useLevel build the pages,
 * the host and the operations, which depend on each other in that order. A test may call useLevel
 * again for another user level; the link and the simulator stay as they are.
 */
#pragma once
// The settings memory operations on the settings pages of a plain window, the program's own
// link on a pseudo-terminal and a simulated controller (ID 5, group 'A'). The window's side of
// the host is recorded. Fixed pauses run at a tenth of their time.
#include "DefaultTable.h"
#include "EnduranceTest.h"
#include "LinkMemoryHost.h"
#include "MessageWindow.h"
#include "PagesFixture.h"
#include "SequencerFlags.h"
#include "Simulator.h"
#include <QElapsedTimer>

namespace MemoryTest {

// Turns the window's duties into plain fields that a test can read; the link side stays with the
// base class.
class WindowSide : public LinkMemoryHost {
public:
    WindowSide(LinkController &link, TForm3 &messages) : LinkMemoryHost(link), m_messages(messages) {}
    MessageView &messages() override { return m_messages; }
    int shownPage() const override { return page; }
    void showPage(int p) override
    {
        page = p;
        pagesShown << p;
    }
    void setWriteRunning(bool on) override
    {
        // The cancel button follows the write run both ways, but setCancelEnabled can still change
        // it on its own.
        writeRunning = on;
        cancelEnabled = on;
    }
    void setReadButtonEnabled(bool on) override { readEnabled = on; }
    void setCancelEnabled(bool on) override { cancelEnabled = on; }
    void setWaitBoxVisible(bool on) override { waitBox = on; }

    int page = 0;
    QList<int> pagesShown;
    bool writeRunning = false, readEnabled = true, cancelEnabled = false, waitBox = false;

private:
    TForm3 &m_messages;
};

class MemoryFixture : public PagesTest::PagesFixture {
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        unit = sim.addUnit({5, 'A', "2.2", 1});
        ASSERT_TRUE(sim.start());
        link = std::make_unique<LinkController>(state, seq);
        LinkController::LineSettings line;
        line.port = QString::fromStdString(sim.devicePath());
        ASSERT_TRUE(link->OpenRelaisBoxCommunictionPortClick(line));
        messages = std::make_unique<TForm3>();
        // These functions look at the fixture's members when called, so a test can change
        // runActive or sequencerShown halfway through an operation.
        seq.testRunActive = [this] { return runActive; };
        seq.windowShown = [this] { return sequencerShown; };
        seq.setMessage = [this](const QStringList &lines) { sequencerMessage = lines; };
        useLevel(UserLevel::Expert);
    }
    void TearDown() override
    {
        // The hooks lead into memory, so they are emptied before it is destroyed; memory in turn
        // goes before the host it was given.
        link->hooks() = LinkHooks();
        memory.reset();
        host.reset();
        link->CloseRelaisBoxCommunictionPortClick();
        link.reset();
    }

    // Pages at this user level with the default table, and the operations on them.
    void useLevel(UserLevel level)
    {
        link->hooks() = LinkHooks();
        // The old operations were given the current model and window, so they must go before build
        // replaces these.
        memory.reset();
        build(level);
        TestSupport::writeFile(tablePath(DefaultTable::FileName), DefaultTable::lines().join("\r\n").toLatin1() + "\r\n");
        model->ReadSettingsFromFile(tablePath(DefaultTable::FileName));
        host = std::make_unique<WindowSide>(*link, *messages);
        memory = std::make_unique<SettingsMemory>(
            SettingsMemory::Services{state, link->live(), seq, *model, endurance, TestSupport::dialogs(), *host, window.get()});
        LinkMemoryHost::connectHooks(link->hooks(), *memory);
        memory->setTimeScale(0.1);
        HXQPLUSINFO &u = link->live().unit(5).UnitInfo;
        u.nNetworkID = 5;
        u.cNetworkGroup = 'A';
        link->live().setCurrent(5);
        state.bCommandCompleted = true;
        // Drops dialogs recorded during the set-up, so that a test sees only its own.
        TestSupport::dialogs().clear();
    }

    // The link's 7 s limits pass this many times faster.
    void fastClock(int factor)
    {
        // Shared with the clock function, which outlives this call. With factor 10 a 7 s limit
        // passes in 0.7 s.
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        link->setClock([since, factor] { return since->elapsed() * factor; });
    }

    // Cell writes the controller received since mark: (address, value) in order.
    std::vector<std::pair<int, int>> cellWrites(size_t mark = 0) const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto &e : sim.received(mark))
            if (e.code() == "WEE") {
                // The first 16 characters are the frame head ending in the code; then come three
                // digits of address and three of value, so "150042" gives (150, 42).
                const std::string p = e.body().substr(16);
                out.emplace_back(std::stoi(p.substr(0, 3)), std::stoi(p.substr(3, 3)));
            }
        return out;
    }
    static std::vector<int> addresses(const std::vector<std::pair<int, int>> &writes)
    {
        std::vector<int> a;
        for (auto [address, value] : writes) a.push_back(address);
        return a;
    }

    QStringList report() const { return messages->reportLines(); }

    hxqsim::Simulator sim;
    int unit = 0;
    SequencerFlags seq;
    bool runActive = false;
    bool sequencerShown = false;
    QStringList sequencerMessage;   // the sequencer's message memo
    EnduranceTest endurance;
    std::unique_ptr<LinkController> link;
    std::unique_ptr<TForm3> messages;
    std::unique_ptr<WindowSide> host;
    std::unique_ptr<SettingsMemory> memory;
};
}
