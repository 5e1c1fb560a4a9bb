#pragma once
// Line commands that drive a simulator: the standalone program's stdin and Simulator::command.
#include <string>

namespace hxqsim {
class Simulator;

// Runs one command line; returns "OK", "ERR <reason>" or the requested data.
std::string runControlCommand(Simulator &sim, const std::string &line);
std::string controlHelp();
}
