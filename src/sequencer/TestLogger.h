#pragma once
// Results of a run: one line in the day log (tab-separated, per calendar day) and one block in
// the product's report (named after the barcode parts), both in the result folder sLogDir.
// The day log's name and lines use the process-wide date settings; the logger leaves
// "YYYY/MM/DD", '/' and ':' in force.
#include "SequencerState.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace TestLogger {
// A text as part of a file name: \ / : * ? " < > | and control characters become '_'.
QString fileNamePart(const QString &text);

QByteArray dayLogHeader(const SequencerState &st);
QByteArray dayLogLine(const SequencerState &st, const QDateTime &now);
QByteArray reportBlock(const SequencerState &st, const QDateTime &now);
QString dayLogPath(const SequencerState &st, const QDate &day);
QString reportPath(const SequencerState &st);

// Appends the day-log line (and the header to a new day log) and the report block. Returns
// the path of the file that could not be written, empty when both were. Every path ends with
// the date settings above in force and baseDir as the current folder.
[[nodiscard]] QString LogTestResultsClick(const SequencerState &st, const QDateTime &now, const QString &baseDir);

// The report stored under a scanned or typed barcode: false when the text is shorter than
// 12 characters (nothing to look up yet); found tells whether a report exists, text is its
// content.
struct LookUp {
    bool found = false;
    QString text;
};
bool lookUpReport(const QString &logDir, const QString &barcode, LookUp &out);
}
