/*
 * Pins down the map between settings and the one-byte cells of the settings memory. The encoding
 * tests pass values through encode() and compare the resulting cells or the refusal. The map tests
 * hold the table entries against layouts written here as formulas or rows, and check that look-ups
 * by address, key and control lead back to those entries. The last test covers which user level
 * may write under which rule. The tests share no state, so their order does not matter.
 */
#include "MemoryMap.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <set>

using namespace EEPromMap;

namespace {
// Takes just the cells that count says are in use. A refused value gives an empty vector, which
// equals no expectation in these tests, so a refusal shows up as a plain mismatch.
std::vector<int> cells(Encoding e, double v)
{
    const Encoded r = encode(e, v);
    if (!r.ok()) return {};
    return std::vector<int>(r.cells.value.begin(), r.cells.value.begin() + r.cells.count);
}
}

TEST(Encodings, ValuesToCells)
{
    // Rounding differs by encoding: 8.25 as whole and tenths gives 8 and 2, but 0.25 as tenths
    // gives 3 and 2.5 as a whole number gives 3. No chosen item (-1) is stored like item 0, so the
    // two cannot be told apart afterwards. Start-up codes have gaps (item 0 is 1, item 1 is 4,
    // item 6 is 10), so no fixed offset would do.
    struct Case { Encoding e; double v; std::vector<int> expect; } cases[] = {
        {Encoding::WholeAndTenths, 21.5, {21, 5}},  {Encoding::WholeAndTenths, 0.7, {0, 7}},
        {Encoding::WholeAndTenths, 99.9, {99, 9}},  {Encoding::WholeAndTenths, 8.25, {8, 2}},
        {Encoding::WholeAndTenths, 0.0, {0, 0}},    {Encoding::WholeAndTenths, 255.9, {255, 9}},
        {Encoding::Tenths, 0.5, {5}},               {Encoding::Tenths, 2.0, {20}},
        {Encoding::Tenths, 0.25, {3}},              {Encoding::Tenths, 25.5, {255}},
        {Encoding::Whole, 65, {65}},                {Encoding::Whole, 120, {120}},
        {Encoding::Whole, 2.5, {3}},                {Encoding::Whole, 255, {255}},
        {Encoding::Switch, 0, {0}},                 {Encoding::Switch, 1, {1}},  {Encoding::Switch, 2, {1}},
        {Encoding::ItemIndex, -1, {0}},             {Encoding::ItemIndex, 0, {0}}, {Encoding::ItemIndex, 5, {5}},
        {Encoding::Character, 'Y', {89}},
        // every start-up item, and none chosen
        {Encoding::StartupCode, -1, {1}}, {Encoding::StartupCode, 0, {1}}, {Encoding::StartupCode, 1, {4}},
        {Encoding::StartupCode, 2, {5}},  {Encoding::StartupCode, 3, {6}}, {Encoding::StartupCode, 4, {7}},
        {Encoding::StartupCode, 5, {8}},  {Encoding::StartupCode, 6, {10}},
    };
    for (const Case &c : cases) EXPECT_EQ(cells(c.e, c.v), c.expect) << int(c.e) << " " << c.v;
}

TEST(Encodings, EveryOneDecimalValueKeepsItsTenthsDigit)
{
    // The double read from a decimal text may lie just below it. 2.3 minus 2 is
    // 0.2999999999999998, so cutting off after multiplying by ten would store 2 where t = 23
    // expects the cells 2 and 3.
    for (int t = 0; t <= 999; ++t) {
        const double v = QString::number(t / 10.0, 'f', 1).toDouble();   // as a typed text reads
        EXPECT_EQ(cells(Encoding::WholeAndTenths, v), (std::vector<int>{t / 10, t % 10})) << v;
        if (t <= 255) {
            EXPECT_EQ(cells(Encoding::Tenths, v), (std::vector<int>{t})) << v;
        }
    }
}

