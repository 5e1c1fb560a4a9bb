#pragma once
// The activator's fan as polynomials in its control voltage V (0.1 V per percent of speed):
// revolutions, air flow, sound power and cooling output, one coefficient set per activator type.
// Coefficients, speeds and voltages are kept in extended precision.

namespace FanModel {
constexpr int Types = 2;   // 0: type code "21", 1: type code "26"
constexpr int Steps = 5;   // Comfort, Boost, Refresh 1, Refresh 2, Refresh 3
constexpr int ChartPoints = 80;

struct Coefficients {
    long double RpmCoefficients[Types][3];               // a2, a1, a0
    long double AirFlowCoefficients[Types][7];           // c4 .. c0, one activator unit
    long double SoundPowerCoefficients[Types][4][6];     // [d3..d0][units - 1]
    long double CoolPowerCoefficients[Types][7];         // K2, K1, K0, m2, m1, m0
    float CoolingSpeedFactor[Types][5];                  // Refresh 1 .. 3
    long double UnitLengthFactor[Types][8];              // effective length (m) by units 0 .. 6

    // Writes the built-in values.
    void load();

    long double rpm(int k, double v) const;
    long double airFlowPerUnit(int k, double v) const;
    // Sound power level of `units` activator units (1 to 6).
    long double soundPower(int k, int units, double v) const;
    // K(V) * dT^m(V) * L; a negative temperature difference gives no output.
    long double coolPower(int k, double dT, double length, double v) const;
    // The effective length for a number of units (0 outside the table).
    long double unitLength(int k, int units) const;
};

// Sound pressure at r metres from a source of sound power lw (half sphere).
long double soundPressure(long double lw, int r);
// Control voltage of chart point i (4.0 V .. 11.9 V) and its label (the speed in percent).
double chartVoltage(int i);
}
