#pragma once
// Hosts the test sequencer in the program: the main window's state, terminal send, poll
// switch, waits and clock behind the sequencer's host interface, and the sequencer's flags
// hooks.
class TSequencer;

namespace SequencerGlue {
// Creates the sequencer window (global Sequencer) hosted by Form1; Form1 exists.
TSequencer *create();
void destroy();
}
