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
    : QObject(parent), m_parents(parents), m_host(std::move(host)), m_tableList(parents.tableList)
{
    setObjectName(QStringLiteral("SettingsPages"));
    initRecord();
    if (parents.tables) {
        buildTableButtons(parents.tables);
        connect(btnOpen, &QPushButton::clicked, this, &SettingsPages::btnOpenClick);
        connect(btnSave, &QPushButton::clicked, this, &SettingsPages::btnSaveClick);
        connect(btnDeleteTable, &QPushButton::clicked, this, &SettingsPages::btnDeleteTableClick);
    }
}

void SettingsPages::build()
{
    if (m_built) return;
    // Controls made under a shown parent stay hidden until shown one by one: a shown parent is
    // hidden while the pages are made, and showing it again shows what is not hidden on purpose.
    QList<QWidget *> shown;
    for (QWidget *p : {m_parents.temperature, m_parents.activator, m_parents.common, m_parents.network})
        if (p && p->isVisible()) {
            p->hide();
            shown << p;
        }
    buildTemperaturePage(m_parents.temperature);
    buildActivatorPage(m_parents.activator);
    buildCommonPage(m_parents.common, m_parents.network);
    m_built = true;
    showRecord();
    if (m_startLook) applyStartLook();
    wire();
    for (QWidget *p : std::as_const(shown)) p->show();
    emit built();
}

