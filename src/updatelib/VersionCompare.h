#pragma once
#include <QByteArray>
#include <optional>

// Version texts, surrounding blanks trimmed, compare as dotted numbers part by part (missing
// parts count as 0, a part may have any number of digits): negative, zero or positive.
// Empty when either text is no dotted number, so it cannot be ranked.
std::optional<int> compareVersions(const QByteArray &current, const QByteArray &offered);
