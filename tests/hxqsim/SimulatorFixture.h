#pragma once
// The fixture shared by the simulator's tests: one simulator and a plain reader on its pty.
#include "PtyPeer.h"
#include "Simulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace hxqsim_test {

using hxqsim::Direction;
using hxqsim::TranscriptEntry;
using hxqsim::UnitConfig;
using Clock = std::chrono::steady_clock;

// Bound for waits that end as soon as what is awaited has come; it only matters on failure.
constexpr int kLong = 10000;

inline double msSince(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class SimulatorTest : public ::testing::Test {
protected:
    hxqsim::Simulator sim;
    std::unique_ptr<PtyPeer> peer;

    void start(const std::vector<UnitConfig> &units = {{5, 'A', "2.2", 1}},
               const std::string &link = {})
    {
        for (const UnitConfig &u : units)
            sim.addUnit(u);
        sim.setResetSilenceMs(200);
        ASSERT_TRUE(sim.start(link)) << sim.lastError();
        peer = std::make_unique<PtyPeer>(sim.devicePath());
        ASSERT_TRUE(peer->isOpen());
    }

    // Sends body and collects the expected replies (the timeout only matters when they fail to come).
    std::vector<Reply> ask(const std::string &body, size_t expect)
    {
        peer->send(body);
        return peer->replies(expect, kLong);
    }

    // Sends body (when given), then a dip-switch request to all units as a probe. The simulator
    // answers in order, so everything body brought comes before the probe's first reply: returns
    // those frames, and reads the probe's replies from `probeReplies` units. No timing involved.
    std::vector<std::string> beforeProbe(const std::string &body, size_t probeReplies = 1)
    {
        if (!body.empty())
            peer->send(body);
        peer->send("PCU999HXQ999ZRDS");
        std::vector<std::string> before;
        for (;;) {
            std::vector<std::string> f = peer->frames(1, kLong);
            if (f.empty()) {
                ADD_FAILURE() << "no reply to the probe after " << body;
                return before;
            }
            if (hxqsim_test::decode(f[0]).code == "RDS")
                break;
            before.push_back(f[0]);
        }
        if (probeReplies > 1) {
            EXPECT_EQ(peer->frames(probeReplies - 1, kLong).size(), probeReplies - 1);
        }
        return before;
    }

    // Waits (without a time bound that matters) until the simulator has taken a frame with this
    // code from index `from` on, and returns what it noted about it.
    std::string noteOfReceived(const std::string &code, size_t from)
    {
        auto e = sim.waitFor([&code](const TranscriptEntry &t) {
            return t.direction == Direction::FromProgram && t.code() == code;
        }, kLong, from);
        return e ? e->note : std::string("(not received)");
    }
};

}  // namespace hxqsim_test
