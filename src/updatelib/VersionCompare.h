#pragma once
#include <QByteArray>

// Dotted numbers compare numerically part by part (missing parts count as 0);
// any other texts compare byte by byte. Negative, zero or positive.
int compareVersions(const QByteArray &current, const QByteArray &offered);
bool isDottedNumber(const QByteArray &v);
