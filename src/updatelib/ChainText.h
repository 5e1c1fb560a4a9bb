#pragma once
// Texts and colours shared by the parts of the update chain.
#include <QString>
#include <QtGlobal>

namespace ChainText {
inline const QString kDashes(50, QLatin1Char('-'));
constexpr quint32 kGreen = 0x008000, kPurple = 0x800080;

inline QString qualified(const QString &handler)
{
    return QStringLiteral("TCheckForUpgradeForm::") + handler;
}
}
