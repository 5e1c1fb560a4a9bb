// Product selection in the top bar, the heating output and the recalculation.
#include "Calculator.h"
#include "Colors.h"
#include "Numbers.h"
#include <cmath>

// Compares the text exactly, so an empty length is not a middle length. The result decides the
// cooling reduction, which unit control is shown and whether the three-unit notice can appear.
bool Calculator::midLength() const { return dspLength.text == u"120" || dspLength.text == u"140"; }

void Calculator::familyLookup()
{
    bool found = false;
    for (int f = 0; f < CalculatorTables::FamilyCount; ++f) {
        const QString &name = tables.HeaterFamilyName[f];
        // Empty table names are skipped because every string contains the empty string. The loop
        // does not stop at a hit, so the last matching family wins; without a hit, the text itself
        // becomes the filter.
        if (!name.isEmpty() && dspHeaterType.text.contains(name)) {
            CodeFilter = tables.HeaterFamilyCode[f];
            found = true;
        }
    }
    if (!found) CodeFilter = dspHeaterType.text;
}

// TypeCode is later searched for as part of the product and activator codes, while ActivatorIndex
// picks the fan model's coefficients. A type other than the two known ones is used as its own
// code, with the coefficients of index 0.
void Calculator::typeLookup()
{
    if (dspTypeSelection.text == u"QV20 PRO") {
        TypeCode = QStringLiteral("21");
        ActivatorIndex = 0;
    } else if (dspTypeSelection.text == u"QV25 PRO") {
        TypeCode = QStringLiteral("26");
        ActivatorIndex = 1;
    } else {
        TypeCode = dspTypeSelection.text;
        ActivatorIndex = 0;
    }
}

// Back to the plain unit text; findUnits brings up the drop-down again where the user may choose
// the count.
void Calculator::resetUnitControls()
{
    dspActivatorUnits.visible = false;
    dspNtalUnitsSelection.visible = true;
}

// Clears what depends on the earlier selections and locks the calculation tab until
// dspLengthChange gets through with a new length.
void Calculator::clearResultTexts()
{
    dspLength.text.clear();
    dspNtalUnitsSelection.text.clear();
    dspHeatingPowerComfort.text.clear();
    dspHeatingPowerBoost.text.clear();
    CalculationstabEnabled = false;
}

namespace {
// Cell of a product row; empty where a column is shorter than the table.
QString cell(const ProductData &p, int column, int row)
{
    const QStringList &c = p.Values[column];
    return row < c.size() ? c[row] : QString();
}

// The product code column sets the number of rows. Others may be shorter, which is why they are
// read through cell().
int rowCount(const ProductData &p, const ColumnRegistry &r) { return int(p.Values[r.prodCode].size()); }
}

void Calculator::dspHeaterTypeChange()
{
    resetUnitControls();
    dspTypeBatt.text.clear();
    familyLookup();
    dspTypeSelection.text.clear();
    dspHeight.text.clear();
    clearResultTexts();
}

// Rebuilds the heights that exist for this family and type. The length list stays empty until a
// height is picked, since the lengths depend on it.
void Calculator::dspTypeSelectionChange()
{
    familyLookup();
    dspTypeBatt.text.clear();
    typeLookup();
    if (dspTypeSelection.text == u"QV20 PRO" || dspTypeSelection.text == u"QV25 PRO") dspTypeBatt.text = TypeCode;
    resetUnitControls();
    dspLength.items.clear();
    dspHeight.items.clear();
    for (int i = 0; i < rowCount(Product, registry); ++i) {
        if (!cell(Product, registry.prodCode, i).contains(CodeFilter) || !cell(Product, registry.propType, i).contains(TypeCode))
            continue;
        const QString height = cell(Product, registry.propHeight, i);
        // Several products share a height, so each value is added only once.
        if (!dspHeight.items.contains(height)) addSorted(dspHeight.items, height);
    }
    dspHeight.text.clear();
    clearResultTexts();
}

void Calculator::dspHeightChange()
{
    familyLookup();
    resetUnitControls();
    typeLookup();
    dspLength.items.clear();
    // Same filter as for the type, narrowed by height, to collect the distinct lengths.
    for (int i = 0; i < rowCount(Product, registry); ++i) {
        if (!cell(Product, registry.prodCode, i).contains(CodeFilter) || !cell(Product, registry.propType, i).contains(TypeCode) ||
            !cell(Product, registry.propHeight, i).contains(dspHeight.text))
            continue;
        const QString length = cell(Product, registry.propLength, i);
        if (!dspLength.items.contains(length)) addSorted(dspLength.items, length);
    }
    clearResultTexts();
}

