#include "Frame.h"
#include <gtest/gtest.h>

TEST(Frame, ChecksumIsInsertedBeforeTheClosingMark)
{
    struct Case { const char *in, *out; } cases[] = {
        {"<abc>", "<abc084>"},
        {"<>", "<000>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Frame::complete(c.in), QByteArray(c.out)) << c.in;
    // Any last character is taken as the closing mark.
    EXPECT_EQ(Frame::complete("<abcX"), QByteArray("<abc084>"));
}

TEST(Frame, FoldAddsThenXors)
{
    EXPECT_EQ(Frame::checksum("a"), 199);
    EXPECT_EQ(Frame::checksum("ab"), 143);
    EXPECT_EQ(Frame::checksum("abc"), 84);
    EXPECT_EQ(Frame::checksum(""), 0);
    // Only the low 8 bits of a character count: 0xFF + 0x02 wraps to 1 before the XOR.
    const char wrap[] = {char(0x59), char(0x03)};   // 0x59^0xA6 = 0xFF; 0xFF+3 = 0x02; ^0xA6 = 0xA4
    EXPECT_EQ(Frame::checksum(QByteArrayView(wrap, 2)), 0xA4);
}

TEST(Frame, ThreeDigitChecksumKeepsLeadingZeros)
{
    // Find bodies whose checksums need one and two leading zeros, and the largest.
    bool sawSmall = false, sawTiny = false, saw255 = false;
    for (int a = 32; a < 127; ++a)
        for (int b = 32; b < 127; ++b) {
            const QByteArray body = QByteArray(1, char(a)) + char(b);
            const quint8 cs = Frame::checksum(body);
            const QByteArray done = Frame::complete("<" + body + ">");
            EXPECT_EQ(done.size(), 7);
            EXPECT_EQ(done.mid(3, 3).toInt(), cs);
            sawSmall |= cs < 100 && cs >= 10;
            sawTiny |= cs < 10;
            saw255 |= cs == 255;
        }
    EXPECT_TRUE(sawSmall && sawTiny && saw255);
}

TEST(Frame, ComposedFrames)
{
    EXPECT_EQ(Frame::toUnit(5, 'A', "MHB"), QByteArray("<PCU999HXQ005AMHB>"));
    EXPECT_EQ(Frame::toUnit(5, '0', "MSB"), QByteArray("<PCU999HXQ0050MSB>"));
    EXPECT_EQ(Frame::memoryWrite(250, 165), QByteArray("<PCU999HXQ999ZWEE250165>"));
    // Network ID 1 and group '1' for every unit on the line.
    EXPECT_EQ(Frame::toUnit(999, 'Z', "WEA001"), QByteArray(Frame::WEA001));
    EXPECT_EQ(Frame::toUnit(999, 'Z', "WEG1"), QByteArray(Frame::WEG1));
    // The terminal text "PCU999HXQ999ZINF" gives the poll's own information request.
    EXPECT_EQ(Frame::complete("<PCU999HXQ999ZINF>"), Frame::complete(Frame::INF));
}
