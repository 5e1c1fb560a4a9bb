// The setting fields as a person uses them: typing, leaving, clicking.
#include "FieldTables.h"
#include "PagesFixture.h"
#include <QAccessible>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace PagesTest;
using Fields = PagesFixture;

TEST_F(Fields, TypingIsCheckedAtEveryKeyAndOnLeaving)
{
    model->buildSettingFieldTables();
    TSettingEdit *tset = edit("Edit8");   // row 1 TSET, tag 6
    // The keys give 1, 12 and 120. The first two pass, since a value below the minimum is
    // tolerated while typing; the third exceeds 70.0 and is replaced at once.
    typeFresh(tset, "120");
    EXPECT_EQ(tset->text(), "70.0");
    EXPECT_EQ(colour("Edit8"), 0xAFB9EDu);
    // 8 is below 10.0 and is raised only because the focus leaves the field.
    typeFresh(tset, "8", true);
    EXPECT_EQ(tset->text(), "10.0");

    TSettingEdit *deadband = edit("Edit10");   // row 1 TRDEADBAND, tag 9
    typeFresh(deadband, "2,5");
    // The comma has become a point before the field is left, and leaving then finds nothing more
    // to change.
    EXPECT_EQ(deadband->text(), "2.5");
    elsewhere->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(deadband->text(), "2.5");

    TSettingEdit *boost = edit("Edit14");   // row 1 BOOSTQUETIME, tag 5
    typeFresh(boost, "200", true);
    EXPECT_EQ(boost->text(), "200");
    typeFresh(boost, "250");
    EXPECT_EQ(boost->text(), "240");
    // A lone letter ends as the minimum, 5, without the field being left.
    typeFresh(boost, "a");
    EXPECT_EQ(boost->text(), "5");

    // Row 9 minimum speed (tag 10, two characters): the third key is refused.
    TSettingEdit *minimum = edit("Edit139");
    typeFresh(minimum, "555");
    EXPECT_EQ(minimum->text(), "55");
    // Tool tips separate their lines with \n where the model's hints have \r\n.
    EXPECT_EQ(minimum->toolTip(), "Minimum value = 50\nMaximum value = 70");
    EXPECT_EQ(tset->toolTip(), "Minimum value = 10.0\nMaximum value = 70.0");
}

TEST_F(Fields, ProgramTextIsNeverFilteredOrClamped)
{
    model->buildSettingFieldTables();
    model->setText(EEPromMap::temperature(1, 0), "99.0");
    // Seven characters are more than a person could type here, which shows that the typing limit
    // does not cut text set by the program.
    model->setText(EEPromMap::ventilator(3, 0), "7777777");
    for (const char *name : {"Edit8", "Edit98"}) {
        TSettingEdit *e = edit(name);
        e->setFocus(Qt::TabFocusReason);   // tabbing in selects the whole text
        elsewhere->setFocus(Qt::TabFocusReason);
    }
    EXPECT_EQ(text("Edit8"), "99.0");
    EXPECT_EQ(text("Edit98"), "7777777");
    // Clicked into and left, the text is checked.
    type(edit("Edit8"), QString(), true);
    // No key was pressed. type put the caret behind the text, and that alone makes leaving the
    // field cut 99.0 to 70.0.
    EXPECT_EQ(text("Edit8"), "70.0");
}

