#pragma once
// Builds reply frames (without brackets) the way a controller lays them out.
#include "Frame.h"
#include <QByteArray>

namespace TestReply {
// kind "HX", ID at 3..5, code at 13..15, item at 16..18, value, checksum.
inline QByteArray data(int id, const QByteArray &code, int item, const QByteArray &value, bool goodChecksum = true)
{
    QByteArray f = "HXQ" + Frame::threeDigits(id) + "PCU999Z" + code + Frame::threeDigits(item) + value;
    quint8 cs = Frame::checksum(f);
    if (!goodChecksum)
        cs = quint8(cs + 1);
    return f + Frame::threeDigits(cs);
}
}
