#pragma once
// What a simulated unit reports: information and network-information items from its state and
// its settings memory, the default memory image, settings tables encoded into memory.
#include "Simulator.h"

namespace hxqsim {

// Memory cells that the unit's reported items are tied to.
namespace Cell {
constexpr int ProdYear = 140, ProdWeek = 141, BatchLow = 142, BatchHigh = 143;
constexpr int SerialLow = 144, SerialMid = 145, SerialHigh = 146;
constexpr int AutoTSet = 218, StartupMode = 220, Group = 230, NetworkId = 231;
constexpr int PipeSystem = 249, Marker = 250;
}

int reportedMode(const UnitState &st);
std::string infValue(const Memory &mem, const UnitState &st, int item);
std::string ndiValue(const Memory &mem, const UnitState &st, int item);

// Mode code for MSB, MHN, MHB, MC1-3, MH1-3; -1 for any other code.
int modeForCommand(const std::string &code);
// The mode a unit comes up with: the start-up code in memory; 10 keeps the last mode.
int startupMode(const Memory &mem, int lastMode);

bool parseMemoryList(const std::string &text, Memory &mem);
bool encodeSettingsTable(const std::string &path, Memory &mem);

}  // namespace hxqsim
