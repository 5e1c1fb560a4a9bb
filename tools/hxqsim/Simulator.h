#pragma once
// Simulated HXQ PRO controller(s) on a pseudo-terminal.
//
// The simulator opens a pty master (raw, 38400 8N1), publishes the slave's device path (and an
// optional stable symlink) and answers frames like one or more controllers on one line. It serves
// from its own thread; every public call is thread-safe and may be made from any thread.
//
// Units are addressed in this API by their index (the order in which they were added, from 0;
// an index that names no unit throws std::out_of_range);
// their network ID and group live in their settings memory (cells 231 and 230) and may change
// through the line (WEA, WEG, WEE) or through the API.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hxqsim {

using Clock = std::chrono::steady_clock;
using Memory = std::array<uint8_t, 256>;

enum class Direction {
    FromProgram,   // received by the simulator (sent by the program under test)
    ToProgram      // sent by the simulator
};

struct TranscriptEntry {
    Clock::time_point time;   // when the frame was complete on the line
    double ms = 0;            // milliseconds since start()
    Direction direction = Direction::FromProgram;
    std::string frame;        // the frame as on the line, "<" ... ">" (received: CR/LF removed)
    std::string note;         // empty, or what happened to it: "bad checksum", "not addressed",
                              // "unknown command", "garbage", "oversize", ...
    bool accepted = false;    // received: a command frame whose checksum is good (or accepted)
    // Received command frames: the body between "<" and the checksum, e.g. "PCU999HXQ999ZINF".
    std::string body() const;
    // Received command frames: the command code (body characters 13 to 15), else "".
    std::string code() const;
};

struct UnitConfig {
    int id = 1;                 // network ID (stored in memory cell 231)
    char group = '1';           // group character (stored in memory cell 230)
    std::string version = "2.2";  // firmware version, INF 54
    int deviceType = 1;         // NDI 96: 1 HXQ PRO, 2 Solmara heating, 3 thermostat mode, ...
};

// The live state of a unit besides its settings memory. Items that the memory holds (profiles,
// start-up mode, ID, group, pipe system, production block, ...) are reported from the memory.
struct UnitState {
    std::string version = "2.2";  // INF 54
    int deviceType = 1;           // NDI 96
    int mode = 1;                 // INF 33: 1 off, 4 heating, 5 boost, 6-8 refresh, 15-17 levels
    int status = 0;               // STA item and INF 55
    double roomTemp = 21.0;       // INF 29
    double avgRoomTemp = 21.0;    // INF 30
    double avgRoomTempXTime = 21.0;  // INF 87
    double waterTemp = 45.0;      // INF 35
    double avgWaterTemp = 45.0;   // INF 36
    bool roomSensorConnected = true;   // INF 32
    bool waterSensorConnected = true;  // INF 37
    int trend = 4;                // INF 31
    int boostStatus = 13;         // INF 34
    double setpoint1 = 20.0, setpoint2 = 21.0, setpoint3 = 22.0;  // INF 94-96
    int fanSpeed = 0;             // INF 38, rpm
    int tempDip = 9;              // INF 15, RDS item; selects the temperature profile reported
    int ventDip = 3;              // INF 40, RDS value; selects the ventilator profile reported
    bool input1 = false;          // input 1 high: the unit reports mode 4 (heating)
    bool input2 = false;          // input 2 high: the unit reports mode 6 (refresh 1)
    int buttonState = 0;          // TBF item 1
    int boardType = 3;            // TSI value
    bool opto1 = false, opto2 = false, sensorD = false;  // TSI item bits 0, 1, 2
    std::array<int, 20> analog{};  // RAI / TSO readings by channel
    std::map<int, int> outputReadings;  // TSO reading by channel*10+level; else analog[channel]
    bool autolog = false;         // INF 86; unsolicited information sets while on
    int sampleCounter = 0;        // INF 39, counts up with every information set
    std::array<int, 5> testInfo{};  // NDI 80-84
    int testResult = 165;         // NDI 95
    int lastSvsSpeed = -1;        // last SVS speed received
    int pwmLed = -1;              // last DIV/DIM value received
    std::map<int, std::string> infOverride;  // INF item -> value text, wins over everything
    std::map<int, std::string> ndiOverride;  // NDI item -> value text
};

