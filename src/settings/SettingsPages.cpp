#include "SettingsPages.h"
#include "ConvertError.h"
#include "Colors.h"
#include "Controls.h"
#include "DefaultTable.h"
#include "DialogService.h"
#include "MainState.h"
#include "SettingWidgets.h"
#include "SettingsTable.h"
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QToolTip>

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

// Application-wide hint look: green, large.
void hintStyle()
{
    static bool done = false;
    if (done) return;
    done = true;
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, bgr(Clr::Lime));
    p.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(p);
    QFont f = QToolTip::font();
    f.setPointSize(14);
    QToolTip::setFont(f);
}
}

SettingsPages::SettingsPages(const Parents &parents, Host host, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_tableList(parents.tableList)
{
    setObjectName(QStringLiteral("SettingsPages"));
    buildTemperaturePage(parents.temperature);
    buildActivatorPage(parents.activator);
    buildCommonPage(parents.common, parents.network);
    if (parents.tables) buildTableButtons(parents.tables);
    wire();
}

void SettingsPages::wire()
{
    for (const Setting &s : all()) {
        TSettingEdit *e = edit(s);
        if (!e) continue;
        if (e->kind() == FieldKind::Decimal || e->kind() == FieldKind::Integer) {
            connect(e, &TSettingEdit::keyReleased, this, [this, e] { runCheck(e, e->caret(), false); });
            connect(e, &TSettingEdit::left, this, [this, e](int caret) { runCheck(e, caret, true); });
        }
    }
    connect(nPipeSystem, &QLineEdit::textChanged, this, &SettingsPages::nPipeSystemChange);
    // The group field shows letters in upper case.
    connect(nMyNetworkGroupID, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t == t.toUpper()) return;
        const int caret = nMyNetworkGroupID->cursorPosition();
        nMyNetworkGroupID->setText(t.toUpper());
        nMyNetworkGroupID->setCursorPosition(caret);
    });
    for (QCheckBox *b : {bHeatingEnabled, bCoolingEnabled, bButtonEnabled, bBlowResidualHeatEnabled, bFrostProtectionEnabled,
                         bSendChangeToNetwork, bHeatingThermotstatModeEnabled, bCoolingThermotstatModeEnabled,
                         bAutoBoostEnabled, bAutoTSetEnabled})
        connect(b, &QCheckBox::toggled, this, [this, b] { bHeatingEnabledClick(b); });
    connect(nStartupmode, &TRadioGroup::clicked, this, &SettingsPages::nStartupmodeClick);
    connect(nAnalogInputMode, &TRadioGroup::clicked, this, &SettingsPages::nAnalogInputModeClick);
    connect(PowerSupplyType, &TRadioGroup::clicked, this, &SettingsPages::PowerSupplyTypeClick);
    connect(BitBtn5, &QPushButton::clicked, this, &SettingsPages::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &SettingsPages::BitBtn6Click);
    if (btnOpen) {
        connect(btnOpen, &QPushButton::clicked, this, &SettingsPages::btnOpenClick);
        connect(btnSave, &QPushButton::clicked, this, &SettingsPages::btnSaveClick);
        connect(btnDeleteTable, &QPushButton::clicked, this, &SettingsPages::btnDeleteTableClick);
    }
}

bool SettingsPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_columnTitles.contains(watched))
        Shape22MouseUp(watched->property("Tag").toInt());
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        if (auto *b = qobject_cast<QCheckBox *>(watched)) bHeatingEnabledClick(b);   // bHeatingEnabledKeyUp
    return QObject::eventFilter(watched, event);
}

UserLevel SettingsPages::userLevel() const { return m_host.state.nUserLevel; }

QWidget *SettingsPages::tempSettingEdit(int row, int column) const
{
    if (row < 0 || row >= ProfileRows || column < 0 || column >= TempEntries) return nullptr;
    return TempSettingEdits[size_t(row)][size_t(column)];
}

