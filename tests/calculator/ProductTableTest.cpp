// The product table: the built-in lines and the parser's rules on small tables.
#include "CalculatorTables.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {
struct Parsed {
    CalculatorTables tables;
    ProductData p;
    ColumnRegistry reg;
    ProductParse result;
};

Parsed parse(const QString &text)
{
    Parsed r;
    // The tables are loaded before parsing because the parser takes them as input.
    r.tables.load();
    r.result = parseProductTable(text, r.tables, r.p, r.reg);
    return r;
}

// The last name also ends in a TAB, so the header has a seventh, empty cell.
const QString Header = QStringLiteral("prod_code\tprop_height\tprop_length\tprop_type\tprop_n_value\tprop_default_emission\t\r\n");
}

TEST(ProductTable, BuiltInTable)
{
    const QStringList &lines = builtInProductLines();
    // One header line and 156 products; the header is not stored among the values.
    ASSERT_EQ(lines.size(), 157);
    const Parsed r = parse(memoText(lines));
    ASSERT_EQ(r.result.status, ProductParse::Done);
    EXPECT_EQ(r.p.ColumnCount, 11);
    for (int c = 0; c < 11; ++c) EXPECT_EQ(r.p.Values[c].size(), 156) << c;
    EXPECT_EQ(*r.result.families, QStringList({"Lirea", "Ondara"}));
    // Columns are found by name, not position: the height is column 4 here and column 1 in the
    // small tables.
    EXPECT_EQ(r.reg.prodCode, 0);
    EXPECT_EQ(r.reg.propHeight, 4);
    EXPECT_EQ(r.reg.propLength, 5);
    EXPECT_EQ(r.reg.propType, 6);
    EXPECT_EQ(r.reg.nValue, 8);
    EXPECT_EQ(r.reg.defaultEmission, 9);

    const QSet<QString> heights(r.p.Values[4].begin(), r.p.Values[4].end());
    EXPECT_EQ(heights, QSet<QString>({"030", "035", "040", "050"}));
    const QSet<QString> lengths(r.p.Values[5].begin(), r.p.Values[5].end());
    EXPECT_EQ(lengths, QSet<QString>({"060", "070", "080", "090", "100", "110", "120", "140", "160", "180", "200",
                                      "220", "240", "260", "280", "300"}));

    // Every rule of the format: code and description lengths, ranges, one row per family, type, height and length.
    QSet<QString> keys;
    int ondara = 0, lirea = 0;
    // The start values lie outside the expected ranges, so the first filled cell replaces both.
    double minWeight = 1e9, maxWeight = 0, minVolume = 1e9, maxVolume = 0;
    for (int i = 0; i < 156; ++i) {
        const QString code = r.p.Values[0][i];
        EXPECT_TRUE(code.size() == 13 || code.size() == 14) << code.toStdString();
        ondara += code.startsWith("ONDW");
        lirea += code.startsWith("LIRW");
        const int desc = int(r.p.Values[1][i].size());
        EXPECT_TRUE(desc >= 28 && desc <= 31) << desc;
        // Weight and volume may be blank. A blank would convert to 0 and spoil the minimum, so it
        // is skipped; the last check of this test makes sure both columns do contain blanks.
        for (int col : {2, 3})
            if (!r.p.Values[col][i].isEmpty()) {
                const double v = r.p.Values[col][i].toDouble();
                (col == 2 ? minWeight : minVolume) = std::min(col == 2 ? minWeight : minVolume, v);
                (col == 2 ? maxWeight : maxVolume) = std::max(col == 2 ? maxWeight : maxVolume, v);
            }
        EXPECT_TRUE(r.p.Values[6][i] == "21" || r.p.Values[6][i] == "26");
        EXPECT_TRUE(r.p.Values[7][i].isEmpty());
        const double n = r.p.Values[8][i].toDouble();
        EXPECT_TRUE(n >= 1.438 && n <= 1.464) << n;
        bool whole = false;
        // The flag turns false for text that is not a whole number, which the returned 0 alone
        // would not tell apart.
        const int e = r.p.Values[9][i].toInt(&whole);
        EXPECT_TRUE(whole && e >= 673 && e <= 5694) << e;
        // The parts have fixed widths, 4 + 2 + 3 + 3 characters, as in ONDW21030060, so two
        // different products cannot join to the same key. A duplicate would leave the set smaller
        // than 156.
        keys.insert(code.left(4) + r.p.Values[6][i] + r.p.Values[4][i] + r.p.Values[5][i]);
    }
    EXPECT_EQ(ondara, 60);
    EXPECT_EQ(lirea, 96);
    EXPECT_EQ(keys.size(), 156);
    EXPECT_TRUE(minWeight >= 5.6 && maxWeight <= 40.5);
    EXPECT_TRUE(minVolume >= 0.73 && maxVolume <= 5.7);
    EXPECT_TRUE(r.p.Values[2].contains("") && r.p.Values[3].contains(""));
}

