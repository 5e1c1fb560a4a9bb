/*
 * Turns one line of text into calls on a Simulator and the result back into text.
 * runControlCommand hands the line to run, which splits it into words, picks a branch by the first
 * word and reads the others through arg, unitOf and the number parsers; free text such as a path
 * is cut from the original line by rest instead. The helpers report bad input by throwing Error,
 * which unwinds to runControlCommand and becomes an ERR answer. Nothing is remembered between
 * lines. The Simulator calls made here take its lock one at a time, so a command that makes
 * several does not see one frozen moment.
 */
#include "Control.h"
#include "Frames.h"
#include "Simulator.h"
#include "UnitModel.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace hxqsim {

namespace {

// Not derived from std::exception, so runControlCommand needs a handler of its own for it.
struct Error {
    std::string text;
};

// Any run of whitespace separates words, so no returned word is empty. A blank line gives an empty
// vector, which run tests for before it looks at w[0].
std::vector<std::string> split(const std::string &line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s)
        w.push_back(s);
    return w;
}

long toInt(const std::string &s)
{
    char *end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the 'x' and is
    // refused. An empty string leaves end on the terminator and would pass as 0 without its own
    // test; the field name "analog" with no number after it arrives here that way.
    if (s.empty() || *end != '\0')
        throw Error{"not a whole number: " + s};
    return v;
}

double toDouble(const std::string &s)
{
    char *end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole word must be used up, as in toInt. strtod also takes forms such as "1e3" and
    // expects the decimal point of the current C locale.
    if (s.empty() || *end != '\0')
        throw Error{"not a number: " + s};
    return v;
}

// Case matters: "ON" or "true" throws rather than counting as off.
bool toBool(const std::string &s)
{
    if (s == "on" || s == "1" || s == "yes")
        return true;
    if (s == "off" || s == "0" || s == "no")
        return false;
    throw Error{"expected on or off: " + s};
}

// "#k" is the unit with index k, anything else the unit with that network ID.
int unitOf(const Simulator &sim, const std::string &s)
{
    // "#0" is the first unit, while "0" is the unit whose ID cell holds 0. When several units
    // share an ID, unitIndexById gives the lowest index, so the others can be reached only as
    // "#k". An unknown ID comes back as -1 and fails the same range test as a bad index.
    int u = -1;
    if (!s.empty() && s[0] == '#')
        u = static_cast<int>(toInt(s.substr(1)));
    else
        u = sim.unitIndexById(static_cast<int>(toInt(s)));
    if (u < 0 || u >= sim.unitCount())
        throw Error{"no unit " + s};
    return u;
}

const std::string &arg(const std::vector<std::string> &w, size_t i)
{
    // The returned reference points into w, so it lives only as long as the caller's word list. A
    // missing word ends in an ERR answer instead of a read past the end.
    if (i >= w.size())
        throw Error{"missing argument"};
    return w[i];
}

// Rest of the line after the first n words, as typed.
std::string rest(const std::string &line, size_t n)
{
    size_t pos = 0;
    // Each pass skips blanks and then one word. For "memload 5 my file.txt" with n = 2, pos ends
    // on the blank after "5", and the result is "my file.txt" with its inner blanks kept. A line
    // that ends with the nth word, or before it, gives an empty string.
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string() : line.substr(pos);
}

std::string unescape(const std::string &s)
{
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 >= s.size()) {
            r += s[i];
            continue;
        }
        char c = s[++i];
        if (c == 'r')
            r += '\r';
        else if (c == 'n')
            r += '\n';
        else if (c == 'x' && i + 2 < s.size()) {
            // Here i stands on the 'x', so the two digits are at i + 1 and i + 2: "\x41" gives
            // 'A'. With fewer than two characters left, the last branch drops the backslash and
            // keeps the 'x'. Other characters are not refused: "\xZZ" gives a zero byte.
            r += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else
            r += c;
    }
    return r;
}

std::string dec(double v) { return formatNumber(v, 2); }

