// The poll tick against a recording host: steps, watchdog, link status, autolog, settings read.
#include "PollCycle.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace {
class FakeHost : public PollHost {
public:
    bool pollSwitchOn() const override { return poll; }
    int infoCounter() const override { return counter; }
    void setInfoCounter(int v) override { counter = v; }
    int aliveCounter() const override { return alive; }
    void setAliveCounter(int v) override { alive = v; }
    bool sendNdi() const override { return ndi; }
    void setSendNdi(bool v) override { ndi = v; }
    void setCommandCompleted(bool v) override { completed = v; }
    bool currentUnitAutologActive() const override { return autolog; }
    bool pagesEnabled() const override { return pages; }
    UserLevel userLevel() const override { return level; }
    void refreshDisplay() override { log << "refresh"; }
    void sendFrame(const QString &f) override { log << f, sent << f; }
    void scheduleSettingsRead() override { log << "read"; }
    void setPollTimerActive(bool on) override { log << (on ? "timer on" : "timer off"); }
    void showAutologMessage() override { log << "message"; }
    void setCommandButtons(Buttons b) override { buttons = b; }
    void showConnected() override { status = "CONNECTED"; }
    void showDisconnected() override { status = "DISCONNECTED", ++clears; }

    bool poll = true, ndi = true, completed = true, autolog = false, pages = true;
    int counter = 2, alive = 0, clears = 0;
    UserLevel level = UserLevel::Customer;
    Buttons buttons = Buttons::Connected;
    QString status = "DISCONNECTED";
    QStringList log, sent;
};

QString shortName(const QString &frame) { return frame.mid(14, 3); }

// Runs n ticks and gives the request sent in each ("" for none).
QStringList ticks(FakeHost &h, PollCycle &p, int n, const std::function<void(int)> &after = {})
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        h.sent.clear();
        p.tick();
        out << (h.sent.isEmpty() ? QString() : shortName(h.sent.join(",")));
        if (after) after(i);
    }
    return out;
}
}

TEST(PollCycleTick, SilentLineAfterStart)
{
    FakeHost h;
    PollCycle p(h);
    // Counter 2 from the start-up: network information first, information on the fourth tick,
    // then every sixth tick with the status step three ticks after; a dead link asks for the
    // network information at every status step.
    EXPECT_EQ(ticks(h, p, 16), QStringList({"NDI", "", "", "INF", "", "", "NDI", "", "", "INF", "", "", "NDI", "", "", "INF"}));
    EXPECT_EQ(h.status, "DISCONNECTED");
    EXPECT_EQ(h.buttons, PollHost::Buttons::Disabled);
    EXPECT_EQ(h.log.first(), "refresh");
}

TEST(PollCycleTick, AnsweringUnitGetsInformationEveryFiveTicks)
{
    FakeHost h;
    PollCycle p(h);
    // The unit completes its information set within the tick that asked for it: counter 1.
    const QStringList got = ticks(h, p, 14, [&](int) {
        if (h.sent.contains(PollCycle::infoRequest())) h.counter = 1, h.alive = 10;
        else if (!h.sent.isEmpty()) h.alive = 10;
    });
    // The first tick found the link still dead, so the next status step asks for the network
    // information once more; from then on status requests.
    EXPECT_EQ(got, QStringList({"NDI", "", "", "INF", "", "NDI", "", "", "INF", "", "STA", "", "", "INF"}));
    EXPECT_EQ(h.status, "CONNECTED");
    EXPECT_EQ(h.buttons, PollHost::Buttons::Connected);
}

TEST(PollCycleTick, DisconnectedOnExactlyTheTenthSilentTick)
{
    FakeHost h;
    h.alive = 10;   // a reply has just come
    PollCycle p(h);
    for (int i = 1; i <= 9; ++i) {
        p.tick();
        EXPECT_EQ(h.status, "CONNECTED") << i;
    }
    h.ndi = false;
    p.tick();
    EXPECT_EQ(h.status, "DISCONNECTED");
    EXPECT_EQ(h.alive, 0);
    EXPECT_TRUE(h.ndi);   // the next status step asks for the network information again
    p.tick();
    EXPECT_EQ(h.clears, 2);  // the dead link is shown again on every tick
    EXPECT_EQ(h.alive, 0);
}

TEST(PollCycleTick, ButtonsByLevelAndDuringAWrite)
{
    FakeHost h;
    PollCycle p(h);
    h.level = UserLevel::Developer;
    p.tick();
    EXPECT_EQ(h.buttons, PollHost::Buttons::Developer);
    EXPECT_EQ(h.status, "DISCONNECTED");

    // A settings write disables the pages: replies keep coming, the status stays as it is.
    FakeHost w;
    PollCycle q(w);
    w.level = UserLevel::Developer;
    w.pages = false;
    w.status = "CONNECTED";
    for (int alive : {10, 0}) {
        w.alive = alive;
        q.tick();
        EXPECT_EQ(w.status, "CONNECTED");
        EXPECT_EQ(w.buttons, PollHost::Buttons::Disabled);
        EXPECT_EQ(w.clears, 0);
    }
}

TEST(PollCycleTick, AutologIsSwitchedOffBeforeTheInformationRequest)
{
    FakeHost h;
    h.counter = 5;
    h.autolog = true;
    PollCycle p(h);
    p.tick();
    EXPECT_EQ(h.log, QStringList({"refresh", "timer off", "<PCU999HXQ999ZAL0>", "message", "timer on", "<PCU999HXQ999ZINF>"}));
    EXPECT_EQ(h.counter, 0);
    EXPECT_FALSE(h.completed);
}

TEST(PollCycleTick, SettingsReadRunsBeforeCounterZeroAndInformation)
{
    FakeHost h;
    h.counter = 7;   // set by the parser when the automatic read is due
    PollCycle p(h);
    p.tick();
    EXPECT_EQ(h.log, QStringList({"refresh", "read"}));
    // A tick while the read runs sends nothing and does not read again, whether the read has the
    // switch off or not.
    h.poll = false;
    p.tick();
    h.poll = true;
    p.tick();
    EXPECT_EQ(h.log, QStringList({"refresh", "read", "refresh", "refresh"}));
    h.log.clear();
    p.settingsReadDone();
    EXPECT_EQ(h.log, QStringList({"<PCU999HXQ999ZINF>"}));
    EXPECT_EQ(h.counter, 0);
    // The read is over: the next tick steps the cycle again.
    p.tick();
    EXPECT_EQ(h.counter, 1);
}

TEST(PollCycleTick, SwitchOffSendsNothingButWatchesTheLink)
{
    FakeHost h;
    h.poll = false;
    h.alive = 2;
    PollCycle p(h);
    EXPECT_EQ(ticks(h, p, 3), QStringList({"", "", ""}));
    EXPECT_EQ(h.counter, 2);
    EXPECT_EQ(h.status, "DISCONNECTED");
    // Back on (the switch handler set the counter to 0): status on the third tick, information on the sixth.
    h.poll = true;
    h.counter = 0;
    h.alive = 10;
    EXPECT_EQ(ticks(h, p, 6), QStringList({"", "", "NDI", "", "", "INF"}));
}