QWidget *SettingsPages::ventilatorSettingEdit(int row, int column) const
{
    if (row < 0 || row >= ProfileRows || column < 0 || column >= VentilatorEntries) return nullptr;
    return VentilatorSettingEdits[size_t(row)][size_t(column)];
}

TSettingEdit *SettingsPages::edit(const Setting &s) const { return qobject_cast<TSettingEdit *>(control(s)); }

// ---------------------------------------------------------------- start-up

void SettingsPages::buildSettingFieldTables()
{
    for (int r = 0; r < ProfileRows; ++r) {
        Ctl::setColor(TempSettingEdits[size_t(r)][8], FieldColour::NumberLabel);
        Ctl::setColor(VentilatorSettingEdits[size_t(r)][6], FieldColour::NumberLabel);
    }
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) check(temperature(r, k), true);
        for (int k = 0; k < VentilatorColumns; ++k) check(ventilator(r, k), true);
    }
    for (int k = 0; k < VentilatorColumns; ++k) VentilatorSettingEdits[0][size_t(k)]->hide();
    for (int r = 1; r <= 2; ++r)
        for (int k = 2; k <= 4; ++k) VentilatorSettingEdits[size_t(r)][size_t(k)]->hide();
    for (QLineEdit *n : {Edit140, Edit141, Edit142}) n->show();
    ClearSettingFields();
}

// ---------------------------------------------------------------- checks

void SettingsPages::runCheck(TSettingEdit *e, int caret, bool leaving)
{
    const bool decimal = e->kind() == FieldKind::Decimal;
    const FieldChecks::Limits limits = decimal ? FieldChecks::decimalLimits(e->tag(), userLevel())
                                               : FieldChecks::integerLimits(e->tag(), userLevel(), powerSupply());
    e->setTypingLimit(limits.maxLength);
    e->setHint(decimal ? FieldChecks::decimalHint(limits) : FieldChecks::integerHint(limits));
    hintStyle();
    const FieldChecks::Result r = decimal ? FieldChecks::CheckKommaGetallen(e->text(), caret, leaving, limits)
                                          : FieldChecks::CheckGeheleGetallen(e->text(), caret, leaving, limits);
    if (r.textSet) {
        e->setText(r.text);
        e->setCursorPosition(r.caret);
    }
    if (r.changed) Ctl::setColor(e, FieldColour::Changed);
}

void SettingsPages::CheckGeheleGetallen(TSettingEdit *e, bool leaving) { runCheck(e, e->caret(), leaving); }
void SettingsPages::CheckKommaGetallen(TSettingEdit *e, bool leaving) { runCheck(e, e->caret(), leaving); }

void SettingsPages::check(const Setting &s, bool leaving)
{
    TSettingEdit *e = edit(s);
    if (e && (e->kind() == FieldKind::Decimal || e->kind() == FieldKind::Integer)) runCheck(e, e->caret(), leaving);
}

void SettingsPages::colourLabel(const char *labelName, quint32 colour)
{
    for (const Setting &s : all())
        if (s.label == QLatin1String(labelName)) Ctl::setColor(label(s), colour);
}

void SettingsPages::bHeatingEnabledClick(QCheckBox *box)
{
    const bool on = box->isChecked();
    box->setText(on ? QStringLiteral("YES") : QStringLiteral("NO"));
    Ctl::setColor(box, on ? FieldColour::Yes : FieldColour::No);
    if (box != bSendChangeToNetwork)
        if (const Setting *s = byControl(box->objectName())) Ctl::setColor(label(*s), FieldColour::Changed);
    if (!bHeatingEnabled->isChecked() && !bCoolingEnabled->isChecked()) {
        box->setChecked(true);
        m_host.dialogs.messageBox(m_host.dialogParent, FieldChecks::HeatingOrCoolingMessage, FieldChecks::HeatingOrCoolingCaption,
                                  Dlg::OkOnly, Dlg::Warning);
    }
}