// Named fields of a unit's state.
std::string getField(Simulator &sim, int u, const std::string &f)
{
    // A copy, so all values read from s belong to one moment. ID and group are not part of it:
    // they live in memory cells and are asked for separately.
    UnitState s = sim.state(u);
    if (f == "id") return std::to_string(sim.unitId(u));
    if (f == "group") return std::string(1, sim.unitGroup(u));
    if (f == "version") return s.version;
    if (f == "type") return std::to_string(s.deviceType);
    if (f == "mode") return std::to_string(s.mode);
    if (f == "status") return std::to_string(s.status);
    if (f == "room") return dec(s.roomTemp);
    if (f == "avgroom") return dec(s.avgRoomTemp);
    if (f == "avgroomx") return dec(s.avgRoomTempXTime);
    if (f == "water") return dec(s.waterTemp);
    if (f == "avgwater") return dec(s.avgWaterTemp);
    if (f == "roomsensor") return std::to_string(s.roomSensorConnected);
    if (f == "watersensor") return std::to_string(s.waterSensorConnected);
    if (f == "trend") return std::to_string(s.trend);
    if (f == "booststatus") return std::to_string(s.boostStatus);
    if (f == "sp1") return dec(s.setpoint1);
    if (f == "sp2") return dec(s.setpoint2);
    if (f == "sp3") return dec(s.setpoint3);
    if (f == "fan") return std::to_string(s.fanSpeed);
    if (f == "tdip") return std::to_string(s.tempDip);
    if (f == "vdip") return std::to_string(s.ventDip);
    if (f == "input1") return std::to_string(s.input1);
    if (f == "input2") return std::to_string(s.input2);
    if (f == "button") return std::to_string(s.buttonState);
    if (f == "board") return std::to_string(s.boardType);
    if (f == "opto1") return std::to_string(s.opto1);
    if (f == "opto2") return std::to_string(s.opto2);
    if (f == "sensord") return std::to_string(s.sensorD);
    if (f == "autolog") return std::to_string(s.autolog);
    if (f == "samples") return std::to_string(s.sampleCounter);
    if (f == "testresult") return std::to_string(s.testResult);
    if (f == "svs") return std::to_string(s.lastSvsSpeed);
    if (f == "pwmled") return std::to_string(s.pwmLed);
    if (f.rfind("analog", 0) == 0) return std::to_string(s.analog.at(static_cast<size_t>(toInt(f.substr(6)))));
    // Numbering starts at 1 here, unlike analogN: "testinfo1" is index 0. "testinfo0" gives -1,
    // which becomes a huge size_t that at() refuses with an exception.
    if (f.rfind("testinfo", 0) == 0) return std::to_string(s.testInfo.at(static_cast<size_t>(toInt(f.substr(8)) - 1)));
    throw Error{"unknown field " + f};
}

