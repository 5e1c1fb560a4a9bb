/*
 * Implements the public side of the simulator: one background thread runs d->loop(), while callers
 * on other threads change and read the shared Impl. The mutex d->m guards that state, and the
 * methods here either lock it or call others that do, so none may be called with it already held.
 * Changes that should take effect soon are followed by d->poke(). start opens the pseudo-terminal
 * and launches the thread, stop joins it before closing anything, and unplug and replug swap only
 * the terminal in between. The transcript records the traffic, and the find and wait methods
 * search it by position.
 */
#include "Simulator.h"
#include "Control.h"
#include "SimulatorImpl.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>

namespace hxqsim {

// ---------------------------------------------------------------------------------------------

std::string TranscriptEntry::body() const
{
    // A frame is "<", body, three checksum digits and ">", so five characters are not body: a
    // frame of 21 has a body of 16. Entries sent by the simulator give an empty string.
    if (direction != Direction::FromProgram || frame.size() < 5 || frame.front() != '<' ||
        frame.back() != '>')
        return {};
    return frame.substr(1, frame.size() - 5);
}

std::string TranscriptEntry::code() const
{
    std::string b = body();
    // The same layout as in parseCommand: the code follows nine prefix characters, three of ID and
    // one of group.
    if (b.size() < 16 || b.compare(0, 9, "PCU999HXQ") != 0)
        return {};
    return b.substr(13, 3);
}

// ---------------------------------------------------------------------------------------------

Simulator::Simulator() : d(std::make_unique<Impl>()) {}

// The thread works on Impl, so it must be joined before d is destroyed; destroying a joinable
// std::thread would also end the process.
Simulator::~Simulator() { stop(); }

bool Simulator::start(const std::string &symlink)
{
    std::lock_guard<std::mutex> lk(d->m);
    // A second start succeeds without doing anything, so its symlink argument is ignored.
    if (d->running)
        return true;
    // Without an earlier addUnit there is still one default unit to talk to.
    if (d->units.empty())
        d->units.emplace_back();
    if (::pipe2(d->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        d->error = "pipe failed";
        return false;
    }
    d->symlink = symlink;
    d->t0 = Clock::now();
    // On failure, undo what was opened and mark both pipe ends as closed, so that start can be
    // tried again.
    if (!d->openPty() || !d->publishSymlink()) {
        d->closePty();
        ::close(d->wake[0]);
        ::close(d->wake[1]);
        d->wake[0] = d->wake[1] = -1;
        return false;
    }
    d->stopFlag = false;
    d->running = true;
    d->thread = std::thread([this] { d->loop(); });
    return true;
}

void Simulator::stop()
{
    {
        std::lock_guard<std::mutex> lk(d->m);
        if (!d->running || d->stopFlag)
            return;   // not running, or another thread is stopping it
        d->stopFlag = true;
        d->poke();
    }
    // Joined with the mutex released, so the thread can still take it on its way out. running
    // stays true until the join is over, which keeps a start in the meantime from launching a
    // second thread. The terminal and pipe are closed only when the thread can no longer use them.
    d->thread.join();
    std::lock_guard<std::mutex> lk(d->m);
    d->running = false;
    d->closePty();
    d->removeSymlink();
    ::close(d->wake[0]);
    ::close(d->wake[1]);
    d->wake[0] = d->wake[1] = -1;
}

bool Simulator::running() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->running;
}

std::string Simulator::devicePath() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->device;
}

std::string Simulator::symlinkPath() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->symlink;
}

std::string Simulator::lastError() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->error;
}

// Takes no lock, since the command calls public methods that lock for themselves.
std::string Simulator::command(const std::string &line) { return runControlCommand(*this, line); }

// --- units ------------------------------------------------------------------------------------

// A network ID lives in one memory cell.
static uint8_t idCell(int id)
{
    // Refused rather than narrowed: 256 would otherwise wrap to ID 0.
    if (id < 0 || id > 255)
        throw std::invalid_argument("network ID " + std::to_string(id) + " is not 0 to 255");
    return static_cast<uint8_t>(id);
}

int Simulator::addUnit(const UnitConfig &config)
{
    // Checked first, so a bad ID throws before a unit is added. Duplicate IDs are accepted.
    uint8_t id = idCell(config.id);
    std::lock_guard<std::mutex> lk(d->m);
    Unit u;
    u.mem[Cell::NetworkId] = id;
    u.mem[Cell::Group] = static_cast<uint8_t>(config.group);
    u.st.version = config.version;
    u.st.deviceType = config.deviceType;
    // Must follow the two cell writes above, as the mode is worked out from the unit's memory.
    u.st.mode = startupMode(u.mem, 1);
    d->units.push_back(std::move(u));
    return static_cast<int>(d->units.size()) - 1;
}

