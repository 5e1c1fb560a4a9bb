/*
 * Holds the value and look of every setting field and applies the rules that follow a change.
 * Typed text, clicks and program writes end in a field record, and the changed signal then names
 * the aspects touched. A rule can cause further changes before the first call returns: a check may
 * replace text, the pipe system rule may replace its own, and a box may be ticked again. A record
 * is written before its signal goes out, so a listener that reads the field back finds the new
 * state.
 */
#include "SettingsModel.h"
#include "Controls.h"
#include "ConvertError.h"
#include "DialogService.h"
#include "MainState.h"
#include "SettingsTable.h"

using namespace EEPromMap;
using FieldChecks::FieldKind;

namespace {
// Row labels ClearSettingFields marks as changed.
const char *const kClearedLabels[] = {
    "panelstartupmode", "panelheatinenabled", "panelcoolingenabled", "panelbuttonenabled", "panelblowresidualheat",
    "panelfrostprotectionenabled", "panelfrosttemp", "panelfrosttempdeadband", "panelnetworkgroupid",
    "panelsendchangetonetwork", "panelanaloginput", "panelautoboostenabled", "panelautoboostdeadband", "panelautoboosttime",
    "panelautotsetenabled"};
// Row labels ColorSettingFields colours.
const char *const kColouredLabels[] = {
    "panelstartupmode", "panelheatinenabled", "panelcoolingenabled", "panelbuttonenabled", "panelblowresidualheat",
    "panelfrostprotectionenabled", "panelfrosttemp", "panelfrosttempdeadband", "panelsendchangetonetwork",
    "panelheatingtermostatemodeenabled", "panelheatingthermostatdeadband", "panelcoolingtermostatemodeenabled",
    "panelcoolingthermostatdeadband", "panelpipesystem", "panelanaloginput", "panelautoboostenabled",
    "panelautoboostdeadband", "panelautoboosttime", "panelautotsetenabled"};
// Common edits that ColorSettingFields returns to the window colour.
const char *const kWindowColouredEdits[] = {"fFrostprotectionTemp", "fFrostprotectionDeadband", "nMyNetworkGroupID",
                                            "nMyNetworkID", "fHeatingThermostatDeadband", "fCoolingThermostatDeadband",
                                            "nPipeSystem"};

// Every kind other than a YES/NO box or a radio group counts as an edit, that is, a field whose
// value lives in its text.
bool isEdit(const Setting &s)
{
    const FieldKind k = FieldChecks::kindOf(s);
    return k != FieldKind::YesNo && k != FieldKind::RadioGroup;
}
// The name must be one the settings table has, because the result of byControl is dereferenced
// straight away.
const Setting &byName(const char *control) { return *byControl(QLatin1String(control)); }
}

// The fields as the pages lay them out before anything is read or typed.
SettingsModel::SettingsModel(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("SettingsModel"));
    for (const Setting &s : all()) {
        // The records are written directly, not through the setters, so the opening state sends no
        // signal and runs no click rule.
        Field &f = mutableField(s);
        if (s.page == Page::Common) f.labelColour = FieldColour::RowLabel;
        // Boxes start unticked and boxClicked colours a box only after a change or a key release,
        // so the matching colour is given here.
        if (FieldChecks::kindOf(s) == FieldKind::YesNo) f.colour = FieldColour::No;
    }
    mutableField(byName("nStartupmode")).items = startupModeItems();
    mutableField(byName("nAnalogInputMode")).items = analogInputItems();
    Field &id = mutableField(byName("nMyNetworkID"));
    id.text = QStringLiteral("1");
    id.typingLimit = 3;
    Field &group = mutableField(byName("nMyNetworkGroupID"));
    group.text = QStringLiteral("1");
    group.typingLimit = 1;
    group.hint = QStringLiteral("Enter a value between 0-9 or A - Y");
}

QStringList SettingsModel::startupModeItems()
{
    return {QStringLiteral("Standby"),   QStringLiteral("Heating"),   QStringLiteral("HeatingBoost"), QStringLiteral("Refresh 1"),
            QStringLiteral("Refresh 2"), QStringLiteral("Refresh 3"), QStringLiteral("Last selected mode")};
}

QStringList SettingsModel::analogInputItems()
{
    return {QStringLiteral("Disabled"),     QStringLiteral("Modeswitching"), QStringLiteral("Modeselection"),
            QStringLiteral("Proportional"), QStringLiteral("WindowContact"), QStringLiteral("Pass-through")};
}

// ---------------------------------------------------------------- texts and checks

QString SettingsModel::text(const Setting &s) const { return isEdit(s) ? field(s).text : QString(); }

// Program text puts the caret at 0. Boxes and radio groups ignore the call, just as text() returns
// an empty string for them.
void SettingsModel::setText(const Setting &s, const QString &text)
{
    if (isEdit(s)) putText(s, text, 0);
}

void SettingsModel::putText(const Setting &s, const QString &text, int caret)
{
    Field &f = mutableField(s);
    const bool differs = f.text != text;
    f.text = text;
    f.caret = caret;
    // Sent even when the text is the same, because the caret may still have to move.
    emit changed(s, Text);
    // Needs a real difference: this is what ends the recursion with pipeSystemChanged once the
    // rule gives back the text already stored.
    if (differs && FieldChecks::kindOf(s) == FieldKind::PipeSystem) pipeSystemChanged();
}