void SettingsPages::wire()
{
    for (const Setting &s : all()) {
        TSettingEdit *e = builtEdit(s);
        if (!e) continue;
        if (e->kind() == FieldKind::Decimal || e->kind() == FieldKind::Integer) {
            connect(e, &TSettingEdit::keyReleased, this, [this, &s, e] { runCheck(s, e->caret(), false); });
            connect(e, &TSettingEdit::left, this, [this, &s](int caret) { runCheck(s, caret, true); });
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

QWidget *SettingsPages::tempSettingEdit(int row, int column)
{
    if (row < 0 || row >= ProfileRows || column < 0 || column >= TempEntries) return nullptr;
    build();
    return TempSettingEdits[size_t(row)][size_t(column)];
}

QWidget *SettingsPages::ventilatorSettingEdit(int row, int column)
{
    if (row < 0 || row >= ProfileRows || column < 0 || column >= VentilatorEntries) return nullptr;
    build();
    return VentilatorSettingEdits[size_t(row)][size_t(column)];
}

QWidget *SettingsPages::control(const Setting &s)
{
    build();
    return m_controls[size_t(s.index)];
}

QWidget *SettingsPages::label(const Setting &s)
{
    build();
    return m_labels[size_t(s.index)];
}

TSettingEdit *SettingsPages::edit(const Setting &s) { return qobject_cast<TSettingEdit *>(control(s)); }
TSettingEdit *SettingsPages::builtEdit(const Setting &s) const { return qobject_cast<TSettingEdit *>(m_controls[size_t(s.index)]); }

// ---------------------------------------------------------------- start-up

void SettingsPages::buildSettingFieldTables()
{
    m_startLook = true;
    if (m_built) applyStartLook();
    for (int r = 0; r < ProfileRows; ++r) {
        for (int k = 0; k < TempColumns; ++k) check(temperature(r, k), true);
        for (int k = 0; k < VentilatorColumns; ++k) check(ventilator(r, k), true);
    }
    ClearSettingFields();
}

// White number labels, ventilator row 0 and the cooling speeds of rows 1 and 2 hidden behind
// their notes.
void SettingsPages::applyStartLook()
{
    for (int r = 0; r < ProfileRows; ++r) {
        Ctl::setColor(TempSettingEdits[size_t(r)][8], FieldColour::NumberLabel);
        Ctl::setColor(VentilatorSettingEdits[size_t(r)][6], FieldColour::NumberLabel);
    }
    for (int k = 0; k < VentilatorColumns; ++k) VentilatorSettingEdits[0][size_t(k)]->hide();
    for (int r = 1; r <= 2; ++r)
        for (int k = 2; k <= 4; ++k) VentilatorSettingEdits[size_t(r)][size_t(k)]->hide();
    for (QLineEdit *n : {Edit140, Edit141, Edit142}) n->show();
}

void SettingsPages::setItems(const Setting &s, const QStringList &items)
{
    if (auto *g = qobject_cast<TRadioGroup *>(m_controls[size_t(s.index)])) {
        g->setItems(items);
    } else if (!m_built) {
        record(s).items = items;
        record(s).item = -1;
    }
}

// ---------------------------------------------------------------- checks

// The check as the field runs it; caret: characters before the caret (0 for program text).
void SettingsPages::runCheck(const Setting &s, int caret, bool leaving)
{
    const bool decimal = FieldChecks::kindOf(s) == FieldKind::Decimal;
    const FieldChecks::Limits limits = decimal ? FieldChecks::decimalLimits(s.tag, userLevel())
                                               : FieldChecks::integerLimits(s.tag, userLevel(), powerSupply());
    setTypingLimit(s, limits.maxLength);
    setHint(s, decimal ? FieldChecks::decimalHint(limits) : FieldChecks::integerHint(limits));
    hintStyle();
    const FieldChecks::Result r = decimal ? FieldChecks::CheckKommaGetallen(text(s), caret, leaving, limits)
                                          : FieldChecks::CheckGeheleGetallen(text(s), caret, leaving, limits);
    if (r.textSet) {
        if (TSettingEdit *e = builtEdit(s)) {
            e->setText(r.text);
            e->setCursorPosition(r.caret);
        } else {
            recordText(s, r.text);
        }
    }
    if (r.changed) setColour(s, FieldColour::Changed);
}

void SettingsPages::CheckGeheleGetallen(TSettingEdit *e, bool leaving) { runCheck(*byControl(e->objectName()), e->caret(), leaving); }
void SettingsPages::CheckKommaGetallen(TSettingEdit *e, bool leaving) { runCheck(*byControl(e->objectName()), e->caret(), leaving); }

void SettingsPages::check(const Setting &s, bool leaving)
{
    const FieldKind k = FieldChecks::kindOf(s);
    if (k != FieldKind::Decimal && k != FieldKind::Integer) return;
    const TSettingEdit *e = builtEdit(s);
    runCheck(s, e ? e->caret() : 0, leaving);
}

void SettingsPages::colourLabel(const char *labelName, quint32 colour)
{
    for (const Setting &s : all())
        if (s.label == QLatin1String(labelName)) setLabelColour(s, colour);
}

void SettingsPages::bHeatingEnabledClick(QCheckBox *box)
{
    if (const Setting *s = byControl(box->objectName())) boxClicked(*s);
}

// A YES/NO box changed: caption, colour, row label, and heating or refresh stays enabled.
void SettingsPages::boxClicked(const Setting &s)
{
    const bool on = ticked(s);
    if (auto *b = qobject_cast<QCheckBox *>(m_controls[size_t(s.index)])) b->setText(on ? QStringLiteral("YES") : QStringLiteral("NO"));
    setColour(s, on ? FieldColour::Yes : FieldColour::No);
    if (s.control != QLatin1String("bSendChangeToNetwork")) setLabelColour(s, FieldColour::Changed);
    if (!ticked(*byControl(QStringLiteral("bHeatingEnabled"))) && !ticked(*byControl(QStringLiteral("bCoolingEnabled")))) {
        setTicked(s, true);
        m_host.dialogs.messageBox(m_host.dialogParent, FieldChecks::HeatingOrCoolingMessage, FieldChecks::HeatingOrCoolingCaption,
                                  Dlg::OkOnly, Dlg::Warning);
    }
}

void SettingsPages::groupClicked(const Setting &s)
{
    if (s.control == QLatin1String("nStartupmode")) nStartupmodeClick();
    else if (s.control == QLatin1String("nAnalogInputMode")) nAnalogInputModeClick();
}

void SettingsPages::nStartupmodeClick() { colourLabel("panelstartupmode", FieldColour::Changed); }
void SettingsPages::nAnalogInputModeClick() { colourLabel("panelanaloginput", FieldColour::Changed); }

void SettingsPages::nPipeSystemChange()
{
    const Setting &s = *byControl(QStringLiteral("nPipeSystem"));
    const FieldChecks::PipeResult r = FieldChecks::pipeSystemChange(text(s));
    if (!r.hint.isEmpty()) setHint(s, r.hint);
    if (r.changed) setColour(s, FieldColour::Changed);
    if (r.textSet) setText(s, r.text);   // runs this again
}

FieldChecks::PowerSupply SettingsPages::powerSupply() const
{
    return PowerSupplyType && PowerSupplyType->itemIndex() == 1 ? FieldChecks::PowerSupply::Watt40
                                                                : FieldChecks::PowerSupply::Watt24;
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
    if (lines.isEmpty() || !HelpTempSettings) return;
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
