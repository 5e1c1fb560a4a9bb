// The fan model's polynomials, pinned at more points than their degree, and its tables.
#include "FanModel.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {
const double Volts[6] = {2, 4, 6, 8, 10, 12};

// The tolerance is mainly relative, about 2.6e-9 for a speed of 2620; the added 1e-12 keeps it
// above zero when the wanted value is close to 0. The long double result is narrowed first, so
// digits beyond double precision are not compared. The type and voltage index serve only the
// failure message.
void expectNear(long double got, double want, const char *what, int k, int i)
{
    EXPECT_NEAR(double(got), want, std::fabs(want) * 1e-12 + 1e-12) << what << " type " << k << " at " << Volts[i] << " V";
}

// The coefficients are filled by load(), so the tests get their object from here instead of
// constructing an empty one.
FanModel::Coefficients loaded()
{
    FanModel::Coefficients c;
    c.load();
    return c;
}
}

TEST(FanModel, RevolutionsAndAirFlow)
{
    // Rows are the two types, columns the voltages in Volts. The first type gives a negative speed
    // at 2 V, and a negative air flow below: the polynomials are pinned without clamping, so a
    // caller must expect values under zero at low voltage.
    const double rpm[2][6] = {
        {-362.3677503960001, 373.75480941599983, 1040.0556964359998, 1636.5349106639997, 2163.1924520999996, 2620.0283207439998},
        {154.12371129999997, 647.6660019, 1088.9581105, 1478.0000370999999, 1814.7917817, 2099.3333442999997},
    };
    const double air[2][6] = {
        {-3.422236508094509, 32.02444084159834, 73.37071300823776, 105.00246597059194, 128.66594358247747, 163.46774757275935},
        {40.89872878294537, 72.82671437627421, 103.89767146329442, 137.55587531354317, 172.44843644154048, 202.42530060678908},
    };
    const FanModel::Coefficients c = loaded();
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 6; ++i) {
            expectNear(c.rpm(k, Volts[i]), rpm[k][i], "rpm", k, i);
            expectNear(c.airFlowPerUnit(k, Volts[i]), air[k][i], "air flow", k, i);
        }
}

TEST(FanModel, SoundPowerForEveryUnitCount)
{
    // Indexed by type, then unit count minus one, then voltage.
    const double lw[2][6][6] = {
        {
            {12.943114891999999, 21.497562846, 32.205221512, 42.641605754, 50.382230436, 53.002610422},
            {12.525431457, 24.004159291, 35.093469981, 44.790902247000005, 52.093994809, 56.000286387},
            {18.109933562, 25.899476606, 35.500265802, 45.174858109999995, 53.185810489999994, 57.79567990199999},
            {18.901168295999998, 26.499682126, 36.004318908, 45.71273805, 53.922598959999995, 58.931561046},
            {20.935787266000002, 27.997158554000002, 37.504516242, 47.378197018, 55.53853757, 59.905874585999996},
            {21.114498, 28.99988, 38.599326, 48.214068, 56.145338, 60.694368000000004},
        },
        {
            {16.552135983, 27.900262215, 37.645108335, 45.500655495000004, 51.180884847, 54.399777543},
            {15.295125706999999, 29.699980106999995, 40.281289554999994, 47.800635922999994, 53.01960108299999, 56.69976690699998},
            {19.280006022000002, 30.400256006000003, 40.624438694000006, 49.20047703, 55.376293958000005, 58.399812422000004},
            {21.404762622, 32.700266544, 42.659536802, 50.800558116, 56.641315205999994, 59.699792792},
            {22.67544751, 33.100244816, 43.050357594, 51.60050746, 57.82541603, 60.79980492},
            {22.20021591, 33.40025584, 43.640396218, 52.200477012, 58.36033819, 61.39981972},
        },
    };
    const FanModel::Coefficients c = loaded();
    for (int k = 0; k < 2; ++k)
        for (int u = 1; u <= 6; ++u)
            for (int i = 0; i < 6; ++i) expectNear(c.soundPower(k, u, Volts[i]), lw[k][u - 1][i], "sound power", k, i);
    // Unit counts run from 1 to 6; the counts on either side give exactly 0 rather than reading
    // another row of coefficients.
    EXPECT_EQ(c.soundPower(0, 0, 6), 0);
    EXPECT_EQ(c.soundPower(0, 7, 6), 0);
}