TEST(Encodings, CellsOutsideOneByteOrNonNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The limit applies to the cell, not to the number: 256.0 fails on its whole part while 255.9
    // passes above, and 25.6 fails as 256 tenths. NaN has to be caught first, since it is unequal
    // to zero and would otherwise pass as a Switch that is on. 1e300 needs its range check before
    // a conversion to int, which is undefined for such a value.
    struct Case { Encoding e; double v; EncodeError expect; } cases[] = {
        {Encoding::WholeAndTenths, 256.0, EncodeError::OutOfRange}, {Encoding::WholeAndTenths, -0.5, EncodeError::OutOfRange},
        {Encoding::WholeAndTenths, 1e300, EncodeError::OutOfRange}, {Encoding::WholeAndTenths, nan, EncodeError::NotFinite},
        {Encoding::Tenths, 25.6, EncodeError::OutOfRange},          {Encoding::Tenths, -0.1, EncodeError::OutOfRange},
        {Encoding::Whole, 256, EncodeError::OutOfRange},            {Encoding::Whole, -1, EncodeError::OutOfRange},
        {Encoding::Whole, inf, EncodeError::NotFinite},             {Encoding::Whole, -inf, EncodeError::NotFinite},
        {Encoding::ItemIndex, 300, EncodeError::OutOfRange},        {Encoding::Switch, nan, EncodeError::NotFinite},
        {Encoding::Character, 1e7, EncodeError::OutOfRange},
    };
    for (const Case &c : cases) EXPECT_EQ(encode(c.e, c.v).error, c.expect) << int(c.e) << " " << c.v;
}

TEST(MemoryMap, NoCellIsClaimedTwiceAndReservedCellsStayFree)
{
    std::set<int> used;
    for (const Setting &s : all()) {
        for (int c = 0; c < s.cells; ++c) {
            const int a = s.address + c;
            ASSERT_GE(a, 0);
            ASSERT_LT(a, Size);
            // insert() reports false for an address already in the set, so the message names the
            // second claimant of the cell.
            EXPECT_TRUE(used.insert(a).second) << s.control.toStdString() << " cell " << a;
            // Both cells of a two-cell setting must lead to the same table entry, compared by
            // pointer and not by content.
            EXPECT_EQ(atAddress(a), &s);
        }
    }
    // Longer gaps are listed by their ends only, as 210 and 217 or 234 and 239. Cell 250 must stay
    // free because a write finishes by putting its marker there, which would overwrite a setting.
    for (int a : {140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 210, 217, 219, 234, 239, 244, 247, 250, 254, 255})
        EXPECT_FALSE(used.count(a)) << a;
    // 80 temperature fields, 60 ventilator fields and 21 common settings.
    EXPECT_EQ(all().size(), 161u);
}

TEST(MemoryMap, ProfileRows)
{
    const char *tempKeys[] = {"TSET", "TMOD", "TRDEADBAND", "TIMIN", "TIDEADBAND", "DELTATRTI", "BOOSTQUETIME", "BOOSTTIME"};
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 8; ++k) {
            const Setting &s = temperature(r, k);
            // A row takes 14 cells: six two-cell values at offsets 0 to 10, then single cells at
            // 12 and 13. For r = 9 and k = 7 that is 126 + 6 + 7 = 139, the last cell of the
            // block.
            const int cell = k < 6 ? 14 * r + 2 * k : 14 * r + 6 + k;
            EXPECT_EQ(s.address, cell);
            EXPECT_EQ(s.cells, k < 6 ? 2 : 1);
            EXPECT_EQ(s.encoding, k < 6 ? Encoding::WholeAndTenths : Encoding::Whole);
            EXPECT_EQ(s.section, QString("TEMPPROFILE%1").arg(r));
            EXPECT_EQ(s.key, tempKeys[k]);
            EXPECT_EQ(s.control, QString("Edit%1").arg(8 * r + k));
            EXPECT_EQ(s.rule, r == 9 ? WriteRule::EveryLevel : WriteRule::AboveCustomer);
        }
    const int tags[] = {6, 8, 9, 10, 11, 12, 5, 5};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(temperature(4, k).tag, tags[k]) << k;
        // In row 9 the six two-cell values share tag 88, while the last two fields keep the 5 they
        // have in row 4.
        EXPECT_EQ(temperature(9, k).tag, k < 6 ? 88 : 5) << k;
    }

    const char *ventKeys[] = {"COMFORT", "BOOST", "SPEED1", "SPEED2", "SPEED3", "MINVENTSPEED"};
    const std::vector<int> ventTags[] = {{1, 2, 3, 3, 3, 4}, {1, 1, 3, 3, 3, 10}, {2, 2, 3, 3, 3, 10}, {3, 3, 3, 3, 3, 10},
                                         {4, 4, 4, 4, 4, 10}, {12, 12, 12, 12, 12, 10}};
    for (int r = 0; r < 10; ++r)
        for (int k = 0; k < 6; ++k) {
            const Setting &s = ventilator(r, k);
            EXPECT_EQ(s.address, 150 + 6 * r + k);
            EXPECT_EQ(s.encoding, Encoding::Whole);
            EXPECT_EQ(s.section, QString("VENTILATORROFILE%1").arg(r));
            EXPECT_EQ(s.key, ventKeys[k]);
            EXPECT_EQ(s.control, QString("Edit%1").arg(80 + 6 * r + k));
            // Rows 5 to 9 share the last entry of ventTags, so min() keeps the index inside its
            // six entries.
            EXPECT_EQ(s.tag, ventTags[std::min(r, 5)][size_t(k)]) << r << " " << k;
            EXPECT_EQ(s.rule, r == 0 ? WriteRule::Never : r == 9 ? WriteRule::EveryLevel : WriteRule::AboveCustomer);
        }
    EXPECT_EQ(temperature(9, 7).control, "Edit79");
    EXPECT_EQ(ventilator(9, 5).control, "Edit139");
}

