/*
 * Writes the outcome of a finished run to two files and reads a report back by barcode.
 * LogTestResultsClick() is the entry: it sets the date formats, builds the day-log line and the
 * report block from the sequencer state, and appends both. The builders only return bytes, so the
 * formats must be in force before they are called. Saving and looking up share fileNamePart(),
 * which keeps their file names in step.
 */
#include "TestLogger.h"
#include "Cp1252.h"
#include "DateTimeFormat.h"
#include "Numbers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString picture(double v) { return Numbers::formatFloat(QStringLiteral("000.00"), v); }

void logDates()
{
    DateTimeFormat::setDateSeparator(u'/');
    DateTimeFormat::setShortDatePattern(QStringLiteral("YYYY/MM/DD"));
    DateTimeFormat::setTimeSeparator(u':');
}

// "\t" + each field, then "\t\r".
QByteArray tabLine(const QStringList &fields)
{
    // The fields "a" and "b" become "a\tb\t\r": the line ends in a tab and a carriage return,
    // without a line feed.
    QString out = fields.join(u'\t');
    out += QStringLiteral("\t\r");
    return Cp1252::encode(out);
}

[[nodiscard]] bool append(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Append mode creates a missing file. The size check catches a short write, and flush() brings
    // out errors of buffered data while they can still be reported.
    return f.open(QIODevice::WriteOnly | QIODevice::Append) && f.write(bytes) == bytes.size() && f.flush();
}
}

namespace TestLogger {

// Replaces character by character, so the length stays the same: "A/B:1" becomes "A_B_1". With the
// separators gone, the text cannot lead into another folder.
QString fileNamePart(const QString &text)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out = text;
    for (QChar &c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            c = u'_';
    return out;
}

// Two columns for date and time, then eight per step, so three steps give 26. dayLogLine() must
// keep the same fields in the same order, or its values land under the wrong headings.
QByteArray dayLogHeader(const SequencerState &st)
{
    QStringList f{QStringLiteral("Date"), QStringLiteral("Time")};
    for (int i = 0; i < st.StepList.size(); ++i) {
        const QString &name = st.Steps[size_t(i)].sStepTestName;
        f << QStringLiteral("Testnr ") + picture(i) << name << QStringLiteral("fTimeOut_") + name
          << QStringLiteral("dUpperLimit_") + name << QStringLiteral("dLowerLimit_") + name << QStringLiteral("sStringTest_") + name
          << QStringLiteral("bStepResult_") + name << QStringLiteral("sStepValue_") + name;
    }
    return tabLine(f);
}

QByteArray dayLogLine(const SequencerState &st, const QDateTime &now)
{
    QStringList f{DateTimeFormat::dateToStr(now.date()), DateTimeFormat::timeToStr(now.time())};
    for (int i = 0; i < st.StepList.size(); ++i) {
        const StepData &s = st.Steps[size_t(i)];
        f << picture(i) << s.sStepTestName << picture(double(s.fTimeOut)) << picture(s.dUpperLimit) << picture(s.dLowerLimit)
          << s.sStringTest << QString::number(s.bStepResult) << s.sStepValue;
    }
    return tabLine(f);
}

QByteArray reportBlock(const SequencerState &st, const QDateTime &now)
{
    QStringList l{QStringLiteral("Date : ") + DateTimeFormat::dateToStr(now.date()),
                  QStringLiteral("Time : ") + DateTimeFormat::timeToStr(now.time())};
    if (st.bFinalPass) {
        l << QStringLiteral("Endresult : PASS");
    } else {
        // Read only after a failure, when nCurrentStep must be a valid index. The empty last entry
        // leaves a blank line after the block.
        const StepData &s = st.Steps[size_t(st.nCurrentStep)];
        l << QStringLiteral("Endresult : FAIL") << QStringLiteral("sStepTestName : ") + s.sStepTestName
          << QStringLiteral("fTimeOut : ") + picture(double(s.fTimeOut)) << QStringLiteral("dUpperLimit : ") + picture(s.dUpperLimit)
          << QStringLiteral("dLowerLimit : ") + picture(s.dLowerLimit) << QStringLiteral("sStringTest : ") + s.sStringTest
          << QStringLiteral("sStepValue : ") + s.sStepValue << QStringLiteral("sStepComment : ") + s.sStepComment << QString();
    }
    return Cp1252::encode(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString dayLogPath(const SequencerState &st, const QDate &day)
{
    return st.sLogDir + DateTimeFormat::formatDateTime(QStringLiteral("YYYY_MM_DD"), QDateTime(day, QTime(0, 0)))
           + QStringLiteral("_RIDEDI_TEST_Logdata.xls");
}

QString reportPath(const SequencerState &st)
{
    // The folder and the name are joined as they are, so sLogDir must end with a separator. The
    // parts set at the start of a run have 2 + 2 + 3 + 5 = 12 characters, the shortest text
    // lookUpReport() accepts.
    return st.sLogDir + fileNamePart(st.sBarcodePart1 + st.sBarcodePart2 + st.sBarcodePart3 + st.sBarcodePart4)
           + QStringLiteral(".txt");
}

QString LogTestResultsClick(const SequencerState &st, const QDateTime &now, const QString &baseDir)
{
    logDates();
    const QString day = dayLogPath(st, now.date());
    QString failed;
    // The header goes only into a day log that does not exist yet. If it cannot be written the
    // line is not tried, and after any day-log failure the report is skipped too.
    if ((!QFileInfo::exists(day) && !append(day, dayLogHeader(st))) || !append(day, dayLogLine(st, now)))
        failed = day;
    const QString report = reportPath(st);
    if (failed.isEmpty() && !append(report, reportBlock(st, now)))
        failed = report;
    if (!baseDir.isEmpty())
        QDir::setCurrent(baseDir);
    return failed;
}

bool lookUpReport(const QString &logDir, const QString &barcode, LookUp &out)
{
    // Cleared first, so a text that is too short does not leave the previous report in the result.
    out = {};
    if (barcode.size() < 12)
        return false;
    QFile f(logDir + fileNamePart(barcode) + QStringLiteral(".txt"));
    // A report that cannot be opened counts as not found; the function still returns true.
    if (f.open(QIODevice::ReadOnly)) {
        out.found = true;
        out.text = Cp1252::decode(f.readAll());
    }
    return true;
}

}
