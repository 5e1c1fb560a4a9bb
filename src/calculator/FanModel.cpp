/*
 * Computes the speed, air flow, sound power and cooling output of a fan from built-in coefficient
 * tables. load() copies the tables into the members and the const methods read only those members,
 * so they must be filled before anything is computed. Each of these methods tests its indices
 * before touching an array and returns 0 for a type or unit count out of range. soundPressure()
 * and chartVoltage() need no coefficients.
 */
#include "FanModel.h"
#include <cmath>
#include <numbers>

namespace FanModel {

namespace {
// Values as doubles, widened on assignment.
const double Rpm[Types][3] = {
    {-8.727709099, 420.4275345, -1168.311983},
    {-6.53127275, 285.9587818, -391.6687613},
};
const double AirFlow[Types][5] = {
    {0.0452092652996052, -1.2294793481011, 10.970274999371, -19.0980014105014, 0.00515285543940734},
    {-0.012492616549524, 0.321608065772505, -2.71716369760624, 24.7610631266146, -0.12772534124653},
};
// [type][units - 1][d3, d2, d1, d0]
const double Sound[Types][6][4] = {
    {
        {-0.050510107, 0.875272623, 0.439871235, 8.966362786},
        {-0.02088461, 0.201938177, 5.112503935, 1.659747759},
        {-0.03619673, 0.660766529, 0.943680788, 13.86907971},
        {-0.035465429, 0.663850517, 0.809185825, 14.91111801},
        {-0.043326319, 0.825664128, -0.210162192, 18.40006569},
        {-0.035391, 0.63895, 1.099939, 16.641948},
    },
    {
        {-0.005958726, -0.128905302, 6.614339256, 3.886748487},
        {0.015866289, -0.668338587, 10.76820263, -3.694855517},
        {-0.015668272, 0.076010852, 5.542771496, 8.015765798},
        {-0.010041985, -0.046525388, 6.208079869, 9.255040316},
        {-0.019276633, 0.17198403, 4.720240197, 12.70124406},
        {-0.015003334, 0.060052564, 5.659797933, 10.76043646},
    },
};
const double Cool[Types][6] = {
    {0.387137833, 1.118878371, 17.15636475, -0.008841183, 0.171677465, 0.068948068},
    {0.327591942, 3.278901466, 25.56991402, -0.010120422, 0.188190292, 0.06122352},
};
const float CoolFactor[Types][3] = {{0.95f, 0.89f, 0.75f}, {0.95f, 0.95f, 0.95f}};
const double Lengths[7] = {0.4, 0.6, 0.8, 0.98, 1.38, 1.6, 1.8};

bool validType(int k) { return k >= 0 && k < Types; }
}

// Clears everything before copying, because several arrays are longer than their tables and the
// spare places must read as 0. UnitLengthFactor has eight places for seven lengths, so
// unitLength(k, 7) gives 0.
void Coefficients::load()
{
    *this = Coefficients{};
    for (int k = 0; k < Types; ++k) {
        for (int i = 0; i < 3; ++i) RpmCoefficients[k][i] = Rpm[k][i];
        for (int i = 0; i < 5; ++i) AirFlowCoefficients[k][i] = AirFlow[k][i];
        // The table is ordered by unit count and the member by power, so the last two indices
        // swap: Sound[0][2][3] lands in SoundPowerCoefficients[0][3][2].
        for (int u = 0; u < 6; ++u)
            for (int p = 0; p < 4; ++p) SoundPowerCoefficients[k][p][u] = Sound[k][u][p];
        for (int i = 0; i < 6; ++i) CoolPowerCoefficients[k][i] = Cool[k][i];
        for (int i = 0; i < 3; ++i) CoolingSpeedFactor[k][i] = CoolFactor[k][i];
        for (int u = 0; u < 7; ++u) UnitLengthFactor[k][u] = Lengths[u];
    }
}

// Neither v nor the result is limited. Type 0 at 10 V gives -872.77 + 4204.28 - 1168.31, about
// 2163; at 0 V only the negative a[2] remains.
long double Coefficients::rpm(int k, double v) const
{
    if (!validType(k)) return 0;
    const long double *a = RpmCoefficients[k];
    return a[0] * v * v + a[1] * v + a[2];
}

long double Coefficients::airFlowPerUnit(int k, double v) const
{
    if (!validType(k)) return 0;
    const long double *c = AirFlowCoefficients[k];
    const long double x = v;
    return c[0] * x * x * x * x + c[1] * x * x * x + c[2] * x * x + c[3] * x + c[4];
}

long double Coefficients::soundPower(int k, int units, double v) const
{
    if (!validType(k) || units < 1 || units > 6) return 0;
    const int u = units - 1;
    const long double x = v;
    const auto &d = SoundPowerCoefficients[k];
    return d[0][u] * x * x * x + d[1][u] * x * x + d[2][u] * x + d[3][u];
}

// Type 0 at 10 V has K of about 67.06 and m of about 0.90. A negative dT must return early, since
// pow of a negative base with a fractional exponent is NaN.
long double Coefficients::coolPower(int k, double dT, double length, double v) const
{
    if (!validType(k) || dT < 0) return 0;
    const long double *c = CoolPowerCoefficients[k];
    const long double x = v;
    const long double K = c[0] * x * x + c[1] * x + c[2];
    const long double m = c[3] * x * x + c[4] * x + c[5];
    return K * std::pow(dT, double(m)) * length;
}

long double Coefficients::unitLength(int k, int units) const
{
    if (!validType(k) || units < 0 || units > 7) return 0;
    return UnitLengthFactor[k][units];
}

// At r = 1 the subtracted term is about 7.98 dB, and each doubling of r adds about 6.02 dB. r is
// widened before it is squared, so a large int cannot overflow.
long double soundPressure(long double lw, int r)
{
    const long double rr = r;
    return lw - 10.0L * std::log10(2.0L * std::numbers::pi_v<long double> * rr * rr);
}

double chartVoltage(int i) { return 4.0 + 0.1 * i; }
}
