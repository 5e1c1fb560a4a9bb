#pragma once
// The script editor of the sequencer window: the selected step's fields, insert, add, delete
// and rename of steps, save, reload, "Load file" and "Save as", the two listings of the step
// list, and the checksum edit mode's access check. The file itself is read and written by
// ScriptStore. While a run is active nothing here changes the script.
#include "ScriptStore.h"
#include "SequencerState.h"
#include "SequencerView.h"
#include <QDate>
#include <functional>

class ScriptEditor {
public:
    ScriptEditor(SequencerState &state, SequencerView &view, ScriptStore &store, std::function<bool()> runActive)
        : m_state(state), m_view(view), m_store(store), m_runActive(std::move(runActive))
    {
    }

    // The names offered by the step-name box, in order (duplicates included).
    static const QStringList &catalogue();
    // A new step: "NEW", time-out 5, limits 0, disabled, no texts.
    static StepData newStep();

    void SequenceStepsClick();                   // shows the selected step's fields and picture
    void StepNamesChange(const QString &text);   // renames the selected list item
    void NewClick();                             // "Insert step": a new step before the selected one
    void BitBtn8Click();                         // "Add step": a new step at the end
    void BitBtn9Click();                         // "Delete step": the selected step, then saved
    void Button2Click();                         // "Save (Ctrl+S)"
    void ReadSettingsFileClick();                // "Reload" (Ctrl+R), and the main window's load
    void BitBtn3Click();                         // "Load file"
    void BitBtn4Click();                         // "Save as"
    void Edit1Click();                           // "Report": every step with its fields
    void Steps1Click();                          // "Steps": the enabled steps
    // Edit page shown: the check marks of the enabled steps are set.
    void markEnabledSteps();

    // The answer that switches the checksum edit mode on: the access word (when set) or the
    // code of the day.
    static bool unlocks(const QString &answer, const QString &accessWord, const QDate &today);
    // The six-digit code of a day.
    static QString dailyCode(const QDate &day);

private:
    bool refused() const { return m_runActive && m_runActive(); }
    bool roomForOneMore();
    void insertAt(int index);
    void afterSave();

    SequencerState &m_state;
    SequencerView &m_view;
    ScriptStore &m_store;
    std::function<bool()> m_runActive;
};
