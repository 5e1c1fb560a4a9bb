// The memory image against the setting fields: the fill after a read and the comparison.
#include "FieldChecks.h"
#include "MemoryImage.h"
#include "PagesFixture.h"
#include "Simulator.h"
#include "UnitRecord.h"
#include <QCheckBox>

using namespace PagesTest;
using namespace EEPromMap;

namespace {
// Starts from the simulator's default cells, so the expected texts that a test does not set up
// itself, such as "15" for a boost time, come from there.
MemoryImage::Image defaultImage()
{
    MemoryImage::Image image{};
    const hxqsim::Memory m = hxqsim::defaultMemory();
    for (int a = 0; a < Size; ++a) image[size_t(a)] = m[size_t(a)];
    // The group is stored as a character code and the network ID as a plain number; fill shows
    // them as "A" and "5".
    image[230] = 'A';
    image[231] = 5;
    return image;
}

// Each test gets a fresh fixture object, so cells changed in one test do not reach the next. The
// fixture's name hides nothing it needs, because the image type is written with its namespace.
class Image : public PagesFixture {
protected:
    MemoryImage::Image image = defaultImage();
    HXQPLUSINFO unit;
    // Fills two targets: the fields through the model, and the production data in the unit record.
    void fill() { MemoryImage::fill(*model, image, unit); }
    // Besides returning the report, the comparison recolours fields and can change their values,
    // so a test that needs the earlier state must read it first.
    MemoryImage::Comparison compare(UserLevel level) { return MemoryImage::compare(*model, image, level); }
};
}

TEST_F(Image, FillShowsTheMemory)
{
    // A temperature row takes 14 cells and its column 1 starts at offset 2. For row 3 that is cell
    // 44 with the whole degrees and cell 45 with the tenths, so 17 and 5 show as "17.5".
    image[14 * 3 + 2] = 17;   // row 3 TMOD 17.5
    image[14 * 3 + 3] = 5;
    image[150] = 42;          // ventilator row 0 is filled although never written
    image[223] = 2;           // a switch cell of 2 ticks its box, one of 0 unticks it
    image[size_t(setting("bBlowResidualHeatEnabled").address)] = 0;
    image[233] = 7;           // above 5: the last item
    image[241] = 5;
    image[ProductionYear] = 26;
    image[ProductionWeek] = 12;
    image[BatchLow] = 2;
    image[BatchHigh] = 1;
    image[SerialLow] = 0x39;
    image[SerialMiddle] = 0x30;
    image[SerialHigh] = 1;
    // Both boxes start opposite to what their cells ask for, so the states expected below can only
    // come from the fill.
    pages->bButtonEnabled->setChecked(false);
    pages->bBlowResidualHeatEnabled->setChecked(true);
    fill();

    EXPECT_EQ(model->text(temperature(3, 1)), "17.5");
    EXPECT_EQ(model->colour(temperature(3, 1)), FieldColour::ReadOrEqual);
    EXPECT_EQ(model->text(temperature(3, 6)), "15");
    EXPECT_EQ(model->text(ventilator(0, 0)), "42");
    EXPECT_EQ(model->colour(ventilator(0, 0)), FieldColour::ReadOrEqual);
    EXPECT_TRUE(pages->bButtonEnabled->isChecked());
    EXPECT_EQ(pages->bButtonEnabled->text(), "YES");
    EXPECT_FALSE(pages->bBlowResidualHeatEnabled->isChecked());
    EXPECT_EQ(model->itemIndex(setting("nAnalogInputMode")), 5);
    EXPECT_EQ(model->text(setting("fHeatingThermostatDeadband")), "0.5");
    EXPECT_EQ(model->text(setting("fFrostprotectionTemp")), "8.0");
    EXPECT_EQ(model->text(setting("nMyNetworkGroupID")), "A");
    EXPECT_EQ(model->text(setting("nMyNetworkID")), "5");
    EXPECT_EQ(model->itemIndex(setting("nStartupmode")), 6);   // code 10
    EXPECT_EQ(unit.nProdYear, 26);
    EXPECT_EQ(unit.nProdWeek, 12);
    // The low byte comes first: 1 * 256 + 2 = 258. The serial number has three bytes, 1 * 65536 +
    // 0x30 * 256 + 0x39 = 77881.
    EXPECT_EQ(unit.nProdBatch, 258);
    EXPECT_EQ(unit.nProdSerialNr, 65536 + 0x3039);
    // Common settings show the outcome on their label and keep the window colour in the edit,
    // unlike the table fields, which are coloured themselves. Entries without an edit give null
    // here and are skipped.
    for (int i = 0; i < CommonCount; ++i) {
        EXPECT_EQ(model->labelColour(common(i)), FieldColour::ReadOrEqual) << common(i).label.toStdString();
        if (pages->edit(common(i))) {
            EXPECT_EQ(model->colour(common(i)), model->windowColour()) << common(i).control.toStdString();
        }
    }
}

