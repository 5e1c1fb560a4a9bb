/*
 * Edits the test script in the shared state, where StepList holds the names and Steps the records,
 * matched index for index. Handlers that move records or go to the file ask refused() first, so a
 * run keeps the script it started with. Inserting and adding change only memory and the view until
 * a save, while deleting writes the file at once. Saves go through m_store, which loads the file
 * again and rebuilds the list, so afterSave() then sets the check marks again.
 */
#include "ScriptEditor.h"
#include "DialogService.h"
#include "Numbers.h"
#include <QFileInfo>

using Numbers::formatFloat;

const QStringList &ScriptEditor::catalogue()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList names{
        "Connect HXQ PRO", "Test SW Version", "Test RoomTempSensor", "Test WaterTempSensor", "Set HXQ PRO to STANDBY",
        "Test PWM Led ON", "Test PWM Led OFF", "Test Red Leds", "Delay_in_s", "Test Blue Leds",
        "Test VentilatorDipSwitch 4", "Test Input 1 high", "Test Input 2 high", "Set HXQ PRO to STANDBY", "Test Buttonpress",
        "Test Analog Input >", "Test Analog Input <", "Test Analog Input -><-", "Test TempDipSwitch 0", "Test TempDipSwitch 1",
        "Test TempDipSwitch 2", "Test TempDipSwitch 4", "Test TempDipSwitch 8", "Test TempDipSwitch 6",
        "Test VentilatorDipSwitch 1", "Test VentilatorDipSwitch 2", "Test VentilatorDipSwitch 4", "Test VentilatorDipSwitch 8",
        "Test VentilatorDipSwitch 0", "Test EEPromSettings", "Set Ventilatorspeed to X", "Write EEPromSettings",
        "Write EEProm Data", "GOTO", "Write Firmware", "Read DIP", "Test PCBType", "Disconnect HXQ PRO", "Test Sensor D",
        "test FET output 1 LOW", "test FET output 2 LOW", "test FET output 1 HIGH", "test FET output 2 HIGH"};
    return names;
}

StepData ScriptEditor::newStep()
{
    StepData s;
    s.sStepTestName = QStringLiteral("NEW");
    s.fTimeOut = 5;
    return s;
}

void ScriptEditor::SequenceStepsClick()
{
    const int k = m_view.selectedStep();
    // The bound is the length of the list, not of Steps: records past the last step can still hold
    // old data. A negative row must stop here, before the cast to size_t turns it into a huge
    // index.
    if (k < 0 || k >= m_state.StepList.size())
        return;
    const StepData &step = m_state.Steps[size_t(k)];
    m_view.showStepFields(k + 1, step);
    const QString path = m_state.picturePath(step.sImage);
    // Hiding covers both a step without a picture and one that cannot be shown, so the previous
    // step's picture does not stay on screen.
    if (path.isEmpty() || !m_view.showPicture(path))
        m_view.hidePicture();
}

void ScriptEditor::StepNamesChange(const QString &text)
{
    const int k = m_view.selectedStep();
    if (k < 0 || k >= m_state.StepList.size())
        return;
    m_state.StepList[k] = text;   // the record's name follows at the next save
    m_view.setStepText(k, text);
}

bool ScriptEditor::roomForOneMore()
{
    if (m_state.StepList.size() < SequencerState::MaxSteps)
        return true;
    DialogService::instance().messageBox(nullptr,
                                         QStringLiteral("A script holds at most %1 steps; no step was added.").arg(SequencerState::MaxSteps),
                                         QStringLiteral("Attention!"), Dlg::OkOnly, Dlg::Warning);
    return false;
}

// Needs roomForOneMore() beforehand, because the last record moves into slot StepList.size(). The
// loop runs from the end so that no record is overwritten before it is copied: with 3 steps and k
// = 1, 2 goes to 3, 1 goes to 2, and slot 1 takes the new step. With k equal to the count nothing
// moves and the step is appended.
void ScriptEditor::insertAt(int k)
{
    // Records from k on move one place on; results and values stay where they are.
    for (int i = int(m_state.StepList.size()) - 1; i >= k; --i)
        m_state.Steps[size_t(i + 1)].takeScript(m_state.Steps[size_t(i)]);
    StepData &fresh = m_state.Steps[size_t(k)];
    fresh.takeScript(newStep());
    // Record, name list and view must agree before the row is selected, since showing the fields
    // reads all three by the same index.
    m_state.StepList.insert(k, fresh.sStepTestName);
    m_view.insertStepItem(k, fresh.sStepTestName);
    m_view.selectStep(k);
    SequenceStepsClick();
}

void ScriptEditor::NewClick()
{
    const int k = m_view.selectedStep();
    // The room check comes last because it opens a message box; a run in progress or a missing
    // selection ends quietly before it.
    if (refused() || k < 0 || k >= m_state.StepList.size() || !roomForOneMore())
        return;
    insertAt(k);
}

void ScriptEditor::BitBtn8Click()
{
    if (refused() || !roomForOneMore())
        return;
    insertAt(int(m_state.StepList.size()));
}

