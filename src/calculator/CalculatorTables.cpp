/*
 * Fills the calculator's fixed lookup tables and cuts tab-separated product text into columns of
 * cells. Parsing makes two passes that share one position: the header pass names the columns and
 * stops after its line, and the data pass carries on from there. The parser then matches column
 * names to registry fields, collects the heater families found in the product codes and brings
 * heights and lengths to one format. Family matching reads the tables, so load() has to run before
 * a parse.
 */
#include "CalculatorTables.h"
#include "Numbers.h"
#include <QFile>

void CalculatorTables::load()
{
    for (int i = 0; i < FamilyCount; ++i) {
        HeaterFamilyName[i].clear();
        HeaterFamilyCode[i].clear();
    }
    HeaterFamilyName[0] = QStringLiteral("Ondara");
    HeaterFamilyCode[0] = QStringLiteral("ONDW");
    HeaterFamilyName[1] = QStringLiteral("Lirea");
    HeaterFamilyCode[1] = QStringLiteral("LIRW");

    // Seven of the ten activator rows are filled here; the rows after them are not touched.
    static const struct { const char *code; int comfort, boost, rule; } activators[] = {
        {"15", 75, 110, 35},   {"16", 135, 225, 35}, {"20", 150, 250, 35}, {"21", 300, 500, 35},
        {"25", 250, 350, 30},  {"26", 480, 675, 30}, {"30", 250, 350, 30},
    };
    int row = 0;
    for (const auto &a : activators) {
        Activators.Code[row] = QLatin1String(a.code);
        Activators.ComfortPerUnit[row] = a.comfort;
        Activators.BoostPerUnit[row] = a.boost;
        Activators.UnitRule[row] = a.rule;
        ++row;
    }

    // Sixteen of the twenty entries are filled. Both unit tables get the same count, so length 160
    // gives 4 units under either rule.
    static const struct { const char *length; int units; } lengths[] = {
        {"060", 1}, {"070", 1}, {"080", 1}, {"090", 2}, {"100", 2}, {"110", 2}, {"120", 2}, {"140", 2},
        {"160", 4}, {"180", 4}, {"200", 4}, {"220", 4}, {"240", 6}, {"260", 6}, {"280", 6}, {"300", 6},
    };
    int i = 0;
    for (const auto &l : lengths) {
        LengthCode[i] = QLatin1String(l.length);
        UnitsRule35[i] = l.units;
        UnitsRule30[i] = l.units;
        ++i;
    }
}

void addSorted(QStringList &items, const QString &item)
{
    auto it = items.begin();
    // Stepping over equal items too puts a duplicate behind those already present.
    while (it != items.end() && QString::compare(*it, item, Qt::CaseInsensitive) <= 0)
        ++it;
    items.insert(it, item);
}

QString memoText(const QStringList &lines)
{
    QString text;
    // The last line needs its CR LF as well: cutCells stores a cell only at a TAB or CR, so an
    // unterminated last cell would be lost.
    for (const QString &l : lines)
        text += l + QStringLiteral("\r\n");
    return text;
}

const QStringList &builtInProductLines()
{
    // The resource is read once, on the first call. If it cannot be opened, the empty list is kept
    // for the rest of the run.
    static const QStringList lines = [] {
        QFile f(QStringLiteral(":/calculator/ProductDataFile.txt"));
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            out = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return out;
    }();
    return lines;
}

namespace {
const QChar Tab = u'\t', Cr = u'\r', Lf = u'\n';

enum class Pass { Header, Data };

// One pass over the text from pos: the header line into Name (ending after its CR), or every
// data line into Values. False when a line has a 21st cell.
bool cutCells(const QString &text, ProductData &p, qsizetype &pos, Pass pass)
{
    p.Column = 0;
    QString cell;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == Tab || c == Cr) {
            if (p.Column >= ProductData::MaxColumns) return false;
            if (pass == Pass::Header) {
                p.Name[p.Column++] = cell;
                if (c == Cr) {
                    p.ColumnCount = p.Column;
                    // Steps past the CR only. The LF after it is left to the data pass, which
                    // drops it and starts at column 0.
                    ++pos;
                    return true;
                }
            } else {
                // Only the last cell of a line is shortened: 11 characters become three dots,
                // while 10 stay as they are.
                if (c == Cr && cell.size() >= 11) cell = QStringLiteral("...");
                p.Values[p.Column].append(cell);
                if (c == Cr)
                    p.Column = 0;
                else if (++p.Column > p.ColumnCount)
                    p.ColumnCount = 0;
            }
            cell.clear();
        } else if (c == Lf) {
            if (pass == Pass::Data) p.Column = 0;
        } else {
            // A comma in a data cell becomes a point, so 12,5 is stored as 12.5; header names keep
            // theirs.
            cell += pass == Pass::Data && c == u',' ? QChar(u'.') : c;
        }
    }
    return true;
}

// Rewrites every cell of a column as a three-digit whole number; false on a cell that is not a number.
bool threeDigits(QStringList &cells)
{
    for (QString &cell : cells) {
        double v = 0;
        // On failure the cells before the bad one have already been rewritten.
        if (!Numbers::tryStrToFloat(cell, v)) return false;
        cell = Numbers::formatFloat(QStringLiteral("000."), v);
    }
    return true;
}
}

ProductParse parseProductTable(const QString &text, const CalculatorTables &tables, ProductData &p,
                               ColumnRegistry &reg)
{
    ProductParse out;
    // cutCells appends, so rows of an earlier parse would otherwise stay in front of the new ones.
    for (QStringList &v : p.Values) v.clear();
    qsizetype pos = 0;
    if (!cutCells(text, p, pos, Pass::Header) || !cutCells(text, p, pos, Pass::Data)) {
        out.status = ProductParse::TooManyCells;
        return out;
    }

    QStringList families;
    // A registry field whose header name does not occur keeps the value the caller passed in.
    for (int col = 0; col < p.ColumnCount && col < ProductData::MaxColumns; ++col) {
        const QString name = p.Name[col].toLower();
        if (name == u"prod_code") {
            reg.prodCode = col;
            for (QString &cell : p.Values[col]) {
                cell = cell.toUpper();
                for (int f = 0; f < CalculatorTables::FamilyCount; ++f) {
                    const QString &code = tables.HeaterFamilyCode[f];
                    // Every string contains the empty string, so unused family slots must be
                    // skipped or they would match each product.
                    if (!code.isEmpty() && cell.contains(code) && !families.contains(tables.HeaterFamilyName[f]))
                        addSorted(families, tables.HeaterFamilyName[f]);
                }
            }
        } else if (name == u"prop_type") {
            reg.propType = col;
        } else if (name == u"prop_height") {
            reg.propHeight = col;
        } else if (name == u"prop_length") {
            reg.propLength = col;
        } else if (name == u"prop_default_emission") {
            reg.defaultEmission = col;
        } else if (name == u"prop_n_value") {
            reg.nValue = col;
        }
    }
    out.families = families;

    // A bad height ends the check before the lengths are rewritten. The families stay set even
    // then.
    if (!threeDigits(p.Values[reg.propHeight]) || !threeDigits(p.Values[reg.propLength]))
        out.status = ProductParse::BadNumber;
    return out;
}