void SettingsPages::nStartupmodeClick() { colourLabel("panelstartupmode", FieldColour::Changed); }
void SettingsPages::nAnalogInputModeClick() { colourLabel("panelanaloginput", FieldColour::Changed); }

void SettingsPages::nPipeSystemChange()
{
    const FieldChecks::PipeResult r = FieldChecks::pipeSystemChange(nPipeSystem->text());
    if (!r.hint.isEmpty()) nPipeSystem->setHint(r.hint);
    if (r.changed) Ctl::setColor(nPipeSystem, FieldColour::Changed);
    if (r.textSet) nPipeSystem->setProgramText(r.text);   // runs this again
}

FieldChecks::PowerSupply SettingsPages::powerSupply() const
{
    return PowerSupplyType->itemIndex() == 1 ? FieldChecks::PowerSupply::Watt40 : FieldChecks::PowerSupply::Watt24;
}

void SettingsPages::PowerSupplyTypeClick()
{
    for (int r = 0; r < ProfileRows; ++r)
        for (int k = 0; k < VentilatorColumns; ++k) check(ventilator(r, k), true);
}

void SettingsPages::BitBtn5Click()
{
    const auto m = FieldChecks::capacityMessage(FieldChecks::PowerSupply::Watt24);
    m_host.dialogs.messageBox(m_host.dialogParent, m.text, m.caption, Dlg::OkOnly, Dlg::Information);
}

void SettingsPages::BitBtn6Click()
{
    const auto m = FieldChecks::capacityMessage(FieldChecks::PowerSupply::Watt40);
    m_host.dialogs.messageBox(m_host.dialogParent, m.text, m.caption, Dlg::OkOnly, Dlg::Information);
}

void SettingsPages::Shape22MouseUp(int tag)
{
    const QStringList lines = FieldChecks::columnHelp(tag);
    if (lines.isEmpty()) return;
    HelpTempSettings->clear();
    for (const QString &l : lines) HelpTempSettings->appendPlainText(l);
}

// ---------------------------------------------------------------- colours

void SettingsPages::ClearSettingFields()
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

void SettingsPages::ColorSettingFields(double colour)
{
    const quint32 c = quint32(colour);
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) setColour(temperature(r, k), c);
        for (int k = 0; k < VentilatorColumns; ++k) setColour(ventilator(r, k), c);
    }
    for (const char *l : kColouredLabels) colourLabel(l, c);
    for (const char *e : kWindowColouredEdits) setColour(*byControl(QLatin1String(e)), windowColour());
}

// ---------------------------------------------------------------- SettingFields

QString SettingsPages::text(const Setting &s) const
{
    auto *e = qobject_cast<QLineEdit *>(control(s));
    return e ? e->text() : QString();
}

void SettingsPages::setText(const Setting &s, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(control(s))) {
        e->setText(text);
        e->setCursorPosition(0);
    }
}

bool SettingsPages::ticked(const Setting &s) const
{
    auto *b = qobject_cast<QCheckBox *>(control(s));
    return b && b->isChecked();
}

void SettingsPages::setTicked(const Setting &s, bool on)
{
    if (auto *b = qobject_cast<QCheckBox *>(control(s))) b->setChecked(on);
}

int SettingsPages::itemIndex(const Setting &s) const
{
    auto *g = qobject_cast<TRadioGroup *>(control(s));
    return g ? g->itemIndex() : -1;
}

void SettingsPages::setItemIndex(const Setting &s, int index)
{
    if (auto *g = qobject_cast<TRadioGroup *>(control(s))) g->setItemIndex(index);
}

int SettingsPages::itemCount(const Setting &s) const
{
    auto *g = qobject_cast<TRadioGroup *>(control(s));
    return g ? g->count() : 0;
}

