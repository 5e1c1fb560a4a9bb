#include "VersionCompare.h"
#include <QList>
#include <cstring>

bool isDottedNumber(const QByteArray &v)
{
    if (v.isEmpty())
        return false;
    for (const QByteArray &part : v.split('.')) {
        if (part.isEmpty() || part.size() > 9)
            return false;
        for (char c : part)
            if (c < '0' || c > '9')
                return false;
    }
    return true;
}

int compareVersions(const QByteArray &current, const QByteArray &offered)
{
    if (isDottedNumber(current) && isDottedNumber(offered)) {
        const QList<QByteArray> a = current.split('.');
        const QList<QByteArray> b = offered.split('.');
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const long x = i < a.size() ? a[i].toLong() : 0;
            const long y = i < b.size() ? b[i].toLong() : 0;
            if (x != y)
                return x < y ? -1 : 1;
        }
        return 0;
    }
    const int r = std::strcmp(current.constData(), offered.constData());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
