/*
 * Converts between the script's text and its records: readInfo() and readStep() take single
 * sections from an IniFile, while content() builds the whole text in one go. checksum() works on
 * the raw file instead and depends on the layout content() produces, because it skips a fixed
 * number of lines at the top. The stored sum is in that skipped part, so writing a new one leaves
 * the sum unchanged.
 */
#include "ScriptFile.h"
#include "ConvertError.h"
#include "Cp1252.h"
#include "IniFile.h"
#include "Numbers.h"
#include <cmath>

namespace ScriptFile {

qint32 checksum(const QByteArray &fileBytes)
{
    // Decoding comes first because the sum is over character codes, not bytes: the euro sign is
    // byte 128 in Windows-1252 but counts as 8364.
    const QString text = Cp1252::decode(fileBytes);
    // Unsigned overflow is defined in C++, signed overflow is not, so the adding is done unsigned
    // and converted at the end.
    quint32 sum = 0;   // wraps like the signed 32-bit sum
    int line = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            // CR LF is one line end, and a lone CR or LF counts as one too. Counting the pair
            // twice would end the skipped block too early. Line ends are not added to the sum.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++line;
            continue;
        }
        // Lines count from 0 here, so 0 to 16 are skipped and the 18th line is the first that
        // counts.
        if (line >= InfoLines)
            sum += c;
    }
    // Sums above 2147483647 come out negative: 4294967295 becomes -1.
    return qint32(sum);
}

ScriptInfo readInfo(const IniFile &ini, int s)
{
    const QString na = QStringLiteral("N/A");
    ScriptInfo info;
    int sum = 0;
    info.ScriptCheckSum = Numbers::tryStrToInt(ini.readString(s, QStringLiteral("ScriptCheckSum"), QStringLiteral("0")), sum) ? sum : 0;
    info.ScriptName = ini.readString(s, QStringLiteral("ScriptName"), na);
    info.ScriptCreationDate = ini.readString(s, QStringLiteral("ScriptCreationDate"), na);
    info.ScriptLastChangeDate = ini.readString(s, QStringLiteral("ScriptLastChangeDate"), na);
    info.ScriptInfo = ini.readString(s, QStringLiteral("ScriptInfo"), na);
    info.ScriptVersion = ini.readString(s, QStringLiteral("ScriptVersion"), na);
    return info;
}

StepData readStep(IniFile &ini, int s, int position)
{
    StepData d;
    // The position counts the INFO section as well: with INFO first, a nameless first step is
    // called "002".
    d.sStepTestName = ini.readString(s, QStringLiteral("StepTestName"), Numbers::formatFloat(QStringLiteral("000."), position));
    if (!ini.valueExists(s, QStringLiteral("StepComment")))
        ini.writeString(s, QStringLiteral("StepComment"), QString());
    d.sStepComment = ini.readString(s, QStringLiteral("StepComment"));
    // A missing key takes its default and is no error; only text that is present and does not
    // convert throws. The name is read earlier because the time-out's error message quotes it.
    d.fTimeOut = timeout(ini.readString(s, QStringLiteral("Timeout"), QStringLiteral("3")), d.sStepTestName);
    d.dUpperLimit = Numbers::strToFloat(ini.readString(s, QStringLiteral("UpperLimit"), QStringLiteral("0")));
    d.dLowerLimit = Numbers::strToFloat(ini.readString(s, QStringLiteral("LowerLimit"), QStringLiteral("1")));
    d.sStringTest = ini.readString(s, QStringLiteral("StringTest"), QStringLiteral("0.8"));
    // Any whole number other than 0 enables the step, so "2" and "-1" do as well.
    d.bEnabled = Numbers::strToInt(ini.readString(s, QStringLiteral("Enabled"), QStringLiteral("1"))) != 0;
    d.sImage = ini.readString(s, QStringLiteral("Image"));
    return d;
}

float timeout(const QString &text, const QString &stepName)
{
    const float value = float(Numbers::strToFloat(text));
    // A number such as 1e39 is valid as a double but turns into infinity as a float, which is
    // caught here.
    if (std::isinf(value))
        throw ConvertError(QStringLiteral("Timeout '%1' of step %2 is out of range").arg(text, stepName));
    return value;
}

QByteArray content(const ScriptInfo &info, const StepData *steps, int count)
{
    QString out;
    auto line = [&out](const QString &text) { out += text + QStringLiteral("\r\n"); };
    auto key = [&line](const char *name, const QString &value) { line(QLatin1String(name) + u'=' + value); };
    // Three decimals are all that reach the file: a limit of 0.0004 is written as 0.000 and reads
    // back as 0.
    auto three = [](double v) { return Numbers::formatFloat(QStringLiteral("0.000"), v); };

    line(u'[' + InfoSection + u']');
    key("ScriptCheckSum", QString::number(info.ScriptCheckSum));
    key("ScriptName", info.ScriptName);
    key("ScriptVersion", info.ScriptVersion);
    key("ScriptCreationDate", info.ScriptCreationDate);
    key("ScriptLastChangeDate", info.ScriptLastChangeDate);
    key("ScriptInfo", info.ScriptInfo);
    // The header, the six keys above and these ten lines make up the 17 of InfoLines. Adding or
    // dropping a line here without changing that constant would shift which lines the checksum
    // covers.
    for (int r = 1; r <= 10; ++r)
        line(QStringLiteral("Res%1=0").arg(r, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < count; ++i) {
        const StepData &d = steps[i];
        // Sections are numbered by index at each write, so inserted or deleted steps leave no
        // gaps; index 12 gives [012].
        line(u'[' + Numbers::formatFloat(QStringLiteral("000."), i) + u']');
        key("StepTestName", d.sStepTestName);
        key("StepComment", d.sStepComment);
        key("Timeout", three(d.fTimeOut));
        key("UpperLimit", three(d.dUpperLimit));
        key("LowerLimit", three(d.dLowerLimit));
        key("StringTest", d.sStringTest);
        key("Enabled", d.bEnabled ? QStringLiteral("1") : QStringLiteral("0"));
        key("Image", d.sImage);
    }
    return Cp1252::encode(out);
}

}