// The caret is kept through the change of case: "b" with the caret at 1 is stored as "B" with the
// caret still at 1, and the signal brings both back to the page.
void SettingsModel::edited(const Setting &s, const QString &text, int caret)
{
    if (!isEdit(s)) return;
    // The group field shows letters in upper case.
    putText(s, FieldChecks::kindOf(s) == FieldKind::NetworkGroup ? text.toUpper() : text, caret);
}

// Silent when the value is already there. A colour that was never set differs from any given
// colour, so the first colouring is stored and sent even if it equals the window colour.
template <class T, class V>
void SettingsModel::assign(const Setting &s, T Field::*member, const V &value, Aspect aspect)
{
    T &slot = mutableField(s).*member;
    if (slot == value) return;
    slot = value;
    emit changed(s, aspect);
}

void SettingsModel::setHint(const Setting &s, const QString &hint) { assign(s, &Field::hint, hint, Hint); }
void SettingsModel::setTypingLimit(const Setting &s, int chars) { assign(s, &Field::typingLimit, chars, TypingLimit); }

// caret: characters before the caret (0 for program text, which the check leaves as it is).
void SettingsModel::check(const Setting &s, int caret, bool leaving)
{
    const FieldKind k = FieldChecks::kindOf(s);
    if (k != FieldKind::Decimal && k != FieldKind::Integer) return;
    mutableField(s).caret = caret;
    const bool decimal = k == FieldKind::Decimal;
    const UserLevel level = m_host.state.nUserLevel;
    // Worked out afresh on each call, since the user level and the power supply can change in
    // between. The power supply counts for whole-number fields only.
    const FieldChecks::Limits limits =
        decimal ? FieldChecks::decimalLimits(s.tag, level) : FieldChecks::integerLimits(s.tag, level, m_powerSupply);
    // Limit and hint are brought up to date first, so they are current even when the check leaves
    // the text alone.
    setTypingLimit(s, limits.maxLength);
    setHint(s, decimal ? FieldChecks::decimalHint(limits) : FieldChecks::integerHint(limits));
    const FieldChecks::Result r = decimal ? FieldChecks::CheckKommaGetallen(field(s).text, caret, leaving, limits)
                                          : FieldChecks::CheckGeheleGetallen(field(s).text, caret, leaving, limits);
    // Uses putText, since setText would move the caret to 0 instead of where the check wants it.
    if (r.textSet) putText(s, r.text, r.caret);
    // Tested apart from textSet, so a field can be coloured as changed while its text stays as
    // typed.
    if (r.changed) setColour(s, FieldColour::Changed);
}

// Hint and colour come before the text because setText re-enters this method; the nested run
// judges the replacement text and so has the last word. An empty hint leaves the earlier one in
// place.
void SettingsModel::pipeSystemChanged()
{
    const Setting &s = byName("nPipeSystem");
    const FieldChecks::PipeResult r = FieldChecks::pipeSystemChange(field(s).text);
    if (!r.hint.isEmpty()) setHint(s, r.hint);
    if (r.changed) setColour(s, FieldColour::Changed);
    if (r.textSet) setText(s, r.text);   // runs this again
}

void SettingsModel::groupKeyReleased(int key, bool keypad)
{
    if (!FieldChecks::groupKeyKeepsText(key, keypad)) setText(byName("nMyNetworkGroupID"), QString());
}

void SettingsModel::choosePowerSupply(FieldChecks::PowerSupply supply)
{
    // The new supply must be stored before the checks below, which read it for their limits. They
    // also run when the same supply is chosen again, and use each field's stored caret.
    if (supply != m_powerSupply) {
        m_powerSupply = supply;
        emit powerSupplyChanged(supply);
    }
    for (int r = 0; r < ProfileRows; ++r)
        for (int k = 0; k < VentilatorColumns; ++k) check(ventilator(r, k), true);
}

// ---------------------------------------------------------------- boxes and groups

void SettingsModel::setTicked(const Setting &s, bool on)
{
    // An unchanged tick ends here, which keeps a repeated call from running the click rule again.
    Field &f = mutableField(s);
    if (FieldChecks::kindOf(s) != FieldKind::YesNo || f.ticked == on) return;
    f.ticked = on;
    emit changed(s, Tick);
    boxClicked(s);
}

void SettingsModel::boxKeyReleased(const Setting &s)
{
    if (FieldChecks::kindOf(s) == FieldKind::YesNo) boxClicked(s);
}

// A YES/NO box changed: colour, row label, and heating or refresh stays enabled.
void SettingsModel::boxClicked(const Setting &s)
{
    setColour(s, ticked(s) ? FieldColour::Yes : FieldColour::No);
    if (s.control != QLatin1String("bSendChangeToNetwork")) setLabelColour(s, FieldColour::Changed);
    // Unticking bHeatingEnabled while bCoolingEnabled is off ticks it again through setTicked.
    // That nested call restores the Yes colour before the message appears.
    if (!ticked(byName("bHeatingEnabled")) && !ticked(byName("bCoolingEnabled"))) {
        setTicked(s, true);
        m_host.dialogs.messageBox(m_host.dialogParent, FieldChecks::HeatingOrCoolingMessage, FieldChecks::HeatingOrCoolingCaption,
                                  Dlg::OkOnly, Dlg::Warning);
    }
}

