/*
 * Shows the settings model in widgets and passes user actions back to it, without keeping setting
 * values of its own. The pages are made on first need, painted once from the model and only then
 * connected, so changes made earlier are not lost. From then on an action goes to the model, its
 * rules run, and its changed signal leads back to paint, which blocks the widget's signals so that
 * the round trip ends there. The table buttons work separately and need only the model, the
 * dialogs and the list of tables.
 */
#include "SettingsPages.h"
#include "Colors.h"
#include "Controls.h"
#include "DefaultTable.h"
#include "DialogService.h"
#include "MainState.h"
#include "NamedControls.h"
#include "SettingWidgets.h"
#include "SettingsTable.h"
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

using namespace EEPromMap;
using FieldChecks::FieldKind;
using Aspect = SettingsModel::Aspect;

namespace {
// Application-wide hint look: green, large.
void hintStyle()
{
    QPalette p = QToolTip::palette();
    p.setColor(QPalette::ToolTipBase, bgr(Clr::Lime));
    p.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(p);
    QFont f = QToolTip::font();
    f.setPointSize(14);
    QToolTip::setFont(f);
}
}

SettingsPages::SettingsPages(const Parents &parents, SettingsModel &model, Host host, QObject *parent)
    : QObject(parent), m_parents(parents), m_model(model), m_host(std::move(host)), m_tableList(parents.tableList)
{
    setObjectName(QStringLiteral("SettingsPages"));
    hintStyle();
    // These buttons exist from the start, before build has run. A table opened that early lands in
    // the model and shows up when the pages are painted.
    if (parents.tables) {
        buildTableButtons(parents.tables);
        connect(btnOpen, &QPushButton::clicked, this, &SettingsPages::btnOpenClick);
        connect(btnSave, &QPushButton::clicked, this, &SettingsPages::btnSaveClick);
        connect(btnDeleteTable, &QPushButton::clicked, this, &SettingsPages::btnDeleteTableClick);
    }
}

void SettingsPages::build()
{
    // Accessors call this freely; only the first call does any work.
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
    // Set before the remaining steps, so that a call to control, label or named during them
    // returns at the guard instead of building the pages twice.
    m_built = true;
    resolveNames();
    // Catches up with everything the model went through before the widgets existed, since no
    // changed signal was received until now.
    for (const Setting &s : all()) paint(s, Aspect::All);
    paintPowerSupply();
    applyLook();
    wire();
    for (QWidget *p : std::as_const(shown)) p->show();
    emit built();
}

// ---------------------------------------------------------------- the model shown

void SettingsPages::paint(const Setting &s, int aspects)
{
    const SettingsModel::Field &f = m_model.field(s);
    QWidget *w = m_controls[size_t(s.index)];
    if (auto *e = qobject_cast<TSettingEdit *>(w)) {
        const QSignalBlocker block(e);   // the caret the model keeps is not moved by the painting
        if (aspects & Aspect::TypingLimit) e->setTypingLimit(f.typingLimit);
        if (aspects & Aspect::Hint) e->setHint(f.hint);
        if (aspects & Aspect::Text) {
            // An equal text is not set again, because QLineEdit::setText drops the undo history
            // and the selection.
            if (e->text() != f.text) e->setText(f.text);
            // Must follow setText, which moves the cursor to the end.
            e->setCursorPosition(f.caret);
        }
    } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
        if (aspects & Aspect::Tick) {
            // Without the blocker, toggled would send the painted tick back to the model as if the
            // user had clicked.
            const QSignalBlocker block(b);
            b->setChecked(f.ticked);
            b->setText(f.ticked ? QStringLiteral("YES") : QStringLiteral("NO"));
        }
    } else if (auto *g = qobject_cast<TRadioGroup *>(w)) {
        const QSignalBlocker block(g);
        if (aspects & Aspect::Items) g->setItems(f.items);
        // New items are followed by the index even if only Items was reported, so the shown choice
        // belongs to the new list.
        if (aspects & (Aspect::Items | Aspect::Item)) g->setItemIndex(f.item);
    }
    if ((aspects & Aspect::Colour) && f.colour) Ctl::setColor(w, *f.colour);
    if (aspects & Aspect::LabelColour)
        if (QWidget *l = m_labels[size_t(s.index)]) Ctl::setColor(l, f.labelColour);
}

