// The pages' look: what the start-up, the user level, the HXQ PRO layout, the variant and the
// unit shown do to the pages. Each is kept as it is given and shown at once on built pages; the
// pages built later show them all, in that order.
#include "Colors.h"
#include "Controls.h"
#include "NamedControls.h"
#include "SettingWidgets.h"
#include "SettingsPages.h"
#include <QCheckBox>
#include <QLineEdit>

using namespace EEPromMap;

namespace {
// Connector configurations 1 to 4: the thermostat half titles and whether the thermostat
// settings apply.
struct ConnectorLook {
    // Titles for Label25 and Label26, and whether the five thermostat controls listed in
    // applyUnitLook can be used.
    const char *l25, *l26;
    bool settings;
};
// Indexed by the connector number minus one, so the order of the rows is the numbering. Connector
// 4 takes index 3: both titles read "Connector set as FAN output" and the thermostat controls are
// disabled. Connectors 2 and 3 look the same.
const ConnectorLook kConnectors[] = {
    {"Connector set as input", "Connector set as input", false},
    {"Heating", "Refreshment", true},
    {"Heating", "Refreshment", true},
    {"Connector set as FAN output", "Connector set as FAN output", false},
};

// Controls the look reaches by name, beyond the typed members and field tables.
const char *const kLookNames =
    "GroupBox9 Panel14 Shape16 Shape2 Shape3 Shape20 Shape21 Shape22 Shape23 StaticText47 StaticText48 "
    "StaticText52 StaticText53 StaticText67 StaticText70 StaticText71 StaticText72 StaticText73 StaticText74 "
    "StaticText77 StaticText78 StaticText79 StaticText83 StaticText84 StaticText86 StaticText132 StaticText133 "
    "bFrostProtectionEnabled fFrostprotectionTemp fFrostprotectionDeadband bAutoBoostEnabled fAutoboostDeadband "
    "nAutoboostTime panelautoboostenabled panelautoboostdeadband panelautoboosttime nAnalogInputMode "
    "Edit88 Edit89 Edit90 Edit94 Edit95 Edit96 act1 act2 act3 act4 act5 act6 "
    "Shape13 Shape17 Shape18 StaticText63 StaticText64 StaticText65 StaticText76 StaticText81 StaticText82 "
    "StaticText85 StaticText87 StaticText88 panelfrostprotectionenabled panelfrosttemp panelfrosttempdeadband "
    "StaticText130 StaticText131 Label25 Label26 bHeatingThermotstatModeEnabled fHeatingThermostatDeadband "
    "bCoolingThermotstatModeEnabled fCoolingThermostatDeadband nPipeSystem bAutoTSetEnabled panelblowresidualheat "
    "Edit140 Edit141 Edit142";
}

// The split is on exactly one space. The literals are joined by the compiler, so each line but the
// last has to end in a space; without it, two names such as StaticText48 and StaticText52 would
// fuse into one that matches no control.
QStringList SettingsPages::lookNames() { return QString::fromLatin1(kLookNames).split(u' '); }

// Every name once, found when the pages are built: a missing one is told then.
void SettingsPages::resolveNames()
{
    // The returned widgets are dropped here; the loop only makes each lookup happen while the
    // pages are being built.
    for (const QString &n : lookNames()) named(n);
}

// The widget from named() is used directly, so the name has to belong to a control on the built
// pages. Names used this way should also be in kLookNames, so that they are looked up at build
// time.
void SettingsPages::setNamedVisible(const char *name, bool on) { named(QLatin1String(name))->setVisible(on); }
void SettingsPages::setNamedText(const char *name, const QString &text) { Ctl::setText(named(QLatin1String(name)), text); }

// ---------------------------------------------------------------- given

void SettingsPages::layoutForStartUp()
{
    // Noted before the test for built pages, so a call that comes too early is not lost: applyLook
    // replays it later. The other layout methods follow the same pattern.
    m_look.startUp = true;
    if (m_built) applyStartUpLook();
}

void SettingsPages::layoutForLevel(UserLevel level)
{
    // Level has an unset state, which applyLook tests; until a level is given, no level look is
    // applied at all.
    m_look.level = level;
    if (m_built) applyLevelLook();
}

void SettingsPages::layoutForHxqPro()
{
    m_look.hxqPro = true;
    if (m_built) applyHxqProLook();
}

void SettingsPages::layoutForVariant(const DeviceVariants::Variant &variant)
{
    // Only the address is kept and applyVariantLook reads through it again later, so the variant
    // has to outlive its use by these pages. A temporary must not be passed.
    m_look.variant = &variant;
    if (m_built) applyVariantLook();
}

void SettingsPages::showUnit(const UnitLook &look)
{
    // A number outside 1 to 4 leaves the last valid connector in force: 0 after 2 still shows
    // connector 2. The remaining values of the look are taken over in either case.
    if (look.connector >= 1 && look.connector <= 4) m_look.connector = look.connector;
    m_look.autoTSet = look.autoTSet;
    m_look.blowResidual = look.blowResidual;
    m_look.tempRow = look.tempRow;
    m_look.ventRow = look.ventRow;
    m_look.unitShown = true;
    if (m_built) applyUnitLook();
}

