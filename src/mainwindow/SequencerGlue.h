#pragma once
// Hosts the test sequencer in the program: the main window's state, terminal send, poll
// switch, waits and clock behind the sequencer's host interface, the sequencer's flags hooks,
// and the double-click on the status display that shows the sequencer and loads its script.
class TSequencer;

namespace SequencerGlue {
// Creates the sequencer window (global Sequencer) hosted by Form1; Form1 exists.
TSequencer *create();
void destroy();
// The main window's double-click on its status display.
void dspConnectionStatusDblClick();
}