void SettingsPages::paintPowerSupply()
{
    const QSignalBlocker block(PowerSupplyType);
    // The reverse of PowerSupplyTypeClick: index 1 stands for Watt40 and index 0 for Watt24.
    PowerSupplyType->setItemIndex(m_model.powerSupply() == FieldChecks::PowerSupply::Watt40 ? 1 : 0);
}

// What the user does goes to the model; what the model changes comes back painted.
void SettingsPages::wire()
{
    connect(&m_model, &SettingsModel::changed, this, &SettingsPages::paint);
    connect(&m_model, &SettingsModel::powerSupplyChanged, this, &SettingsPages::paintPowerSupply);
    // The handlers below hold each setting by reference, so the settings that all() returns must
    // outlive these connections.
    for (const Setting &s : all()) {
        QWidget *w = m_controls[size_t(s.index)];
        if (auto *e = qobject_cast<TSettingEdit *>(w)) {
            // Every change the model did not paint (typing, pasting, assistive input) is the user's.
            connect(e, &QLineEdit::textChanged, this, [this, &s, e](const QString &t) { m_model.edited(s, t, e->cursorPosition()); });
            // Only stores the position, without a signal back. The model needs it for checks that
            // are started by the program and bring no caret of their own.
            const auto moved = [this, &s, e] { m_model.caretMoved(s, e->caret()); };
            connect(e, &QLineEdit::cursorPositionChanged, this, moved);
            connect(e, &QLineEdit::selectionChanged, this, moved);
            if (e->kind() == FieldKind::Decimal || e->kind() == FieldKind::Integer) {
                // A key release checks the text while typing goes on; leaving the field checks it
                // as finished. The left signal hands over its own caret for this.
                connect(e, &TSettingEdit::keyReleased, this, [this, &s, e] { m_model.check(s, e->caret(), false); });
                connect(e, &TSettingEdit::left, this, [this, &s](int caret) { m_model.check(s, caret, true); });
            }
        } else if (auto *b = qobject_cast<QCheckBox *>(w)) {
            // If the model ticks the box again, its changed signal repaints it at once, so box and
            // model agree when this returns.
            connect(b, &QCheckBox::toggled, this, [this, &s](bool on) { m_model.setTicked(s, on); });
        } else if (auto *g = qobject_cast<TRadioGroup *>(w)) {
            // The group has already taken the new item when clicked arrives, so its index is read
            // here and passed on.
            connect(g, &TRadioGroup::clicked, this, [this, &s, g] { m_model.itemClicked(s, g->itemIndex()); });
        }
    }
    nMyNetworkGroupID->installEventFilter(this);
    connect(PowerSupplyType, &TRadioGroup::clicked, this, &SettingsPages::PowerSupplyTypeClick);
    connect(BitBtn5, &QPushButton::clicked, this, &SettingsPages::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &SettingsPages::BitBtn6Click);
}

bool SettingsPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_columnTitles.contains(watched))
        Shape22MouseUp(watched->property("Tag").toInt());
    // Auto-repeat releases are skipped, so holding a key down counts as one release at the end.
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // The filter runs before the box sees the key. On a space bar release the tick is
        // therefore still the old one here, and the toggle that follows reaches the model through
        // setTicked.
        if (auto *b = qobject_cast<QCheckBox *>(watched)) bHeatingEnabledClick(b);   // bHeatingEnabledKeyUp
        else if (watched == nMyNetworkGroupID) m_model.groupKeyReleased(k->key(), k->modifiers() & Qt::KeypadModifier);
    }
    // The event is passed on in each case, so the widget still does its normal work with it.
    return QObject::eventFilter(watched, event);
}

// The object name is the link between a widget and its setting, so renaming a control breaks the
// lookup. The result is null when no setting has that name.
const Setting *SettingsPages::settingOf(const QObject *control) const { return byControl(control->objectName()); }

