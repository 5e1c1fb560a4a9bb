// The settings model on its own, without a page: every rule that changes a field, and what it
// tells its subscribers. Then the pages as its view: built after any sequence of calls they show
// what the model holds, exactly as pages built at once and then told each change.
#include "Cp1252.h"
#include "DefaultTable.h"
#include "PagesFixture.h"
#include <QCheckBox>
#include <functional>

using namespace PagesTest;
using EEPromMap::all;
using EEPromMap::temperature;
using EEPromMap::ventilator;
using Aspect = SettingsModel::Aspect;

namespace {
// Holds a model without a window and writes each changed signal into told as the control's name
// and its aspect bits. Tests call SetUp again in their loops to get a fresh model; told is not
// emptied by that, so a test that compares it after earlier changes clears it first.
class ModelRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestSupport::dialogs().clear();
        state.nUserLevel = UserLevel::Expert;
        state.setBaseDir(folder.path());
        QDir().mkpath(state.sSettingsDir);
        model = std::make_unique<SettingsModel>(SettingsModel::Host{
            state, TestSupport::dialogs(), [this](const StandardSpeeds &s) { speeds = s; }, nullptr});
        // Connected after the model is constructed, so told starts with the first change a test
        // makes.
        QObject::connect(model.get(), &SettingsModel::changed,
                         [this](const Setting &s, int aspects) { told << QStringLiteral("%1 %2").arg(s.control).arg(aspects); });
    }
    SettingsModel &m() { return *model; }
    // The reference points into the current model and must not be kept across another SetUp.
    const SettingsModel::Field &f(const char *control) { return model->field(setting(control)); }

    TestSupport::StartFolder folder;
    MainState state;
    std::unique_ptr<SettingsModel> model;
    StandardSpeeds speeds;
    QStringList told;
};

// Salmon marks a row label or field as changed. Tests paint a label Grey first, so that finding
// Salmon afterwards proves that a rule ran.
constexpr quint32 Salmon = FieldColour::Changed, Grey = FieldColour::RowLabel;
}

TEST_F(ModelRules, FieldsBeforeAnythingIsReadOrTyped)
{
    EXPECT_EQ(m().text(setting("nMyNetworkID")), "1");
    EXPECT_EQ(f("nMyNetworkID").typingLimit, 3);
    EXPECT_EQ(f("nMyNetworkGroupID").hint, "Enter a value between 0-9 or A - Y");
    EXPECT_EQ(f("nStartupmode").items.size(), 7);
    // The group has its seven items from the start, but -1 says that none of them is chosen yet.
    EXPECT_EQ(m().itemIndex(setting("nStartupmode")), -1);
    EXPECT_EQ(m().colour(setting("bHeatingEnabled")), FieldColour::No);
    // The optional colour stays empty until something paints the field, which is different from a
    // field painted in the window colour.
    EXPECT_FALSE(f("fFrostprotectionTemp").colour.has_value()) << "never coloured: the page shows through";
    EXPECT_EQ(m().labelColour(setting("bHeatingEnabled")), Grey);
    EXPECT_EQ(m().labelColour(temperature(0, 0)), 0u) << "profile fields have no row label";
    EXPECT_EQ(m().powerSupply(), FieldChecks::PowerSupply::Watt24);
}

