// The setting fields as the settings logic reaches them: the record while the pages are not
// built, the controls once they are.
#include "Controls.h"
#include "SettingWidgets.h"
#include "SettingsPages.h"
#include <QCheckBox>

using namespace EEPromMap;
using FieldChecks::FieldKind;

// ---------------------------------------------------------------- the record

namespace {
bool isEdit(const Setting &s)
{
    const FieldKind k = FieldChecks::kindOf(s);
    return k != FieldKind::YesNo && k != FieldKind::RadioGroup;
}
bool isNetworkField(const Setting &s) { return s.control == QLatin1String("nMyNetworkID") || s.control == QLatin1String("nMyNetworkGroupID"); }
}

// What freshly built controls hold.
void SettingsPages::initRecord()
{
    for (const Setting &s : all()) {
        FieldRecord &f = record(s);
        if (s.page == Page::Common) f.labelColour = FieldColour::RowLabel;
        if (FieldChecks::kindOf(s) == FieldKind::YesNo) f.colour = FieldColour::No;
    }
    record(*byControl(QStringLiteral("nStartupmode"))).items = startupModeItems();
    record(*byControl(QStringLiteral("nAnalogInputMode"))).items = analogInputItems();
    FieldRecord &id = record(*byControl(QStringLiteral("nMyNetworkID")));
    id.text = QStringLiteral("1");
    id.typingLimit = 3;
    FieldRecord &group = record(*byControl(QStringLiteral("nMyNetworkGroupID")));
    group.text = QStringLiteral("1");
    group.typingLimit = 1;
    group.hint = QStringLiteral("Enter a value between 0-9 or A - Y");
}

// The record handed to the new controls, without the click handling that made it.
void SettingsPages::showRecord()
{
    for (const Setting &s : all()) {
        const FieldRecord &f = record(s);
        QWidget *w = m_controls[size_t(s.index)];
        if (auto *e = qobject_cast<TSettingEdit *>(w)) {
            e->setTypingLimit(f.typingLimit);
            if (!f.hint.isEmpty()) e->setHint(f.hint);
            if (!f.text.isEmpty()) e->setProgramText(f.text);
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            b->setChecked(f.ticked);
            b->setText(f.ticked ? QStringLiteral("YES") : QStringLiteral("NO"));
        } else if (auto *g = qobject_cast<TRadioGroup *>(w)) {
            g->setItems(f.items);
            g->setItemIndex(f.item);
        }
        if (f.colour) Ctl::setColor(w, *f.colour);
        if (QWidget *l = m_labels[size_t(s.index)]) Ctl::setColor(l, f.labelColour);
    }
}

QWidget *SettingsPages::pageOf(const Setting &s) const
{
    switch (s.page) {
    case Page::Temperature: return m_parents.temperature;
    case Page::Ventilator: return m_parents.activator;
    case Page::Common: break;
    }
    return isNetworkField(s) ? m_parents.network : m_parents.common;
}

void SettingsPages::recordText(const Setting &s, const QString &text)
{
    FieldRecord &f = record(s);
    if (f.text == text) return;
    f.text = text;
    if (FieldChecks::kindOf(s) == FieldKind::PipeSystem) nPipeSystemChange();   // as the control's change notice
}

void SettingsPages::setHint(const Setting &s, const QString &hint)
{
    if (TSettingEdit *e = builtEdit(s)) e->setHint(hint);
    else record(s).hint = hint;
}

void SettingsPages::setTypingLimit(const Setting &s, int chars)
{
    if (TSettingEdit *e = builtEdit(s)) e->setTypingLimit(chars);
    else record(s).typingLimit = chars;
}

// ---------------------------------------------------------------- SettingFields

// Each reads and writes the control once the pages are built, the record before.

QString SettingsPages::text(const Setting &s) const
{
    if (!m_built) return isEdit(s) ? record(s).text : QString();
    auto *e = qobject_cast<QLineEdit *>(m_controls[size_t(s.index)]);
    return e ? e->text() : QString();
}

void SettingsPages::setText(const Setting &s, const QString &text)
{
    if (!m_built) {
        if (isEdit(s)) recordText(s, text);
    } else if (auto *e = qobject_cast<QLineEdit *>(m_controls[size_t(s.index)])) {
        e->setText(text);
        e->setCursorPosition(0);
    }
}

bool SettingsPages::ticked(const Setting &s) const
{
    if (!m_built) return record(s).ticked;
    auto *b = qobject_cast<QCheckBox *>(m_controls[size_t(s.index)]);
    return b && b->isChecked();
}

void SettingsPages::setTicked(const Setting &s, bool on)
{
    if (m_built) {
        if (auto *b = qobject_cast<QCheckBox *>(m_controls[size_t(s.index)])) b->setChecked(on);   // runs the click handling
        return;
    }
    if (FieldChecks::kindOf(s) != FieldKind::YesNo || record(s).ticked == on) return;
    record(s).ticked = on;
    boxClicked(s);
}

int SettingsPages::itemIndex(const Setting &s) const
{
    if (!m_built) return record(s).item;
    auto *g = qobject_cast<TRadioGroup *>(m_controls[size_t(s.index)]);
    return g ? g->itemIndex() : -1;
}

void SettingsPages::setItemIndex(const Setting &s, int index)
{
    if (m_built) {
        if (auto *g = qobject_cast<TRadioGroup *>(m_controls[size_t(s.index)])) g->setItemIndex(index);   // runs the click handling
        return;
    }
    FieldRecord &f = record(s);
    index = qBound(-1, index, int(f.items.size()) - 1);
    if (index == f.item) return;
    f.item = index;
    if (index >= 0) groupClicked(s);
}

int SettingsPages::itemCount(const Setting &s) const
{
    if (!m_built) return int(record(s).items.size());
    auto *g = qobject_cast<TRadioGroup *>(m_controls[size_t(s.index)]);
    return g ? g->count() : 0;
}

quint32 SettingsPages::colour(const Setting &s) const
{
    if (m_built) return Ctl::color(m_controls[size_t(s.index)]);
    const std::optional<quint32> &c = record(s).colour;
    return c ? *c : Ctl::color(pageOf(s));
}

void SettingsPages::setColour(const Setting &s, quint32 colour)
{
    if (m_built) Ctl::setColor(m_controls[size_t(s.index)], colour);
    else record(s).colour = colour;
}

quint32 SettingsPages::labelColour(const Setting &s) const
{
    if (!m_built) return record(s).labelColour;
    QWidget *l = m_labels[size_t(s.index)];
    return l ? Ctl::color(l) : 0;
}

void SettingsPages::setLabelColour(const Setting &s, quint32 colour)
{
    if (!m_built) {
        if (s.page == Page::Common) record(s).labelColour = colour;
    } else if (QWidget *l = m_labels[size_t(s.index)]) {
        Ctl::setColor(l, colour);
    }
}

quint32 SettingsPages::windowColour() const { return Ctl::windowColour(); }
