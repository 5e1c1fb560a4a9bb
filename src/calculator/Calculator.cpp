/*
 * Turns the chosen product, fan speeds and temperatures into air flow, sound, cooling power and
 * RPM, as texts and as chart points. Start-up loads the fan model, the speeds and the tables, then
 * parses the product lines. After that, a changed speed source, temperature or speed goes through
 * dspLengthChange, which settles the unit count and heating output and then calls
 * CalculateStandardClick. That method reloads the speeds as control voltages, writes the result
 * fields and refills the charts. It relies on ActivatorIndex and the unit text left by the
 * selection step, so it has to run after it. The two "show all" handlers overwrite a chart until
 * the next recalculation clears it.
 */
#include "Calculator.h"
#include "Colors.h"
#include "ConvertError.h"
#include "DialogService.h"
#include "Numbers.h"

namespace {
const QString Whole = QStringLiteral("0.");

ChartSeries series(const char *title, quint32 colour)
{
    ChartSeries s;
    s.title = QString::fromUtf8(title);
    s.colour = colour;
    return s;
}

ChartData chart(const char *left, double minimum, double maximum, std::vector<ChartSeries> series)
{
    ChartData c;
    c.bottomTitle = QStringLiteral("Speed (%)");
    c.leftTitle = QString::fromUtf8(left);
    c.leftMinimum = minimum;
    c.leftMaximum = maximum;
    c.series = std::move(series);
    return c;
}

// The label of chart point i: the speed in percent.
QString pointLabel(double v) { return Numbers::formatFloat(QStringLiteral("0"), 10 * v); }
}

// The speed fields start out read-only too: setReadOnlyBySource gets the member's initial value,
// ActivatorSettings, and only ManualInput opens any of them.
Calculator::Calculator()
{
    ProductDataFile = builtInProductLines();
    dspTypeSelection.items = {QStringLiteral("QV20 PRO"), QStringLiteral("QV25 PRO")};
    dspHeight.items = {QStringLiteral("035"), QStringLiteral("050")};
    dspLength.items = {QStringLiteral("100"), QStringLiteral("120")};
    dspActivatorUnits.items = {QStringLiteral("2"), QStringLiteral("3")};
    dspActivatorUnits.text = QStringLiteral("2");
    dspActivatorUnits.visible = false;

    for (EditField *f : {&dspTypeBatt, &dspNtalUnitsSelection, &dspStaticPower, &dspHeatingPowerComfort,
                         &dspHeatingPowerBoost})
        f->readOnly = true;
    for (auto *row : {&dspTrMin, &dspAirFlow, &dspSL})
        for (EditField &f : *row) f.readOnly = true;
    for (EditField &f : dspCoolingPower) f.readOnly = true;
    setReadOnlyBySource(SpeedValuesSelection);

    // Listed in tag order, so the index is tag - 1: 75/65/20 are the heating inlet, outlet and
    // room, then 19/17/26 the cooling return, inlet and room.
    const char *temps[] = {"75.0", "65.0", "20.0", "19.0", "17.0", "26.0"};
    for (int tag = 1; tag <= 6; ++tag) decimalField(tag).text = QLatin1String(temps[tag - 1]);

    const char *t = "t (C)";
    // The number of series is fixed by the "show all" handlers, which index them directly: nine
    // here for differences of 4 to 12, six for Sound for 1 to 6 units. The normal calculation
    // fills only series 0 of each chart.
    charts[Coolpower] = chart("Coolpower (Q in watt)", -461.5, 1088.5,
                              {series(t, Clr::Blue), series(t, Clr::SkyBlue), series(t, Clr::Azure), series(t, Clr::MidGrey),
                               series(t, Clr::PaleGreen), series(t, Clr::Brown), series(t, Clr::Black), series(t, Clr::Plum),
                               series(t, Clr::Orange)});
    charts[Sound] = chart("Soundpressure level (dB(A))", 10, 60,
                          {series(t, Clr::Lime), series(t, Clr::PaleAqua), series(t, Clr::Silver), series(t, Clr::PaleBlue),
                           series(t, Clr::Brown), series(t, Clr::Black)});
    charts[Rpm] = chart("RPM (tr/min)", 10, 60, {series("n (RPM)", Clr::Rosewood)});
    charts[Flow] = chart("Air Flow (Q in m3/h)", 10, 60, {series("Q (m3/h)", Clr::Teal)});
}