void setField(Simulator &sim, int u, const std::string &f, const std::string &v)
{
    // ID and group go through setters that lock the simulator's mutex themselves, so they must be
    // handled before updateState, whose callback runs with that mutex already held.
    if (f == "id") { sim.setUnitId(u, static_cast<int>(toInt(v))); return; }
    if (f == "group") {
        if (v.size() != 1)
            throw Error{"a group is one character"};
        sim.setUnitGroup(u, v[0]);
        return;
    }
    // Parses only when a branch calls it, so a text value such as a version is not forced through
    // toInt.
    auto i = [&v] { return static_cast<int>(toInt(v)); };
    // Each branch parses before it assigns, so a bad value throws with the state unchanged, and
    // updateState's lock guard frees the mutex on the way out.
    sim.updateState(u, [&](UnitState &s) {
        if (f == "version") s.version = v;
        else if (f == "type") s.deviceType = i();
        else if (f == "mode") s.mode = i();
        else if (f == "status") s.status = i();
        else if (f == "room") s.roomTemp = toDouble(v);
        else if (f == "avgroom") s.avgRoomTemp = toDouble(v);
        else if (f == "avgroomx") s.avgRoomTempXTime = toDouble(v);
        else if (f == "water") s.waterTemp = toDouble(v);
        else if (f == "avgwater") s.avgWaterTemp = toDouble(v);
        else if (f == "roomsensor") s.roomSensorConnected = toBool(v);
        else if (f == "watersensor") s.waterSensorConnected = toBool(v);
        else if (f == "trend") s.trend = i();
        else if (f == "booststatus") s.boostStatus = i();
        else if (f == "sp1") s.setpoint1 = toDouble(v);
        else if (f == "sp2") s.setpoint2 = toDouble(v);
        else if (f == "sp3") s.setpoint3 = toDouble(v);
        else if (f == "fan") s.fanSpeed = i();
        else if (f == "tdip") s.tempDip = i();
        else if (f == "vdip") s.ventDip = i();
        else if (f == "input1") s.input1 = toBool(v);
        else if (f == "input2") s.input2 = toBool(v);
        else if (f == "button") s.buttonState = i();
        else if (f == "board") s.boardType = i();
        else if (f == "opto1") s.opto1 = toBool(v);
        else if (f == "opto2") s.opto2 = toBool(v);
        else if (f == "sensord") s.sensorD = toBool(v);
        else if (f == "autolog") s.autolog = toBool(v);
        else if (f == "samples") s.sampleCounter = i();
        else if (f == "testresult") s.testResult = i();
        else if (f.rfind("analog", 0) == 0) s.analog.at(static_cast<size_t>(toInt(f.substr(6)))) = i();
        else if (f.rfind("testinfo", 0) == 0) s.testInfo.at(static_cast<size_t>(toInt(f.substr(8)) - 1)) = i();
        else if (f.rfind("out", 0) == 0) s.outputReadings[static_cast<int>(toInt(f.substr(3)))] = i();
        else if (f.rfind("inf", 0) == 0) {
            int item = static_cast<int>(toInt(f.substr(3)));
            // A lone "-" removes the override; any other word is stored as text, unchecked.
            if (v == "-") s.infOverride.erase(item); else s.infOverride[item] = v;
        } else if (f.rfind("ndi", 0) == 0) {
            int item = static_cast<int>(toInt(f.substr(3)));
            if (v == "-") s.ndiOverride.erase(item); else s.ndiOverride[item] = v;
        } else
            throw Error{"unknown field " + f};
    });
}

std::string transcriptText(const Simulator &sim, size_t last)
{
    std::vector<TranscriptEntry> t = sim.transcript();
    // last = 0 means the whole transcript. With 10 entries and last = 3, start is 7; when last is
    // the size or more, start is 0.
    size_t start = last > 0 && t.size() > last ? t.size() - last : 0;
    std::string r;
    for (size_t i = start; i < t.size(); ++i)
        r += transcriptLine(t[i]) + (i + 1 < t.size() ? "\n" : "");
    return r;
}

