/*
 * A switch that records its settings shows that PollPause turns polling off and puts the earlier
 * state back, at the latest when its scope ends.
 */
#include "PollPause.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Switch {
    bool on;
    std::vector<bool> sets;
    bool pollSwitch() const { return on; }
    void setPollSwitch(bool v)
    {
        on = v;
        sets.push_back(v);
    }
};

bool leaveEarly(Switch &s, bool early)
{
    const PollPause poll(s);
    if (early) return false;
    return true;
}

} // namespace

TEST(PollPause, SwitchesOffAndPutsTheRememberedStateBackOnEveryPath)
{
    for (bool was : {true, false}) {
        for (bool early : {true, false}) {
            Switch s{was, {}};
            (void)leaveEarly(s, early);
            // With was false this is {false, false}: the restore is written even though nothing
            // changes.
            EXPECT_EQ(s.sets, (std::vector<bool>{false, was})) << was << early;
            EXPECT_EQ(s.on, was);
        }
    }
}

TEST(PollPause, LaterStartAndEarlyRestoreKeepTheirOrder)
{
    Switch s{true, {}};
    {
        PollPause poll(s, PollPause::Start::Later);
        EXPECT_TRUE(s.sets.empty());
        // Set directly, so sets stays empty; the later true proves the state was remembered at
        // construction, not by off().
        s.on = false;            // changed by someone else before the pause starts
        poll.off();
        poll.restore();          // back to the state remembered at the start
        EXPECT_EQ(s.sets, (std::vector<bool>{false, true}));
    }
    EXPECT_EQ(s.sets, (std::vector<bool>{false, true}));   // no second restore at the end
    {
        PollPause poll(s);
        poll.restore();
        // Switching off again after a restore makes the destructor restore once more, so this
        // scope adds false, true, false, true.
        poll.off();
    }
    EXPECT_EQ(s.sets, (std::vector<bool>{false, true, false, true, false, true}));
}