// The tag numbering is shared with checkTemperature, which builds its field list from it. Tag 6 is
// reached through the default branch, so any other number also yields dspTRoom.
EditField &Calculator::decimalField(int tag)
{
    switch (tag) {
    case 1: return dspInletHeating;
    case 2: return dspOutletHeating;
    case 3: return dspRoomTempHeating;
    case 4: return dspTretour;
    case 5: return dspTinlet;
    default: return dspTRoom;
    }
}

void Calculator::message(const QString &text, const QString &caption)
{
    if (messageBox)
        messageBox(text, caption);
    else
        DialogService::instance().messageBox(nullptr, text, caption);
}

// ---------------------------------------------------------------- start-up and model

void Calculator::StartupTimerTimer()
{
    // The tables have to be loaded before BitBtn3Click, because the product parse is handed them.
    LoadDefaults();
    tables.load();
    BitBtn3Click();
}

void Calculator::BitBtn3Click()
{
    const ProductParse parse = parseProductTable(memoText(ProductDataFile), tables, Product, registry);
    // The family list is taken over before the status is looked at, so a parse that ended early
    // can still fill the heater types. The selection texts below are cleared only after a parse
    // that got through.
    if (parse.families) dspHeaterType.items = *parse.families;
    if (parse.status == ProductParse::TooManyCells) {
        message(QStringLiteral("To manny colums\rOperation cannot complete,\r ERROR"), QStringLiteral("ERROR"));
        return;
    }
    // A height or length that is not a number ends the parse; only the start-up runs it and drops it.
    if (parse.status == ProductParse::BadNumber) return;
    dspTypeSelection.text.clear();
    dspLength.text.clear();
    dspHeight.text.clear();
}

// Folds NoSource and any unknown value into StandardValues, so that loading the speeds and locking
// the fields act on the same choice.
int Calculator::source() const
{
    return SpeedValuesSelection == ActivatorSettings || SpeedValuesSelection == ManualInput ? SpeedValuesSelection
                                                                                            : StandardValues;
}

void Calculator::setReadOnlyBySource(int item)
{
    // Even with manual input, Comfort and Boost (steps 0 and 1) stay locked; only Refresh1 to
    // Refresh3 (steps 2 to 4) can be edited.
    for (int s = 0; s < FanModel::Steps; ++s) dspSpeed[size_t(s)].readOnly = item != ManualInput || s < Refresh1;
}

void Calculator::LoadDefaults()
{
    model.load();
    const int item = source();
    // Speeds are read for both activator types, not just the selected one. Type 0 uses profile 5
    // and type 1 profile 6, hence row 5 + k. Manual input has a single set of fields, so both
    // types get the same speeds from it.
    for (int k = 0; k < FanModel::Types; ++k) {
        for (int s = 0; s < FanModel::Steps; ++s) {
            QString text;
            if (item == ActivatorSettings)
                text = activatorSettingText ? activatorSettingText(5 + k, s) : QString();
            else if (item == ManualInput)
                text = dspSpeed[size_t(s)].text;
            else
                text = StandardSpeedText[s][k];
            SpeedPercent[k][s] = Numbers::strToFloat(text);
        }
    }
    setReadOnlyBySource(item);
    // Runs only after every text has converted, so a failed conversion leaves the previous
    // voltages in place. 45 % becomes 4.5, and the indices swap from [type][step] to [step][type].
    for (int k = 0; k < FanModel::Types; ++k)
        for (int s = 0; s < FanModel::Steps; ++s) ControlVoltage[s][k] = SpeedPercent[k][s] * 0.1;
}

