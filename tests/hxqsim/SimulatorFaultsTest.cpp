// The simulated controller's faults, pacing, port life, transcript and control commands.
#include "SimulatorFixture.h"

#include <QTemporaryDir>
#include <fstream>
#include <cstdio>
#include <sys/stat.h>

using hxqsim::AckFault;
using hxqsim::Direction;
using hxqsim::TranscriptEntry;
using hxqsim_test::PtyPeer;
using hxqsim_test::Reply;

using hxqsim_test::SimulatorTest;
using hxqsim_test::Clock;
using hxqsim_test::kLong;
using hxqsim_test::msSince;

namespace {

// A lost acknowledgement is shown without waiting for a timeout: beforeProbe() sends a second
// request behind the write, and because replies come in order, whatever precedes the probe's reply
// is all the write produced. Each setAckFault() call below replaces the fault set before it.
TEST_F(SimulatorTest, AcknowledgementFaults)
{
    start();
    auto acked = [this](int address) {
        char body[32];
        // Address and value are fixed three-digit fields, so the padding matters: address 10 gives
        // "PCU999HXQ999ZWEE010001", which writes 1 to cell 10.
        std::snprintf(body, sizeof body, "PCU999HXQ999ZWEE%03d001", address);
        return beforeProbe(body) == std::vector<std::string>{"OK"};
    };
    // With a count of 2 the fault wears off by itself: two writes go unanswered and the third gets
    // its OK.
    AckFault first;
    first.drop = true;
    first.count = 2;
    sim.setAckFault(first);
    EXPECT_FALSE(acked(10));
    EXPECT_FALSE(acked(10));
    EXPECT_TRUE(acked(10));
    EXPECT_EQ(sim.memoryCell(0, 10), 1);   // stored although not acknowledged

    // This fault is tied to cell 20 and has no count set. The write to cell 21 in between is
    // acknowledged and does not use the fault up, so the second write to 20 is dropped again.
    AckFault one;
    one.drop = true;
    one.address = 20;
    sim.setAckFault(one);
    EXPECT_FALSE(acked(20));
    EXPECT_TRUE(acked(21));
    EXPECT_FALSE(acked(20));

    // A delayed acknowledgement still has to arrive. The clock starts before the send, and the
    // bound of 145 leaves 5 ms of slack under the 150 ms set.
    AckFault late;
    late.delayMs = 150;
    sim.setAckFault(late);
    auto t = Clock::now();
    peer->send("PCU999HXQ999ZWEE030001");
    EXPECT_EQ(peer->frames(1), std::vector<std::string>{"OK"});
    EXPECT_GE(msSince(t), 145);

    sim.clearAckFault();
    EXPECT_TRUE(acked(40));
}

TEST_F(SimulatorTest, LineFaults)
{
    start();
    // Bad checksums on the next two frames only.
    sim.corruptChecksums(2);
    // This request brings 11 frames, more than the two to be corrupted, so the third one shows
    // that the count ends where it should.
    std::vector<Reply> r = ask("PCU999HXQ999ZNDI", 11);
    ASSERT_EQ(r.size(), 11u);
    EXPECT_FALSE(r[0].checksumOk);
    EXPECT_FALSE(r[1].checksumOk);
    EXPECT_TRUE(r[2].checksumOk);

    // A line error: item 96 once with another value under the true frame's checksum.
    sim.setLineError("NDI", 96, "2");
    r = ask("PCU999HXQ999ZNDI", 11);
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[10].item, 96);
    EXPECT_EQ(r[10].value, "2");
    EXPECT_FALSE(r[10].checksumOk);
    // Rebuilds the frame as it was before the line error. The text ends in the one-digit value and
    // a three-digit checksum, so cutting four characters and adding "1" restores the true text.
    // Its sum must equal the one received, since only the value was altered on the line.
    const std::string trueText = r[10].text.substr(0, r[10].text.size() - 4) + "1";
    char trueSum[4];
    std::snprintf(trueSum, sizeof trueSum, "%03u", unsigned(hxqsim::checksum(trueText)));
    EXPECT_EQ(r[10].text.substr(r[10].text.size() - 3), trueSum);
    // The line error applies to one frame only, so asking again gives the true value with a
    // matching sum.
    r = ask("PCU999HXQ999ZNDI", 11);
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[10].value, "1");
    EXPECT_TRUE(r[10].checksumOk);

    // Garbage between frames, CR/LF inside them.
    sim.setGarbage("xx");
    sim.setCrLfInFrames(true);
    peer->send("PCU999HXQ999ZWEE001001");
    // Raw bytes are needed here because frames() returns only the texts of frames, which would
    // hide the garbage in front of "<".
    std::string raw = peer->rawUntil(1);
    EXPECT_EQ(raw.substr(0, 3), "xx<");
    EXPECT_NE(raw.find("\r\n"), std::string::npos);
    sim.clearFaults();

    // A frame split across two writes, far enough apart for a busy reader to see both.
    sim.setSplitFrames(true, 400);
    // The mark is taken before the request, so that the search further down cannot find a reply
    // from an earlier part of the test.
    size_t mark = sim.transcriptSize();
    peer->send("PCU999HXQ999ZSTA");
    std::string first;
    // One single read must return the first piece alone. A reader that collected up to ">" would
    // join both pieces and hide the split.
    EXPECT_GT(peer->readOnce(kLong, &first), 0);
    EXPECT_EQ(first.find('>'), std::string::npos);
    std::string second = peer->rawUntil(1);
    // Waiting for the entry, instead of looking it up at once, keeps the test independent of
    // whether the last byte or the transcript entry appears first.
    auto split = sim.waitFor([](const TranscriptEntry &e) { return e.direction == Direction::ToProgram; },
                             kLong, mark);
    ASSERT_TRUE(split);
    EXPECT_EQ(split->note, "split");
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.back(), '>');
    // Both pieces together are one whole frame. Dropping its first and last character removes "<"
    // and ">", which decode() does not expect.
    EXPECT_TRUE(hxqsim_test::decode((first + second).substr(1, first.size() + second.size() - 2)).checksumOk);
    sim.clearFaults();

    // A one-character frame right after the next acknowledgement.
    sim.oneCharFrameAfterOk(1, 'X');
    EXPECT_EQ(beforeProbe("PCU999HXQ999ZWEE001001"), (std::vector<std::string>{"OK", "X"}));

    // Oversize frame without ">", short data frame, an information text.
    sim.sendOversizeFrame(2000);
    sim.sendShortFrame(0, "STA", 7);
    sim.sendInfoText("HELLO");
    raw = peer->rawUntil(2);
    EXPECT_EQ(raw.substr(0, 2001), "<" + std::string(2000, 'A'));
    EXPECT_NE(raw.find("<HXQ005PCU999ASTA007>"), std::string::npos);
    EXPECT_NE(raw.find("<IIHELLO>"), std::string::npos);
}