// Fault on acknowledgements ("<OK>" for WEE and SVS, "<IIWEGOK>" for WEG).
struct AckFault {
    bool drop = false;    // drop the acknowledgement (the write is still stored)
    int delayMs = 0;      // else delay it by this much
    int count = -1;       // -1: every acknowledgement; N: only the next N affected ones
    int address = -1;     // -1: any; else only WEE acknowledgements of this memory address
};

// The settings memory image a unit starts with: the default settings table, ID 1, group '1',
// marker 165 at 250 and a production block.
Memory defaultMemory();

// Frame checksum: add each character's 8-bit code modulo 256, then XOR with 0xA6.
uint8_t checksum(const std::string &text);

class Simulator {
public:
    Simulator();
    ~Simulator();   // stops
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // --- life cycle ------------------------------------------------------------------------
    // Opens the pty (and publishes symlink if given) and starts serving. A unit with ID 1 and
    // group '1' is added when none has been added. False on failure (see lastError()).
    bool start(const std::string &symlink = {});
    void stop();
    bool running() const;
    std::string devicePath() const;   // the slave device, e.g. /dev/pts/7 ("" while unplugged)
    std::string symlinkPath() const;
    std::string lastError() const;

    // Control command in the same language as the standalone program's stdin; returns the
    // answer text ("OK ..." or "ERR ...", or the requested data).
    std::string command(const std::string &line);

    // --- units -----------------------------------------------------------------------------
    // Returns the unit index. An ID outside 0 to 255 (one memory cell) throws std::invalid_argument,
    // in setUnitId too.
    int addUnit(const UnitConfig &config = {});
    int unitCount() const;
    int unitIndexById(int id) const;              // -1 when no unit has that ID now
    int unitId(int unit) const;
    char unitGroup(int unit) const;
    void setUnitId(int unit, int id);             // writes memory cell 231
    void setUnitGroup(int unit, char group);      // writes memory cell 230
    UnitState state(int unit) const;
    void setState(int unit, const UnitState &s);
    // Runs change on the unit's state under the simulator's lock: it must not call the simulator.
    void updateState(int unit, const std::function<void(UnitState &)> &change);
    Memory memory(int unit) const;
    uint8_t memoryCell(int unit, int address) const;
    void setMemory(int unit, const Memory &m);
    void setMemoryCell(int unit, int address, uint8_t value);
    // Loads a raw list of 256 numbers (whitespace/comma separated); false on a bad list.
    bool loadMemoryList(int unit, const std::string &text);
    // Encodes a settings table file (.hxqp INI) into the memory, as a full write would;
    // cells that the table does not cover keep their values. False (memory unchanged, error
    // says why) when the file cannot be read, is larger than a table can be, or holds a value
    // that is not a number or does not fit its cell.
    bool loadSettingsTable(int unit, const std::string &path, std::string *error = nullptr);
    bool resetting(int unit) const;   // inside the silent time after RST

    // --- line behaviour --------------------------------------------------------------------
    // 38400 baud: about 3.84 bytes per ms. pieceBytes 0: each write carries what the line has
    // carried since the last (up to 16 bytes). pieceBytes N: each write carries N bytes of a frame
    // (its last piece may be shorter), the next when the line has carried them, as a USB serial
    // adapter hands them on.
    void setPacing(bool on, int pieceBytes = 0);
    void setLatencyMs(int ms);               // delay before a reply starts (default 0)
    void setResetSilenceMs(int ms);          // silence after RST (default 2000)
    void setAutologIntervalMs(int ms);       // period of autolog information sets (default 3000)
    void setAcceptBadChecksum(bool on);      // default off: bad frames are logged and ignored

