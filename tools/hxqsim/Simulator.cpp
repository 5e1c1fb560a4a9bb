#include "Simulator.h"
#include "Control.h"
#include "Frames.h"
#include "UnitModel.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace hxqsim {

namespace {

constexpr size_t kMaxFrame = 1900;
// 38400 baud, 10 bits per character: one byte every 260.4 microseconds.
constexpr auto kByteTime = std::chrono::nanoseconds(260417);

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

std::string joinNote(const std::string &a, const std::string &b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + ", " + b;
}


}  // namespace

// ---------------------------------------------------------------------------------------------

std::string TranscriptEntry::body() const
{
    if (direction != Direction::FromProgram || frame.size() < 5 || frame.front() != '<' ||
        frame.back() != '>')
        return {};
    return frame.substr(1, frame.size() - 5);
}

std::string TranscriptEntry::code() const
{
    std::string b = body();
    if (b.size() < 16 || b.compare(0, 9, "PCU999HXQ") != 0)
        return {};
    return b.substr(13, 3);
}

// ---------------------------------------------------------------------------------------------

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
    int oneCharN = 0;
    char oneChar = 'X';
    bool silent = false;
    int lostPeeFirst = -1, lostPeeLast = -1;

    std::deque<TranscriptEntry> transcript;
    size_t dropped = 0;
    size_t limit = 0;
    std::ofstream tfile;

    std::string rx;
    bool inFrame = false;

    // --- helpers, all called with the lock held ---------------------------------------------
    void poke()
    {
        if (wake[1] >= 0) {
            char c = 1;
            [[maybe_unused]] ssize_t n = ::write(wake[1], &c, 1);
        }
    }

    void record(Direction dir, const std::string &frame, const std::string &note, bool accepted,
                Clock::time_point when)
    {
        TranscriptEntry e;
        e.time = when;
        e.ms = std::chrono::duration<double, std::milli>(when - t0).count();
        e.direction = dir;
        e.frame = frame;
        e.note = note;
        e.accepted = accepted;
        if (tfile.is_open())
            tfile << transcriptLine(e) << std::endl;
        transcript.push_back(std::move(e));
        if (limit > 0)
            while (transcript.size() > limit) {
                transcript.pop_front();
                ++dropped;
            }
        changed.notify_all();
    }

    void push(std::string bytes, Clock::time_point due, bool rec, std::string frame,
              std::string note, int gapMs = 0)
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
    void emit(const std::string &frame, Clock::time_point due, std::string note = {},
              bool isOk = false)
    {
        if (!garbage.empty())
            push(garbage, due, true, garbage, "garbage");
        std::string bytes = frame;
        if (crlf && bytes.size() >= 2) {
            bytes.insert(bytes.size() / 2, "\r\n");
            note = joinNote(note, "crlf");
        }
        if (split && bytes.size() >= 2) {
            size_t half = bytes.size() / 2;
            push(bytes.substr(0, half), due, false, {}, {});
            push(bytes.substr(half), due, true, frame, joinNote(note, "split"), splitGapMs);
        } else {
            push(bytes, due, true, frame, note);
        }
        if (isOk && oneCharN > 0) {
            --oneCharN;
            std::string one = std::string("<") + oneChar + ">";
            push(one, due, true, one, "one-char frame");
        }
        poke();
    }

    void reply(const Unit &u, const std::string &code, int item, const std::string &value,
               Clock::time_point due)
    {
        bool corrupt = corruptN > 0;
        if (corrupt)
            --corruptN;
        emit(replyFrame(u.mem[Cell::NetworkId], static_cast<char>(u.mem[Cell::Group]), code, item,
                        value, corrupt),
             due, corrupt ? "bad checksum" : "");
    }

    // An acknowledgement, subject to the acknowledgement fault. address is -1 except for WEE.
    void acknowledge(const std::string &frame, int address, Clock::time_point due)
    {
        if (ackActive && (ack.address < 0 || ack.address == address)) {
            bool drop = ack.drop;
            int delay = ack.delayMs;
            if (ack.count > 0 && --ack.count == 0)
                ackActive = false;
            if (drop)
                return;
            due += std::chrono::milliseconds(delay);
        }
        emit(frame, due, {}, frame.compare(0, 3, "<OK") == 0);
    }

    void informationSet(Unit &u, Clock::time_point due)
    {
        ++u.st.sampleCounter;
        for (int item = 1; item <= 99; ++item)
            reply(u, "INF", item, infValue(u.mem, u.st, item), due);
    }

    bool addressed(const Unit &u, const Command &c) const
    {
        bool idOk = c.id == 999 || c.id == u.mem[Cell::NetworkId];
        bool groupOk = c.group == 'Z' || c.group == static_cast<char>(u.mem[Cell::Group]);
        return idOk && groupOk;
    }

    // Returns a note for the transcript ("" when all is well).
    std::string unitCommand(Unit &u, const Command &c, Clock::time_point now, Clock::time_point due)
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
            for (int a = 0; a < 256; ++a)
                if (a < lostPeeFirst || a > lostPeeLast)
                    reply(u, "PEE", a, std::to_string(u.mem[a]), due);
        } else if (code == "WEE") {
            long address = paramNumber(p.substr(0, 3));
            long value = p.size() >= 6 ? paramNumber(p.substr(3)) : -1;
            if (address < 0 || value < 0)
                return "bad parameters";
            if (address > 255)
                return "bad address";
            u.mem[address] = static_cast<uint8_t>(value & 0xFF);
            acknowledge("<OK>", address, due);
        } else if (code == "WEA") {
            long id = p.size() >= 3 ? paramNumber(p) : -1;
            if (id < 0 || id > 255)
                return "bad parameters";
            u.mem[Cell::NetworkId] = static_cast<uint8_t>(id);
        } else if (code == "WEG") {
            if (p.size() != 1)
                return "bad parameters";
            u.mem[Cell::Group] = static_cast<uint8_t>(p[0]);
            acknowledge("<IIWEGOK>", -1, due);
        } else if (code == "AL0") {
            u.st.autolog = false;
        } else if (code == "RST") {
            u.inReset = true;
            u.resetUntil = now + std::chrono::milliseconds(resetMs);
            u.modeBeforeReset = u.st.mode;
        } else if (int mode = modeForCommand(code); mode > 0) {
            u.st.mode = mode;
        } else if (code == "TSI") {
            int bits = (u.st.opto1 ? 1 : 0) | (u.st.opto2 ? 2 : 0) | (u.st.sensorD ? 4 : 0);
            reply(u, "TSI", bits, std::to_string(u.st.boardType), due);
        } else if (code == "RRT") {
            reply(u, "RRT", 0, formatNumber(u.st.roomTemp, 2), due);
        } else if (code == "RWT") {
            reply(u, "RWT", 0, formatNumber(u.st.waterTemp, 2), due);
        } else if (code == "TSO") {
            if (p.size() != 2 || !allDigits(p))
                return "bad parameters";
            int channel = p[0] - '0', level = p[1] - '0';
            auto r = u.st.outputReadings.find(channel * 10 + level);
            int value = r != u.st.outputReadings.end() ? r->second : u.st.analog[channel];
            reply(u, "TSO", channel, std::to_string(value), due);
        } else if (code == "RAI") {
            long number = paramNumber(p);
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

    void handleFrame(const std::string &text, Clock::time_point now)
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
        if (silent) {
            record(Direction::FromProgram, frame, joinNote(note, "silent"), true, now);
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
            if (!n.empty() && unitNote.find(n) == std::string::npos)
                unitNote = joinNote(unitNote, n);
        }
        if (!any)
            unitNote = "not addressed";
        record(Direction::FromProgram, frame, joinNote(note, unitNote), true, now);
    }

    void receive(const char *data, size_t n, Clock::time_point now)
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
                if (rx.size() > kMaxFrame) {
                    record(Direction::FromProgram, "<" + rx.substr(0, 40) + "...", "oversize", false,
                           now);
                    inFrame = false;
                    rx.clear();
                }
            }
        }
    }

    void timers(Clock::time_point now, Clock::time_point &next)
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
                u.nextAutolog = {};
                continue;
            }
            if (u.nextAutolog == Clock::time_point{})
                u.nextAutolog = now + std::chrono::milliseconds(autologMs);
            if (now >= u.nextAutolog) {
                if (!u.inReset && !u.silent && !silent)
                    informationSet(u, now);
                u.nextAutolog = now + std::chrono::milliseconds(autologMs);
            }
            earlier(u.nextAutolog);
        }
    }

    void dropOutput(Clock::time_point now)
    {
        for (const Chunk &c : out)
            if (c.record)
                record(Direction::ToProgram, c.frame, joinNote(c.note, "lost: port closed"), false,
                       now);
        out.clear();
        outBlocked = false;
    }

    // Writes what is due; sets next to when more can go.
    void writeOutput(Clock::time_point now, Clock::time_point &next)
    {
        outBlocked = false;
        while (!out.empty()) {
            Chunk &c = out.front();
            Clock::time_point notBefore = c.due;
            if (c.written == 0 && c.gapMs > 0)
                notBefore = std::max(notBefore, lastWriteEnd + std::chrono::milliseconds(c.gapMs));
            if (now < notBefore) {
                next = std::min(next, notBefore);
                return;
            }
            size_t n = c.bytes.size() - c.written;
            if (pacing) {
                if (lineFree < now - std::chrono::milliseconds(2))
                    lineFree = now;
                if (lineFree > now) {
                    next = std::min(next, lineFree);
                    return;
                }
                size_t allowed = static_cast<size_t>((now - lineFree) / kByteTime) + 1;
                n = std::min(n, std::min<size_t>(allowed, 16));
            }
            ssize_t w = ::write(master, c.bytes.data() + c.written, n);
            if (w < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK)
                    outBlocked = true;
                else if (errno != EINTR)
                    hup = true;
                return;
            }
            c.written += static_cast<size_t>(w);
            if (pacing)
                lineFree += w * kByteTime;
            if (c.written == c.bytes.size()) {
                lastWriteEnd = now;
                if (c.record)
                    record(Direction::ToProgram, c.frame, c.note, false, now);
                out.pop_front();
            }
        }
    }

    void readInput(Clock::time_point now)
    {
        char buf[4096];
        for (;;) {
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                receive(buf, static_cast<size_t>(n), now);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EIO)
                hup = true;
            return;
        }
    }

    void loop()
    {
        std::unique_lock<std::mutex> lk(m);
        while (!stopFlag) {
            Clock::time_point now = Clock::now();
            Clock::time_point next = now + std::chrono::seconds(1);
            if (plugged) {
                pollfd p{master, POLLIN, 0};
                ::poll(&p, 1, 0);
                hup = (p.revents & POLLHUP) != 0;
                if (p.revents & POLLIN)
                    readInput(now);
            }
            // After the input, so that a reset just taken ends on time.
            timers(now, next);
            if (plugged) {
                if (hup)
                    dropOutput(now);
                else
                    writeOutput(Clock::now(), next);
                if (hup)   // the program has the port closed: look again soon
                    next = std::min(next, now + std::chrono::milliseconds(10));
            } else {
                out.clear();
            }
            pollfd fds[2];
            nfds_t nfds = 0;
            fds[nfds++] = {wake[0], POLLIN, 0};
            if (plugged && !hup)
                fds[nfds++] = {master, static_cast<short>(POLLIN | (outBlocked ? POLLOUT : 0)), 0};
            auto wait = std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now());
            int timeoutMs = static_cast<int>(std::max<long long>(0, (wait.count() + 999) / 1000));
            lk.unlock();
            ::poll(fds, nfds, timeoutMs);
            lk.lock();
            char drain[64];
            while (::read(wake[0], drain, sizeof drain) > 0) {
            }
        }
    }

    bool openPty()
    {
        int fd = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) {
            error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        char name[128];
        if (::ptsname_r(fd, name, sizeof name) != 0) {
            error = "ptsname failed";
            ::close(fd);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        // Raw 38400 8N1 on the line; the settings stay with the pty while the master is open.
        int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave >= 0) {
            termios t{};
            if (::tcgetattr(slave, &t) == 0) {
                ::cfmakeraw(&t);
                t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
                t.c_cflag |= CS8 | CLOCAL | CREAD;
                ::cfsetispeed(&t, B38400);
                ::cfsetospeed(&t, B38400);
                ::tcsetattr(slave, TCSANOW, &t);
            }
            ::close(slave);
        }
        master = fd;
        device = name;
        plugged = true;
        hup = true;
        rx.clear();
        inFrame = false;
        return true;
    }

    bool publishSymlink()
    {
        if (symlink.empty())
            return true;
        struct stat st{};
        if (::lstat(symlink.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            error = symlink + " exists and is not a symbolic link";
            return false;
        }
        std::string tmp = symlink + ".tmp" + std::to_string(::getpid());
        ::unlink(tmp.c_str());
        if (::symlink(device.c_str(), tmp.c_str()) != 0 || ::rename(tmp.c_str(), symlink.c_str()) != 0) {
            error = "cannot create " + symlink + ": " + std::strerror(errno);
            ::unlink(tmp.c_str());
            return false;
        }
        return true;
    }

    void removeSymlink()
    {
        if (symlink.empty())
            return;
        struct stat st{};
        if (::lstat(symlink.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            ::unlink(symlink.c_str());
    }

    void closePty()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
        device.clear();
        plugged = false;
        hup = true;
        out.clear();
        rx.clear();
        inFrame = false;
    }

    Unit &unit(int i)
    {
        if (i < 0 || i >= static_cast<int>(units.size()))
            throw std::out_of_range("hxqsim: no unit " + std::to_string(i));
        return units[static_cast<size_t>(i)];
    }
    const Unit &unit(int i) const { return const_cast<Impl *>(this)->unit(i); }

    std::optional<TranscriptEntry> find(const std::function<bool(const TranscriptEntry &)> &pred,
                                        size_t from) const
    {
        size_t start = from > dropped ? from - dropped : 0;
        for (size_t i = start; i < transcript.size(); ++i)
            if (pred(transcript[i]))
                return transcript[i];
        return std::nullopt;
    }
};

// ---------------------------------------------------------------------------------------------

Simulator::Simulator() : d(std::make_unique<Impl>()) {}

Simulator::~Simulator() { stop(); }

bool Simulator::start(const std::string &symlink)
{
    std::lock_guard<std::mutex> lk(d->m);
    if (d->running)
        return true;
    if (d->units.empty())
        d->units.emplace_back();
    if (::pipe2(d->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        d->error = "pipe failed";
        return false;
    }
    d->symlink = symlink;
    d->t0 = Clock::now();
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

std::string Simulator::command(const std::string &line) { return runControlCommand(*this, line); }

// --- units ------------------------------------------------------------------------------------

// A network ID lives in one memory cell.
static uint8_t idCell(int id)
{
    if (id < 0 || id > 255)
        throw std::invalid_argument("network ID " + std::to_string(id) + " is not 0 to 255");
    return static_cast<uint8_t>(id);
}

int Simulator::addUnit(const UnitConfig &config)
{
    uint8_t id = idCell(config.id);
    std::lock_guard<std::mutex> lk(d->m);
    Unit u;
    u.mem[Cell::NetworkId] = id;
    u.mem[Cell::Group] = static_cast<uint8_t>(config.group);
    u.st.version = config.version;
    u.st.deviceType = config.deviceType;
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

void Simulator::setState(int unit, const UnitState &s)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->unit(unit).st = s;
    d->poke();
}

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

void Simulator::setPacing(bool on)
{
    std::lock_guard<std::mutex> lk(d->m);
    d->pacing = on;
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
    d->lostPeeLast = first < 0 ? -1 : last;
}

void Simulator::clearFaults()
{
    std::lock_guard<std::mutex> lk(d->m);
    d->lostPeeFirst = d->lostPeeLast = -1;
    d->ack = {};
    d->ackActive = false;
    d->corruptN = 0;
    d->garbage.clear();
    d->split = false;
    d->crlf = false;
    d->oneCharN = 0;
    d->silent = false;
    for (Unit &u : d->units)
        u.silent = false;
}

void Simulator::sendOversizeFrame(int length)
{
    std::lock_guard<std::mutex> lk(d->m);
    std::string bytes = "<" + std::string(static_cast<size_t>(std::max(0, length)), 'A');
    d->push(bytes, Clock::now(), true, bytes.substr(0, 40) + "...", "oversize");
    d->poke();
}

void Simulator::sendShortFrame(int unit, const std::string &code, int item)
{
    std::lock_guard<std::mutex> lk(d->m);
    const Unit &u = d->unit(unit);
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
    std::unique_lock<std::mutex> lk(d->m);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (auto e = d->find(pred, from))
            return e;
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
    for (const TranscriptEntry &e : received(from))
        if (e.code() == code)
            ++n;
    return n;
}

}  // namespace hxqsim