// Each rule from a model whose heating is on: what the field holds after it, and the box shown.
TEST_F(ModelRules, BoxesGroupsPipeSystemAndGroupField)
{
    // One row of the table. act receives the model as an argument because SetUp replaces it for
    // each row, so a model captured while the table is made would be gone by the time the row
    // runs. dialogs is the number of boxes that act alone raises.
    struct Case {
        const char *what;
        std::function<void(SettingsModel &)> act;
        std::function<void()> expect;
        int dialogs;
    };
    // These refer to the settings map and not to a model, so they stay valid while the loop
    // replaces the model.
    const Setting &heating = setting("bHeatingEnabled"), &button = setting("bButtonEnabled"), &pipe = setting("nPipeSystem"),
                  &group = setting("nMyNetworkGroupID"), &startup = setting("nStartupmode"), &analog = setting("nAnalogInputMode");
    const Case cases[] = {
        {"a box ticked: YES colour, row label changed", [&](SettingsModel &x) { x.setTicked(button, true); },
         [&] {
             EXPECT_TRUE(f("bButtonEnabled").ticked);
             EXPECT_EQ(f("bButtonEnabled").colour, FieldColour::Yes);
             EXPECT_EQ(f("bButtonEnabled").labelColour, Salmon);
         },
         0},
        {"sending changes to the network keeps its row label",
         [&](SettingsModel &x) { x.setTicked(setting("bSendChangeToNetwork"), true); },
         [&] {
             // The box itself turns to the YES colour, but its label stays Grey, unlike that of
             // bButtonEnabled in the row above.
             EXPECT_EQ(f("bSendChangeToNetwork").colour, FieldColour::Yes);
             EXPECT_EQ(f("bSendChangeToNetwork").labelColour, Grey);
         },
         0},
        {"heating and refresh both off is refused", [&](SettingsModel &x) { x.setTicked(heating, false); },
         [&] {
             // Heating is the only mode on in this model, so the tick and its colour come back and
             // one dialog is counted.
             EXPECT_TRUE(f("bHeatingEnabled").ticked);
             EXPECT_EQ(f("bHeatingEnabled").colour, FieldColour::Yes);
         },
         1},
        {"a key on a box runs its click again", [&](SettingsModel &x) {
             // Ticking heating has already coloured the label, so it is set back to Grey to make
             // the effect of the key visible.
             x.setLabelColour(heating, Grey);
             x.boxKeyReleased(heating);
         },
         [&] { EXPECT_EQ(f("bHeatingEnabled").labelColour, Salmon); }, 0},
        {"an item chosen colours the group's row label", [&](SettingsModel &x) { x.setItemIndex(startup, 3); },
         [&] {
             EXPECT_EQ(f("nStartupmode").item, 3);
             EXPECT_EQ(f("nStartupmode").labelColour, Salmon);
         },
         0},
        {"an item past the last chooses the last", [&](SettingsModel &x) { x.setItemIndex(analog, 99); },
         [&] {
             // The group has six items, so the last index is 5 and 99 ends there; the choice still
             // counts as a change and colours the label.
             EXPECT_EQ(f("nAnalogInputMode").item, 5);
             EXPECT_EQ(f("nAnalogInputMode").labelColour, Salmon);
         },
         0},
        {"the chosen item chosen again by the program does nothing", [&](SettingsModel &x) {
             // The first call moves the choice from -1 to 2 and colours the label. After the reset
             // to Grey the same index is set again, and because nothing changes the label stays
             // Grey.
             x.setItemIndex(startup, 2);
             x.setLabelColour(startup, Grey);
             x.setItemIndex(startup, 2);
         },
         [&] { EXPECT_EQ(f("nStartupmode").labelColour, Grey); }, 0},
        {"the chosen item clicked again runs the click", [&](SettingsModel &x) {
             // The same steps as in the row before, except that the last one is a click by the
             // user: itemClicked colours the label even though item 2 was already chosen.
             x.setItemIndex(startup, 2);
             x.setLabelColour(startup, Grey);
             x.itemClicked(startup, 2);
         },
         [&] { EXPECT_EQ(f("nStartupmode").labelColour, Salmon); }, 0},
        {"new items: none chosen", [&](SettingsModel &x) {
             // An item is chosen first, so that -1 afterwards shows that replacing the list drops
             // the choice. The six standard items and the added one give seven.
             x.setItemIndex(analog, 2);
             x.setItems(analog, SettingsModel::analogInputItems() << "Temperature Setpoint");
         },
         [&] {
             EXPECT_EQ(f("nAnalogInputMode").items.size(), 7);
             EXPECT_EQ(f("nAnalogInputMode").item, -1);
         },
         0},
        {"the pipe system takes 2 or 4", [&](SettingsModel &x) { x.setText(pipe, "3"); },
         [&] {
             // The rule works on text set by the program too: 3 is replaced by 2, and the field
             // gets its hint and the changed colour.
             EXPECT_EQ(f("nPipeSystem").text, "2");
             EXPECT_EQ(f("nPipeSystem").hint, FieldChecks::PipeSystemHint);
             EXPECT_EQ(f("nPipeSystem").colour, Salmon);
         },
         0},
        {"a pipe system of 4 stays", [&](SettingsModel &x) { x.setText(pipe, "4"); },
         [&] { EXPECT_EQ(f("nPipeSystem").text, "4"); }, 0},
        {"letters typed into the group field are upper case", [&](SettingsModel &x) { x.edited(group, "b", 1); },
         [&] {
             // The text is replaced by its upper-case form while the caret stays at 1, so typing
             // can go on behind the letter.
             EXPECT_EQ(f("nMyNetworkGroupID").text, "B");
             EXPECT_EQ(f("nMyNetworkGroupID").caret, 1);
         },
         0},
        {"a key that is no group character empties the group field", [&](SettingsModel &x) {
             // Z lies just past the range 0-9 and A - Y. The text is taken in by edited, and the
             // release of the key then empties the field.
             x.edited(group, "z", 1);
             x.groupKeyReleased(Qt::Key_Z, false);
         },
         [&] { EXPECT_EQ(f("nMyNetworkGroupID").text, ""); }, 0},
        {"a group character keeps it", [&](SettingsModel &x) {
             x.edited(group, "c", 1);
             x.groupKeyReleased(Qt::Key_C, false);
         },
         [&] { EXPECT_EQ(f("nMyNetworkGroupID").text, "C"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from a new model, so no row depends on the one before it.
        SetUp();
        m().setTicked(heating, true);
        // Cleared after the preparation, so that only boxes raised by act are counted.
        TestSupport::dialogs().clear();
        c.act(m());
        c.expect();
        EXPECT_EQ(TestSupport::dialogs().requests.size(), c.dialogs);
    }
    EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList{});
}

// The typing checks as keys and leaving run them: the caret decides, program text is never
// filtered, limits and hints come with the check.
TEST_F(ModelRules, TypingChecksWithTheirCaret)
{
    // Edit numbers run row by row: temperature fields have eight columns from Edit0, so row 1
    // column 6 is 8 + 6 = Edit14. Ventilator fields have six columns from Edit80, so row 9 column
    // 5 is 80 + 54 + 5 = Edit139.
    const Setting &tset = temperature(1, 0);       // Edit8, tag 6: 10.0 to 70.0
    const Setting &boost = temperature(1, 6);      // Edit14, tag 5: 5 to 240
    const Setting &minimum = ventilator(9, 5);     // Edit139, tag 10: 50 to 70, two characters
    // typed is the whole text after the last key, leaving tells whether the focus moves on, and
    // text, caret and salmon are what the field must hold after the check.
    struct Case {
        const Setting &s;
        const char *typed;
        bool leaving;
        const char *text;
        int caret;
        bool salmon;
    } cases[] = {
        {tset, "120", false, "70.0", 0, true},   // above the maximum at once
        {tset, "8", false, "8", 1, true},        // below the minimum only when leaving
        {tset, "8", true, "10.0", 1, false},  // leaving: formatted, the caret stays
        {tset, "2,5", false, "2.5", 3, true},    // ',' becomes '.'
        {boost, "250", false, "240", 0, true},
        {boost, "2a0", false, "20", 1, true},    // the typed letter goes, the caret with it
        {minimum, "555", false, "55", 0, true},  // longer than the field holds
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.s.control.toStdString()) + " " + c.typed);
        SetUp();
        const QString typed = QString::fromLatin1(c.typed);
        // The caret after the last character, or after the letter a person typed last.
        const int caret = typed.contains('a') ? typed.indexOf('a') + 1 : int(typed.size());
        // edited stores the text as typed and check then applies the limits. For "2a0" the caret
        // is 2, just behind the letter; the check removes the letter, leaving "20" with the caret
        // at 1. For "120" the caret is 3; the value is over 70.0, so the text becomes "70.0" with
        // the caret at 0.
        m().edited(c.s, typed, caret);
        m().check(c.s, caret, c.leaving);
        EXPECT_EQ(m().text(c.s), c.text);
        EXPECT_EQ(m().field(c.s).caret, c.caret);
        // A field without a colour compares unequal to Salmon, so the expected false covers both
        // an empty colour and a different one.
        EXPECT_EQ(m().field(c.s).colour == Salmon, c.salmon);
    }
    SetUp();
    m().setText(tset, "99.0");
    m().check(tset, true);   // program text: caret at the start, nothing filtered
    EXPECT_EQ(m().text(tset), "99.0");
    // The value 99.0 is left alone although it is over the maximum, yet the same check has set the
    // hint and the typing limit.
    EXPECT_EQ(m().field(tset).hint, "Minimum value = 10.0\r\nMaximum value = 70.0");
    EXPECT_EQ(m().field(tset).typingLimit, 4);
    // The text still comes from setText. What makes this check act on it is the caret at 2, so
    // 99.0 is now cut to 70.0.
    m().check(tset, 2, true);   // the caret inside: checked
    EXPECT_EQ(m().text(tset), "70.0");

    // The power supply: the limits of every ventilator field, and the values of the edited ones.
    SetUp();
    // Both fields share the limits 51 to 97, so 95 is valid until the change to 40 W lowers the
    // maximum to 90. The edited field is cut to 90, while the one filled by setText keeps 95.
    const Setting &comfort = ventilator(1, 1), &typedComfort = ventilator(1, 0);   // tag 1: 51 to 97, at 40 W 90
    m().setText(comfort, "95");
    m().edited(typedComfort, "95", 2);
    m().choosePowerSupply(FieldChecks::PowerSupply::Watt40);
    EXPECT_EQ(m().text(comfort), "95");
    EXPECT_EQ(m().text(typedComfort), "90");
    // The hint follows the new maximum even where the value was not touched.
    EXPECT_TRUE(m().field(comfort).hint.startsWith("Minimum value = 51\r\nMaximum value = 90\r\n"));
}