void Calculator::SpeedValuesSelectionClick(int item)
{
    SpeedValuesSelection = item;
    // The new selection must be stored first, since source() reads it. The lock is set here as
    // well as in LoadDefaults because dspLengthChange can return before it gets that far, for
    // example on a heating temperature that is not a number.
    setReadOnlyBySource(source());
    dspManualInputPanelVisible = source() == ManualInput;
    dspLengthChange();
}

// ---------------------------------------------------------------- fan model calculation

long double Calculator::CalculateRPM(double v) const { return model.rpm(ActivatorIndex, v); }

long double Calculator::CalculateCoolPower(double dT, double length, double v) const
{
    // Type 26 with two units at a length of 120 or 140 cm gets 5 % less than the model gives: 1000
    // W becomes 950 W.
    long double q = model.coolPower(ActivatorIndex, dT, length, v);
    if (dspTypeBatt.text == u"26" && midLength() && dspNtalUnitsSelection.text == u"2")
        q *= 0.95;
    return q;
}

// Works in stages and stops at the first input that does not convert, leaving the later results as
// they were. Speeds need only the source, air flow and sound also need a unit count, and cooling
// power, RPM and the remaining charts also need the cooling temperatures.
void Calculator::CalculateStandardClick()
{
    LoadDefaults();
    const int k = ActivatorIndex;
    // Writing the speeds back means that a switch to manual input starts from the values last
    // shown, because LoadDefaults then reads these same fields.
    for (int s = 0; s < FanModel::Steps; ++s) dspSpeed[size_t(s)].text = Numbers::formatFloat(Whole, double(SpeedPercent[k][s]));

    if (dspNtalUnitsSelection.text.isEmpty()) dspNtalUnitsSelection.text = QStringLiteral("0");
    int units = 0;
    // An empty count became "0" above, which gives zero air flow and no sound. The "NotFound" text
    // from findUnits does not convert and ends the calculation here.
    if (!Numbers::tryStrToInt(dspNtalUnitsSelection.text, units)) return;
    ActivatorUnits = units;

    auto voltage = [&](int s) { return double(ControlVoltage[s][k]); };
    for (int s = 0; s < FanModel::Steps; ++s)
        dspAirFlow[size_t(s)].text = Numbers::formatFloat(Whole, double(units * model.airFlowPerUnit(k, voltage(s))));

    // Sound coefficients exist for 1 to 6 units only; another count shows no sound.
    const bool sound = units >= 1 && units <= 6;
    for (int s = 0; s < FanModel::Steps; ++s) {
        if (!sound) {
            dspSL[size_t(s)].text.clear();
            continue;
        }
        // The sound power for the whole group of units comes first, then the pressure at the
        // chosen distance is derived from it.
        SoundPowerLevel[s][k] = model.soundPower(k, units, voltage(s));
        SoundPressureLevel[s][k] = FanModel::soundPressure(SoundPowerLevel[s][k], dspDistance);
        dspSL[size_t(s)].text = Numbers::formatFloat(QStringLiteral("0.0"), double(SoundPressureLevel[s][k]));
    }
    ChartData &sc = charts[Sound];
    // All six series are emptied, even when there is no sound to show, so curves from "show all"
    // or from an earlier unit count do not linger.
    for (ChartSeries &s : sc.series) s.clear();
    sc.legendVisible = false;
    if (sound) {
        for (int i = 0; i < FanModel::ChartPoints; ++i) {
            const double v = FanModel::chartVoltage(i);
            sc.series[0].add(double(FanModel::soundPressure(model.soundPower(k, units, v), dspDistance)), pointLabel(v));
        }
    }
    sc.changed();
    // Set before the temperatures are checked, so the titles follow the selection even when the
    // calculation stops below.
    setTitles();

    double inlet = 0, ret = 0, room = 0;
    if (!Numbers::tryStrToFloat(dspTinlet.text, inlet) || !Numbers::tryStrToFloat(dspTretour.text, ret) ||
        !Numbers::tryStrToFloat(dspTRoom.text, room))
        return;
    // Room temperature minus the mean water temperature: with 26, 17 and 19 this is 26 - 18 = 8 K.
    const double dT = room - (inlet + ret) / 2;

    if (dspLength.text.isEmpty()) dspLength.text = QStringLiteral("100");
    // Takes 20 cm off the heater length and converts to metres: 100 cm gives 0.8, 140 cm gives
    // 1.2.
    const double length = (Numbers::strToFloat(dspLength.text) - 20) * 0.01;
    // The three cooling fields start at Refresh1, so r = 0 reads the voltage of step 2, while the
    // factor table is indexed by r itself.
    for (int r = 0; r < 3; ++r)
        dspCoolingPower[size_t(r)].text =
            Numbers::formatFloat(Whole, double(CalculateCoolPower(dT, length, voltage(Refresh1 + r)) *
                                               model.CoolingSpeedFactor[k][r]));
    for (int s : {Refresh1, Refresh2, Refresh3, Comfort, Boost})
        dspTrMin[size_t(s)].text = Numbers::formatFloat(Whole, double(CalculateRPM(voltage(s))));
    fillFanCharts(dT, length);
}