// Text put into a field through its accessible interface (assistive input) reaches the model as
// typed text does: it stays shown when the model paints the field again, and it is what the model
// holds for a write.
TEST_F(Fields, TextSetThroughAccessibilityReachesTheModel)
{
    model->buildSettingFieldTables();
    // The second row shows that the upper-case rule for typed letters applies to this input as
    // well.
    const struct { const char *name; const EEPromMap::Setting &setting; QString given, held; } cases[] = {
        {"Edit8", EEPromMap::temperature(1, 0), "21.5", "21.5"},
        {"nMyNetworkGroupID", *EEPromMap::byControl("nMyNetworkGroupID"), "b", "B"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(edit(c.name));
        ASSERT_NE(field, nullptr);
        field->setText(QAccessible::Value, c.given);
        EXPECT_EQ(model->text(c.setting), c.held);
        // The check paints the field from the model, so text that had reached only the control
        // would be overwritten here.
        model->check(c.setting, 0, true);   // the field left: checked and painted again
        EXPECT_EQ(text(c.name), c.held);
    }
}

TEST_F(Fields, DeveloperLimitsAndTheGroupField)
{
    // Replaces the Expert pages made by SetUp, so controls are fetched from pages only after this
    // call.
    build(UserLevel::Developer);
    typeFresh(pages->nMyNetworkID, "3", true);
    // At this level 3 is raised to 5 when the field is left, while the 9 in nAutoboostTime below
    // is accepted as it is.
    EXPECT_EQ(pages->nMyNetworkID->text(), "5");
    typeFresh(pages->nAutoboostTime, "9", true);
    EXPECT_EQ(pages->nAutoboostTime->text(), "9");
    typeFresh(pages->nMyNetworkGroupID, "b");
    EXPECT_EQ(pages->nMyNetworkGroupID->text(), "B");
    EXPECT_EQ(pages->nMyNetworkGroupID->toolTip(), "Enter a value between 0-9 or A - Y");
}

TEST_F(Fields, HeatingOrRefreshStaysEnabled)
{
    // Both modes are on at first, so the first click below may switch one off and only the second
    // meets the rule.
    pages->bHeatingEnabled->setChecked(true);
    pages->bCoolingEnabled->setChecked(true);
    // Set to a known grey, so that an unchanged colour after the click shows that the label was
    // not painted.
    model->setLabelColour(setting("bSendChangeToNetwork"), 0xE0E0E0);
    TestSupport::dialogs().clear();

    QTest::mouseClick(pages->bHeatingEnabled, Qt::LeftButton);
    EXPECT_FALSE(pages->bHeatingEnabled->isChecked());
    EXPECT_EQ(pages->bHeatingEnabled->text(), "NO");
    EXPECT_EQ(colour("bHeatingEnabled"), 0x0000FFu);
    EXPECT_EQ(colour("panelheatinenabled"), 0xAFB9EDu);
    // Cooling is still on, so heating may go off without a warning.
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());

    QTest::mouseClick(pages->bCoolingEnabled, Qt::LeftButton);
    // The click had already unticked the box; the model's refusal puts the tick, the caption and
    // the colour back.
    EXPECT_TRUE(pages->bCoolingEnabled->isChecked());
    EXPECT_EQ(pages->bCoolingEnabled->text(), "YES");
    EXPECT_EQ(colour("bCoolingEnabled"), 0x00FF00u);
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 1);
    EXPECT_EQ(TestSupport::dialogs().requests[0].text, "At Least one of the modes \"Heating or Cooling\" must be enabled.");
    EXPECT_EQ(TestSupport::dialogs().requests[0].caption, "Attention!!!");

    QTest::mouseClick(pages->bSendChangeToNetwork, Qt::LeftButton);
    EXPECT_EQ(pages->bSendChangeToNetwork->text(), "YES");
    EXPECT_EQ(colour("panelsendchangetonetwork"), 0xE0E0E0u);   // no row-label colouring for this one

    // Choosing an item through the control also reaches the model, which colours the row label.
    pages->nStartupmode->setItemIndex(2);
    EXPECT_EQ(colour("panelstartupmode"), 0xAFB9EDu);
}