TEST_F(ModelRules, ClearingColouringAndTheTableRead)
{
    // Ticked before the fields are cleared, to show below that clearing does not reach the boxes.
    m().setTicked(setting("bHeatingEnabled"), true);
    m().buildSettingFieldTables();
    EXPECT_EQ(m().text(temperature(3, 2)), "0.0");
    EXPECT_EQ(m().text(ventilator(3, 2)), "0");
    EXPECT_EQ(m().colour(ventilator(9, 5)), Salmon);
    EXPECT_EQ(m().labelColour(setting("nMyNetworkGroupID")), Salmon);
    EXPECT_EQ(m().labelColour(setting("nPipeSystem")), Grey) << "not in the cleared list";
    EXPECT_TRUE(m().ticked(setting("bHeatingEnabled"))) << "boxes keep their values";
    // Clearing alone would give values and colours; the hint is there because a check ran on the
    // field.
    EXPECT_FALSE(m().field(temperature(0, 0)).hint.isEmpty()) << "every profile field checked once";

    // Painting and clearing use different lists: nPipeSystem is in this one but not in the cleared
    // one, and nMyNetworkGroupID is the reverse, so its label keeps the Salmon from before.
    m().ColorSettingFields(FieldColour::Failed);
    EXPECT_EQ(m().colour(temperature(3, 2)), FieldColour::Failed);
    EXPECT_EQ(m().labelColour(setting("nPipeSystem")), FieldColour::Failed);
    EXPECT_EQ(m().labelColour(setting("nMyNetworkGroupID")), Salmon) << "not in the coloured list";
    EXPECT_EQ(m().colour(setting("nMyNetworkID")), m().windowColour());
    // colour answers with the window colour for a field whose own colour is empty, so callers
    // always get a number.
    EXPECT_EQ(m().colour(setting("fAutoboostDeadband")), m().windowColour()) << "never coloured";

    TestSupport::writeFile(state.sSettingsDir + DefaultTable::FileName, Cp1252::encode(DefaultTable::lines().join("\r\n") + "\r\n"));
    m().ReadSettingsFromFile(state.sSettingsDir + DefaultTable::FileName);
    EXPECT_EQ(m().text(temperature(0, 0)), "24.0");
    EXPECT_EQ(m().itemIndex(setting("nStartupmode")), 6);
    // The speeds reach this member through the host callback given in SetUp, which shows that
    // reading a table also hands them over.
    EXPECT_EQ(speeds[1][0], "90");
    EXPECT_TRUE(TestSupport::dialogs().requests.isEmpty());

    // A failed read gives one message and leaves the values of the last table in place.
    m().ReadSettingsFromFile(state.sSettingsDir + "missing.hxqp");
    EXPECT_EQ(TestSupport::dialogs().texts("message"), QStringList{"Cannot open File"});
    EXPECT_EQ(m().text(temperature(0, 0)), "24.0");
}