TEST_F(Image, StartupCodesWithoutAnItemShowStandbyOnRed)
{
    // Pairs of memory code and list item, with -1 for a code that has no item. The codes have
    // gaps, so the item cannot be calculated from the code: 8 is item 5 but 10 is item 6.
    const std::pair<int, int> cases[] = {{0, -1}, {2, -1}, {3, -1}, {9, -1}, {11, -1}, {255, -1}, {1, 0},
                                         {4, 1},  {5, 2},  {6, 3},  {7, 4},  {8, 5},  {10, 6}};
    for (auto [code, item] : cases) {
        image[220] = code;
        // Item 3 belongs to code 6 only, so for the other codes an item left over from before
        // would fail the test.
        model->setItemIndex(setting("nStartupmode"), 3);
        fill();
        // Code 1 and an unknown code both end on item 0; only the label colour tells them apart.
        EXPECT_EQ(model->itemIndex(setting("nStartupmode")), item < 0 ? 0 : item) << code;
        EXPECT_EQ(model->labelColour(setting("nStartupmode")), item < 0 ? FieldColour::Differs : FieldColour::ReadOrEqual) << code;
        EXPECT_EQ(model->labelColour(setting("bHeatingEnabled")), FieldColour::ReadOrEqual);
    }
}

TEST_F(Image, HeatingAndRefreshBothOffCannotBeShown)
{
    pages->bHeatingEnabled->setChecked(true);
    pages->bCoolingEnabled->setChecked(true);
    // Setting the boxes may already have raised a message, and exactly one is expected from the
    // fill.
    TestSupport::dialogs().clear();
    image[221] = 0;
    image[222] = 0;
    fill();
    // One box must stay ticked, but the test leaves open which one.
    EXPECT_NE(pages->bHeatingEnabled->isChecked(), pages->bCoolingEnabled->isChecked());
    EXPECT_EQ(TestSupport::dialogs().texts("message").size(), 1);
    // The box that stays on stands for 1 while its cell holds 0, so the fields cannot match the
    // memory even straight after a fill.
    EXPECT_TRUE(compare(UserLevel::Expert).differences);
}

TEST_F(Image, FilledFieldsCompareEqual)
{
    // The level decides which fields are compared, so a clean round trip at one level does not
    // prove it for the others.
    for (UserLevel level : {UserLevel::Customer, UserLevel::Expert, UserLevel::Developer}) {
        fill();
        const MemoryImage::Comparison c = compare(level);
        EXPECT_FALSE(c.differences) << level;
        EXPECT_EQ(c.report, "") << level;
    }
    // Read after the last comparison, so this also shows that comparing equal fields leaves their
    // colours alone or sets the same ones.
    for (int r = 0; r < ProfileRows; ++r)
        for (int k = 0; k < TempColumns; ++k) EXPECT_EQ(model->colour(temperature(r, k)), FieldColour::ReadOrEqual);
    for (const char *label : {"bHeatingEnabled", "nStartupmode", "fAutoboostDeadband", "bFrostProtectionEnabled"})
        EXPECT_EQ(model->labelColour(setting(label)), FieldColour::ReadOrEqual) << label;
}