TEST_F(Fields, ClearAndColourReachTheirListsOnly)
{
    // All labels start in the same grey, so those painted by the two calls stand out from those
    // left alone.
    for (const Setting &s : EEPromMap::all()) model->setLabelColour(s, 0xE0E0E0);
    // This tick and the 8.0 below are values that clearing must not touch; both are checked after
    // it.
    pages->bButtonEnabled->setChecked(true);
    pages->fFrostprotectionTemp->setText("8.0");
    model->ClearSettingFields();
    EXPECT_EQ(text("Edit0"), "0.0");
    EXPECT_EQ(text("Edit7"), "0.0");
    EXPECT_EQ(text("Edit139"), "0");
    // The first and last field of each table: Edit0 to Edit79 are temperatures, Edit80 to Edit139
    // ventilator speeds.
    for (const char *f : {"Edit0", "Edit79", "Edit80", "Edit139"}) EXPECT_EQ(colour(f), 0xAFB9EDu) << f;
    for (const char *l : {"panelstartupmode", "panelnetworkgroupid", "panelautotsetenabled", "panelfrosttemp"})
        EXPECT_EQ(colour(l), 0xAFB9EDu) << l;
    for (const char *l : {"panelheatingtermostatemodeenabled", "panelpipesystem", "npanelnetworkid"})
        EXPECT_EQ(colour(l), 0xE0E0E0u) << l;
    EXPECT_TRUE(pages->bButtonEnabled->isChecked());
    EXPECT_EQ(text("fFrostprotectionTemp"), "8.0");

    // Painted beforehand, so that finding the same colour at the end shows that ColorSettingFields
    // skips this field.
    model->setColour(setting("fAutoboostDeadband"), 0xAFB9ED);
    // The colour is passed as a double, which holds a number of this size exactly.
    model->ColorSettingFields(double(0x8080FF));
    for (const char *f : {"Edit0", "Edit139"}) EXPECT_EQ(colour(f), 0x8080FFu) << f;
    for (const char *l : {"panelpipesystem", "panelheatingthermostatdeadband", "panelautotsetenabled"})
        EXPECT_EQ(colour(l), 0x8080FFu) << l;
    EXPECT_EQ(colour("panelnetworkgroupid"), 0xAFB9EDu);
    // These fields end in the window colour, not in the given one. nPipeSystem shows the split:
    // its row label takes 0x8080FF while the field itself does not.
    for (const char *e : {"fFrostprotectionTemp", "fFrostprotectionDeadband", "nMyNetworkGroupID", "nMyNetworkID",
                          "fHeatingThermostatDeadband", "fCoolingThermostatDeadband", "nPipeSystem"})
        EXPECT_EQ(colour(e), Ctl::windowColour()) << e;
    EXPECT_EQ(colour("fAutoboostDeadband"), 0xAFB9EDu);
}

TEST_F(Fields, StartUpBuild)
{
    pages->layoutForStartUp();
    model->buildSettingFieldTables();
    for (int r = 0; r < 10; ++r) {
        // Columns 0 to 7 hold the temperature settings and column 8 the row number; for the
        // ventilator table the number is in column 6, behind six settings.
        EXPECT_EQ(Ctl::color(FieldTables::temp(*pages, r, 8)), 0xFFFFFFu);
        EXPECT_EQ(Ctl::text(FieldTables::temp(*pages, r, 8)), QString(" %1").arg(r));
        EXPECT_EQ(Ctl::text(FieldTables::vent(*pages, r, 6)), QString(" %1").arg(r));
    }
    // isHidden is asked instead of isVisible, so the answer concerns the field itself and not
    // whether its parents are shown.
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(FieldTables::vent(*pages, 0, k)->isHidden()) << k;
    for (int r : {1, 2})
        for (int k = 0; k < 6; ++k) EXPECT_EQ(FieldTables::vent(*pages, r, k)->isHidden(), k >= 2) << r << k;   // 5: developer column
    // Rows 1 and 2 keep only their first two speeds, so the expected value is simply k >= 2.
    for (const char *n : {"Edit140", "Edit141", "Edit142"}) EXPECT_FALSE(named(n)->isHidden()) << n;
    EXPECT_EQ(text("Edit140"), "Select activator type");
    EXPECT_EQ(text("Edit141"), "Cooling disabled");
    EXPECT_EQ(edit("Edit86")->toolTip(), "Minimum value = 51\nMaximum value = 97\nMaximum 6 units QV16 \nMaximum 5 Units QV20");
    EXPECT_EQ(edit("Edit72")->toolTip(), "Minimum value = 0.1\nMaximum value = 99.0");
    EXPECT_EQ(text("act9"), "Prog");
    EXPECT_TRUE(edit("Edit133")->isReadOnly());   // minimum speeds of rows 0 to 8
    EXPECT_FALSE(edit("Edit139")->isReadOnly());
}