// Every change is told once, with what changed; nothing is told for what stays.
TEST_F(ModelRules, TellsWhatChanged)
{
    m().setTicked(setting("bHeatingEnabled"), true);
    // One tick gives three signals in this order, each with a single aspect: the value, the box's
    // colour, then its row label's colour.
    EXPECT_EQ(told, (QStringList{QStringLiteral("bHeatingEnabled %1").arg(Aspect::Tick),
                                 QStringLiteral("bHeatingEnabled %1").arg(Aspect::Colour),
                                 QStringLiteral("bHeatingEnabled %1").arg(Aspect::LabelColour)}));
    told.clear();
    // Neither the repeated tick nor the second identical colour is told. setItems is told as one
    // signal with both bits set, even though no item was chosen before.
    m().setTicked(setting("bHeatingEnabled"), true);
    m().setColour(temperature(0, 0), FieldColour::Differs);
    m().setColour(temperature(0, 0), FieldColour::Differs);
    m().setItems(setting("nStartupmode"), SettingsModel::startupModeItems());
    EXPECT_EQ(told, (QStringList{QStringLiteral("Edit0 %1").arg(Aspect::Colour),
                                 QStringLiteral("nStartupmode %1").arg(Aspect::Items | Aspect::Item)}));
}

namespace {
// What the built pages show of each field, and what the model holds, in the same words.
QStringList shown(SettingsPages &p)
{
    QStringList out;
    for (const Setting &s : all()) {
        // control makes the pages' controls if they do not exist yet, so calling this on unbuilt
        // pages builds them.
        QWidget *w = p.control(s);
        QString line = s.control;
        if (auto *e = qobject_cast<TSettingEdit *>(w)) line += QStringLiteral(" '%1' %2 %3").arg(e->text(), e->toolTip()).arg(e->typingLimit());
        if (auto *b = qobject_cast<QCheckBox *>(w)) line += QStringLiteral(" %1 %2").arg(b->isChecked()).arg(b->text());
        if (auto *g = qobject_cast<TRadioGroup *>(w)) line += QStringLiteral(" %1 %2").arg(g->items().join(u',')).arg(g->itemIndex());
        // Fields without a row label give 0, and held writes the same for them, so the two lists
        // stay comparable.
        out << line + QStringLiteral(" %1 %2").arg(Ctl::color(w), 6, 16).arg(p.label(s) ? Ctl::color(p.label(s)) : 0u, 6, 16);
    }
    return out;
}
QStringList held(const SettingsModel &m, SettingsPages &p)
{
    QStringList out;
    for (const Setting &s : all()) {
        const SettingsModel::Field &f = m.field(s);
        QWidget *w = p.control(s);
        QString line = s.control;
        if (qobject_cast<TSettingEdit *>(w)) {
            // The page shows a hint with plain line feeds and without blank ends, so the model's
            // text is brought to that form first. "Minimum value = 10.0\r\nMaximum value = 70.0"
            // then matches the tool tip.
            const QString tip = QString(f.hint).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
            line += QStringLiteral(" '%1' %2 %3").arg(f.text, tip).arg(f.typingLimit);
        }
        if (qobject_cast<QCheckBox *>(w)) line += QStringLiteral(" %1 %2").arg(f.ticked).arg(f.ticked ? "YES" : "NO");
        if (qobject_cast<TRadioGroup *>(w)) line += QStringLiteral(" %1 %2").arg(f.items.join(u',')).arg(f.item);
        // Where the model has no colour the control's own is used, so a never coloured field
        // cannot fail the comparison on its colour.
        out << line + QStringLiteral(" %1 %2").arg(f.colour.value_or(Ctl::color(w)), 6, 16).arg(p.label(s) ? f.labelColour : 0u, 6, 16);
    }
    return out;
}

// What every control of the pages shows, beyond the fields: visible or not, captions.
QStringList controls(QWidget *window)
{
    QStringList out;
    // Widgets without a name are left out, since nothing would identify them in a failure.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (!w->objectName().isEmpty())
            out << QStringLiteral("%1 %2 %3 '%4'").arg(w->objectName()).arg(w->isVisible()).arg(Ctl::color(w), 6, 16).arg(Ctl::text(w));
    // Sorted, so that the order in which the widgets were made does not matter.
    out.sort();
    return out;
}
}

