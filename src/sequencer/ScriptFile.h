#pragma once
// The test script file: an INI text in Windows-1252, the section INFO first (17 lines with its
// header), then one section per step. The checksum is the sum of the character codes of every
// line after the first 17, in a signed 32-bit integer that wraps.
#include "SequencerState.h"
#include <QByteArray>

class IniFile;

namespace ScriptFile {
constexpr int InfoLines = 17;
inline const QString InfoSection = QStringLiteral("INFO");

qint32 checksum(const QByteArray &fileBytes);

// The information block of the section at sectionIndex; missing keys read "N/A", a checksum
// that is not a whole number reads 0.
ScriptInfo readInfo(const IniFile &ini, int sectionIndex);
// The step of the section at sectionIndex (position: its place among all sections, from 1,
// which names a step without StepTestName). A missing StepComment is first written into the
// file with an empty value. Throws ConvertError for a Timeout, UpperLimit, LowerLimit or
// Enabled that is not a number, and for a Timeout too large for its 32-bit float.
StepData readStep(IniFile &ini, int sectionIndex, int position);
// The timeout text of the step named stepName as the 32-bit float it is kept in; throws
// ConvertError when it is not a number or does not fit.
float timeout(const QString &text, const QString &stepName);

// The whole file as the writer writes it: INFO with its 16 keys, then the sections "000",
// "001", ... with the eight keys of each step.
QByteArray content(const ScriptInfo &info, const StepData *steps, int count);
}
