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
// Encodes the text of a settings table (.hxqp) into mem. A value that is not a number or does
// not fit its cell refuses the whole table (false, mem unchanged, error says which).
bool encodeSettingsTable(const std::string &text, Memory &mem, std::string *error = nullptr);

// Reads a whole file of at most limit bytes; false (with the reason) when it cannot be read or
// is larger, so that a device such as /dev/zero is refused instead of read for ever.
bool readFileLimited(const std::string &path, size_t limit, std::string &out, std::string *error = nullptr);
constexpr size_t TableFileLimit = 1 << 20;     // a settings table is a few kilobytes
constexpr size_t MemoryFileLimit = 64 << 10;   // 256 numbers

}  // namespace hxqsim