TEST(ProductTable, CellRules)
{
    const Parsed r = parse(QStringLiteral("PROD_CODE\tProp_Height\tprop_length\tprop_type\tprop_n_value\tprop_default_emission\t\r\n"
                                          "ondw-x\t35.6\t300\t21\t1,45\t\t\r\n"
                                          "LIRW-y\t40\t60\t26\t1.5\t900\r\n"
                                          "LIRW-z\t50\t70\t26\t1.5\tthelastcell\r\n"
                                          "LIRW-w\t30\t80\t26\t1.5\t12345678901\r\n"
                                          "ONDW-v\t30\t90\t21\t"));
    ASSERT_EQ(r.result.status, ProductParse::Done);
    EXPECT_EQ(r.reg.propHeight, 1);                       // names regardless of case
    EXPECT_EQ(r.p.Values[0], QStringList({"ONDW-X", "LIRW-Y", "LIRW-Z", "LIRW-W", "ONDW-V"}));   // upper case
    // Lirea comes first although the first row is an Ondara code, so the order does not follow the
    // rows.
    EXPECT_EQ(*r.result.families, QStringList({"Lirea", "Ondara"}));   // the lower-case code counts
    // Heights and lengths are rounded to whole numbers and padded to three digits: 35.6 becomes
    // 036 and 60 becomes 060.
    EXPECT_EQ(r.p.Values[1], QStringList({"036", "040", "050", "030", "030"}));
    EXPECT_EQ(r.p.Values[2], QStringList({"300", "060", "070", "080", "090"}));
    EXPECT_EQ(r.p.Values[4][0], "1.45");                  // ',' read as '.'
    EXPECT_EQ(r.p.Values[5][0], "");                      // empty cell
    // A line ending in CR stores its last cell there; 11 characters or more become "...".
    EXPECT_EQ(r.p.Values[5][1], "900");
    EXPECT_EQ(r.p.Values[5][2], "...");
    EXPECT_EQ(r.p.Values[5][3], "...");
    // The last line has no CR and nothing behind its final TAB, so it adds five cells and none
    // here. Columns can therefore differ in length, and a row index valid in one may be past the
    // end of another.
    EXPECT_EQ(r.p.Values[5].size(), 4);                   // the last line keeps its TAB-ended cells only
    EXPECT_EQ(r.p.Values[3].size(), 5);
    // Only the first product row has a TAB right before its CR, which stores one empty cell in the
    // seventh column.
    EXPECT_EQ(r.p.Values[6].size(), 1);                   // the empty cell after the header's last TAB
    const Parsed ten = parse(Header + QStringLiteral("ONDW\t35\t100\t21\t1.4\t1234567890\r\n"));
    // Ten characters are the longest text kept in a CR-ended cell.
    EXPECT_EQ(ten.p.Values[5], QStringList({"1234567890"}));
}

TEST(ProductTable, FailuresLeaveWhatWasStored)
{
    QString twenty;
    // Twenty TAB-ended cells plus the empty one before the CR make 21, so the cell behind the last
    // TAB counts towards the limit.
    for (int i = 0; i < 20; ++i) twenty += QStringLiteral("c%1\t").arg(i);
    const struct {
        const char *what;
        QString text;
        ProductParse::Status status;
        bool familiesOffered;
    } cases[] = {
        {"21 header cells", twenty + "\r\n", ProductParse::TooManyCells, false},
        {"21 data cells", Header + QString("ONDW\t").repeated(21) + "\r\n", ProductParse::TooManyCells, false},
        // No column recorded: the height rewrite meets the codes of column 0.
        {"more data cells than header cells", Header + "ONDW\t35\t100\t21\t1.4\t900\t\t\t\r\n", ProductParse::BadNumber, false},
        {"height not a number", Header + "ONDW\t35\t100\t21\t1.4\t900\t\r\nONDW\tx\t120\t21\t1.4\t900\t\r\nONDW\t50\t140\t21\t1.4\t900\t\r\n",
         ProductParse::BadNumber, true},
    };
    for (const auto &c : cases) {
        const Parsed r = parse(c.text);
        EXPECT_EQ(r.result.status, c.status) << c.what;
        // The families may be null after a failure, so the pointer is tested before the list. They
        // are offered in the bad height case, which means they are gathered before the heights are
        // rewritten.
        EXPECT_EQ(r.result.families && !r.result.families->isEmpty(), c.familiesOffered) << c.what;
    }
    // This and the wide table below pick their text by position, so the order of the cases must
    // stay as it is.
    const Parsed bad = parse(cases[3].text);
    // Heights are rewritten in place from the top: 35 is already 035 when x stops the pass, and 50
    // never becomes 050. A caller must not take the values as uniform after BadNumber.
    EXPECT_EQ(bad.p.Values[1], QStringList({"035", "x", "50"}));   // cells after the bad one keep their text
    EXPECT_EQ(bad.p.Values[2], QStringList({"100", "120", "140"}));  // the length column is not reached
    const Parsed wide = parse(cases[2].text);
    // The data row has nine cells against seven in the header, and the column count stays 0.
    EXPECT_EQ(wide.p.ColumnCount, 0);
}