quint32 SettingsPages::colour(const Setting &s) const { return Ctl::color(control(s)); }
void SettingsPages::setColour(const Setting &s, quint32 colour) { Ctl::setColor(control(s), colour); }

quint32 SettingsPages::labelColour(const Setting &s) const
{
    QWidget *l = label(s);
    return l ? Ctl::color(l) : 0;
}

void SettingsPages::setLabelColour(const Setting &s, quint32 colour)
{
    if (QWidget *l = label(s)) Ctl::setColor(l, colour);
}

quint32 SettingsPages::windowColour() const { return Ctl::windowColour(); }

// ---------------------------------------------------------------- settings tables

void SettingsPages::ReadSettingsFromFile(const QString &path)
{
    try {
        if (SettingsTable::read(path, *this, m_host.standardSpeeds) == SettingsTable::ReadOutcome::Missing)
            m_host.dialogs.messageBox(m_host.dialogParent, QStringLiteral("Cannot open File"), path, Dlg::OkOnly, Dlg::Error);
    } catch (const ConvertError &e) {
        m_host.dialogs.showMessage(m_host.dialogParent, e.message());
    }
}

QString SettingsPages::chosenTable() const
{
    if (!m_tableList) return QString();
    QListWidgetItem *item = m_tableList->currentItem();
    if (!item || !item->isSelected()) return QString();
    return QDir(m_tableList->directory()).filePath(item->text());
}

void SettingsPages::btnOpenClick()
{
    const QString path = chosenTable();
    if (SettingsTable::findTable(path).isEmpty()) {
        // Nothing to read: the fields keep what they hold.
        m_host.dialogs.messageBox(m_host.dialogParent, QStringLiteral("Cannot open File"), path, Dlg::OkOnly, Dlg::Error);
        return;
    }
    ClearSettingFields();
    ReadSettingsFromFile(path);
}

void SettingsPages::btnSaveClick()
{
    DialogService &d = m_host.dialogs;
    QString path = d.saveFile(m_host.dialogParent, QStringLiteral("Save File As"), m_host.state.sSettingsDir,
                              QStringLiteral("*.hxqp"));
    if (!path.isEmpty()) {
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".hxqp");
        if (QFileInfo::exists(path)) {
            if (path.contains(DefaultTable::FileName)) {
                d.messageBox(m_host.dialogParent,
                             QStringLiteral("Filename StandardTabel.hxqp is the default table! Please use a different filename!!!"),
                             QStringLiteral("Error!"), Dlg::OkOnly, Dlg::Error);
                return;
            }
            if (d.messageBox(m_host.dialogParent, QStringLiteral("Filename already exist! Do you want to overwrite?"),
                             QStringLiteral("Caution!"), Dlg::YesNo, Dlg::Question) != Dlg::Yes)
                return;
        }
        if (!SettingsTable::write(path, *this))
            d.messageBox(m_host.dialogParent, QStringLiteral("The table could not be saved: ") + path, QStringLiteral("Error!"),
                         Dlg::OkOnly, Dlg::Error);
    }
    if (m_tableList) m_tableList->reread();
}

void SettingsPages::btnDeleteTableClick()
{
    DialogService &d = m_host.dialogs;
    const QString path = chosenTable();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        if (d.messageBox(m_host.dialogParent, QStringLiteral("Do you really want to delete the table?"), QStringLiteral("Attention!"),
                         Dlg::YesNo, Dlg::Question) == Dlg::Yes &&
            !QFile::remove(path))
            d.messageBox(m_host.dialogParent, QStringLiteral("The table could not be deleted: ") + path, QStringLiteral("Error!"),
                         Dlg::OkOnly, Dlg::Error);
    } else {
        d.messageBox(m_host.dialogParent, QStringLiteral("First select a file to delete."), QStringLiteral("Error!"), Dlg::OkOnly,
                     Dlg::Error);
    }
    if (m_tableList) m_tableList->reread();
}