int Simulator::unitCount() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return static_cast<int>(d->units.size());
}

int Simulator::unitIndexById(int id) const
{
    std::lock_guard<std::mutex> lk(d->m);
    // The first match wins when IDs are shared. An id outside 0 to 255 can match no cell and gives
    // -1.
    for (size_t i = 0; i < d->units.size(); ++i)
        if (d->units[i].mem[Cell::NetworkId] == id)
            return static_cast<int>(i);
    return -1;
}

int Simulator::unitId(int unit) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->unit(unit).mem[Cell::NetworkId];
}

char Simulator::unitGroup(int unit) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return static_cast<char>(d->unit(unit).mem[Cell::Group]);
}

// No lock here: setMemoryCell takes it, and a std::mutex must not be locked twice by one thread.
void Simulator::setUnitId(int unit, int id) { setMemoryCell(unit, Cell::NetworkId, idCell(id)); }

void Simulator::setUnitGroup(int unit, char group)
{
    setMemoryCell(unit, Cell::Group, static_cast<uint8_t>(group));
}

UnitState Simulator::state(int unit) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->unit(unit).st;
}

// Replaces the whole state. A caller that reads with state, edits and writes back here can
// overwrite a change made in between; updateState avoids that.
void Simulator::setState(int unit, const UnitState &s)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->unit(unit).st = s;
    d->poke();
}

// Reads and edits under one lock. change must not call methods of this simulator, which would lock
// the mutex again. If it throws, the mutex is freed but edits already made remain.
void Simulator::updateState(int unit, const std::function<void(UnitState &)> &change)
{
    std::lock_guard<std::mutex> lk(d->m);
    change(d->unit(unit).st);
    d->poke();
}

Memory Simulator::memory(int unit) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->unit(unit).mem;
}

uint8_t Simulator::memoryCell(int unit, int address) const
{
    std::lock_guard<std::mutex> lk(d->m);
    // A negative address becomes a huge size_t, so at() refuses it like one past the end.
    return d->unit(unit).mem.at(static_cast<size_t>(address));
}

void Simulator::setMemory(int unit, const Memory &m)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->unit(unit).mem = m;
}

void Simulator::setMemoryCell(int unit, int address, uint8_t value)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->unit(unit).mem.at(static_cast<size_t>(address)) = value;
}

bool Simulator::loadMemoryList(int unit, const std::string &text)
{
    std::lock_guard<std::mutex> lk(d->m);
    return parseMemoryList(text, d->unit(unit).mem);
}

bool Simulator::loadSettingsTable(int unit, const std::string &path, std::string *error)
{
    std::string text;   // read before taking the lock: the line is served meanwhile
    if (!readFileLimited(path, TableFileLimit, text, error))
        return false;
    std::lock_guard<std::mutex> lk(d->m);
    return encodeSettingsTable(text, d->unit(unit).mem, error);
}

bool Simulator::resetting(int unit) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->unit(unit).inReset;
}

// --- line behaviour ---------------------------------------------------------------------------

void Simulator::setPacing(bool on, int pieceBytes)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->pacing = on;
    // Clamped before the cast, which would turn -1 into a huge piece size.
    d->pieceBytes = static_cast<size_t>(std::max(0, pieceBytes));
    d->poke();
}

void Simulator::setLatencyMs(int ms)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->latencyMs = std::max(0, ms);
}

void Simulator::setResetSilenceMs(int ms)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->resetMs = std::max(0, ms);
}

void Simulator::setAutologIntervalMs(int ms)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->autologMs = std::max(1, ms);
    // Clears the stored times so that none set under the old interval remains.
    for (Unit &u : d->units)
        u.nextAutolog = {};
    d->poke();
}

void Simulator::setAcceptBadChecksum(bool on)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->acceptBad = on;
}

// --- faults -----------------------------------------------------------------------------------

void Simulator::setAckFault(const AckFault &f)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->ack = f;
    // A fault counts as active only if it can do something: a count of 0, or no drop and a delay
    // of 0, leaves it off. A negative count stays active.
    d->ackActive = f.count != 0 && (f.drop || f.delayMs > 0);
}

