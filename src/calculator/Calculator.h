#pragma once
#include "Colors.h"
// The sizing calculator without its window: the state of every control it shows, the tables,
// the product selection, the fan model calculation and the charts' contents. The window shows
// this state and forwards the user's actions to the handlers below.
//
// Handlers that convert a text the user or a settings table gave may throw ConvertError; the
// window shows its message (the calculation stops there, as a failed conversion does).
#include "CalculatorTables.h"
#include "ChartData.h"
#include "FanModel.h"
#include "InputFilters.h"
#include <array>
#include <functional>

// The system colour of edit fields, 0x00BBGGRR.
constexpr quint32 WindowColour = Clr::White;

struct EditField : NumericField {
    bool visible = true;
    bool readOnly = false;
    quint32 colour = WindowColour;
};

struct ComboField {
    QString text;
    QStringList items;   // alphabetical
    bool visible = true;
};

class Calculator {
public:
    enum SpeedSource { NoSource = -1, StandardValues = 0, ActivatorSettings = 1, ManualInput = 2 };
    // The four charts, in the order of their pages.
    enum Chart { Coolpower = 0, Sound = 1, Rpm = 2, Flow = 3, ChartCount = 4 };
    enum Step { Comfort = 0, Boost = 1, Refresh1 = 2, Refresh2 = 3, Refresh3 = 4 };

    Calculator();

    // --- data
    QStringList ProductDataFile;            // the product table's lines (built in)
    CalculatorTables tables;
    ProductData Product;
    ColumnRegistry registry;
    FanModel::Coefficients model;
    long double SpeedPercent[FanModel::Types][FanModel::Steps] = {};
    long double ControlVoltage[FanModel::Steps][FanModel::Types] = {};
    // Standard speeds as the settings-table reader gives them: [key][0] profile 5, [key][1] profile 6;
    // keys COMFORT, BOOST, SPEED1, SPEED2, SPEED3, MINVENTSPEED.
    QString StandardSpeedText[6][2];
    // Text of the main window's ventilator-profile field (row 5 or 6, column 0 COMFORT .. 4 SPEED3).
    std::function<QString(int row, int column)> activatorSettingText;
    // Message box (text, caption); unset: the dialog service.
    std::function<void(const QString &text, const QString &caption)> messageBox;

    // --- what the controls show
    ComboField dspHeaterType, dspTypeSelection, dspHeight, dspLength, dspActivatorUnits;
    EditField dspTypeBatt, dspNtalUnitsSelection;
    EditField dspStaticPower, dspHeatingPowerComfort, dspHeatingPowerBoost;
    EditField dspInletHeating, dspOutletHeating, dspRoomTempHeating;   // tags 1 to 3
    EditField dspTretour, dspTinlet, dspTRoom;                          // tags 4 to 6
    // By step: dspSpeedComfort .. dspSpeedCooling3, dspTrMin.., dspAirFlow.., dspComfortSL .. dspCooling3SL.
    std::array<EditField, FanModel::Steps> dspSpeed, dspTrMin, dspAirFlow, dspSL;
    std::array<EditField, 3> dspCoolingPower;   // Refresh 1 to 3
    int SpeedValuesSelection = ActivatorSettings;
    bool dspManualInputPanelVisible = false;
    int dspDistance = 1;
    bool CalculationstabEnabled = false;
    bool ShowValues = false;   // the four "Show values" boxes
    ChartData charts[ChartCount];

    // --- selection state
    QString CodeFilter;
    QString TypeCode;
    int ActivatorIndex = 0;
    int UnitsOverride = 0;
    float DefaultEmission = 0, NValue = 0, HeatingDeltaT = 0, StaticEmission = 0;
    float ComfortEmission = 0, BoostEmission = 0, ComfortPower = 0, BoostPower = 0;
    int ActivatorUnits = 0;
    long double SoundPowerLevel[FanModel::Steps][FanModel::Types] = {};
    long double SoundPressureLevel[FanModel::Steps][FanModel::Types] = {};

    // --- start-up and model
    void StartupTimerTimer();        // tables, model and product table, once
    void BitBtn3Click();             // the product-table parser
    void LoadDefaults();             // coefficients, speeds of the selected source, voltages
    void SpeedValuesSelectionClick(int item);

    // --- selection and recalculation
    void dspHeaterTypeChange();
    void dspTypeSelectionChange();
    void dspHeightChange();
    void dspLengthChange();          // the recalculation
    void dspActivatorUnitsChange();
    void dspActivatorUnitsKeyUp();

    // --- fan model calculation
    void CalculateStandardClick();
    long double CalculateRPM(double v) const;
    long double CalculateCoolPower(double dT, double length, double v) const;

    // --- buttons and charts
    void Button2Click() { dspLengthChange(); }
    void BitBtn9Click();             // reset of the heating temperatures
    void BitBtn10Click();            // reset of the cooling temperatures
    void BitBtn4Click();             // "Show all" of the sound chart
    void BitBtn1Click();             // "Show all" of the cooling chart
    void GrafiekShowValuesClick(bool checked);
    // The legend read-out at point index c of a chart (the cross-hair's position).
    void showValuesAt(Chart chart, int c);

    // --- input fields; `caret` as InputFilters takes it
    void dspTRoomKeyUp(int tag, int &caret);
    void dspTRoomExit(int tag, int &caret);
    void dspSpeedComfortKeyUp(int step, int &caret);
    void dspSpeedComfortExit(int step, int &caret);
    EditField &decimalField(int tag);

private:
    void familyLookup();
    void typeLookup();
    void resetUnitControls();
    bool midLength() const;   // a length of 120 or 140 cm
    void clearResultTexts();
    // HeatingDeltaT from the three heating temperatures; false when one is not a number.
    [[nodiscard]] bool readHeatingDeltaT();
    [[nodiscard]] bool findUnits(int &units, int &row);
    void heatingOutput(int units, int row);
    void message(const QString &text, const QString &caption);
    void checkTemperature(int tag, int &caret, InputFilters::Moment moment);
    void setReadOnlyBySource(int item);
    void fillFanCharts(double dT, double length);
    void setTitles();
    int source() const;
};