TEST_F(Fields, PowerSupplyChangesLimitsOfEditedFieldsOnly)
{
    model->buildSettingFieldTables();
    // Typed with real keys, so the model counts the field as edited; the same 95 in the next field
    // is set by the program and does not count.
    typeFresh(edit("Edit86"), "95", true);            // row 1 comfort, edited
    model->setText(EEPromMap::ventilator(1, 1), "95");   // row 1 boost, from a table
    EXPECT_EQ(text("Edit86"), "95");
    // The second button is the 40 W supply. Its maximum of 90 cuts the typed 95, while the 95 from
    // setText stays.
    QTest::mouseClick(pages->PowerSupplyType->findChildren<QRadioButton *>()[1], Qt::LeftButton);
    EXPECT_EQ(model->powerSupply(), FieldChecks::PowerSupply::Watt40);
    EXPECT_EQ(text("Edit86"), "90");
    EXPECT_EQ(text("Edit87"), "95");
    EXPECT_EQ(edit("Edit86")->toolTip(), "Minimum value = 51\nMaximum value = 90\nMaximum 8 units QV16 \nMaximum 8 Units QV20");

    TestSupport::dialogs().clear();
    QTest::mouseClick(pages->BitBtn5, Qt::LeftButton);
    QTest::mouseClick(pages->BitBtn6, Qt::LeftButton);
    ASSERT_EQ(TestSupport::dialogs().requests.size(), 2);
    EXPECT_EQ(TestSupport::dialogs().requests[0].caption, "24W Power supply");
    EXPECT_TRUE(TestSupport::dialogs().requests[0].text.startsWith("QV16 : max 6 units\rQV20 : max 5 units\r"));
    EXPECT_EQ(TestSupport::dialogs().requests[1].caption, "40W Power supply");
    EXPECT_TRUE(TestSupport::dialogs().requests[1].text.endsWith("QV25 PRO/2 : max x units\r"));
}

TEST_F(Fields, ColumnTitlesFillTheHelpBox)
{
    // Either mouse button fills the box, and each click replaces the text of the one before.
    QTest::mouseClick(named("StaticText71"), Qt::RightButton);
    EXPECT_EQ(pages->HelpTempSettings->toPlainText(),
              "Tmodulate\nhis is the temperature in degrees celcius from where the modulation process of the activators will "
              "start.");
    QTest::mouseClick(named("Shape22"), Qt::LeftButton);
    EXPECT_TRUE(pages->HelpTempSettings->toPlainText().startsWith("Tsetpoint\nThis is the desired temperature"));
    QTest::mouseClick(named("StaticText84"), Qt::LeftButton);
    // A title without a description still gives its name and the line break.
    EXPECT_EQ(pages->HelpTempSettings->toPlainText(), "Boost time\n");
    EXPECT_EQ(named("StaticText70")->toolTip(), "Click to get info into the infobox");
    EXPECT_TRUE(named("StaticText73")->toolTip().isEmpty());
    // The box is filled even while it is hidden, so the text is ready when it is shown.
    EXPECT_TRUE(pages->HelpTempSettings->isHidden());
}

TEST_F(Fields, PipeSystemTakesTwoOrFour)
{
    // Set in the model and read from the control, so this also shows that the corrected 2, and not
    // the given 3, reaches the page.
    model->setText(setting("nPipeSystem"), "3");
    EXPECT_EQ(text("nPipeSystem"), "2");
    EXPECT_EQ(colour("nPipeSystem"), 0xAFB9EDu);
    EXPECT_EQ(pages->nPipeSystem->toolTip(), "Enter a value between 2 or 4");
    model->setText(setting("nPipeSystem"), "4");
    EXPECT_EQ(text("nPipeSystem"), "4");
}
