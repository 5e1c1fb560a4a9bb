#pragma once
#include <QColor>
#include <QtGlobal>

// Colour constants are written 0x00BBGGRR.
inline QColor bgr(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
inline quint32 toBgr(const QColor &c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

namespace Clr {
constexpr quint32 Red = 0x0000FF, Lime = 0x00FF00, Yellow = 0x00FFFF, Blue = 0xFF0000,
                  White = 0xFFFFFF, Black = 0x000000, Orange = 0x0080FF, LightGreen = 0xEBFFDF,
                  Salmon = 0xAFB9ED, LightRed = 0x8080FF, Grey = 0xE4E4E4, BtnFace = 0xF0F0F0,
                  Silver = 0xC0C0C0, Aqua = 0xFFFF00, Fuchsia = 0xFF00FF, Gray = 0x808080;
}
