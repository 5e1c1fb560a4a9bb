#pragma once
// Command frames "<PCU999HXQ" + ID + group + code + parameters + checksum + ">" and the
// three-digit checksum used both ways.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

namespace Frame {
// Fold: for each character, add its 8-bit code (mod 256), then XOR 0xA6.
quint8 checksum(QByteArrayView text);
// "<body>" -> "<body" + three-digit checksum of body + ">". The last character is taken as the
// closing mark whatever it is; a text shorter than 2 characters folds nothing.
QByteArray complete(const QByteArray &frame);

// Fixed frames to all units (before the checksum).
inline constexpr const char *INF = "<PCU999HXQ999ZINF>";
inline constexpr const char *STA = "<PCU999HXQ999ZSTA>";
inline constexpr const char *NDI = "<PCU999HXQ999ZNDI>";
inline constexpr const char *AL0 = "<PCU999HXQ999ZAL0>";
inline constexpr const char *RST = "<PCU999HXQ999ZRST>";
inline constexpr const char *WEA001 = "<PCU999HXQ999ZWEA001>";
inline constexpr const char *WEG1 = "<PCU999HXQ999ZWEG1>";
// Text whose presence marks the echo of the program's own information request.
inline constexpr const char *InfEcho = "PCU999HXQ999ZINF";

// "<PCU999HXQ" + id (3 digits) + group + code + params + ">"
QByteArray toUnit(int networkId, char group, const QByteArray &code, const QByteArray &params = {});
QByteArray memoryWrite(int address, int value);   // "<PCU999HXQ999ZWEE" + aaa + vvv + ">"
QByteArray threeDigits(int n);                    // picture "000."
// Text to line bytes: each character as the low 8 bits of its code.
QByteArray fromText(QStringView text);
}
