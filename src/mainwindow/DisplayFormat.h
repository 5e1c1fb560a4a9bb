#pragma once
// Texts and colours of the live display that depend on one value only.
#include <QString>
#include <QtGlobal>

namespace DisplayFormat {
// Blue (lower or below) to red (upper or above) scale, as 0x00BBGGRR.
int ConvertTempToColor(double upper, double lower, double value);
QString yesNo(int flag);                   // "YES" / "NO"
QString onOff(int flag);                   // "ON" / "OFF"
QString autoboostCounter(int seconds);     // hours ":" minutes, no leading zeros
QString ventilatorType(int dipswitch);     // "QV16/20/21" ... or "N/A"
QString analogInputMode(int mode);         // "Disabled" ... "SETPOINT" or "N/A"
QString pipeSystem(int value);             // "2" or "4"
QString unsignedDecimal(qint32 v);         // the 32-bit value read as unsigned
QString truncated(double v);               // truncated toward zero, decimal
}
