#include "VersionCompare.h"
#include <QList>

namespace {
// The parts of a dotted number without their leading zeros; empty when v is none.
QList<QByteArray> numberParts(const QByteArray &v)
{
    QList<QByteArray> parts = v.trimmed().split('.');
    for (QByteArray &p : parts) {
        if (p.isEmpty())
            return {};
        for (char c : p)
            if (c < '0' || c > '9')
                return {};
        qsizetype zeros = 0;
        while (zeros < p.size() && p[zeros] == '0')
            ++zeros;
        p.remove(0, zeros);
    }
    return parts;
}
}

std::optional<int> compareVersions(const QByteArray &current, const QByteArray &offered)
{
    const QList<QByteArray> a = numberParts(current);
    const QList<QByteArray> b = numberParts(offered);
    if (a.isEmpty() || b.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray x = a.value(i), y = b.value(i);
        // Without leading zeros the longer number is the larger one.
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (const int r = x.compare(y))
            return r < 0 ? -1 : 1;
    }
    return 0;
}
