// The waits without a port: acknowledgements are fed to the parser from timers, and a fast
// clock stands in for the 7 s and 10 s limits.
#include "Frame.h"
#include "LinkController.h"
#include <QTimer>
#include <memory>
#include <gtest/gtest.h>

namespace {
// A link whose port is never opened, with its signals recorded. Sent frames are still written to
// the memo, so the tests count sends there and answer by handing replies straight to the parser.
struct Waits : ::testing::Test {
    MainState st;
    SequencerFlags seq;
    LinkController link{st, seq};
    QList<bool> boxVisible;
    QStringList boxTexts;
    int sends = 0;
    // Time of the fast clock in milliseconds. It is never set back, so a second wait in the same
    // test starts where the first one ended.
    qint64 fakeNow = 0;

    void SetUp() override
    {
        QObject::connect(&link, &LinkController::waitBoxVisible, [this](bool v) { boxVisible << v; });
        QObject::connect(&link, &LinkController::waitBoxText, [this](const QString &t) { boxTexts << t; });
        // A line that starts with '<' is a frame going out; replies are logged without it and do
        // not count.
        QObject::connect(&link.comMemo(), &TextLog::lineAdded, [this](const QString &l) {
            if (l.startsWith('<'))
                ++sends;
        });
    }
    // Every look at the clock moves it on by stepMs.
    void fastClock(int stepMs)
    {
        link.setClock([this, stepMs] { return fakeNow += stepMs; });
    }
    // Parses frame once the n-th frame has been sent.
    void replyAfterSends(int n, const QByteArray &frame)
    {
        // Shared because the stored slot outlives this call. Without it, a further memo line
        // arriving while sends still equals n would schedule the reply again.
        auto done = std::make_shared<bool>(false);
        // Slots run in the order they were connected, and the counter was connected in SetUp, so
        // sends already includes the frame just logged.
        QObject::connect(&link.comMemo(), &TextLog::lineAdded, &link, [this, n, frame, done](const QString &) {
            if (sends == n && !*done) {
                *done = true;
                // Runs on the next turn of the event loop, so the reply arrives while the link is
                // waiting and not inside its logging of the send.
                QTimer::singleShot(0, &link, [this, frame] { link.parser().ProcessReply(frame); });
            }
        });
    }
};
}

TEST_F(Waits, CompletionAlreadyThereReturnsAtOnce)
{
    st.bCommandCompleted = true;
    // Set beforehand so that its clearing by the wait can be seen.
    st.bWriteAcknowledged = true;
    EXPECT_TRUE(link.WaitForCommandCompletion());
    EXPECT_EQ(boxVisible, (QList<bool>{true, false}));
    EXPECT_TRUE(boxTexts.isEmpty());
    EXPECT_FALSE(st.bWriteAcknowledged) << "the wait clears the acknowledgement";
}

TEST_F(Waits, CompletionArrivesFromAStatusReply)
{
    // A status reply is what completes a command. The quarter second on the real clock leaves time
    // for the countdown text to appear at least once.
    QTimer::singleShot(250, &link, [this] { link.parser().ProcessReply("HXQ001PCU999ZSTA000" "0" "000"); });
    EXPECT_TRUE(link.WaitForCommandCompletion());
    EXPECT_FALSE(boxTexts.isEmpty());
    EXPECT_TRUE(boxTexts.first().startsWith("Waiting for command completion : "));
    EXPECT_TRUE(boxTexts.first().endsWith(" seconds before timeout"));
}

TEST_F(Waits, CompletionTimesOutAfterTenSecondsAndMirrorsIntoTheSequencer)
{
    QStringList timeoutTexts;
    // Captured by reference, so the second half of the test can end the run without replacing the
    // callback.
    bool runActive = true;
    seq.testRunActive = [&] { return runActive; };
    seq.setTimeoutText = [&](const QString &t) { timeoutTexts << t; };
    fastClock(1000);   // 1 s per look: 10 s in a few passes
    EXPECT_FALSE(link.WaitForCommandCompletion());
    EXPECT_TRUE(st.bWaitTimedOut);
    // During a run the sequencer gets the same texts as the box, in the same order.
    EXPECT_EQ(timeoutTexts, boxTexts);
    EXPECT_EQ(boxTexts.last(), "Waiting for command completion : 0.00 seconds before timeout");
    EXPECT_EQ(boxVisible.last(), false);

    runActive = false;
    timeoutTexts.clear();
    EXPECT_FALSE(link.WaitForCommandCompletion());
    EXPECT_TRUE(timeoutTexts.isEmpty());
}