// Runs one fixed sequence of calls on pages built beforehand and on pages not yet built, so that
// the results can be compared. The sequence itself must not ask for a control, since that would
// build the pages too early.
class PagesShowTheModel : public PagesFixture {
protected:
    // The start-up, a table, boxes, groups, the pipe system, typed text, checks and colours.
    void useTheModel()
    {
        // The layout calls go to the pages and not to the model, so unbuilt pages have to remember
        // them until their controls are made.
        pages->layoutForStartUp();
        model->buildSettingFieldTables();
        writeTable(DefaultTable::FileName, Cp1252::encode(DefaultTable::lines().join("\r\n") + "\r\n"));
        model->ReadSettingsFromFile(tablePath(DefaultTable::FileName));
        model->setTicked(setting("bHeatingEnabled"), false);
        model->setTicked(setting("bCoolingEnabled"), false);   // refused: one of them stays on
        model->setTicked(setting("bSendChangeToNetwork"), true);
        model->setItemIndex(setting("nStartupmode"), 3);
        // The items come before the choice, because setItems drops it. Index 6 is the added
        // seventh item; with the standard six it would end at 5.
        model->setItems(setting("nAnalogInputMode"), SettingsModel::analogInputItems() << "Temperature Setpoint");
        model->setItemIndex(setting("nAnalogInputMode"), 6);
        model->setText(setting("nPipeSystem"), "3");
        model->edited(temperature(2, 0), "99.9", 4);
        model->check(temperature(2, 0), 4, false);
        model->edited(setting("nMyNetworkGroupID"), "q", 1);
        model->setText(setting("fFrostprotectionTemp"), "abc");
        model->check(setting("fFrostprotectionTemp"), true);
        model->choosePowerSupply(FieldChecks::PowerSupply::Watt40);
        model->ColorSettingFields(0x00FF00);
        // The single colours follow ColorSettingFields, so that it cannot paint over them.
        model->setColour(ventilator(4, 1), 0x00FFFF);
        model->setLabelColour(setting("bButtonEnabled"), 0x0000FF);
        pages->layoutForLevel(UserLevel::Developer);
        pages->layoutForVariant(*DeviceVariants::byDeviceType(3));
    }
};

