#pragma once
// The calculator's built-in data: heater families, activators, the length table and the
// product table parsed from its tab-separated text.
#include <QString>
#include <QStringList>
#include <optional>

// Heater family, activator and length tables; empty until load().
struct CalculatorTables {
    static constexpr int FamilyCount = 50;
    static constexpr int ActivatorRows = 10;
    static constexpr int LengthEntries = 20;

    QString HeaterFamilyName[FamilyCount];
    QString HeaterFamilyCode[FamilyCount];
    struct Activator {
        QString Code[ActivatorRows];
        int ComfortPerUnit[ActivatorRows] = {};
        int BoostPerUnit[ActivatorRows] = {};
        int UnitRule[ActivatorRows] = {};   // 35 or 30: which units table applies
    } Activators;
    QString LengthCode[LengthEntries];
    int UnitsRule35[LengthEntries] = {};
    int UnitsRule30[LengthEntries] = {};

    // Fills the family, activator and length tables.
    void load();
};

// The parsed product table: header names and one list of cell texts per column.
struct ProductData {
    static constexpr int MaxColumns = 20;
    QString Name[MaxColumns];
    int Column = 0;
    int ColumnCount = 0;
    QStringList Values[MaxColumns];
};

// Columns of the six header names the calculator uses (0, the first column, until found).
struct ColumnRegistry {
    int prodCode = 0;         // prod_code
    int propType = 0;         // prop_type
    int propHeight = 0;       // prop_height
    int propLength = 0;       // prop_length
    int defaultEmission = 0;  // prop_default_emission
    int nValue = 0;           // prop_n_value
};

struct ProductParse {
    enum Status { Done, TooManyCells, BadNumber };
    Status status = Done;
    // The family list, once the column registry was reached (alphabetical).
    std::optional<QStringList> families;
};

// Cuts the table text (lines separated by CR LF) into `product` and records the registry.
ProductParse parseProductTable(const QString &text, const CalculatorTables &tables, ProductData &product,
                               ColumnRegistry &registry);

// The built-in product table, one line per entry, each line ending with a TAB.
const QStringList &builtInProductLines();
// Lines joined as a memo gives its text: CR LF after every line.
QString memoText(const QStringList &lines);

// Alphabetical insert as a sorted list box keeps its items (case-insensitive).
void addSorted(QStringList &items, const QString &item);