// Draws the curves over the whole speed range instead of the five set steps. It uses
// ActivatorUnits, which CalculateStandardClick must have stored beforehand. Clearing every cooling
// series also removes the curves of "show all".
void Calculator::fillFanCharts(double dT, double length)
{
    const int k = ActivatorIndex;
    ChartData &cool = charts[Coolpower], &rpm = charts[Rpm], &flow = charts[Flow];
    cool.leftAutoMaximum = true;
    for (ChartSeries &s : cool.series) s.clear();
    cool.legendVisible = false;
    rpm.leftAutoMaximum = true;
    rpm.series[0].clear();
    rpm.legendVisible = true;
    flow.leftAutoMaximum = true;
    flow.series[0].clear();
    flow.legendVisible = true;
    for (int i = 0; i < FanModel::ChartPoints; ++i) {
        const double v = FanModel::chartVoltage(i);
        const QString label = pointLabel(v);
        cool.series[0].add(double(model.coolPower(k, dT, length, v)), label);
        rpm.series[0].add(double(model.rpm(k, v)), label);
        flow.series[0].add(double(ActivatorUnits * model.airFlowPerUnit(k, v)), label);
    }
    cool.changed();
    rpm.changed();
    flow.changed();
}

void Calculator::setTitles()
{
    static const char *first[ChartCount] = {
        "Coolpower (Q) in function of speed (%)",
        "Soundpressure level (dB(A)) in function of speed (%)",
        "RPM (tr/min) in function of speed (%)",
        "Air Flow (Q in m3/h) in function of speed (%)",
    };
    const QString second = QStringLiteral("HXQ PRO : ") + dspHeaterType.text + QStringLiteral(" with ") +
                           dspNtalUnitsSelection.text + QStringLiteral(" Activator('s) type ") + dspTypeSelection.text +
                           QStringLiteral(" Height ") + dspHeight.text + QStringLiteral("cm Length ") + dspLength.text +
                           QStringLiteral("cm Heater type : ") + dspTypeBatt.text;
    // Each chart gets its own first line and the same second line describing the selection.
    for (int c = 0; c < ChartCount; ++c) {
        charts[c].titleLines = QStringList{QLatin1String(first[c]), second};
        charts[c].changed();
    }
}

// ---------------------------------------------------------------- buttons and charts

void Calculator::BitBtn9Click()
{
    dspInletHeating.text = QStringLiteral("75");
    dspOutletHeating.text = QStringLiteral("65");
    dspRoomTempHeating.text = QStringLiteral("20");
    dspLengthChange();
}

void Calculator::BitBtn10Click()
{
    dspTinlet.text = QStringLiteral("17");
    dspTretour.text = QStringLiteral("19");
    dspTRoom.text = QStringLiteral("26");
    dspLengthChange();
}

