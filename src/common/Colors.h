/*
 * Converts between QColor and colour numbers that hold red in the lowest byte, and names the
 * numbers in use. Orange, 0x0080FF, is therefore red 255, green 128 and blue 0, the reverse of the
 * usual RRGGBB reading. bgr() ignores the top byte and gives an opaque colour.
 */
#pragma once
#include <QColor>
#include <QtGlobal>

// Colour constants are written 0x00BBGGRR.
inline QColor bgr(quint32 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }
// Alpha is dropped and the top byte is 0, so the constants below survive a trip through bgr() and
// back unchanged.
inline quint32 toBgr(const QColor &c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

namespace Clr {
// Named by what they are; the two greys by shade.
constexpr quint32 Red = 0x0000FF, Lime = 0x00FF00, Yellow = 0x00FFFF, Blue = 0xFF0000,
                  White = 0xFFFFFF, Black = 0x000000, Orange = 0x0080FF, LightGreen = 0xEBFFDF,
                  Salmon = 0xAFB9ED, LightRed = 0x8080FF, LightGrey = 0xE4E4E4, BtnFace = 0xF0F0F0,
                  Silver = 0xC0C0C0, Aqua = 0xFFFF00, Fuchsia = 0xFF00FF, MidGrey = 0x808080,
                  Green = 0x008000, Purple = 0x800080, Navy = 0x800000, Maroon = 0x000080,
                  DarkRed = 0x000093, LightBlue = 0xDBCB02, LightYellow = 0xC0FFFF,
                  DarkBlue = 0x804000, Teal = 0x808040, PaleBlue = 0xFF8080, PaleAqua = 0xFFFF80,
                  PaleGreen = 0x80FF80, SkyBlue = 0xEBE298, Azure = 0xFF8000, Brown = 0x004080,
                  Plum = 0x400080, Rosewood = 0x404080, PaleSteel = 0xF5E6D7,
                  RowGrey = 0xE0E0E0,        // common-setting row labels
                  SequencerGrey = 0xE2E2E2;  // sequencer window background
}