void SettingsModel::setItemIndex(const Setting &s, int index)
{
    Field &f = mutableField(s);
    // With six items an index of 9 becomes 5; with no items the upper bound is -1, so the result
    // is -1, none chosen.
    index = qBound(-1, index, int(f.items.size()) - 1);
    if (index == f.item) return;
    f.item = index;
    emit changed(s, Item);
    // Program changes run the click rule only for a new, real choice; clearing the choice to -1
    // does not mark the row label.
    if (index >= 0) groupClicked(s);
}

void SettingsModel::itemClicked(const Setting &s, int index)
{
    Field &f = mutableField(s);
    index = qBound(-1, index, int(f.items.size()) - 1);
    if (index != f.item) {
        f.item = index;
        emit changed(s, Item);
    }
    // Runs even if the item was already chosen, unlike setItemIndex, so a repeated click still
    // marks the row label.
    groupClicked(s);
}

void SettingsModel::setItems(const Setting &s, const QStringList &items)
{
    if (FieldChecks::kindOf(s) != FieldKind::RadioGroup) return;
    Field &f = mutableField(s);
    f.items = items;
    // Reset directly and not through setItemIndex, so no click rule runs. An old index could point
    // at a different item in the new list.
    f.item = -1;
    emit changed(s, Items | Item);
}

// Only these two groups mark a row label; a click on any other group ends here without effect.
void SettingsModel::groupClicked(const Setting &s)
{
    if (s.control == QLatin1String("nStartupmode")) colourLabel("panelstartupmode", FieldColour::Changed);
    else if (s.control == QLatin1String("nAnalogInputMode")) colourLabel("panelanaloginput", FieldColour::Changed);
}

// ---------------------------------------------------------------- colours

quint32 SettingsModel::colour(const Setting &s) const
{
    const std::optional<quint32> &c = field(s).colour;
    return c ? *c : windowColour();
}

void SettingsModel::setColour(const Setting &s, quint32 colour) { assign(s, &Field::colour, colour, Colour); }

// Only common settings have a row label.
void SettingsModel::setLabelColour(const Setting &s, quint32 colour)
{
    if (s.page == Page::Common) assign(s, &Field::labelColour, colour, LabelColour);
}

quint32 SettingsModel::windowColour() const { return Ctl::windowColour(); }

void SettingsModel::colourLabel(const char *labelName, quint32 colour)
{
    // Goes through all settings without stopping at a match, so settings that share a row label
    // are coloured together. A name that matches none does nothing.
    for (const Setting &s : all())
        if (s.label == QLatin1String(labelName)) setLabelColour(s, colour);
}

void SettingsModel::buildSettingFieldTables()
{
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) check(temperature(r, k), true);
        for (int k = 0; k < VentilatorColumns; ++k) check(ventilator(r, k), true);
    }
    // Must come last: the checks may replace texts and colours, and clearing then sets the final
    // ones.
    ClearSettingFields();
}

// Resets the texts of the profile fields only. Common settings keep their values and just have the
// listed row labels marked as changed. No check runs here, so limits and hints stay as they were.
void SettingsModel::ClearSettingFields()
{
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) {
            setText(temperature(r, k), QStringLiteral("0.0"));
            setColour(temperature(r, k), FieldColour::Changed);
        }
        for (int k = 0; k < VentilatorColumns; ++k) {
            setText(ventilator(r, k), QStringLiteral("0"));
            setColour(ventilator(r, k), FieldColour::Changed);
        }
    }
    for (const char *l : kClearedLabels) colourLabel(l, FieldColour::Changed);
}

void SettingsModel::ColorSettingFields(double colour)
{
    // A double holds every 32-bit whole number exactly, so a colour survives the trip; the value
    // must lie between 0 and 4294967295.
    const quint32 c = quint32(colour);
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) setColour(temperature(r, k), c);
        for (int k = 0; k < VentilatorColumns; ++k) setColour(ventilator(r, k), c);
    }
    for (const char *l : kColouredLabels) colourLabel(l, c);
    for (const char *e : kWindowColouredEdits) setColour(byName(e), windowColour());
}

// ---------------------------------------------------------------- tables

void SettingsModel::ReadSettingsFromFile(const QString &path)
{
    try {
        if (SettingsTable::read(path, *this, m_host.standardSpeeds) == SettingsTable::ReadOutcome::Missing)
            m_host.dialogs.messageBox(m_host.dialogParent, QStringLiteral("Cannot open File"), path, Dlg::OkOnly, Dlg::Error);
    } catch (const ConvertError &e) {
        // Nothing is rolled back here: whatever the read had stored before the failing value stays
        // in the fields.
        m_host.dialogs.showMessage(m_host.dialogParent, e.message());
    }
}
