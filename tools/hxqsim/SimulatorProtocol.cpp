// The simulated controllers' side of the line: frames in, replies and acknowledgements out.
#include "Control.h"
#include "SimulatorImpl.h"

#include <stdexcept>
#include <unistd.h>

namespace hxqsim {

namespace engine {

// Turns bytes from the program into frames, runs each good command on the units it addresses and
// queues what they send back. receive() collects a frame, handleFrame() checks and logs it, and
// unitCommand() changes the unit and answers through reply() or acknowledge(). Both end in emit(),
// which applies the line faults and appends chunks to `out`; nothing here writes to the pty
// itself. timers() feeds the same queue with autolog sets and noise. The methods share the queue,
// the transcript and the fault counters without locking, so the caller must hold the lock.
std::string joinNote(const std::string &a, const std::string &b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + ", " + b;
}

}  // namespace engine

using engine::joinNote;
using engine::kMaxFrame;

// Does nothing while the wake descriptor is -1, so output can be queued before it exists. The
// byte's value carries no meaning.
void Simulator::Impl::poke()
{
    if (wake[1] >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(wake[1], &c, 1);
    }
}

void Simulator::Impl::record(Direction dir, const std::string &frame, const std::string &note,
                             bool accepted, Clock::time_point when)
{
    TranscriptEntry e;
    e.time = when;
    e.ms = std::chrono::duration<double, std::milli>(when - t0).count();
    e.direction = dir;
    e.frame = frame;
    e.note = note;
    e.accepted = accepted;
    // Written before the trimming below, so the file also keeps entries that the memory limit
    // drops.
    if (tfile.is_open())
        tfile << transcriptLine(e) << std::endl;
    transcript.push_back(std::move(e));
    // `dropped` keeps indexes stable: with a limit of 100, the 101st entry removes the oldest, and
    // index 100 is then found at position 99.
    if (limit > 0)
        while (transcript.size() > limit) {
            transcript.pop_front();
            ++dropped;
        }
    changed.notify_all();
}

// Only appends; queue order is sending order. It does not wake the service thread, which emit()
// does once after its last chunk.
void Simulator::Impl::push(std::string bytes, Clock::time_point due, bool rec, std::string frame,
                           std::string note, int gapMs)
{
    Chunk c;
    c.bytes = std::move(bytes);
    c.due = due;
    c.gapMs = gapMs;
    c.record = rec;
    c.frame = std::move(frame);
    c.note = std::move(note);
    out.push_back(std::move(c));
}

// A frame on its way out, with the line faults applied.
void Simulator::Impl::emit(const std::string &frame, Clock::time_point due, std::string note,
                           bool isOk)
{
    if (!garbage.empty())
        push(garbage, due, true, garbage, "garbage");
    std::string bytes = frame;
    // "<OK>" goes out as "<O", CR, LF, "K>". The transcript still gets the plain frame, with the
    // note telling the difference.
    if (crlf && bytes.size() >= 2) {
        bytes.insert(bytes.size() / 2, "\r\n");
        note = joinNote(note, "crlf");
    }
    // Only the second half is recorded, so the frame appears once in the transcript, when it is
    // complete. The cut is made after the CR/LF insertion and may fall between those two
    // characters.
    if (split && bytes.size() >= 2) {
        size_t half = bytes.size() / 2;
        push(bytes.substr(0, half), due, false, {}, {});
        push(bytes.substr(half), due, true, frame, joinNote(note, "split"), splitGapMs);
    } else {
        push(bytes, due, true, frame, note);
    }
    // Queued last, so the one-character frame directly follows its acknowledgement, even a split
    // one.
    if (isOk && oneCharN > 0) {
        --oneCharN;
        std::string one = std::string("<") + oneChar + ">";
        push(one, due, true, one, "one-char frame");
    }
    poke();
}

void Simulator::Impl::reply(const Unit &u, const std::string &code, int item,
                            const std::string &value, Clock::time_point due)
{
    bool corrupt = corruptN > 0;
    // One count is used up per reply, also when a line error below replaces the corrupted frame.
    if (corrupt)
        --corruptN;
    // ID and group are read from memory for each reply, so a change through WEA or WEG shows in
    // the next one.
    const int id = u.mem[Cell::NetworkId];
    const char group = static_cast<char>(u.mem[Cell::Group]);
    std::string frame = replyFrame(id, group, code, item, value, corrupt);
    std::string note = corrupt ? "bad checksum" : "";
    if (auto e = lineErrors.find({code, item}); e != lineErrors.end() && e->second.count != 0) {
        // Another value under the true frame's checksum.
        const std::string trueFrame = replyFrame(id, group, code, item, value);
        frame = replyFrame(id, group, code, item, e->second.value);
        // The last four characters are the checksum digits and the closing ">". Taking them from
        // the true frame makes the checksum disagree with the changed value.
        frame.replace(frame.size() - 4, 4, trueFrame.substr(trueFrame.size() - 4));
        note = "line error";
        // A count of -1 is not decremented and stays in force. The entry may be erased only here,
        // after its value has been used.
        if (e->second.count > 0 && --e->second.count == 0)
            lineErrors.erase(e);
    }
    emit(frame, due, note);
    // The cut copy holds 16, 17, 18, then again 16 characters between its brackets. It passes
    // through emit() too, so garbage, splitting and CR/LF apply to it as well.
    if (cutCopies) {
        const size_t length = 16 + static_cast<size_t>(cutNext);
        cutNext = (cutNext + 1) % 3;
        emit("<" + frame.substr(1, length) + ">", due, "cut");
    }
}

// An acknowledgement, subject to the acknowledgement fault. address is -1 except for WEE.
void Simulator::Impl::acknowledge(const std::string &frame, int address, Clock::time_point due)
{
    if (ackActive && (ack.address < 0 || ack.address == address)) {
        bool drop = ack.drop;
        int delay = ack.delayMs;
        // Dropped acknowledgements count as well. With a count of 2 the second one switches the
        // fault off and the third goes out normally; -1 never reaches zero.
        if (ack.count > 0 && --ack.count == 0)
            ackActive = false;
        if (drop)
            return;
        due += std::chrono::milliseconds(delay);
    }
    // Only "<OK>" may trigger the one-character frame; "<IIWEGOK>" does not match.
    emit(frame, due, {}, frame.compare(0, 3, "<OK") == 0);
}

void Simulator::Impl::informationSet(Unit &u, Clock::time_point due)
{
    // Counted before the replies are built, so the set already carries its own number.
    ++u.st.sampleCounter;
    for (int item = 1; item <= 99; ++item)
        reply(u, "INF", item, infValue(u.mem, u.st, item), due);
}

// ID 999 matches any ID and group 'Z' any group, but both parts must match. A unit with ID 1 and
// group '1' takes 999 with '1', but not 1 with '2'.
bool Simulator::Impl::addressed(const Unit &u, const Command &c) const
{
    bool idOk = c.id == 999 || c.id == u.mem[Cell::NetworkId];
    bool groupOk = c.group == 'Z' || c.group == static_cast<char>(u.mem[Cell::Group]);
    return idOk && groupOk;
}

// Returns a note for the transcript ("" when all is well).
std::string Simulator::Impl::unitCommand(Unit &u, const Command &c, Clock::time_point now,
                                         Clock::time_point due)
{
    const std::string &code = c.code;
    const std::string &p = c.params;
    if (code == "INF") {
        informationSet(u, due);
    } else if (code == "STA") {
        reply(u, "STA", u.st.status & 0xFF, std::to_string(u.st.status & 0xFF), due);
    } else if (code == "NDI") {
        for (int item : {80, 81, 82, 83, 84, 91, 92, 93, 94, 95, 96})
            reply(u, "NDI", item, ndiValue(u.mem, u.st, item), due);
    } else if (code == "PEE") {
        // Addresses inside the lost range are skipped: 10 to 12 leaves out three replies. With
        // both limits at -1 every address lies above the range and all 256 are sent.
        for (int a = 0; a < 256; ++a)
            if (a < lostPeeFirst || a > lostPeeLast) {
                const auto v = peeValues.find(a);
                reply(u, "PEE", a, v != peeValues.end() ? v->second : std::to_string(u.mem[a]), due);
            }
    } else if (code == "WEE") {
        // The first three characters are the address and the rest the value: "231007" writes 7 to
        // cell 231. Fewer than six characters count as a missing value.
        long address = paramNumber(p.substr(0, 3));
        long value = p.size() >= 6 ? paramNumber(p.substr(3)) : -1;
        if (address < 0 || value < 0)
            return "bad parameters";
        if (address > 255)
            return "bad address";
        // Only the low byte is kept, so 300 is stored as 44. The write comes before the
        // acknowledgement and stands even if that is dropped.
        u.mem[address] = static_cast<uint8_t>(value & 0xFF);
        acknowledge("<OK>", address, due);
    } else if (code == "WEA") {
        long id = p.size() >= 3 ? paramNumber(p) : -1;
        if (id < 0 || id > 255)
            return "bad parameters";
        // No acknowledgement is sent. Later frames must use the new ID, or 999, to reach the unit.
        u.mem[Cell::NetworkId] = static_cast<uint8_t>(id);
    } else if (code == "WEG") {
        if (p.size() != 1)
            return "bad parameters";
        u.mem[Cell::Group] = static_cast<uint8_t>(p[0]);
        // Address -1 means that an acknowledgement fault limited to one memory address leaves this
        // one alone.
        acknowledge("<IIWEGOK>", -1, due);
    } else if (code == "AL0") {
        u.st.autolog = false;
    } else if (code == "RST") {
        // Nothing is answered. handleFrame() skips the unit until timers() ends the reset, which
        // needs the mode saved here to choose the start-up mode.
        u.inReset = true;
        u.resetUntil = now + std::chrono::milliseconds(resetMs);
        u.modeBeforeReset = u.st.mode;
    } else if (int mode = modeForCommand(code); mode > 0) {
        u.st.mode = mode;
    } else if (code == "TSI") {
        // The inputs travel in the item number and the board type in the value: opto1 and sensorD
        // together give item 5.
        int bits = (u.st.opto1 ? 1 : 0) | (u.st.opto2 ? 2 : 0) | (u.st.sensorD ? 4 : 0);
        reply(u, "TSI", bits, std::to_string(u.st.boardType), due);
    } else if (code == "RRT") {
        reply(u, "RRT", 0, formatNumber(u.st.roomTemp, 2), due);
    } else if (code == "RWT") {
        reply(u, "RWT", 0, formatNumber(u.st.waterTemp, 2), due);
    } else if (code == "TSO") {
        if (p.size() != 2 || !allDigits(p))
            return "bad parameters";
        // "37" means channel 3, level 7, and looks up reading 37 before falling back to analog[3].
        // One digit keeps the channel within the 20 entries.
        int channel = p[0] - '0', level = p[1] - '0';
        auto r = u.st.outputReadings.find(channel * 10 + level);
        int value = r != u.st.outputReadings.end() ? r->second : u.st.analog[channel];
        reply(u, "TSO", channel, std::to_string(value), due);
    } else if (code == "RAI") {
        long number = paramNumber(p);
        // Checked before narrowing to int, as the number indexes the 20 analog readings.
        if (number < 0 || number > 19)
            return "bad channel";
        int channel = static_cast<int>(number);
        reply(u, "RAI", channel, std::to_string(u.st.analog[channel]), due);
    } else if (code == "RDS") {
        reply(u, "RDS", u.st.tempDip, std::to_string(u.st.ventDip), due);
    } else if (code == "TBF") {
        reply(u, "TBF", 1, std::to_string(u.st.buttonState), due);
    } else if (code == "SVS") {
        long speed = paramNumber(p);
        if (speed < 0)
            return "bad parameters";
        u.st.lastSvsSpeed = static_cast<int>(speed);
        acknowledge("<OK>", -1, due);
    } else if (code == "DIV" || code == "DIM") {
        long level = paramNumber(p);
        if (level < 0)
            return "bad parameters";
        u.st.pwmLed = static_cast<int>(level);
    } else if (code == "TRL" || code == "TBL") {
        // LED tests: the operator looks at the unit; nothing goes back on the line
    } else {
        return "unknown command";
    }
    return {};
}

void Simulator::Impl::handleFrame(const std::string &text, Clock::time_point now)
{
    const std::string frame = "<" + text + ">";
    Command c = parseCommand(text);
    std::string note;
    if (!c.checksumOk) {
        if (!acceptBad) {
            record(Direction::FromProgram, frame, "bad checksum", false, now);
            return;
        }
        note = "bad checksum (accepted)";
    }
    if (!c.isCommand) {
        record(Direction::FromProgram, frame, joinNote(note, "not a command"), false, now);
        return;
    }
    // Still marked as accepted, so received() finds the command although no unit acts on it.
    if (silent || noise) {
        record(Direction::FromProgram, frame, joinNote(note, noise ? "noise only" : "silent"), true,
               now);
        return;
    }
    const Clock::time_point due = now + std::chrono::milliseconds(latencyMs);
    bool any = false;
    std::string unitNote;
    for (Unit &u : units) {
        if (!addressed(u, c))
            continue;
        any = true;
        if (u.silent) {
            unitNote = joinNote(unitNote, "unit silent");
            continue;
        }
        if (u.inReset) {
            unitNote = joinNote(unitNote, "resetting");
            continue;
        }
        std::string n = unitCommand(u, c, now, due);
        // Units that report the same problem add its note only once.
        if (!n.empty() && unitNote.find(n) == std::string::npos)
            unitNote = joinNote(unitNote, n);
    }
    if (!any)
        unitNote = "not addressed";
    // Recorded after the units have run, but ahead of their replies, which are only queued so far
    // and enter the transcript once written.
    record(Direction::FromProgram, frame, joinNote(note, unitNote), true, now);
}

// `rx` and `inFrame` outlast the call, so a frame may arrive over several reads. A new "<"
// discards an unfinished frame, and bytes outside a frame are ignored.
void Simulator::Impl::receive(const char *data, size_t n, Clock::time_point now)
{
    for (size_t i = 0; i < n; ++i) {
        char b = data[i];
        if (b == '<') {
            inFrame = true;
            rx.clear();
        } else if (!inFrame || b == '\r' || b == '\n') {
            continue;
        } else if (b == '>') {
            inFrame = false;
            handleFrame(rx, now);
            rx.clear();
        } else {
            rx += b;
            // Character 1901 ends the attempt: the first 40 characters are logged and the rest is
            // skipped until the next "<".
            if (rx.size() > kMaxFrame) {
                record(Direction::FromProgram, "<" + rx.substr(0, 40) + "...", "oversize", false,
                       now);
                inFrame = false;
                rx.clear();
            }
        }
    }
}

// Lowers `next` to the earliest moment at which something here falls due, and never raises it.
void Simulator::Impl::timers(Clock::time_point now, Clock::time_point &next)
{
    auto earlier = [&next](Clock::time_point t) { next = std::min(next, t); };
    for (Unit &u : units) {
        if (u.inReset) {
            if (now >= u.resetUntil) {
                u.inReset = false;
                u.st.mode = startupMode(u.mem, u.modeBeforeReset);
                u.st.sampleCounter = 0;
            } else {
                earlier(u.resetUntil);
            }
        }
        if (!u.st.autolog) {
            // Clearing the time makes autolog wait a full period when it is switched on again,
            // instead of sending at once.
            u.nextAutolog = {};
            continue;
        }
        if (u.nextAutolog == Clock::time_point{})
            u.nextAutolog = now + std::chrono::milliseconds(autologMs);
        if (now >= u.nextAutolog) {
            if (!u.inReset && !u.silent && !silent && !noise)
                informationSet(u, now);
            // Counted from now rather than from the missed time, so a late pass sends one set and
            // not a burst. The period also runs on while the unit is silent or resetting.
            u.nextAutolog = now + std::chrono::milliseconds(autologMs);
        }
        earlier(u.nextAutolog);
    }
    makeNoise(now, next);
}

void Simulator::Impl::makeNoise(Clock::time_point now, Clock::time_point &next)
{
    if (!noise)
        return;
    // Catch up with the line; after a stall of more than a second, start again from now.
    if (noiseUntil == Clock::time_point{} || now - noiseUntil > std::chrono::seconds(1))
        noiseUntil = now;
    // Whole bytes only: 5 ms gives 19 bytes. noiseUntil advances by just those, so the remaining
    // time counts towards the next pass and the rate stays true.
    const auto count = (now - noiseUntil) / engine::kByteTime;
    if (count > 0) {
        std::string bytes(static_cast<size_t>(count), '\0');
        for (char &b : bytes)
            b = static_cast<char>(noiseBytes() & 0xFF);
        push(std::move(bytes), now, false, {}, {});
        noiseUntil += count * engine::kByteTime;
    }
    next = std::min(next, now + std::chrono::milliseconds(5));
}

// The reference points into `units`, so adding a unit can invalidate it.
Unit &Simulator::Impl::unit(int i)
{
    if (i < 0 || i >= static_cast<int>(units.size()))
        throw std::out_of_range("hxqsim: no unit " + std::to_string(i));
    return units[static_cast<size_t>(i)];
}

std::optional<TranscriptEntry> Simulator::Impl::find(
    const std::function<bool(const TranscriptEntry &)> &pred, size_t from) const
{
    // Converts an overall index to a position: from 120 with 100 dropped starts at 20. An index
    // already dropped starts at the oldest entry kept.
    size_t start = from > dropped ? from - dropped : 0;
    for (size_t i = start; i < transcript.size(); ++i)
        if (pred(transcript[i]))
            return transcript[i];
    return std::nullopt;
}

}  // namespace hxqsim