TEST_F(Image, DifferencesAreColouredAndReported)
{
    // A change gets both the model and the image, so a case can alter the field side, the memory
    // side or both.
    struct Case {
        const char *what;
        UserLevel level;
        std::function<void(SettingsModel &, MemoryImage::Image &)> change;
        bool differences;
        QString report;
    };
    using enum UserLevel;
    // Whole numbers are compared as text and decimals by value: "060" differs from 60, but "0.50"
    // equals five tenths. A ticked box counts as 1, so a cell of 2 is a difference although the
    // fill would tick the box for it. Most differences give a second line with both values; the
    // frost temperature gives none.
    const Case cases[] = {
        {"temperature row 3", Expert, [](SettingsModel &p, auto &) { p.setText(temperature(3, 1), "17.5"); }, true,
         "Difference found in TMod , temperature profile : 3 tabpage temperature settings\r\nPC : 17.5  EEProm : 16\r\n"},
        {"whole temperature cell", Expert, [](SettingsModel &p, auto &) { p.setText(temperature(0, 7), "16"); }, true,
         "Difference found in BoostTime , temperature profile : 0 tabpage temperature settings\r\nPC : 16  EEProm : 15\r\n"},
        {"leading zero", Expert,
         [](SettingsModel &p, auto &m) {
             // Ventilator rows take six cells each from cell 150, so row 4 starts at 174.
             m[150 + 6 * 4] = 60;
             p.setText(ventilator(4, 0), "060");
         },
         true, "Difference found in Comfort, activator profile : 4 tabpage activator settings\r\nPC : 060  EEProm : 60\r\n"},
        {"ticked box against 2", Expert, [](SettingsModel &, auto &m) { m[221] = 2; }, true,
         "Difference found in HeatingEnabled tabpage common settings\r\nPC : 1  EEProm : 2\r\n"},
        {"deadband in tenths", Expert, [](SettingsModel &p, auto &) { p.setText(setting("fHeatingThermostatDeadband"), "0.6"); }, true,
         "Difference found in HeatingThermostatDeadband tabpage output configuration\r\nPC : 0.6  EEProm : 0.5\r\n"},
        {"deadband equal", Expert, [](SettingsModel &p, auto &) { p.setText(setting("fCoolingThermostatDeadband"), "0.50"); }, false, ""},
        {"frost at the developer level", Developer, [](SettingsModel &p, auto &) { p.setText(setting("fFrostprotectionTemp"), "9.0"); },
         true, "Difference found in FrostProtectionTemp tabpage common settings\r\n"},
        {"frost below it", Expert, [](SettingsModel &p, auto &) { p.setText(setting("fFrostprotectionTemp"), "9.0"); }, false, ""},
        {"frost box below it", Customer, [](SettingsModel &, auto &m) { m[225] = 1; }, false, ""},
        {"not a number, and the comparison goes on", Expert,
         [](SettingsModel &p, auto &) {
             // An empty text is reported as a difference with nothing after "PC :". The second
             // change lies further on and proves that the comparison did not stop there.
             p.setText(temperature(0, 0), "");
             p.setText(setting("nPipeSystem"), "4");
         },
         true,
         "Difference found in Tset , temperature profile : 0 tabpage temperature settings\r\nPC :   EEProm : 24\r\n"
         "Difference found in PipeSystem tabpage output configuration\r\nPC : 4  EEProm : 2\r\n"},
        {"start-up mode", Expert, [](SettingsModel &p, auto &) { p.setItemIndex(setting("nStartupmode"), 1); }, true,
         "Difference found in startupmode tabpage common settings\r\nPC : heating  EEProm : 10\r\n"},
        {"start-up code without item", Expert, [](SettingsModel &, auto &m) { m[220] = 3; }, true,
         "Difference found in startupmode tabpage common settings\r\nPC : standby  EEProm : 3\r\n"},
        {"remarks only", Expert,
         [](SettingsModel &p, auto &m) {
             // Group and ID produce remarks, which leave the differences flag false however far
             // the values are apart.
             p.setText(setting("nMyNetworkGroupID"), "B");
             m[231] = 200;
         },
         false, "Remark : MyNetworkGroupID tabpage common settings\r\nRemark : MyNetworkID tabpage common settings is > 127\r\n"},
        {"empty group", Expert, [](SettingsModel &p, auto &) { p.setText(setting("nMyNetworkGroupID"), ""); }, false,
         "Remark : MyNetworkGroupID tabpage common settings\r\n"},
        {"group cell of 128 or more", Expert,
         [](SettingsModel &p, auto &m) {
             // Field and cell hold the same character, yet a remark is still expected, because
             // codes from 128 up do not count as a match.
             m[230] = 0xC1;
             p.setText(setting("nMyNetworkGroupID"), QString(QChar(0xC1)));
         },
         false, "Remark : MyNetworkGroupID tabpage common settings\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Pages and image are renewed for each case, and the change comes after the fill, which
        // would otherwise overwrite it.
        build(c.level);
        image = defaultImage();
        fill();
        c.change(*model, image);
        const MemoryImage::Comparison got = compare(c.level);
        EXPECT_EQ(got.differences, c.differences);
        EXPECT_EQ(got.report.toStdString(), c.report.toStdString());
    }
}

TEST_F(Image, ColoursAndValuesTheComparisonChanges)
{
    fill();
    model->setText(temperature(3, 1), "17.5");
    model->setText(setting("nPipeSystem"), "4");
    model->setText(setting("nMyNetworkGroupID"), "B");
    model->setText(setting("nMyNetworkID"), "9");
    image[231] = 200;
    image[220] = 9;
    // The result is not needed here; the test looks at what the call leaves behind in the fields.
    compare(UserLevel::Expert);
    EXPECT_EQ(model->colour(temperature(3, 1)), FieldColour::Differs);
    EXPECT_EQ(model->colour(temperature(3, 0)), FieldColour::ReadOrEqual);
    EXPECT_EQ(model->labelColour(setting("nPipeSystem")), FieldColour::Differs);
    EXPECT_EQ(model->labelColour(setting("nMyNetworkGroupID")), FieldColour::Remark);
    EXPECT_EQ(model->labelColour(setting("nMyNetworkID")), FieldColour::Remark);
    // The ID is marked twice, as a remark on the label and as a difference in the field, and the
    // typed 9 is replaced by the 200 from memory.
    EXPECT_EQ(model->colour(setting("nMyNetworkID")), FieldColour::Differs);
    EXPECT_EQ(model->text(setting("nMyNetworkID")), "200");
    // Code 9 has no item, so the comparison itself moves the list to the first item.
    EXPECT_EQ(model->itemIndex(setting("nStartupmode")), 0);
    EXPECT_EQ(model->labelColour(setting("nStartupmode")), FieldColour::Differs);
}

// Every value typed with one decimal equals the cells the write gives it, also 0.7, 0.9 and 1.9
// whose floating-point form is not exact.
TEST(MemoryImageTenths, TextsEqualTheCellsTheyAreWrittenAs)
{
    // Runs from 0.0 to 99.9. The text is put together from whole numbers, so no rounding can slip
    // into it before the conversion under test.
    for (int tenths = 0; tenths <= 999; ++tenths) {
        const QString text = QString::number(tenths / 10) + '.' + QString::number(tenths % 10);
        const Encoded e = encode(Encoding::WholeAndTenths, text.toDouble());
        ASSERT_TRUE(e.ok());
        // For 1.9 the cells are 1 and 9, giving 10 * 1 + 9 = 19. The next check uses the loop
        // value directly and so does not depend on the encoding.
        EXPECT_TRUE(MemoryImage::equalInTenths(text, 10LL * e.cells.value[0] + e.cells.value[1])) << text.toStdString();
        EXPECT_TRUE(MemoryImage::equalInTenths(text, tenths)) << text.toStdString();
    }
    // A trailing zero makes no difference, but a second decimal does: 24.55 is neither rounded nor
    // cut to 24.5. A text without digits is not taken as zero.
    EXPECT_TRUE(MemoryImage::equalInTenths("24.50", 245));
    EXPECT_FALSE(MemoryImage::equalInTenths("24.55", 245));
    EXPECT_FALSE(MemoryImage::equalInTenths("24.4", 245));
    EXPECT_FALSE(MemoryImage::equalInTenths("", 0));
    EXPECT_FALSE(MemoryImage::equalInTenths(".", 0));
}

TEST(MemoryImageCells, ARecordMissingAnyOfTheseCellsIsIncomplete)
{
    auto inRanges = [](int a) {
        // Both ends belong to the range. The cells between the ranges, such as 147 to 149 and 219,
        // may be missing from a record without making it incomplete.
        const std::pair<int, int> ranges[] = {{0, 146}, {150, 209}, {218, 218}, {220, 233}, {240, 243}, {248, 253}};
        for (auto [lo, hi] : ranges)
            if (a >= lo && a <= hi) return true;
        return false;
    };
    // Tests both directions: each cell within a range must be required, and each cell outside must
    // not be.
    for (int a = 0; a < Size; ++a) EXPECT_EQ(MemoryImage::isRequired(a), inRanges(a)) << a;
}