void Simulator::clearAckFault()
{
    std::lock_guard<std::mutex> lk(d->m);
    d->ack = {};
    d->ackActive = false;
}

void Simulator::corruptChecksums(int frames)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->corruptN = std::max(0, frames);
}

void Simulator::setGarbage(const std::string &text)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->garbage = text;
}

void Simulator::setSplitFrames(bool on, int gapMs)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->split = on;
    d->splitGapMs = std::max(0, gapMs);
}

void Simulator::setCrLfInFrames(bool on)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->crlf = on;
}

void Simulator::setCutCopies(bool on)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->cutCopies = on;
    // Starts the cutting sequence from the beginning each time the setting is made.
    d->cutNext = 0;
}

void Simulator::setNoise(bool on, uint32_t seed)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->noise = on;
    // Reseeding on each call makes the same seed give the same sequence again.
    d->noiseBytes.seed(seed);
    d->noiseUntil = {};
    d->poke();
}

void Simulator::oneCharFrameAfterOk(int times, char c)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->oneCharN = std::max(0, times);
    d->oneChar = c;
}

void Simulator::setSilent(bool on)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->silent = on;
}

void Simulator::setUnitSilent(int unit, bool on)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->unit(unit).silent = on;
}

void Simulator::loseMemoryReplies(int first, int last)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->lostPeeFirst = first;
    // A negative first switches the range off: (-1, 50) is stored as -1, -1.
    d->lostPeeLast = first < 0 ? -1 : last;
}

void Simulator::setMemoryReplyValue(int address, const std::string &value)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->peeValues[address] = value;
}

void Simulator::setLineError(const std::string &code, int item, const std::string &value, int count)
{
    std::lock_guard<std::mutex> lk(d->m);
    // Keyed by code and item together, so a second call for the same pair replaces both value and
    // count.
    d->lineErrors[{code, item}] = {value, count};
}

// Ends all faults, including the silence of single units. Pacing, latency, reset silence, autolog
// interval and acceptance of bad checksums are line settings, not faults, and keep their values.
void Simulator::clearFaults()
{
    std::lock_guard<std::mutex> lk(d->m);
    d->lineErrors.clear();
    d->lostPeeFirst = d->lostPeeLast = -1;
    d->peeValues.clear();
    d->ack = {};
    d->ackActive = false;
    d->corruptN = 0;
    d->garbage.clear();
    d->split = false;
    d->crlf = false;
    d->cutCopies = false;
    d->noise = false;
    d->oneCharN = 0;
    d->silent = false;
    for (Unit &u : d->units)
        u.silent = false;
}

void Simulator::sendOversizeFrame(int length)
{
    std::lock_guard<std::mutex> lk(d->m);
    // Opens a frame and never closes it: length counts the 'A' characters after "<", and no ">"
    // follows.
    std::string bytes = "<" + std::string(static_cast<size_t>(std::max(0, length)), 'A');
    d->push(bytes, Clock::now(), true, bytes.substr(0, 40) + "...", "oversize");
    d->poke();
}

void Simulator::sendShortFrame(int unit, const std::string &code, int item)
{
    std::lock_guard<std::mutex> lk(d->m);
    const Unit &u = d->unit(unit);
    // Built by hand because replyFrame adds a checksum. ID 5, group 'A', code "TBF" and item 1
    // give "<HXQ005PCU999ATBF001>", with neither value nor checksum.
    std::string frame = "<HXQ" + threeDigits(u.mem[Cell::NetworkId]) + "PCU999" +
                        std::string(1, static_cast<char>(u.mem[Cell::Group])) + code +
                        threeDigits(item) + ">";
    d->emit(frame, Clock::now(), "short");
}

void Simulator::sendReply(int unit, const std::string &code, int item, const std::string &value)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->reply(d->unit(unit), code, item, value, Clock::now());
}

void Simulator::sendInfoText(const std::string &text)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->emit("<II" + text + ">", Clock::now());
}

void Simulator::sendRaw(const std::string &bytes)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->push(bytes, Clock::now(), true, bytes, "raw");
    d->poke();
}

void Simulator::pressButton(int unit, int state)
{
    std::lock_guard<std::mutex> lk(d->m);
    Unit &u = d->unit(unit);
    // State and reply change under one lock, so a reader cannot see the new button state before
    // the reply has been handed over.
    u.st.buttonState = state;
    d->reply(u, "TBF", 1, std::to_string(state), Clock::now());
}