void SettingsPages::applyLook()
{
    // The order matters because later looks overwrite earlier ones. Cell m_vent[0][0] is hidden at
    // start-up, shown by the HXQ PRO look and finally shown or hidden by the variant's
    // comfortColumn; the number labels get their start-up colour first and the unit's row colours
    // last.
    if (m_look.startUp) applyStartUpLook();
    if (m_look.level) applyLevelLook();
    if (m_look.hxqPro) applyHxqProLook();
    if (m_look.variant) applyVariantLook();
    if (m_look.unitShown) applyUnitLook();
}

// ---------------------------------------------------------------- shown

void SettingsPages::applyStartUpLook()
{
    // Column 8 of the temperature grid and column 6 of the ventilator grid hold the labels that
    // applyUnitLook later repaints to mark the selected rows.
    for (int r = 0; r < ProfileRows; ++r) {
        Ctl::setColor(m_temp[size_t(r)][8], FieldColour::NumberLabel);
        Ctl::setColor(m_vent[size_t(r)][6], FieldColour::NumberLabel);
    }
    // Row 0 loses all its ventilator cells and rows 1 and 2 lose columns 2 to 4. The three wide
    // edits shown below take their place; applyUnitLook gives them the colours of these same rows.
    for (int k = 0; k < VentilatorColumns; ++k) m_vent[0][size_t(k)]->hide();
    for (int r = 1; r <= 2; ++r)
        for (int k = 2; k <= 4; ++k) m_vent[size_t(r)][size_t(k)]->hide();
    for (QLineEdit *n : {Edit140, Edit141, Edit142}) n->show();
}

void SettingsPages::applyLevelLook()
{
    const UserLevel level = *m_look.level;
    // A level outside these three changes nothing, not even the group box height.
    if (!isCustomerExpertOrDeveloper(level)) return;
    if (level == UserLevel::Customer) {
        // Rows 0 to 8 are locked with their labels; row 9 is not touched. This method has no
        // branch that enables the cells again.
        for (int r = 0; r <= 8; ++r) {
            for (int c = 0; c <= 8; ++c) m_temp[size_t(r)][size_t(c)]->setEnabled(false);
            for (int c = 0; c <= 6; ++c) m_vent[size_t(r)][size_t(c)]->setEnabled(false);
        }
    }
    if (level == UserLevel::Developer) {
        for (int r = 0; r <= 9; ++r) {
            m_temp[size_t(r)][4]->show();
            m_vent[size_t(r)][5]->show();
            // Column 5 moves to x 404 to make room for column 4, which has just been shown. Only x
            // changes, so each row keeps its own height on the page.
            m_temp[size_t(r)][5]->move(404, m_temp[size_t(r)][5]->y());
        }
        // Developer columns: water deadband and minimum speed titles; the delta title moves along.
        for (const char *n : {"Shape18", "StaticText76", "StaticText81", "StaticText82", "Shape13", "StaticText63",
                              "StaticText64", "StaticText65"})
            setNamedVisible(n, true);
        // These titles follow column 5: two of them start at 404 like the cells, and the shape
        // starts two pixels further left at 402.
        for (auto [name, x] : {std::pair{"Shape17", 402}, std::pair{"StaticText85", 404}, std::pair{"StaticText87", 420},
                               std::pair{"StaticText88", 404}}) {
            QWidget *w = named(QLatin1String(name));
            w->move(x, w->y());
        }
    }
    // The taller box makes room for the frost protection controls, which are shown for the
    // Developer level only; without them 102 is enough.
    GroupBox9->resize(GroupBox9->width(), level == UserLevel::Developer ? 198 : 102);
    // Set in both directions, unlike the columns above: going from Developer to another of the
    // three levels hides these controls again.
    for (const char *n : {"bFrostProtectionEnabled", "fFrostprotectionTemp", "fFrostprotectionDeadband",
                          "panelfrostprotectionenabled", "panelfrosttemp", "panelfrosttempdeadband", "StaticText130",
                          "StaticText131"})
        setNamedVisible(n, level == UserLevel::Developer);
}

void SettingsPages::applyHxqProLook()
{
    // With the panel gone the edit spans from x 172 to 673. A variant given as well decides both
    // the panel and this width anew in applyVariantLook.
    Panel14->hide();
    Edit140->setGeometry(172, Edit140->y(), 501, Edit140->height());
    for (int r = 0; r <= 9; ++r) {
        for (int c : {0, 1}) m_vent[size_t(r)][size_t(c)]->show();
        for (int c : {6, 7}) m_temp[size_t(r)][size_t(c)]->show();
    }
    for (const char *n : {"Shape2", "Shape3", "Shape23", "StaticText47", "StaticText52", "StaticText67", "StaticText48",
                          "StaticText53", "StaticText86", "StaticText73", "StaticText83", "StaticText74", "StaticText84",
                          "GroupBox9", "Edit141", "Edit142"})
        setNamedVisible(n, true);
}