TEST_F(PagesShowTheModel, BuiltAfterAnySequenceOfCallsTheyShowTheModel)
{
    useTheModel();
    // Kept as plain strings, because the second build destroys these pages and their controls.
    const QStringList atOnce = shown(*pages), atOnceControls = controls(window.get());
    EXPECT_EQ(atOnce, held(*model, *pages));

    builtAtOnce = false;
    build(UserLevel::Expert);
    useTheModel();
    // No control exists after the whole sequence, so what is compared next comes from building and
    // not from changes told along the way.
    EXPECT_EQ(window->findChild<TSettingEdit *>("Edit8"), nullptr);
    pages->build();   // while its parents are shown, as a page is when its tab is chosen
    EXPECT_EQ(shown(*pages), atOnce);
    EXPECT_EQ(controls(window.get()), atOnceControls);
    // Index 1 is the 40 W supply, chosen before the group existed.
    EXPECT_EQ(pages->PowerSupplyType->itemIndex(), 1);

    // From here on the pages hand the model what the user does, and show what it changes.
    QTest::mouseClick(pages->bButtonEnabled, Qt::LeftButton);
    // The page and the model are compared with each other, so the test does not depend on the
    // value the table gave this box.
    EXPECT_EQ(model->ticked(setting("bButtonEnabled")), pages->bButtonEnabled->isChecked());
    QTest::mouseClick(pages->bHeatingEnabled, Qt::LeftButton);   // the only mode on: refused
    EXPECT_TRUE(model->ticked(setting("bHeatingEnabled")));
    EXPECT_TRUE(pages->bHeatingEnabled->isChecked());
    EXPECT_EQ(pages->bHeatingEnabled->text(), "YES");
    // The other direction: a change made in the model appears in the control without a further
    // call.
    model->setTicked(setting("bCoolingEnabled"), true);
    EXPECT_TRUE(pages->bCoolingEnabled->isChecked());
    EXPECT_EQ(shown(*pages), held(*model, *pages));
}

TEST_F(PagesShowTheModel, BuiltWhenAControlIsAskedFor)
{
    builtAtOnce = false;
    build(UserLevel::Expert);
    EXPECT_EQ(window->findChild<TSettingEdit *>("Edit8"), nullptr);
    int built = 0;
    // Connected before the first request for a control, so that the one build is counted.
    QObject::connect(pages.get(), &SettingsPages::built, [&built] { ++built; });
    ASSERT_NE(pages->control(temperature(1, 0)), nullptr);
    EXPECT_NE(window->findChild<TSettingEdit *>("Edit8"), nullptr);
    EXPECT_EQ(pages->control(setting("nMyNetworkID")), pages->nMyNetworkID);
    EXPECT_EQ(pages->named("Shape18"), window->findChild<QWidget *>("Shape18"));
    // A second build must do nothing: the signal stays at one and no second Edit8 appears beside
    // the first.
    pages->build();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(window->findChildren<TSettingEdit *>("Edit8").size(), 1);
}
