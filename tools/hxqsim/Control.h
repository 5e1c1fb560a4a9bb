#pragma once
// Line commands that drive a simulator: the standalone program's stdin and Simulator::command.
#include <string>

namespace hxqsim {
class Simulator;
struct TranscriptEntry;

// Runs one command line; returns "OK", "ERR <reason>" or the requested data.
std::string runControlCommand(Simulator &sim, const std::string &line);
std::string controlHelp();
// One transcript entry as a line: milliseconds, direction, frame and, in brackets, the note.
std::string transcriptLine(const TranscriptEntry &e);
}