void Calculator::BitBtn4Click()
{
    ChartData &c = charts[Sound];
    for (ChartSeries &s : c.series) s.clear();
    c.legendVisible = true;
    for (int i = 0; i < FanModel::ChartPoints; ++i) {
        const double v = FanModel::chartVoltage(i);
        // Unit count u goes to series u - 1. The curves do not depend on the selected count, only
        // on the activator type and the distance.
        for (int u = 1; u <= 6; ++u) {
            ChartSeries &s = c.series[size_t(u - 1)];
            s.title = Numbers::intToStr(u) + (u == 1 ? QStringLiteral(" unit") : QStringLiteral(" units"));
            s.add(double(FanModel::soundPressure(model.soundPower(ActivatorIndex, u, v), dspDistance)), pointLabel(v));
        }
    }
    c.changed();
}

void Calculator::BitBtn1Click()
{
    ChartData &c = charts[Coolpower];
    for (ChartSeries &s : c.series) s.clear();
    c.legendVisible = true;
    // The length comes from the activator type and the current unit count here, not from the
    // length field as in the normal calculation.
    const double factor = double(model.unitLength(ActivatorIndex, ActivatorUnits));
    for (int i = 0; i < FanModel::ChartPoints; ++i) {
        const double v = FanModel::chartVoltage(i);
        for (int dT = 4; dT <= 12; ++dT) {
            // Differences of 4 to 12 K map to series 0 to 8.
            ChartSeries &s = c.series[size_t(dT - 4)];
            s.title = QStringLiteral("Delta t ") + Numbers::intToStr(dT);
            s.add(double(model.coolPower(ActivatorIndex, dT, factor, v)), pointLabel(v));
        }
    }
    c.changed();
}

void Calculator::GrafiekShowValuesClick(bool checked) { ShowValues = checked; }

void Calculator::showValuesAt(Chart chart, int c)
{
    ChartData &d = charts[chart];
    d.legendVisible = true;
    // The index is checked against each series separately, as some may be empty while others hold
    // points. A series with fewer than ten points, or without point c, gets a blank title. The
    // read-out replaces the titles given by "show all".
    for (ChartSeries &s : d.series)
        s.title = s.count() < 10 || c < 0 || c >= s.count() ? QStringLiteral(" ")
                                                            : Numbers::formatFloat(QStringLiteral("0.00"), s.values[c]);
    d.changed();
}

// ---------------------------------------------------------------- input fields

void Calculator::checkTemperature(int tag, int &caret, InputFilters::Moment moment)
{
    // Slot 0 is a null placeholder so that the tag can serve directly as the index.
    const InputFilters::DecimalFields fields = {nullptr, &decimalField(1), &decimalField(2), &decimalField(3),
                                                &decimalField(4), &decimalField(5), &decimalField(6)};
    const QString error = InputFilters::checkDecimal(fields, tag, caret, moment);
    if (!error.isEmpty()) throw ConvertError(error);
}

void Calculator::dspTRoomKeyUp(int tag, int &caret) { checkTemperature(tag, caret, InputFilters::Moment::Typing); }

void Calculator::dspTRoomExit(int tag, int &caret)
{
    // A rejected text throws here, so no recalculation runs with it; the window shows the error.
    checkTemperature(tag, caret, InputFilters::Moment::Leaving);
    dspLengthChange();
}

void Calculator::dspSpeedComfortKeyUp(int step, int &caret)
{
    InputFilters::checkInteger(dspSpeed[size_t(step)], 2, caret, InputFilters::Moment::Typing);
}

void Calculator::dspSpeedComfortExit(int step, int &caret)
{
    // Unlike the temperature check, nothing is thrown here, so the recalculation always follows.
    // It reads this field only when manual input is the source.
    InputFilters::checkInteger(dspSpeed[size_t(step)], 2, caret, InputFilters::Moment::Leaving);
    dspLengthChange();
}