    // --- faults ----------------------------------------------------------------------------
    void setAckFault(const AckFault &f);
    void clearAckFault();
    void corruptChecksums(int frames);       // the next N data frames carry a wrong checksum
    void setGarbage(const std::string &text);  // written before every frame; "" turns it off
    void setSplitFrames(bool on, int gapMs = 5);  // each frame in two writes, gapMs apart
    void setCrLfInFrames(bool on);           // "\r\n" inserted in the middle of every frame
    // Every data reply is followed by a copy of it cut to 16, 17 or 18 characters (in turn).
    void setCutCopies(bool on);
    // No controller, only noise: random bytes at the line rate (38400 baud) and no answer to
    // anything; the same seed gives the same bytes. Noise is not in the transcript.
    void setNoise(bool on, uint32_t seed = 1);
    void oneCharFrameAfterOk(int times = 1, char c = 'X');  // "<c>" right after the next "<OK>"s
    void setSilent(bool on);                 // the whole line stays silent
    void setUnitSilent(int unit, bool on);   // one unit stays silent
    // Memory read replies for the addresses first to last are not sent (first -1: all are sent).
    void loseMemoryReplies(int first, int last);
    // Memory read replies for this address carry this value text instead of the cell's.
    void setMemoryReplyValue(int address, const std::string &value);
    // A line error: the next `count` replies of this code and item (-1: every one) carry this
    // value text and the checksum of the true frame, as when the line changes a digit.
    void setLineError(const std::string &code, int item, const std::string &value, int count = 1);
    void clearFaults();                      // all of the above back to normal

    // One-shot writes (queued behind pending output).
    void sendOversizeFrame(int length = 2000);   // "<" and length characters, no ">"
    void sendShortFrame(int unit, const std::string &code, int item);  // 19-char data frame
    void sendReply(int unit, const std::string &code, int item, const std::string &value);
    void sendInfoText(const std::string &text);  // "<II" + text + ">"
    void sendRaw(const std::string &bytes);      // exactly these bytes
    void pressButton(int unit, int state);       // sets the button state, sends a TBF item 1 reply
    void sendInformationSet(int unit);           // unsolicited INF 1..99

    // Unplug: close the master (the program's next read fails) and remove the symlink.
    // Replug: open a new pty and point the same symlink at it.
    void unplug();
    bool replug();
    bool plugged() const;
    bool programConnected() const;   // the program has the slave open (no hangup seen)

    // --- transcript --------------------------------------------------------------------------
    std::vector<TranscriptEntry> transcript() const;
    size_t transcriptSize() const;
    void clearTranscript();
    void setTranscriptFile(const std::string &path);   // appended line by line; "" = off
    // Keep at most this many entries in memory (0 = all, the default). Indexes (`from`,
    // transcriptSize()) count every entry ever made, also the ones no longer kept.
    void setTranscriptLimit(size_t entries);
    // Received command frames (checksum good or accepted) from index `from` on.
    std::vector<TranscriptEntry> received(size_t from = 0) const;
    // Blocks until an entry at index >= from satisfies pred, or timeout. Do not call it on the
    // thread whose event loop the program under test needs; poll with findEntry there instead.
    std::optional<TranscriptEntry> waitFor(const std::function<bool(const TranscriptEntry &)> &pred,
                                           int timeoutMs, size_t from = 0) const;
    std::optional<TranscriptEntry> findEntry(const std::function<bool(const TranscriptEntry &)> &pred,
                                             size_t from = 0) const;
    // Convenience: a received command frame with this code (e.g. "WEE"), index >= from.
    std::optional<TranscriptEntry> waitForReceived(const std::string &code, int timeoutMs,
                                                   size_t from = 0) const;
    size_t countReceived(const std::string &code, size_t from = 0) const;

    struct Impl;
private:
    std::unique_ptr<Impl> d;
};

}  // namespace hxqsim