std::string run(Simulator &sim, const std::string &line)
{
    std::vector<std::string> w = split(line);
    // Reading w[0][0] relies on split giving no empty words. A leading '#' marks a comment line,
    // which does not clash with "#k" because that stands only in later words.
    if (w.empty() || w[0][0] == '#')
        return "OK";
    const std::string &c = w[0];
    if (c == "help")
        return controlHelp();
    if (c == "path")
        return sim.devicePath();
    if (c == "status")
        return std::string(sim.plugged() ? "plugged" : "unplugged") + " " + sim.devicePath() +
               (sim.programConnected() ? " program-open" : " program-closed") +
               " units=" + std::to_string(sim.unitCount());
    if (c == "units") {
        std::string r;
        for (int u = 0; u < sim.unitCount(); ++u) {
            UnitState s = sim.state(u);
            r += "#" + std::to_string(u) + " id=" + std::to_string(sim.unitId(u)) + " group=" +
                 std::string(1, sim.unitGroup(u)) + " version=" + s.version + " type=" +
                 std::to_string(s.deviceType) + " mode=" + std::to_string(s.mode) +
                 (sim.resetting(u) ? " resetting" : "") + "\n";
        }
        // Drops the newline after the last unit. pop_back on an empty string is undefined, hence
        // the test for a simulator without units.
        if (!r.empty())
            r.pop_back();
        return r;
    }
    if (c == "add") {
        UnitConfig cfg;
        std::string spec = arg(w, 1);
        std::vector<std::string> parts;
        std::stringstream ss(spec);
        // getline keeps an empty piece between two colons, so "5::B2" gives "5", "" and "B2".
        for (std::string p; std::getline(ss, p, ':');)
            parts.push_back(p);
        cfg.id = static_cast<int>(toInt(parts.at(0)));
        // A group that is not exactly one character leaves the default from UnitConfig, so "5::B2"
        // sets only ID and version.
        if (parts.size() > 1 && parts[1].size() == 1) cfg.group = parts[1][0];
        if (parts.size() > 2) cfg.version = parts[2];
        if (parts.size() > 3) cfg.deviceType = static_cast<int>(toInt(parts[3]));
        // The answer holds the index, which later commands can use as "#k" even if the ID is
        // shared with another unit.
        return "OK #" + std::to_string(sim.addUnit(cfg));
    }
    if (c == "get")
        return getField(sim, unitOf(sim, arg(w, 1)), arg(w, 2));
    if (c == "set") {
        setField(sim, unitOf(sim, arg(w, 1)), arg(w, 2), arg(w, 3));
        return "OK";
    }
    if (c == "mem") {
        int u = unitOf(sim, arg(w, 1));
        int a = static_cast<int>(toInt(arg(w, 2)));
        if (a < 0 || a > 255)
            throw Error{"address out of range"};
        if (w.size() > 3) {
            long v = toInt(w[3]);
            // Tested before the narrowing below: as a uint8_t, 256 would wrap to 0.
            if (v < 0 || v > 255)
                throw Error{"value out of range"};
            sim.setMemoryCell(u, a, static_cast<uint8_t>(v));
            return "OK";
        }
        return std::to_string(sim.memoryCell(u, a));
    }
    if (c == "memdump") {
        Memory m = sim.memory(unitOf(sim, arg(w, 1)));
        std::string r;
        // Sixteen numbers to a row: cells 15, 31 and so on up to 255 are followed by a newline, so
        // the character removed after the loop is the newline behind cell 255.
        for (int a = 0; a < 256; ++a)
            r += std::to_string(m[static_cast<size_t>(a)]) + (a % 16 == 15 ? "\n" : " ");
        r.pop_back();
        return r;
    }
    if (c == "memload") {
        int u = unitOf(sim, arg(w, 1));
        std::string text, error;
        // The path is the rest of the line as typed, so a file name may contain blanks.
        if (!readFileLimited(rest(line, 2), MemoryFileLimit, text, &error))
            throw Error{error};
        return sim.loadMemoryList(u, text) ? "OK" : "ERR not a list of 256 numbers 0-255";
    }
    if (c == "table") {
        std::string error;
        return sim.loadSettingsTable(unitOf(sim, arg(w, 1)), rest(line, 2), &error) ? "OK" : "ERR " + error;
    }
    if (c == "pace") {
        sim.setPacing(toBool(arg(w, 1)), w.size() > 2 ? static_cast<int>(toInt(w[2])) : 0);
        return "OK";
    }
    if (c == "latency") { sim.setLatencyMs(static_cast<int>(toInt(arg(w, 1)))); return "OK"; }
    if (c == "resetms") { sim.setResetSilenceMs(static_cast<int>(toInt(arg(w, 1)))); return "OK"; }
    if (c == "autologms") { sim.setAutologIntervalMs(static_cast<int>(toInt(arg(w, 1)))); return "OK"; }
    if (c == "acceptbad") { sim.setAcceptBadChecksum(toBool(arg(w, 1))); return "OK"; }
    if (c == "ack") {
        const std::string &mode = arg(w, 1);
        if (mode == "normal") {
            sim.clearAckFault();
            return "OK";
        }
        // The fault is put together in f and handed over only at the end, so a bad option throws
        // and leaves the earlier fault in force.
        AckFault f;
        // Index of the first word not used yet: it stays 2 for drop, while delay takes the
        // milliseconds from word 2 and moves it to 3.
        size_t i = 2;
        if (mode == "drop")
            f.drop = true;
        else if (mode == "delay")
            f.delayMs = static_cast<int>(toInt(arg(w, i++)));
        else
            throw Error{"ack normal|drop|delay MS [count N] [addr A]"};
        // Options come as keyword and number, in either order. For "ack delay 200 count 3 addr 7",
        // i = 3 reads the count, i = 5 the address, and i = 7 ends the loop. A keyword without its
        // number is a missing argument.
        for (; i < w.size(); i += 2) {
            if (w[i] == "count") f.count = static_cast<int>(toInt(arg(w, i + 1)));
            else if (w[i] == "addr") f.address = static_cast<int>(toInt(arg(w, i + 1)));
            else throw Error{"unknown ack option " + w[i]};
        }
        sim.setAckFault(f);
        return "OK";
    }
    if (c == "lineerror") {
        const int count = w.size() > 4 ? static_cast<int>(toInt(w[4])) : 1;
        sim.setLineError(arg(w, 1), static_cast<int>(toInt(arg(w, 2))), arg(w, 3), count);
        return "OK";
    }
    if (c == "badcrc") { sim.corruptChecksums(static_cast<int>(toInt(arg(w, 1)))); return "OK"; }
    if (c == "garbage") {
        std::string text = rest(line, 1);
        // "off" clears the garbage, no text at all selects the built-in sample, and other text has
        // its escapes resolved first.
        sim.setGarbage(text == "off" ? std::string() : unescape(text.empty() ? "#~noise~#" : text));
        return "OK";
    }
    if (c == "split") {
        sim.setSplitFrames(toBool(arg(w, 1)), w.size() > 2 ? static_cast<int>(toInt(w[2])) : 5);
        return "OK";
    }
    if (c == "crlf") { sim.setCrLfInFrames(toBool(arg(w, 1))); return "OK"; }
    if (c == "cut") { sim.setCutCopies(toBool(arg(w, 1))); return "OK"; }
    if (c == "noise") {
        // Without a seed the generator starts from 1, so a repeated run draws the same sequence.
        sim.setNoise(toBool(arg(w, 1)), w.size() > 2 ? static_cast<uint32_t>(toInt(w[2])) : 1);
        return "OK";
    }
    if (c == "onechar") {
        sim.oneCharFrameAfterOk(w.size() > 1 ? static_cast<int>(toInt(w[1])) : 1,
                                w.size() > 2 ? w[2][0] : 'X');
        return "OK";
    }
    if (c == "silent") {
        bool on = toBool(arg(w, 1));
        // With a unit named, only that unit's flag changes; otherwise the flag of the whole
        // simulator does. The two are separate: "silent off" does not undo "silent on #1".
        if (w.size() > 2)
            sim.setUnitSilent(unitOf(sim, w[2]), on);
        else
            sim.setSilent(on);
        return "OK";
    }
    // With a word other than off this matches no later branch either and ends as an unknown
    // command.
    if (c == "faults" && arg(w, 1) == "off") { sim.clearFaults(); return "OK"; }
    if (c == "oversize") {
        sim.sendOversizeFrame(w.size() > 1 ? static_cast<int>(toInt(w[1])) : 2000);
        return "OK";
    }
    if (c == "short") {
        sim.sendShortFrame(unitOf(sim, arg(w, 1)), arg(w, 2), static_cast<int>(toInt(arg(w, 3))));
        return "OK";
    }
    if (c == "reply") {
        sim.sendReply(unitOf(sim, arg(w, 1)), arg(w, 2), static_cast<int>(toInt(arg(w, 3))), arg(w, 4));
        return "OK";
    }
    if (c == "info") { sim.sendInfoText(rest(line, 1)); return "OK"; }
    // Unlike info, raw resolves escapes, so control characters can be sent.
    if (c == "raw") { sim.sendRaw(unescape(rest(line, 1))); return "OK"; }
    if (c == "button") {
        sim.pressButton(unitOf(sim, arg(w, 1)), static_cast<int>(toInt(arg(w, 2))));
        return "OK";
    }
    if (c == "infset") { sim.sendInformationSet(unitOf(sim, arg(w, 1))); return "OK"; }
    if (c == "unplug") { sim.unplug(); return "OK"; }
    // The path is given again because a newly opened pseudo-terminal can have a different one.
    if (c == "replug") return sim.replug() ? "OK " + sim.devicePath() : "ERR " + sim.lastError();
    if (c == "transcript")
        return transcriptText(sim, w.size() > 1 ? static_cast<size_t>(toInt(w[1])) : 0);
    if (c == "clear") { sim.clearTranscript(); return "OK"; }
    throw Error{"unknown command " + c + " (try help)"};
}

}  // namespace

