#pragma once
// The input checks of the setting fields, as plain functions over (text, caret, leaving, limits),
// with the limits by tag, user level and power supply, and the small rules of the settings pages.
#include "Colors.h"
#include "MemoryMap.h"
#include <QString>
#include <QStringList>

namespace FieldChecks {

enum class PowerSupply { Watt24, Watt40 };   // "24W (12V 2A)", "40W (12V 3A)"

enum class FieldKind {
    Decimal,       // CheckKommaGetallen on key release and on leaving
    Integer,       // CheckGeheleGetallen on key release and on leaving
    PipeSystem,    // nPipeSystemChange on every text change
    NetworkGroup,  // one group character
    YesNo,         // check box with caption YES / NO
    RadioGroup,    // start-up mode, analog input mode
};
FieldKind kindOf(const EEPromMap::Setting &s);

struct Limits {
    double minimum = 0;
    double maximum = 0;
    int maxLength = 0;
    QString extraHint;   // integer fields of tags 1 to 4
};
// At the developer level the tag is not looked at.
Limits integerLimits(int tag, UserLevel userLevel, PowerSupply supply);
Limits decimalLimits(int tag, UserLevel userLevel);
// "Minimum value = 51\r\nMaximum value = 90\r\n" + extra; decimal: "Minimum value = 0.2\r\nMaximum value = 5.0".
QString integerHint(const Limits &l);
QString decimalHint(const Limits &l);

struct Result {
    QString text;
    int caret = 0;          // where the caret goes when the text is set
    bool textSet = false;   // the check put a new text into the field (caret and selection then follow `caret`)
    bool changed = false;   // the field turns salmon
};
// caret: the number of characters before the caret (the start of a selection). A caret at 0
// ends the check at once: text the program put into a field is never filtered or clamped.
Result CheckGeheleGetallen(const QString &text, int caret, bool leaving, const Limits &limits);
Result CheckKommaGetallen(const QString &text, int caret, bool leaving, const Limits &limits);

// nPipeSystemChange: only 2 or 4; anything else becomes "2". The field turns salmon whenever
// its text is a number.
struct PipeResult {
    QString text;
    bool textSet = false;
    bool changed = false;
    QString hint;   // set when the text is a number
};
PipeResult pipeSystemChange(const QString &text);
inline const QString PipeSystemHint = QStringLiteral("Enter a value between 2 or 4");

// Heating or refresh must stay enabled.
inline const QString HeatingOrCoolingMessage =
    QStringLiteral("At Least one of the modes \"Heating or Cooling\" must be enabled.");
inline const QString HeatingOrCoolingCaption = QStringLiteral("Attention!!!");

// A key released in the network group field keeps its text only for 'A' to 'Y' and the main
// keyboard's digits.
bool groupKeyKeepsText(int key, bool keypad);

// Lines of the help box for a temperature column title (tags 1 to 8; nothing for others).
QStringList columnHelp(int tag);

// Texts of the "?" buttons beside the power-supply choice.
struct Capacity {
    QString caption, text;
};
Capacity capacityMessage(PowerSupply supply);
}

// Colours of setting fields and of the common-setting row labels (0x00BBGGRR).
namespace FieldColour {
constexpr quint32 Changed = Clr::Salmon;          // changed, not yet written
constexpr quint32 Written = Clr::Lime;            // accepted by a write
constexpr quint32 ReadOrEqual = Clr::LightGreen;  // read from the controller, or equal in a comparison
constexpr quint32 Differs = Clr::Red;             // different from the controller's memory
constexpr quint32 Remark = Clr::Yellow;           // network ID or group differs (a remark, not a difference)
constexpr quint32 Failed = Clr::LightRed;         // a write or comparison failed
constexpr quint32 RowLabel = Clr::RowGrey;        // common-setting row labels as laid out
constexpr quint32 NumberLabel = Clr::White;       // row-number labels of both profile tables
constexpr quint32 Yes = Clr::Lime, No = Clr::Red; // YES/NO boxes
}
