/*
 * Feeds chunks of bytes to a cutter and compares the frame bodies it appends, without their
 * brackets, with the expected ones; only a '>' that follows an open '<' completes a frame.
 */
#include "FrameCutter.h"
#include <gtest/gtest.h>

namespace {
QList<QByteArray> cut(const QList<QByteArray> &chunks)
{
    // One cutter takes all the chunks, so an open frame carries over between feeds: "<a", "b",
    // "c><d", "ef>" gives abc, then def.
    FrameCutter c;
    QList<QByteArray> out;
    for (const auto &ch : chunks)
        c.feed(ch, out);
    return out;
}
}

TEST(FrameCutter, CutsFramesAndDropsWhatLiesOutside)
{
    struct Case {
        const char *name;
        QList<QByteArray> chunks;
        QList<QByteArray> frames;
    } cases[] = {
        {"one frame", {"<abc>"}, {"abc"}},
        {"split over reads", {"<a", "b", "c><d", "ef>"}, {"abc", "def"}},
        {"garbage between frames is dropped", {"<abc>xyz<def>"}, {"abc", "def"}},
        {"'>' without an open frame is ignored", {"<abc>zz>>"}, {"abc"}},
        {"'<' inside a frame starts again", {"<ab<cd>"}, {"cd"}},
        {"CR and LF are removed", {"<a\r\nb>\r\n"}, {"ab"}},
        {"empty frame", {"<>"}, {""}},
        {"unfinished frame stays open", {"<abc"}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cut(c.chunks), c.frames) << c.name;
}

TEST(FrameCutter, OversizeFrameIsDroppedUpToTheNextOpen)
{
    // Only the body counts towards the limit: with its two brackets the passing input is MaxFrame
    // + 2 bytes long.
    const QByteArray big(FrameCutter::MaxFrame, 'x');
    // Exactly the limit passes.
    EXPECT_EQ(cut({"<" + big + ">"}), QList<QByteArray>{big});
    // One more is dropped, and its tail (including a '>') does not splice into anything.
    EXPECT_EQ(cut({"<" + big + "yyy>tail>", "<ok>"}), QList<QByteArray>{"ok"});
}