// The central recalculation: static output from the first matching product row, then the unit
// count, the activator output and finally the fan calculation. A number that does not convert
// returns at once, leaving the later results and the tab's state as they were.
void Calculator::dspLengthChange()
{
    familyLookup();
    dspStaticPower.text.clear();
    typeLookup();

    for (int i = 0; i < rowCount(Product, registry); ++i) {
        if (!cell(Product, registry.prodCode, i).contains(CodeFilter) || !cell(Product, registry.propType, i).contains(TypeCode) ||
            !cell(Product, registry.propHeight, i).contains(dspHeight.text) ||
            !cell(Product, registry.propLength, i).contains(dspLength.text))
            continue;
        double emission = 0, n = 0;
        if (!Numbers::tryStrToFloat(cell(Product, registry.defaultEmission, i), emission)) return;
        DefaultEmission = float(emission);
        if (!readHeatingDeltaT()) return;
        if (!Numbers::tryStrToFloat(cell(Product, registry.nValue, i), n)) return;
        // The static output is the default emission times (0.02 * difference) to the power n. At
        // 50 K the base is 1, so the output equals the default emission; at 25 K it is 0.5 to the
        // power n of it.
        NValue = float(n);
        // The radiator equation has no value below a difference of 0 K: no output then.
        StaticEmission = HeatingDeltaT < 0 ? 0.0f
                                           : float(DefaultEmission * std::pow(0.02 * double(HeatingDeltaT), double(NValue)));
        dspStaticPower.text = Numbers::formatFloat(QStringLiteral("0."), StaticEmission);
        break;
    }

    // Undoes the red that findUnits sets when no activator matches.
    dspNtalUnitsSelection.colour = WindowColour;
    dspNtalUnitsSelection.text.clear();
    dspHeatingPowerComfort.text.clear();
    dspHeatingPowerBoost.text.clear();

    int units = 0, row = 0;
    if (findUnits(units, row)) {
        // Read again because the loop above may have matched no row, in which case HeatingDeltaT
        // would still be that of an earlier run.
        if (!readHeatingDeltaT()) return;
        heatingOutput(units, row);
    }
    // Enabled before the calculation, so the tab opens even if that stops early. The fan
    // calculation also runs when no units were found.
    CalculationstabEnabled = true;
    CalculateStandardClick();
}

bool Calculator::readHeatingDeltaT()
{
    double inlet = 0, outlet = 0, room = 0;
    if (!Numbers::tryStrToFloat(dspInletHeating.text, inlet) || !Numbers::tryStrToFloat(dspOutletHeating.text, outlet) ||
        !Numbers::tryStrToFloat(dspRoomTempHeating.text, room))
        return false;
    // Mean water temperature minus room temperature: 75, 65 and 20 give 70 - 20 = 50 K. On a
    // failed conversion the old value stays.
    HeatingDeltaT = float((inlet + outlet) * 0.5 - room);
    return true;
}

// Both results are meaningful only when it returns true. The length picks the column a of the unit
// tables and the type code picks the activator row; the first match counts in both searches.
bool Calculator::findUnits(int &units, int &row)
{
    int a = -1;
    for (int i = 0; i < CalculatorTables::LengthEntries && a < 0; ++i)
        if (tables.LengthCode[i].contains(dspLength.text)) a = i;
    if (a < 0) return false;
    row = -1;
    for (int j = 0; j < CalculatorTables::ActivatorRows && row < 0; ++j)
        if (tables.Activators.Code[j].contains(TypeCode)) row = j;
    if (row < 0) {
        const QString notFound = QStringLiteral("NotFound");
        dspNtalUnitsSelection.text = notFound;
        dspHeatingPowerComfort.text = notFound;
        dspHeatingPowerBoost.text = notFound;
        dspNtalUnitsSelection.colour = Clr::Red;
        return false;
    }

    const bool mid = midLength();
    // With rule 35 the table alone decides, and the user is offered no choice.
    if (tables.Activators.UnitRule[row] == 35) {
        units = tables.UnitsRule35[a];
        dspNtalUnitsSelection.text = Numbers::intToStr(units);
        return true;
    }
    // The count was picked in the drop-down, so it takes precedence over the table. Any text other
    // than "3" counts as 2.
    if (UnitsOverride == 1) {
        units = dspActivatorUnits.text == u"3" ? 3 : 2;
        dspNtalUnitsSelection.text = Numbers::intToStr(units);
    } else {
        // The table's count also goes into the drop-down as its starting value. For 120 and 140 cm
        // the drop-down replaces the plain text.
        units = tables.UnitsRule30[a];
        dspNtalUnitsSelection.text = Numbers::intToStr(units);
        dspActivatorUnits.text = Numbers::intToStr(units);
        dspNtalUnitsSelection.visible = !mid;
        dspActivatorUnits.visible = mid;
    }
    // The user's choice holds for one recalculation only; the next change of length or temperature
    // takes the table's count again.
    UnitsOverride = 0;
    if (mid && units == 3)
        message(QStringLiteral("Attention!\rFor placing 3 activator units the middle console must be removed.\r"
                               "This is important by ordering."),
                QStringLiteral("ATTENTION"));
    return true;
}

void Calculator::heatingOutput(int units, int row)
{
    // Below a difference of 0 K the activators give no heat.
    const double dT = HeatingDeltaT < 0 ? 0.0 : double(HeatingDeltaT);
    // Uses the DefaultEmission that dspLengthChange read from the product row, so it has to run
    // after that search. Unlike the static output, the power is linear in the difference: at 50 K
    // the factor is 1 and the power equals the emission, at 25 K it is half.
    ComfortEmission = float(units * tables.Activators.ComfortPerUnit[row] + DefaultEmission);
    ComfortPower = float(0.02 * dT * ComfortEmission);
    BoostEmission = float(units * tables.Activators.BoostPerUnit[row] + DefaultEmission);
    BoostPower = float(0.02 * dT * BoostEmission);
    dspHeatingPowerComfort.text = Numbers::formatFloat(QStringLiteral("0."), ComfortPower);
    dspHeatingPowerBoost.text = Numbers::formatFloat(QStringLiteral("0."), BoostPower);
}

void Calculator::dspActivatorUnitsChange()
{
    // Must be set before the call, because findUnits reads and resets it during the recalculation.
    UnitsOverride = 1;
    dspLengthChange();
}

void Calculator::dspActivatorUnitsKeyUp()
{
    // Anything typed other than 2 or 3 falls back to 2, the only counts findUnits accepts from
    // this control. No recalculation is started here.
    if (dspActivatorUnits.text != u"2" && dspActivatorUnits.text != u"3") dspActivatorUnits.text = QStringLiteral("2");
}
