#pragma once
// Loading, saving and picking the test script. Problems are reported by message boxes.
#include "SequencerState.h"
#include "SequencerView.h"

class ScriptStore {
public:
    ScriptStore(SequencerState &state, SequencerView &view) : m_state(state), m_view(view) {}

    // Loads sScriptDir + sScriptFile into Info, Steps and the step list, computes its checksum
    // and compares it with the stored one; a missing file first offers the open dialog.
    void ReadSettingsFileClick();
    // Takes the selected step from the editor, rewrites the whole script (a temporary file that
    // replaces it) and loads it again. With no step selected only the change date is set,
    // unless withoutSelection (a step deletion), which writes the records as they stand.
    void Button2Click(bool withoutSelection = false);
    // "Load file": picks a script and with it the picture and result folders, and loads it.
    // False when nothing was picked.
    bool BitBtn3Click();

private:
    SequencerState &m_state;
    SequencerView &m_view;
};
