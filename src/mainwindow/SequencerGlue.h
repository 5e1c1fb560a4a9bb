#pragma once
// Hosts the test sequencer in the program: the main window's state, terminal send, poll
// switch, waits and clock behind the sequencer's host interface, and the sequencer's flags
// answered by its window.
#include <memory>

class ProgramWindows;
class SequencerHost;
class TForm1;
class TSequencer;

namespace SequencerGlue {
// The sequencer's host over the program's windows (the main window and the communication box).
std::unique_ptr<SequencerHost> makeHost(ProgramWindows &windows);
// The main window's sequencer flags answered by the sequencer window, and undone.
void connect(TForm1 &form, TSequencer &sequencer);
void disconnect(TForm1 &form);
}
