#pragma once
// Hosts the test sequencer in the program: the main window's state, the link's terminal send,
// reset, poll switch, waits, countdown and clock behind the sequencer's host interface, and the
// sequencer's flags answered by its window.
#include <memory>

class LinkController;
class SequencerHost;
class TForm1;
class TSequencer;
class UnitCommands;

namespace SequencerGlue {
// The sequencer's host over the main window's state, the link and its commands.
std::unique_ptr<SequencerHost> makeHost(TForm1 &form, LinkController &link, UnitCommands &commands);
// The main window's sequencer flags answered by the sequencer window (its countdown and its
// message memo among them), and undone.
void connect(TForm1 &form, TSequencer &sequencer);
void disconnect(TForm1 &form);
}