TEST_F(Waits, WriteIsResentUntilAcknowledged)
{
    // Two sends go unanswered and the third is acknowledged, so the wait must send exactly three
    // times.
    replyAfterSends(3, "OK");
    EXPECT_TRUE(link.WriteAndCheckTimeout(Frame::memoryWrite(10, 20)));
    EXPECT_EQ(sends, 3);
    EXPECT_EQ(link.comMemo().lines().first(), QString::fromLatin1(Frame::complete(Frame::memoryWrite(10, 20))));
    EXPECT_FALSE(st.bWriteAborted);
    EXPECT_TRUE(boxTexts.last().startsWith("Writing data to HXQ PRO...Waiting for reply... "));
    EXPECT_TRUE(boxVisible.isEmpty()) << "the write wait neither shows nor hides the box";
}

TEST_F(Waits, WriteNeverAcknowledgedAbortsAfterSevenSeconds)
{
    fastClock(500);
    EXPECT_FALSE(link.WriteAndCheckTimeout(Frame::memoryWrite(10, 20)));
    EXPECT_TRUE(st.bWaitTimedOut);
    EXPECT_TRUE(st.bWriteAborted);
    // Seven seconds are 14 looks at 500 ms each, so seven sends leave room for two looks per pass.
    EXPECT_GE(sends, 7);
    // The last countdown may have run slightly past the limit, so zero and a negative fraction of
    // a second are both accepted.
    EXPECT_TRUE(boxTexts.last().contains("-0.") || boxTexts.last().contains(" 0.00 ")) << boxTexts.last().toStdString();
}

TEST_F(Waits, CancelEndsAWriteWaitAfterItsPass)
{
    // "Cancel write" is clicked while the second send's pass waits.
    QObject::connect(&link.comMemo(), &TextLog::lineAdded, &link, [this](const QString &) {
        // Set from the event loop, as a click would be. The pass under way still ends normally,
        // but no third frame goes out.
        if (sends == 2)
            QTimer::singleShot(0, &link, [this] { st.bWaitTimedOut = true; });
    });
    EXPECT_FALSE(link.WriteAndCheckTimeout(Frame::memoryWrite(1, 2)));
    EXPECT_TRUE(st.bWriteAborted);
    EXPECT_EQ(sends, 2);
}

TEST_F(Waits, ReadRequestRepeatsWithItsDelayUntilTheFirstMemoryReply)
{
    // Any memory reply ends this wait; address 0 with value 5 is just an example.
    replyAfterSends(2, "HXQ001PCU999ZPEE000" "5" "000");
    const QByteArray req = Frame::toUnit(1, '1', "PEE");
    EXPECT_TRUE(link.WriteSetRepeatDelayAndCheckTimeout(req, 100));
    EXPECT_EQ(sends, 2);
    EXPECT_TRUE(boxTexts.isEmpty());

    // The helper answers only once, so although sends reaches 2 again, no reply comes and this
    // second wait runs into its limit.
    sends = 0;
    fastClock(1000);
    st.bWriteAborted = false;
    EXPECT_FALSE(link.WriteSetRepeatDelayAndCheckTimeout(req, 10));
    EXPECT_FALSE(st.bWriteAborted) << "only the write wait aborts a write";
    EXPECT_TRUE(st.bWaitTimedOut);
}

TEST(Sender, SendingWithoutAPortLogsAndWritesNothing)
{
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    // The log shows the frame as completed for sending, with three digits put in before the
    // closing '>'.
    link.SendFrame("<abc>");
    EXPECT_EQ(link.comMemo().lines(), QStringList{"<abc084>"});
    EXPECT_EQ(link.portState(), LinkController::PortState::Closed);
}

TEST(PollSwitch, ChangeRestartsThePollCycle)
{
    MainState st;
    SequencerFlags seq;
    LinkController link(st, seq);
    QList<bool> seen;
    QObject::connect(&link, &LinkController::pollSwitchChanged, [&](bool on) { seen << on; });
    // Any number other than 0 will do: it tells a restarted cycle from one left alone.
    st.nInfoCounter = 4;
    link.setPollSwitch(true);   // already on: nothing
    EXPECT_EQ(st.nInfoCounter, 4);
    link.setPollSwitch(false);
    EXPECT_EQ(st.nInfoCounter, 0);
    EXPECT_FALSE(st.bPollSwitch);
    // A single entry also proves that the call which changed nothing sent no signal.
    EXPECT_EQ(seen, QList<bool>{false});
}