void Simulator::sendInformationSet(int unit)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->informationSet(d->unit(unit), Clock::now());
}

void Simulator::unplug()
{
    std::lock_guard<std::mutex> lk(d->m);
    if (!d->plugged)
        return;
    // Only the terminal and its symlink go; running stays true and the thread lives on, which is
    // what replug requires.
    d->closePty();
    d->removeSymlink();
    d->poke();
}

bool Simulator::replug()
{
    std::lock_guard<std::mutex> lk(d->m);
    if (!d->running)
        return false;
    if (d->plugged)
        return true;
    if (!d->openPty() || !d->publishSymlink())
        return false;
    d->poke();
    return true;
}

bool Simulator::plugged() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->plugged;
}

bool Simulator::programConnected() const
{
    std::lock_guard<std::mutex> lk(d->m);
    if (!d->plugged)
        return false;
    // poll reports POLLHUP even with no events asked for, and the timeout of 0 makes this a plain
    // query. On a pseudo-terminal master a hangup means that nobody has the other side open.
    pollfd p{d->master, 0, 0};
    ::poll(&p, 1, 0);
    return (p.revents & POLLHUP) == 0;
}

// --- transcript -------------------------------------------------------------------------------

std::vector<TranscriptEntry> Simulator::transcript() const
{
    std::lock_guard<std::mutex> lk(d->m);
    return {d->transcript.begin(), d->transcript.end()};
}

size_t Simulator::transcriptSize() const
{
    std::lock_guard<std::mutex> lk(d->m);
    // Counts removed entries too, so positions keep growing across clearTranscript. Take this
    // value before an action and pass it as from to look only at what came after.
    return d->dropped + d->transcript.size();
}

void Simulator::clearTranscript()
{
    std::lock_guard<std::mutex> lk(d->m);
    d->dropped += d->transcript.size();
    d->transcript.clear();
}

void Simulator::setTranscriptFile(const std::string &path)
{
    std::lock_guard<std::mutex> lk(d->m);
    // An open stream must be closed first, as open() on it would fail. An empty path just ends the
    // logging.
    if (d->tfile.is_open())
        d->tfile.close();
    if (!path.empty())
        d->tfile.open(path, std::ios::app);
}

void Simulator::setTranscriptLimit(size_t entries)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->limit = entries;
}

std::vector<TranscriptEntry> Simulator::received(size_t from) const
{
    std::lock_guard<std::mutex> lk(d->m);
    std::vector<TranscriptEntry> r;
    // Turns a lasting position into an index: with 100 entries dropped, from = 120 starts at 20,
    // and from = 50 starts at 0.
    size_t start = from > d->dropped ? from - d->dropped : 0;
    for (size_t i = start; i < d->transcript.size(); ++i)
        if (d->transcript[i].direction == Direction::FromProgram && d->transcript[i].accepted)
            r.push_back(d->transcript[i]);
    return r;
}

std::optional<TranscriptEntry> Simulator::findEntry(
    const std::function<bool(const TranscriptEntry &)> &pred, size_t from) const
{
    std::lock_guard<std::mutex> lk(d->m);
    return d->find(pred, from);
}

std::optional<TranscriptEntry> Simulator::waitFor(
    const std::function<bool(const TranscriptEntry &)> &pred, int timeoutMs, size_t from) const
{
    // pred runs with the mutex held and must not call this simulator. The wait itself releases the
    // mutex, so new entries can arrive.
    std::unique_lock<std::mutex> lk(d->m);
    // Fixed once, so that wakeups for entries that do not match cannot stretch the timeout.
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Looking before waiting finds an entry that is already there, which would bring no
        // further wakeup.
        if (auto e = d->find(pred, from))
            return e;
        // One last look, because an entry may have arrived just as the time ran out.
        if (d->changed.wait_until(lk, deadline) == std::cv_status::timeout)
            return d->find(pred, from);
    }
}

std::optional<TranscriptEntry> Simulator::waitForReceived(const std::string &code, int timeoutMs,
                                                          size_t from) const
{
    return waitFor(
        [&code](const TranscriptEntry &e) {
            return e.direction == Direction::FromProgram && e.accepted && e.code() == code;
        },
        timeoutMs, from);
}

size_t Simulator::countReceived(const std::string &code, size_t from) const
{
    size_t n = 0;
    // received takes the lock and returns copies, so the counting runs without it.
    for (const TranscriptEntry &e : received(from))
        if (e.code() == code)
            ++n;
    return n;
}

}  // namespace hxqsim