void ScriptEditor::BitBtn9Click()
{
    const int k = m_view.selectedStep();
    const int n = int(m_state.StepList.size());
    if (refused() || k < 0 || k >= n)
        return;
    // Closes the gap from the front: with 4 steps and k = 1, 2 goes to 1 and 3 goes to 2. Slot 3
    // keeps its old content but lies beyond the shortened list.
    for (int i = k; i + 1 < n; ++i)
        m_state.Steps[size_t(i)].takeScript(m_state.Steps[size_t(i + 1)]);
    m_state.StepList.removeAt(k);
    m_view.removeStepItem(k);
    // Passing true keeps the editor's text out of this save; copied in, the fields of the deleted
    // step could overwrite the record that has just moved to k.
    m_store.Button2Click(true);   // written as the records stand, then loaded again
    // The step after the deleted one now has row k. If the last step was deleted, k equals the new
    // count and the selection is cleared.
    m_view.selectStep(k < m_state.StepList.size() ? k : -1);
    afterSave();
}

void ScriptEditor::Button2Click()
{
    if (refused())
        return;
    m_store.Button2Click();
    afterSave();
}

void ScriptEditor::ReadSettingsFileClick()
{
    if (!refused())
        m_store.ReadSettingsFileClick();
}

void ScriptEditor::BitBtn3Click()
{
    if (!refused())
        (void)m_store.BitBtn3Click();   // nothing picked: nothing changes
}

void ScriptEditor::BitBtn4Click()
{
    if (refused())
        return;
    const QString chosen = DialogService::instance().saveFile(nullptr, QString(), QString(), QString());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // The script keeps its folder; only the name changes.
    m_state.sScriptFile = QFileInfo(chosen).completeBaseName() + QStringLiteral(".ini");
    // Without a selection the store's save returns before writing, so the other branch loads the
    // file of that name as it stands.
    if (m_view.selectedStep() >= 0)
        m_store.Button2Click();   // writes, loads again and keeps the selection
    else
        m_store.ReadSettingsFileClick();
    afterSave();
}

void ScriptEditor::afterSave()
{
    if (m_view.editPageShown())
        markEnabledSteps();
}

void ScriptEditor::markEnabledSteps()
{
    // Only sets marks: a disabled step is passed over, and a mark it already carries is not
    // cleared here.
    for (int i = 0; i < m_state.StepList.size(); ++i)
        if (m_state.Steps[size_t(i)].bEnabled)
            m_view.setStepChecked(i, true);
}

void ScriptEditor::Edit1Click()
{
    m_view.logClear();
    for (int i = 0; i < m_state.StepList.size(); ++i) {
        const StepData &s = m_state.Steps[size_t(i)];
        m_view.logAdd(QString());
        m_view.logAdd(QStringLiteral("Stepname    : ") + s.sStepTestName);
        m_view.logAdd(QStringLiteral("Timeout     : ") + formatFloat(QStringLiteral("0.000"), double(s.fTimeOut)));
        m_view.logAdd(QStringLiteral("Upperlimit  : ") + formatFloat(QStringLiteral("0.000"), s.dUpperLimit));
        m_view.logAdd(QStringLiteral("Lowerlimit  : ") + formatFloat(QStringLiteral("0.000"), s.dLowerLimit));
        m_view.logAdd(QStringLiteral("Stringtest  : ") + s.sStringTest);
        m_view.logAdd(QStringLiteral("Enabled     : ") + (s.bEnabled ? QStringLiteral("1") : QStringLiteral("0")));
        m_view.logAdd(QStringLiteral("Stepcomment : ") + s.sStepComment);
        m_view.logAdd(QString());
        m_view.logAdd(QString(53, u'_'));
    }
}

void ScriptEditor::Steps1Click()
{
    m_view.logClear();
    for (int i = 0; i < m_state.StepList.size(); ++i) {
        const StepData &s = m_state.Steps[size_t(i)];
        // The number printed is the step's index in the whole script, so gaps show the disabled
        // steps: with 0 and 2 enabled the listing has 000 and 002, the same numbers as the file's
        // sections.
        if (s.bEnabled)
            m_view.logAdd(formatFloat(QStringLiteral("000."), i) + QStringLiteral("  : ") + s.sStepTestName + QStringLiteral(" : ")
                          + s.sStepComment);
    }
}

QString ScriptEditor::dailyCode(const QDate &day)
{
    // Digits of the date, mixed so that neighbouring days share no obvious pattern.
    const quint64 n = quint64(day.year()) * 10000 + quint64(day.month()) * 100 + quint64(day.day());
    // For a four-digit year n has eight digits, so the product stays far below the 64-bit limit.
    // The remainder lies between 0 and 999999.
    const quint64 mixed = (n * 2654435761ULL + 97531ULL) % 1000000ULL;
    // Padding keeps the length at six: 42 becomes "000042". The answer is compared as text, so the
    // leading zeros have to be entered.
    return QStringLiteral("%1").arg(mixed, 6, 10, QLatin1Char('0'));
}

bool ScriptEditor::unlocks(const QString &answer, const QString &accessWord, const QDate &today)
{
    // An empty access word means none is set; without this test an empty answer would match it.
    if (!accessWord.isEmpty() && answer == accessWord)
        return true;
    return answer == dailyCode(today);
}