TEST(FanModel, CoolingOutputFactorAndExponent)
{
    // At 1 K and 1 m the output is K(V); at 10 K it is K(V) * 10^m(V).
    const double K[2][6] = {
        {20.942672824000002, 27.826083562, 37.806596964, 50.88421303, 67.05893176000001, 86.330753154},
        {33.43808472, 43.926990956, 57.036632728, 72.767010036, 91.11812288, 112.08997126},
    };
    const double m[2][6] = {
        {0.376938266, 0.6141989999999999, 0.78073027, 0.8765320759999999, 0.9016044179999999, 0.8559472959999999},
        {0.39712241600000003, 0.6520579360000001, 0.82603008, 0.919038848, 0.93108424, 0.8621662560000001},
    };
    const FanModel::Coefficients c = loaded();
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 6; ++i) {
            // At 1 K the power term is 1 whatever the exponent, so this checks K alone. The 10 K
            // line then checks the exponent: for the first type at 6 V, 37.81 * 10^0.7807 is about
            // 228.2. The last line halves the length and must halve the output.
            expectNear(c.coolPower(k, 1, 1, Volts[i]), K[k][i], "K", k, i);
            expectNear(c.coolPower(k, 10, 1, Volts[i]), K[k][i] * std::pow(10.0, m[k][i]), "K 10^m", k, i);
            expectNear(c.coolPower(k, 10, 0.5, Volts[i]), 0.5 * K[k][i] * std::pow(10.0, m[k][i]), "length", k, i);
        }
    // No output below 0 K instead of a power of a negative number.
    EXPECT_EQ(c.coolPower(0, -0.5, 1, 6), 0);
}

TEST(FanModel, RefreshFactorsAndUnitLengths)
{
    const FanModel::Coefficients c = loaded();
    // The factors are compared as floats, because 0.95f and the double 0.95 are different numbers
    // and an exact comparison with doubles would fail.
    const float factors[2][3] = {{0.95f, 0.89f, 0.75f}, {0.95f, 0.95f, 0.95f}};
    const double lengths[8] = {0.4, 0.6, 0.8, 0.98, 1.38, 1.6, 1.8, 0};
    for (int k = 0; k < 2; ++k) {
        for (int r = 0; r < 3; ++r) EXPECT_EQ(c.CoolingSpeedFactor[k][r], factors[k][r]);
        // Both types share the same lengths, and index 7 holds 0. An index past the list, such as
        // 9, also gives 0.
        for (int u = 0; u < 8; ++u) EXPECT_EQ(c.unitLength(k, u), static_cast<long double>(lengths[u])) << u;
        EXPECT_EQ(c.unitLength(k, 9), 0);
    }
    // Coefficients are the doubles nearest to their decimals, widened.
    EXPECT_EQ(c.RpmCoefficients[0][1], static_cast<long double>(420.4275345));
    // The literal with the L suffix keeps more digits than a double, so the two differ. This needs
    // a platform where long double is wider than double.
    EXPECT_NE(c.RpmCoefficients[0][1], 420.4275345L);
}

TEST(FanModel, SoundPressureAndChartAxis)
{
    EXPECT_NEAR(double(FanModel::soundPressure(40, 1)), 40 - 7.9818, 1e-4);
    // The level falls by 20 * log10 of the second argument: for 25 that is 27.9588. Taking the
    // difference cancels the constant part checked above.
    EXPECT_NEAR(double(FanModel::soundPressure(40, 1) - FanModel::soundPressure(40, 25)), 27.9588, 1e-4);
    // Eighty points from 4.0 V to 11.9 V on an integer counter.
    EXPECT_DOUBLE_EQ(FanModel::chartVoltage(0), 4.0);
    // The last point is 4.0 + 79 * 0.1. Since 0.1 has no exact binary form, adding it up in a loop
    // could drift and gain or lose a point near 12.
    EXPECT_NEAR(FanModel::chartVoltage(79), 11.9, 1e-12);
    EXPECT_LT(FanModel::chartVoltage(FanModel::ChartPoints - 1), 12.0);
}