std::string transcriptLine(const TranscriptEntry &e)
{
    char head[48];
    // For ms = 12.5 and a frame from the program, head is "    12.500 <- ". The frames line up in
    // a column up to 999999.999 ms.
    std::snprintf(head, sizeof head, "%10.3f %s ", e.ms,
                  e.direction == Direction::FromProgram ? "<-" : "->");
    std::string line = head + e.frame;
    if (!e.note.empty())
        line += "   [" + e.note + "]";
    return line;
}

std::string runControlCommand(Simulator &sim, const std::string &line)
{
    // The second handler covers what library calls and the simulator throw, such as at() with a
    // bad index. "set #0 id 300" is answered with "ERR network ID 300 is not 0 to 255".
    try {
        return run(sim, line);
    } catch (const Error &e) {
        return "ERR " + e.text;
    } catch (const std::exception &e) {
        return std::string("ERR ") + e.what();
    }
}

// This text is separate from the branches in run, so a new command or field must be added in both
// places. quit has no branch in run, so a caller that offers it has to act on it before passing
// the line on.
std::string controlHelp()
{
    return
        "Units are named by network ID, or by index as #k.\n"
        "  path | status | units | add ID[:GROUP[:VERSION[:TYPE]]]\n"
        "  get U FIELD | set U FIELD VALUE\n"
        "    fields: id group version type mode status room avgroom avgroomx water avgwater\n"
        "            roomsensor watersensor trend booststatus sp1 sp2 sp3 fan tdip vdip input1\n"
        "            input2 button board opto1 opto2 sensord autolog samples testresult svs\n"
        "            pwmled analogN\n"
        "            testinfoN outCL (TSO reading, channel C level L) infN ndiN (value text, - clears)\n"
        "  mem U ADDR [VALUE] | memdump U | memload U FILE | table U FILE\n"
        "  pace on [PIECE] | pace off | latency MS | resetms MS | autologms MS | acceptbad on|off\n"
        "  ack normal | ack drop [count N] [addr A] | ack delay MS [count N] [addr A]\n"
        "  lineerror CODE ITEM VALUE [N] (value changed, true checksum kept)\n"
        "  badcrc N | garbage TEXT|off | split on|off [GAPMS] | crlf on|off | onechar [N] [C]\n"
        "  cut on|off | noise on|off [SEED]\n"
        "  silent on|off [U] | faults off | oversize [N] | short U CODE ITEM\n"
        "  reply U CODE ITEM VALUE | info TEXT | raw TEXT (\\r \\n \\xHH) | button U STATE | infset U\n"
        "  unplug | replug | transcript [N] | clear | help | quit";
}

}  // namespace hxqsim