TEST_F(SimulatorTest, CutCopiesAndNoiseOnly)
{
    start();
    // Each reply is followed by its first 16, 17, 18, 16, ... characters.
    sim.setCutCopies(true);
    // All four requests go out before anything is read. Each brings a reply and its cut copy,
    // hence eight frames, with replies at even indexes and copies at odd ones.
    std::vector<std::string> f = (peer->send("PCU999HXQ999ZSTA"), peer->send("PCU999HXQ999ZSTA"),
                                  peer->send("PCU999HXQ999ZSTA"), peer->send("PCU999HXQ999ZSTA"),
                                  peer->frames(8));
    ASSERT_EQ(f.size(), 8u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(hxqsim_test::decode(f[2 * k]).checksumOk);
        // Sixteen characters are the header up to and including the code, as in
        // "HXQ005PCU999ASTA"; 17 and 18 end within the item number. The fourth copy (k = 3) starts
        // over at 16.
        EXPECT_EQ(f[2 * k + 1], f[2 * k].substr(0, 16 + k % 3));
    }
    EXPECT_EQ(sim.command("cut off"), "OK");

    // Noise: bytes keep coming, never faster than the line, and nothing answers.
    EXPECT_EQ(sim.command("noise on 7"), "OK");
    const size_t mark = sim.transcriptSize();
    const auto t = Clock::now();
    peer->send("PCU999HXQ999ZSTA");
    const std::string raw = peer->drain(300);
    const double elapsed = msSince(t);
    EXPECT_GT(raw.size(), 0u);
    // At 38400 baud a byte takes ten bits, so 3.84 bytes pass per ms. A drain of exactly 300 ms
    // may bring at most 1152 bytes plus the 16 of slack.
    EXPECT_LE(raw.size(), elapsed * 3.84 + 16) << elapsed;
    EXPECT_EQ(noteOfReceived("STA", mark), "noise only");
    EXPECT_FALSE(sim.findEntry([](const TranscriptEntry &e) { return e.direction == Direction::ToProgram; }, mark));
    sim.clearFaults();
    // Noise already on its way when the fault is cleared is read and dropped, so that it cannot
    // mix with the reply asked for next.
    peer->drain(50);
    EXPECT_EQ(ask("PCU999HXQ999ZSTA", 1).size(), 1u);
}

