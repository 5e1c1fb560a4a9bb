#pragma once
// The simulator's engine: its state, the line protocol and the pty service loop, shared by
// Simulator.cpp (the public API), SimulatorProtocol.cpp and SimulatorPty.cpp.
#include "Frames.h"
#include "Simulator.h"
#include "UnitModel.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

namespace hxqsim::engine {

inline constexpr size_t kMaxFrame = 1900;
// 38400 baud, 10 bits per character: one byte every 260.4 microseconds.
inline constexpr auto kByteTime = std::chrono::nanoseconds(260417);

struct Unit {
    Memory mem = defaultMemory();
    UnitState st;
    bool silent = false;
    bool inReset = false;
    Clock::time_point resetUntil{};
    int modeBeforeReset = 1;
    Clock::time_point nextAutolog{};
};

struct Chunk {
    std::string bytes;
    Clock::time_point due;      // not before
    int gapMs = 0;              // not before the previous chunk's end + gap
    bool record = false;        // add `frame` to the transcript once written
    std::string frame;
    std::string note;
    size_t written = 0;
};

std::string joinNote(const std::string &a, const std::string &b);

}  // namespace hxqsim::engine

namespace hxqsim {

using engine::Chunk;
using engine::Unit;

struct Simulator::Impl {
    mutable std::mutex m;
    mutable std::condition_variable changed;
    std::thread thread;
    bool running = false;
    bool stopFlag = false;
    int master = -1;
    int wake[2] = {-1, -1};
    std::string device, symlink, error;
    bool plugged = false;
    bool hup = true;
    Clock::time_point t0 = Clock::now();

    std::vector<Unit> units;
    std::deque<Chunk> out;
    Clock::time_point lastWriteEnd{};
    Clock::time_point lineFree{};
    bool outBlocked = false;

    bool pacing = false;
    size_t pieceBytes = 0;   // paced writes of this many bytes; 0: what the line allows
    int latencyMs = 0;
    int resetMs = 2000;
    int autologMs = 3000;
    bool acceptBad = false;

    AckFault ack;
    bool ackActive = false;
    int corruptN = 0;
    std::string garbage;
    bool split = false;
    int splitGapMs = 5;
    bool crlf = false;
    bool cutCopies = false;
    int cutNext = 0;
    bool noise = false;
    std::mt19937 noiseBytes;
    Clock::time_point noiseUntil{};   // the line carries noise up to here
    int oneCharN = 0;
    char oneChar = 'X';
    bool silent = false;
    int lostPeeFirst = -1, lostPeeLast = -1;
    std::map<int, std::string> peeValues;   // memory read replies sent with these values
    struct LineError {
        std::string value;
        int count = 0;   // -1: every reply
    };
    std::map<std::pair<std::string, int>, LineError> lineErrors;   // by code and item

    std::deque<TranscriptEntry> transcript;
    size_t dropped = 0;
    size_t limit = 0;
    std::ofstream tfile;

    std::string rx;
    bool inFrame = false;

    // --- helpers, all called with the lock held ---------------------------------------------
    void poke();
    void record(Direction dir, const std::string &frame, const std::string &note, bool accepted,
                Clock::time_point when);
    void push(std::string bytes, Clock::time_point due, bool rec, std::string frame,
              std::string note, int gapMs = 0);
    // A frame on its way out, with the line faults applied.
    void emit(const std::string &frame, Clock::time_point due, std::string note = {},
              bool isOk = false);
    void reply(const Unit &u, const std::string &code, int item, const std::string &value,
               Clock::time_point due);
    // An acknowledgement, subject to the acknowledgement fault. address is -1 except for WEE.
    void acknowledge(const std::string &frame, int address, Clock::time_point due);
    void informationSet(Unit &u, Clock::time_point due);
    bool addressed(const Unit &u, const Command &c) const;
    // Returns a note for the transcript ("" when all is well).
    std::string unitCommand(Unit &u, const Command &c, Clock::time_point now,
                            Clock::time_point due);
    void handleFrame(const std::string &text, Clock::time_point now);
    void receive(const char *data, size_t n, Clock::time_point now);
    void timers(Clock::time_point now, Clock::time_point &next);
    void makeNoise(Clock::time_point now, Clock::time_point &next);
    void dropOutput(Clock::time_point now);
    // Writes what is due; sets next to when more can go.
    void writeOutput(Clock::time_point now, Clock::time_point &next);
    void readInput(Clock::time_point now);
    void loop();
    bool openPty();
    bool publishSymlink();
    void removeSymlink();
    void closePty();
    Unit &unit(int i);
    const Unit &unit(int i) const { return const_cast<Impl *>(this)->unit(i); }

    std::optional<TranscriptEntry> find(const std::function<bool(const TranscriptEntry &)> &pred,
                                        size_t from) const;
};

}  // namespace hxqsim