void SettingsPages::applyVariantLook()
{
    using DeviceVariants::SpeedHeading;
    const DeviceVariants::Variant &v = *m_look.variant;
    setNamedText("StaticText70", QLatin1String((*v.headings)[0]));
    setNamedText("StaticText71", QLatin1String((*v.headings)[1]));
    setNamedText("StaticText72", QLatin1String((*v.headings)[2]));

    // Shows or hides a column as a whole, its titles together with the cells of all ten rows; temp
    // picks the grid. Since off is set as explicitly as on, a new variant needs no reset of the
    // previous one.
    auto column = [&](std::initializer_list<const char *> names, bool temp, std::initializer_list<int> cols, bool on) {
        for (const char *n : names) setNamedVisible(n, on);
        for (int r = 0; r <= 9; ++r)
            for (int c : cols) (temp ? m_temp[size_t(r)][size_t(c)] : m_vent[size_t(r)][size_t(c)])->setVisible(on);
    };
    column({"Shape22", "StaticText70", "StaticText77"}, true, {0}, v.tsetColumn);
    column({"Shape21", "StaticText71", "StaticText78"}, true, {1}, v.tmodColumn);
    column({"Shape20", "StaticText72", "StaticText79"}, true, {2}, v.trDeadbandColumn);
    // boostColumns rules two places, temperature columns 6 and 7 here and ventilator column 1
    // below. Keep both calls on the same flag.
    column({"Shape2", "StaticText73", "StaticText83", "StaticText74", "StaticText84"}, true, {6, 7}, v.boostColumns);
    column({"Shape3", "StaticText47", "StaticText52", "StaticText67"}, false, {0}, v.comfortColumn);
    column({"Shape23", "StaticText48", "StaticText53", "StaticText86"}, false, {1}, v.boostColumns);

    // The controls count from 1 and the texts from 0, so k = 0 fills act1 and k = 5 fills act6.
    for (int k = 0; k < 6; ++k)
        Ctl::setText(named(QStringLiteral("act%1").arg(k + 1)), QLatin1String((*v.activators)[size_t(k)]));
    Panel14->setVisible(v.speedHeading != SpeedHeading::Hidden);
    // Only this heading moves the panel, to where Shape16 stands; the position is read from the
    // widget and not repeated as numbers.
    if (v.speedHeading == SpeedHeading::OverRefreshTitles) Panel14->move(named(QStringLiteral("Shape16"))->pos());
    Edit140->setGeometry(v.selectNote.left, Edit140->y(), v.selectNote.width, Edit140->height());
    Edit142->setVisible(v.coolingNotes);
    Edit141->setVisible(v.coolingNotes);
    for (const char *n : {"Edit88", "Edit89", "Edit90", "Edit94", "Edit95", "Edit96"}) setNamedVisible(n, true);
    GroupBox9->setVisible(v.otherGroup);
    // These are disabled rather than hidden, so their values stay readable.
    for (const char *n : {"bAutoBoostEnabled", "fAutoboostDeadband", "nAutoboostTime", "panelautoboostenabled",
                          "panelautoboostdeadband", "panelautoboosttime", "StaticText132", "StaticText133"})
        named(QLatin1String(n))->setEnabled(v.boostItems);
}

void SettingsPages::applyUnitLook()
{
    // Before a valid connector has been given the number is below 1 and would index in front of
    // the table, so titles and controls are left alone.
    if (m_look.connector >= 1) {
        const ConnectorLook &k = kConnectors[m_look.connector - 1];
        Ctl::setText(Label25, QLatin1String(k.l25));
        Ctl::setText(Label26, QLatin1String(k.l26));
        for (QWidget *w : std::initializer_list<QWidget *>{bHeatingThermotstatModeEnabled, fHeatingThermostatDeadband,
                                                            bCoolingThermotstatModeEnabled, fCoolingThermostatDeadband, nPipeSystem})
            w->setEnabled(k.settings);
    }
    bAutoTSetEnabled->setEnabled(m_look.autoTSet);
    setNamedText("panelblowresidualheat", m_look.blowResidual);

    // The rows that the DIP switches select are grey, the others white: each label is painted
    // once with its colour, so an unchanged row repaints nothing.
    auto rowColour = [this](int r) { return r == m_look.ventRow ? Clr::MidGrey : Clr::White; };
    // A selected row outside 0 to 9 matches nothing and leaves that grid's labels white. With
    // tempRow 3 and ventRow 5, m_temp[3][8], m_vent[5][6] and m_vent[5][7] turn grey.
    for (int r = 0; r <= 9; ++r) {
        Ctl::setColor(m_temp[size_t(r)][8], r == m_look.tempRow ? Clr::MidGrey : Clr::White);
        Ctl::setColor(m_vent[size_t(r)][6], rowColour(r));
        Ctl::setColor(m_vent[size_t(r)][7], rowColour(r));
    }
    // The wide edits stand for ventilator rows 0, 1 and 2, but not in the order of their names:
    // Edit142 is row 1 and Edit141 is row 2.
    Ctl::setColor(Edit140, rowColour(0));
    Ctl::setColor(Edit142, rowColour(1));
    Ctl::setColor(Edit141, rowColour(2));
}