TEST(MemoryMap, CommonSettings)
{
    struct Row { int address; const char *key, *control, *label; Encoding e; int tag; WriteRule rule; };
    // Rows stand in the order of common(i), which is neither ascending by address nor the order in
    // which a write sends the cells.
    const Row rows[] = {
        {220, "STARTUPSTATE", "nStartupmode", "panelstartupmode", Encoding::StartupCode, 0, WriteRule::EveryLevel},
        {221, "HEATINGENABLED", "bHeatingEnabled", "panelheatinenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
        {222, "COOLINGENABLED", "bCoolingEnabled", "panelcoolingenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
        {223, "BUTTONENABLED", "bButtonEnabled", "panelbuttonenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
        {224, "BLOWRESIDUALHEAT", "bBlowResidualHeatEnabled", "panelblowresidualheat", Encoding::Switch, 0, WriteRule::EveryLevel},
        {225, "FROSTPROTECTIONENABLED", "bFrostProtectionEnabled", "panelfrostprotectionenabled", Encoding::Switch, 0, WriteRule::DeveloperOnly},
        {226, "FROSTPROTECTIONTEMP", "fFrostprotectionTemp", "panelfrosttemp", Encoding::WholeAndTenths, 13, WriteRule::DeveloperOnly},
        {228, "FROSTPROTECTIONDEADBAND", "fFrostprotectionDeadband", "panelfrosttempdeadband", Encoding::WholeAndTenths, 14, WriteRule::DeveloperOnly},
        {231, "", "nMyNetworkID", "npanelnetworkid", Encoding::Whole, 20, WriteRule::NetworkCommand},
        {230, "", "nMyNetworkGroupID", "panelnetworkgroupid", Encoding::Character, 15, WriteRule::NetworkCommand},
        {232, "SENDCHANGETONETWORK", "bSendChangeToNetwork", "panelsendchangetonetwork", Encoding::Switch, 0, WriteRule::EveryLevel},
        {233, "ANALOGINPUTMODE", "nAnalogInputMode", "panelanaloginput", Encoding::ItemIndex, 0, WriteRule::EveryLevel},
        {240, "THERMOSTATHEATINGMODEACTIVE", "bHeatingThermotstatModeEnabled", "panelheatingtermostatemodeenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
        {241, "THERMOSTATHEATINGDEADBAND", "fHeatingThermostatDeadband", "panelheatingthermostatdeadband", Encoding::Tenths, 40, WriteRule::EveryLevel},
        {242, "THERMOSTATCOOLINGMODEACTIVE", "bCoolingThermotstatModeEnabled", "panelcoolingtermostatemodeenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
        {243, "THERMOSTATCOOLINGDEADBAND", "fCoolingThermostatDeadband", "panelcoolingthermostatdeadband", Encoding::Tenths, 41, WriteRule::EveryLevel},
        {249, "PIPESYSTEM", "nPipeSystem", "panelpipesystem", Encoding::Whole, 43, WriteRule::EveryLevel},
        {248, "AUTOBOOSTENABLED", "bAutoBoostEnabled", "panelautoboostenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
        {252, "AUTOBOOSTDEADBAND", "fAutoboostDeadband", "panelautoboostdeadband", Encoding::WholeAndTenths, 89, WriteRule::EveryLevel},
        {251, "AUTOBOOSTWAITTIME", "nAutoboostTime", "panelautoboosttime", Encoding::Whole, 91, WriteRule::EveryLevel},
        {218, "AUTOTSETENABLED", "bAutoTSetEnabled", "panelautotsetenabled", Encoding::Switch, 0, WriteRule::EveryLevel},
    };
    // rows is indexed up to CommonCount, so a setting added to the map needs its row here at the
    // same position; otherwise the loop reads past the array.
    for (int i = 0; i < CommonCount; ++i) {
        const Row &r = rows[i];
        const Setting &s = common(i);
        EXPECT_EQ(s.control, r.control) << i;
        EXPECT_EQ(s.address, r.address) << r.control;
        EXPECT_EQ(s.key, r.key) << r.control;
        EXPECT_EQ(s.label, r.label) << r.control;
        EXPECT_EQ(s.encoding, r.e) << r.control;
        EXPECT_EQ(s.tag, r.tag) << r.control;
        EXPECT_EQ(s.rule, r.rule) << r.control;
        EXPECT_EQ(s.section, "COMMONSETTINGS");
        EXPECT_EQ(byControl(r.control), &s);
    }
    EXPECT_EQ(common(4).caption, QString::fromUtf8("Blow residual heat (min xx.x\u00BAC): "));
}

TEST(MemoryMap, LookUps)
{
    // Section and key match without regard to case, but the spelling has to be the stored one:
    // VENTILATORPROFILE3 finds nothing below. The first field of row 3 is 80 + 6 * 3 = Edit98.
    EXPECT_EQ(byKey("ventilatorrofile3", "comfort")->control, "Edit98");
    EXPECT_EQ(byKey("CommonSettings", "PipeSystem")->control, "nPipeSystem");
    EXPECT_EQ(byKey("COMMONSETTINGS", "NETWORKID"), nullptr);
    EXPECT_EQ(byKey("VENTILATORPROFILE3", "COMFORT"), nullptr);
    // 227 is the second cell of the value that starts at 226.
    EXPECT_EQ(atAddress(227)->control, "fFrostprotectionTemp");
    EXPECT_EQ(atAddress(139)->control, "Edit79");
    EXPECT_EQ(atAddress(256), nullptr);
    EXPECT_EQ(atAddress(-1), nullptr);
    EXPECT_EQ(byControl("Edit140"), nullptr);
}

TEST(MemoryMap, WriteRulesByLevel)
{
    struct Case { WriteRule rule; bool levels[4]; } cases[] = {   // levels 1, 2, 3, 0
        {WriteRule::EveryLevel, {true, true, true, true}},     {WriteRule::AboveCustomer, {false, true, true, true}},
        {WriteRule::DeveloperOnly, {false, false, true, false}}, {WriteRule::NetworkCommand, {false, false, false, false}},
        {WriteRule::Never, {false, false, false, false}},
    };
    for (const Case &c : cases) {
        // AboveCustomer means any level other than Customer, so level 0 may write although 0 is
        // below 1; a test for greater than Customer would get this wrong. DeveloperOnly still
        // refuses it.
        const UserLevel levels[] = {UserLevel::Customer, UserLevel::Expert, UserLevel::Developer, static_cast<UserLevel>(0)};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(writtenAtLevel(c.rule, levels[i]), c.levels[i]) << int(c.rule) << " " << int(levels[i]);
    }
}