void SettingsPages::bHeatingEnabledClick(QCheckBox *box)
{
    if (const Setting *s = settingOf(box)) m_model.boxKeyReleased(*s);
}

void SettingsPages::PowerSupplyTypeClick()
{
    // Any index other than 1, including no choice, gives Watt24.
    m_model.choosePowerSupply(PowerSupplyType->itemIndex() == 1 ? FieldChecks::PowerSupply::Watt40
                                                                : FieldChecks::PowerSupply::Watt24);
}

void SettingsPages::BitBtn5Click()
{
    // The message belongs to the button, not to the supply now chosen; BitBtn6Click does the same
    // for the other supply.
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
    // A column without help leaves the text of the previous one standing.
    if (lines.isEmpty() || !HelpTempSettings) return;
    HelpTempSettings->clear();
    for (const QString &l : lines) HelpTempSettings->appendPlainText(l);
}

// ---------------------------------------------------------------- controls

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

// Null for a setting shown as a box or a radio group, so the caller has to test the result.
TSettingEdit *SettingsPages::edit(const Setting &s) { return qobject_cast<TSettingEdit *>(control(s)); }

QWidget *SettingsPages::named(const QString &name)
{
    build();
    // Found widgets are remembered by name. A null entry does not count as found, so such a name
    // is searched for again.
    if (QWidget *w = m_named.value(name)) return w;
    for (QWidget *p : {m_parents.temperature, m_parents.activator, m_parents.common})
        if (QWidget *w = p->findChild<QWidget *>(name)) return m_named[name] = w;
    return m_named[name] = Ctl::require(m_parents.network, name);   // reported when missing
}

// ---------------------------------------------------------------- settings tables

QString SettingsPages::chosenTable() const
{
    if (!m_tableList) return QString();
    QListWidgetItem *item = m_tableList->currentItem();
    // In Qt the current item can be unselected, so both are tested; otherwise a table without a
    // visible selection could be opened or deleted.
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
    // Only after the test above, because clearing overwrites all temperature and ventilator texts.
    m_model.ClearSettingFields();
    m_model.ReadSettingsFromFile(path);
}

void SettingsPages::btnSaveClick()
{
    DialogService &d = m_host.dialogs;
    QString path = d.saveFile(m_host.dialogParent, QStringLiteral("Save File As"), m_host.state.sSettingsDir,
                              QStringLiteral("*.hxqp"));
    if (!path.isEmpty()) {
        // Done before the existence test so that the final name is tested: "winter" becomes
        // "winter.hxqp", while a name that already has a suffix keeps it.
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".hxqp");
        if (QFileInfo::exists(path)) {
            // Comes before the overwrite question, so the user is not asked to confirm something
            // that is then refused.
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
        if (!SettingsTable::write(path, m_model))
            d.messageBox(m_host.dialogParent, QStringLiteral("The table could not be saved: ") + path, QStringLiteral("Error!"),
                         Dlg::OkOnly, Dlg::Error);
    }
    // Also reached after a cancelled dialog or a failed write; the two refusals above return
    // earlier, with nothing written.
    if (m_tableList) m_tableList->reread();
}

void SettingsPages::btnDeleteTableClick()
{
    DialogService &d = m_host.dialogs;
    const QString path = chosenTable();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // The order of the conditions matters: the file is removed only after Yes, and the error
        // appears only if that removal fails. Answering No does nothing.
        if (d.messageBox(m_host.dialogParent, QStringLiteral("Do you really want to delete the table?"), QStringLiteral("Attention!"),
                         Dlg::YesNo, Dlg::Question) == Dlg::Yes &&
            !QFile::remove(path))
            d.messageBox(m_host.dialogParent, QStringLiteral("The table could not be deleted: ") + path, QStringLiteral("Error!"),
                         Dlg::OkOnly, Dlg::Error);
    } else {
        d.messageBox(m_host.dialogParent, QStringLiteral("First select a file to delete."), QStringLiteral("Error!"), Dlg::OkOnly,
                     Dlg::Error);
    }
    // Runs after every outcome, so a file that disappeared by other means also leaves the list.
    if (m_tableList) m_tableList->reread();
}