TEST_F(SimulatorTest, SilenceWholeLineOrOneUnit)
{
    start({{5, 'A', "2.2", 1}, {7, 'B', "2.2", 1}});
    // Units are chosen by index here, not by network ID: index 0 is the unit with ID 5. As it is
    // silent to the probe too, beforeProbe() is told to expect one reply only.
    sim.setUnitSilent(0, true);
    std::vector<std::string> f = beforeProbe("PCU999HXQ999ZSTA");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(hxqsim_test::decode(f[0]).id, 7);
    sim.setSilent(true);
    size_t mark = sim.transcriptSize();
    peer->send("PCU999HXQ999ZSTA");
    // This also serves as a wait. If the silence were lifted before the simulator had taken the
    // request, the request could still be answered.
    EXPECT_EQ(noteOfReceived("STA", mark), "silent");
    sim.clearFaults();
    // Nothing is caught up on after the silence. The probe now expects two replies, because
    // clearFaults() has brought back the single silent unit as well.
    EXPECT_TRUE(beforeProbe({}, 2).empty());
    EXPECT_EQ(ask("PCU999HXQ999ZSTA", 2).size(), 2u);
}

TEST_F(SimulatorTest, UnitIdAboveLimitAndBadGroupAreReported)
{
    start();
    sim.setUnitId(0, 200);
    sim.setUnitGroup(0, 'Z');
    std::vector<Reply> r = ask("PCU999HXQ999ZINF", 99);
    ASSERT_EQ(r.size(), 99u);
    EXPECT_EQ(r[0].id, 200);
    // Index 51 is item 52, which carries the group as a character code: 'Z' is reported as "90".
    EXPECT_EQ(r[51].value, std::to_string(int('Z')));
    // The program's repair: all units take ID 1 and group '1'.
    peer->send("PCU999HXQ999ZWEA001");
    // The ID change brings no reply, so the test can only wait a short while for nothing. The
    // group change that follows does confirm itself.
    EXPECT_EQ(peer->frames(1, 150).size(), 0u);
    std::vector<std::string> f = (peer->send("PCU999HXQ999ZWEG1"), peer->frames(1));
    EXPECT_EQ(f, std::vector<std::string>{"IIWEGOK"});
    EXPECT_EQ(sim.unitId(0), 1);
    EXPECT_EQ(sim.unitGroup(0), '1');
}

TEST_F(SimulatorTest, PacingAndLatency)
{
    start();
    sim.setLatencyMs(120);
    auto t = Clock::now();
    EXPECT_EQ(ask("PCU999HXQ999ZSTA", 1).size(), 1u);
    EXPECT_GE(msSince(t), 115);

    // Latency goes back to 0 so that the time measured next comes from the pacing alone.
    sim.setLatencyMs(0);
    sim.setPacing(true);
    t = Clock::now();
    std::string raw = (peer->send("PCU999HXQ999ZNDI"), peer->rawUntil(11));
    double elapsed = msSince(t);
    // 38400 baud: about 3.84 bytes per ms, never faster. The upper bound only catches a gross
    // error and leaves room for a busy machine.
    EXPECT_GE(elapsed, raw.size() / 3.84 * 0.8) << raw.size();
    EXPECT_LE(elapsed, raw.size() / 3.84 * 4 + 1500) << raw.size();
}

