/*
 * Builds command frames that end in ">" but carry no checksum yet; complete() replaces that last
 * character with the three-digit checksum and a new ">", so it must run just once per frame.
 */
#include "Frame.h"
#include <QList>

namespace Frame {

quint8 checksum(QByteArrayView text)
{
    quint8 sum = 0;
    for (char c : text) {
        sum = quint8(sum + quint8(c));
        sum ^= 0xA6;
    }
    return sum;
}

QByteArray threeDigits(int n)
{
    QByteArray s = QByteArray::number(n < 0 ? -n : n);
    while (s.size() < 3)
        s.prepend('0');
    // The sign goes on after the padding, so -5 gives "-005", four characters.
    if (n < 0)
        s.prepend('-');
    return s;
}

QByteArray complete(const QByteArray &frame)
{
    // For "<A>" only "A" is folded: 0x41 XOR 0xA6 is 0xE7, giving "<A231>".
    const quint8 sum = frame.size() >= 2 ? checksum(QByteArrayView(frame).sliced(1, frame.size() - 2)) : 0;
    QByteArray out = frame.left(frame.size() - 1);
    out += threeDigits(sum);
    out += '>';
    return out;
}

QByteArray toUnit(int networkId, char group, const QByteArray &code, const QByteArray &params)
{
    return "<PCU999HXQ" + threeDigits(networkId) + QByteArray(1, group) + code + params + ">";
}

QByteArray memoryWrite(int address, int value)
{
    return "<PCU999HXQ999ZWEE" + threeDigits(address) + threeDigits(value) + ">";
}

QByteArray fromText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4())
        out.append(char(c & 0xFF));
    return out;
}

}