// Pieces written apart stay apart for a prompt reader, and a late one only joins whole pieces:
// every read ends a whole number of pieces into a frame, or at the frame's end.
TEST_F(SimulatorTest, PacedPiecesHaveTheChosenSize)
{
    start();
    for (size_t piece : {4u, 7u}) {
        ASSERT_EQ(sim.command("pace on " + std::to_string(piece)), "OK");
        peer->send("PCU999HXQ999ZINF");
        const auto t = Clock::now();
        std::string all;
        // frameStart is the offset just behind the last ">" seen, and whole counts the reads that
        // brought exactly one piece.
        size_t frameStart = 0, frames = 0, reads = 0, whole = 0;
        while (frames < 99) {
            const size_t before = all.size();
            // The loop relies on readOnce() appending to all, since the growth since before is
            // taken as the size of this read.
            ASSERT_GT(peer->readOnce(kLong, &all), 0) << piece;
            ++reads;
            whole += all.size() - before == piece;
            for (size_t i = before; i < all.size(); ++i)
                if (all[i] == '>') {
                    frameStart = i + 1;
                    ++frames;
                }
            // With pieces of 4, a 22-byte frame may be read up to 4, 8, 12, 16, 20 or 22 bytes. A
            // late reader that gets two pieces at once ends at 8, which still passes; a read
            // ending at 6 would not.
            EXPECT_TRUE(frameStart == all.size() || (all.size() - frameStart) % piece == 0)
                << "piece " << piece << ": a read ends " << all.size() - frameStart << " bytes into a frame";
        }
        // Mostly one piece per read; the pieces together at the line rate, never faster.
        EXPECT_GE(whole * 2, reads) << piece;
        // The clock starts after the send, when the first piece may already be on its way, so that
        // piece is not counted.
        EXPECT_GE(msSince(t), (all.size() - piece) / 3.84 * 0.8) << piece;
    }
}

TEST_F(SimulatorTest, ClosingThePortIsNotTheEnd)
{
    start();
    EXPECT_EQ(ask("PCU999HXQ999ZSTA", 1).size(), 1u);
    peer->close();
    // The simulator needs a moment to notice the closed port. No such pause is needed after
    // reopening, because the reply read there shows that the new connection is in use.
    usleep(50 * 1000);
    EXPECT_FALSE(sim.programConnected());
    peer = std::make_unique<PtyPeer>(sim.devicePath());
    ASSERT_TRUE(peer->isOpen());
    EXPECT_EQ(ask("PCU999HXQ999ZSTA", 1).size(), 1u);
    EXPECT_TRUE(sim.programConnected());
}

TEST_F(SimulatorTest, UnplugFailsTheReadAndReplugServesOnTheSameSymlink)
{
    QTemporaryDir dir;
    std::string link = dir.filePath("hxq").toStdString();
    start({{5, 'A', "2.2", 1}}, link);
    // readlink() does not terminate its result, so the buffer starts zeroed and its last byte is
    // held back.
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), sim.devicePath());

    sim.unplug();
    long n = peer->readOnce(kLong);
    EXPECT_TRUE(n == 0 || n == -1) << n;   // end of file or error, not "nothing yet"
    // lstat() looks at the link itself. stat() would follow it and also fail on a link left
    // dangling, so it could not show that the link was removed.
    struct stat st{};
    EXPECT_NE(lstat(link.c_str(), &st), 0);

    ASSERT_TRUE(sim.replug());
    // Opened through the link, because the pseudo-terminal made by replug() may have another name
    // than the one before.
    peer = std::make_unique<PtyPeer>(link);
    ASSERT_TRUE(peer->isOpen());
    EXPECT_EQ(ask("PCU999HXQ999ZSTA", 1).size(), 1u);
    sim.stop();
    EXPECT_NE(lstat(link.c_str(), &st), 0);
}

TEST_F(SimulatorTest, TranscriptRecordsBothWaysInOrder)
{
    QTemporaryDir dir;
    std::string file = dir.filePath("transcript.txt").toStdString();
    // Set before the start, so that the file and the transcript in memory cover the same entries
    // and can be compared as a whole below.
    sim.setTranscriptFile(file);
    start();
    size_t mark = sim.transcriptSize();
    ask("PCU999HXQ999ZSTA", 1);
    peer->send("PCU999HXQ999ZWEE005009");
    auto wee = sim.waitForReceived("WEE", kLong, mark);
    ASSERT_TRUE(wee);
    EXPECT_EQ(wee->body(), "PCU999HXQ999ZWEE005009");
    // Waiting for the OK makes the four entries from mark on complete: request, reply, write,
    // acknowledgement. Their order is fixed because ask() reads the first reply before the write
    // is sent.
    auto ok = sim.waitFor([](const TranscriptEntry &e) { return e.frame == "<OK>"; }, kLong, mark);
    ASSERT_TRUE(ok);
    std::vector<TranscriptEntry> t = sim.transcript();
    ASSERT_GE(t.size(), mark + 4);
    EXPECT_EQ(t[mark].direction, Direction::FromProgram);
    EXPECT_EQ(t[mark].code(), "STA");
    EXPECT_EQ(t[mark + 1].direction, Direction::ToProgram);
    EXPECT_EQ(t[mark + 1].frame.substr(0, 17), "<HXQ005PCU999ASTA");
    EXPECT_EQ(t[mark + 2].code(), "WEE");
    EXPECT_LE(t[mark].ms, t[mark + 1].ms);
    // The file holds the same lines, as the "transcript" command shows them.
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, sim.command("transcript") + "\n");
    EXPECT_NE(content.find(" <- <PCU999HXQ999ZWEE005009"), std::string::npos);
    EXPECT_NE(content.find(" -> <OK>\n"), std::string::npos);
    sim.clearTranscript();
    EXPECT_TRUE(sim.transcript().empty());
    // Clearing removes the entries but does not set the count back, so a mark taken later still
    // stands for a position in the whole run.
    EXPECT_EQ(sim.transcriptSize(), t.size());
}

TEST_F(SimulatorTest, ControlCommandsDriveTheSameState)
{
    start();
    struct Case {
        const char *line;
        const char *answer;
    };
    // The rows run in order on one simulator and build on each other: unit 9 must be added before
    // it is read, and the refused ID 300 leaves unit 5 to be found by the last two rows. A unit is
    // named by its ID or, with "#", by its index.
    const Case cases[] = {
        {"set 5 room 19.5", "OK"}, {"get 5 room", "19.50"},  {"mem 5 249 4", "OK"},
        {"mem #0 249", "4"},       {"set 5 inf33 9", "OK"},  {"add 9:C:2.1:4", "OK #1"},
        {"get 9 version", "2.1"},  {"get 9 group", "C"},     {"mem 5 300", "ERR address out of range"},
        {"get 8 room", "ERR no unit 8"}, {"bogus", "ERR unknown command bogus (try help)"},
        {"set 5 id 300", "ERR network ID 300 is not 0 to 255"}, {"add 256", "ERR network ID 256 is not 0 to 255"},
        {"set 5 input1 on", "OK"}, {"get 5 input1", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sim.command(c.line), c.answer) << c.line;
    EXPECT_EQ(sim.state(0).roomTemp, 19.5);
    // Addressed to unit 5 alone, since unit 9 would send another 99 frames.
    std::vector<Reply> r = ask("PCU999HXQ005AINF", 99);
    ASSERT_EQ(r.size(), 99u);
    EXPECT_EQ(r[28].value, "19.5");
    // The value set with inf33 takes precedence even though input1 is on, which would otherwise
    // decide the mode in item 33.
    EXPECT_EQ(r[32].value, "9");
    EXPECT_EQ(sim.command("ack drop count 1"), "OK");
    EXPECT_TRUE(beforeProbe("PCU999HXQ005AWEE001001", 2).empty());
}

}  // namespace
