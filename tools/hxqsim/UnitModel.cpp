/*
 * Turns a unit's 256-cell settings memory and its live state into the text of its reported items,
 * and fills that memory from built-in defaults, a list of numbers or a settings table. Writers and
 * readers share one layout: ten temperature rows of 14 cells from cell 0, ten ventilator rows of 6
 * from cell 150, and single settings outside them. infValue() and ndiValue() try an override first
 * and otherwise read cells or state at the time of the call, so a changed cell shows in the next
 * answer. Both parsers fill a separate image and assign it only at the end, so refused input
 * changes nothing.
 */
#include "UnitModel.h"
#include "Frames.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hxqsim {

namespace {

std::string num(int v) { return std::to_string(v); }
std::string dec1(double v) { return formatNumber(v, 1); }
std::string flag(bool b) { return b ? "1" : "0"; }

// Cells 21 and 5 give 21.5. The second cell is not checked to be below 10, so 21 and 15 give 22.5.
double wholeAndTenths(const Memory &m, int a) { return m[a] + m[a + 1] * 0.1; }

// A profile number outside 0 to 9 uses the nearest row, which keeps the computed addresses inside
// the tables.
int clampRow(int r) { return std::clamp(r, 0, 9); }

// Default settings, as the default settings table holds them.
struct TempRow { double tset, tmod, timin; };
// One row for each profile. The pairs and bytes that are the same for all profiles are written by
// defaultMemory() itself.
constexpr TempRow kTempRows[10] = {
    {24, 24, 26}, {17, 14, 28}, {18, 15, 28}, {19, 16, 28}, {20, 17, 28},
    {21, 18, 28}, {22, 19, 28}, {23, 20, 28}, {24, 21, 28}, {25, 22, 28}};
// The columns stand in the order of ventKeys in encodeSettingsTable(). Row 0 can come only from
// here or from a full memory list, since a table never writes it.
constexpr int kVentRows[10][6] = {
    {255, 255, 255, 255, 255, 255}, {65, 90, 120, 120, 120, 50}, {79, 97, 120, 120, 120, 50},
    {63, 72, 63, 72, 82, 50},       {55, 65, 55, 65, 75, 50},    {65, 90, 65, 77, 90, 50},
    {55, 65, 55, 65, 75, 50},       {70, 80, 70, 75, 80, 50},    {75, 85, 75, 80, 85, 50},
    {80, 90, 80, 85, 90, 50}};

// Needs 0 <= v < 256 for the whole part to fit its byte. Further decimals are cut, not rounded:
// 21.57 gives 21 and 215 - 210 = 5.
void putWholeAndTenths(Memory &m, int a, double v)
{
    int whole = static_cast<int>(std::trunc(v));
    // The factor a hair above 10 keeps a value that arithmetic left just under a tenth from
    // dropping to the tenth below.
    int tenths = static_cast<int>(std::trunc(v * 10.00000000001)) - 10 * whole;
    m[a] = static_cast<uint8_t>(whole);
    m[a + 1] = static_cast<uint8_t>(tenths);
}

// Callers check the range first, so the mask cuts nothing off.
uint8_t byteOf(long v) { return static_cast<uint8_t>(v & 0xFF); }

}  // namespace

Memory defaultMemory()
{
    // Starts from all zeros, so cells not named below stay 0.
    Memory m{};
    for (int r = 0; r < 10; ++r) {
        // Each row has six whole-and-tenths pairs at offsets 0 to 10 and single bytes at 12 and
        // 13. Row 3 fills cells 42 to 55.
        int a = 14 * r;
        putWholeAndTenths(m, a, kTempRows[r].tset);
        putWholeAndTenths(m, a + 2, kTempRows[r].tmod);
        putWholeAndTenths(m, a + 4, 1.0);
        putWholeAndTenths(m, a + 6, kTempRows[r].timin);
        putWholeAndTenths(m, a + 8, 1.0);
        putWholeAndTenths(m, a + 10, 2.0);
        m[a + 12] = 15;
        m[a + 13] = 15;
        for (int k = 0; k < 6; ++k)
            m[150 + 6 * r + k] = static_cast<uint8_t>(kVentRows[r][k]);
    }
    m[Cell::ProdYear] = 26;
    m[Cell::ProdWeek] = 12;
    // Low and high byte of one number: 256 * 1 + 2 = 258, reported as network item 93.
    m[Cell::BatchLow] = 2;
    m[Cell::BatchHigh] = 1;
    // 12345 is stored as 57 and 48, since 48 * 256 + 57 = 12345. ndiValue() puts the three bytes
    // together again.
    m[Cell::SerialLow] = 12345 & 0xFF;
    m[Cell::SerialMid] = (12345 >> 8) & 0xFF;
    m[Cell::SerialHigh] = 0;
    m[Cell::AutoTSet] = 0;
    // Code 10 makes startupMode() return the last mode.
    m[Cell::StartupMode] = 10;
    m[221] = 1;   // heating enabled
    m[222] = 1;   // refresh enabled
    m[223] = 1;   // button enabled
    m[224] = 0;
    m[225] = 0;
    putWholeAndTenths(m, 226, 8.0);
    putWholeAndTenths(m, 228, 2.0);
    // Stored as a character code, so item 52 reports 49 for group '1'.
    m[Cell::Group] = '1';
    m[Cell::NetworkId] = 1;
    m[232] = 1;
    m[233] = 0;
    m[240] = 0;
    // Cells 241 and 243 hold tenths in a single byte, so 5 means 0.5; the pairs at 226, 228 and
    // 252 use two cells.
    m[241] = 5;
    m[242] = 0;
    m[243] = 5;
    m[248] = 0;
    m[Cell::PipeSystem] = 2;
    m[Cell::Marker] = 165;
    // infValue() multiplies this by 3600, so item 82 reports 21600.
    m[251] = 6;
    putWholeAndTenths(m, 252, 2.0);
    return m;
}

// The mode the unit runs in: a high input overrides the selected mode.
int reportedMode(const UnitState &st)
{
    // input1 is tested first and wins when both are high. st.mode is left alone, so the selected
    // mode is back as soon as the inputs go low.
    if (st.input1)
        return 4;
    if (st.input2)
        return 6;
    return st.mode;
}

std::string infValue(const Memory &m, const UnitState &st, int item)
{
    // An override is returned as it stands, unformatted, and works even for items the switch does
    // not know.
    auto over = st.infOverride.find(item);
    if (over != st.infOverride.end())
        return over->second;
    // With tempDip 3 the row starts at cell 42, so item 3 is read from cells 42 and 43; with
    // ventDip 3, item 1 is read from cell 168.
    const int t = 14 * clampRow(st.tempDip);          // temperature profile in use
    const int v = 150 + 6 * clampRow(st.ventDip);     // ventilator profile in use
    switch (item) {
    case 1: return num(m[v]);
    case 2: return num(m[v + 1]);
    case 3: return dec1(wholeAndTenths(m, t));
    case 4: return dec1(wholeAndTenths(m, t + 2));
    case 5: return dec1(wholeAndTenths(m, t + 4));
    case 6: return dec1(wholeAndTenths(m, t + 6));
    case 7: return dec1(wholeAndTenths(m, t + 8));
    // Follows the reported mode, so a high input1 sets this flag whatever mode is selected.
    case 12: return flag(reportedMode(st) == 4);
    case 14: return num(m[t + 13]);
    // The raw setting, not the clamped one: with 12 this reports 12 while the temperatures come
    // from row 9.
    case 15: return num(st.tempDip);
    case 20: return num(m[t + 12]);
    case 23: return dec1(wholeAndTenths(m, t + 10));
    case 26: return num(m[v + 2]);
    case 27: return num(m[v + 3]);
    case 28: return num(m[v + 4]);
    case 29: return dec1(st.roomTemp);
    case 30: return dec1(st.avgRoomTemp);
    case 31: return num(st.trend);
    case 32: return flag(st.roomSensorConnected);
    case 33: return num(reportedMode(st));
    case 34: return num(st.boostStatus);
    case 35: return dec1(st.waterTemp);
    case 36: return dec1(st.avgWaterTemp);
    case 37: return flag(st.waterSensorConnected);
    case 38: return num(st.fanSpeed);
    case 39: return num(st.sampleCounter);
    case 40: return num(st.ventDip);
    case 41: return num(m[v + 5]);
    case 42: return num(m[Cell::StartupMode]);
    // Any value but 0 reads as "1", so a memory list holding 7 here reports the same as one
    // holding 1.
    case 44: return flag(m[221] != 0);
    case 45: return flag(m[222] != 0);
    case 46: return flag(m[223] != 0);
    case 47: return flag(m[224] != 0);
    case 48: return flag(m[225] != 0);
    case 49: return dec1(wholeAndTenths(m, 226));
    case 50: return dec1(wholeAndTenths(m, 228));
    case 51: return num(m[Cell::NetworkId]);
    case 52: return num(m[Cell::Group]);
    case 53: return flag(m[232] != 0);
    case 54: return st.version;
    case 55: return num(st.status);
    case 56: return num(m[233]);
    case 57: return flag(m[240] != 0);
    case 58: return dec1(m[241] * 0.1);
    case 60: return flag(m[242] != 0);
    case 61: return dec1(m[243] * 0.1);
    case 63: return "1";
    case 69: return num(m[Cell::PipeSystem]);
    case 80: return dec1(wholeAndTenths(m, 252));
    case 81: return flag(m[248] != 0);
    case 82: return num(m[251] * 3600);
    case 86: return flag(st.autolog);
    case 87: return dec1(st.avgRoomTempXTime);
    case 94: return dec1(st.setpoint1);
    case 95: return dec1(st.setpoint2);
    case 96: return dec1(st.setpoint3);
    // An unknown item is answered with "0" rather than refused.
    default: return "0";
    }
}

std::string ndiValue(const Memory &m, const UnitState &st, int item)
{
    // Items are numbered apart from those of infValue(): 94 is a setpoint there and the serial
    // number here. That is why the overrides are kept in a map of their own.
    auto over = st.ndiOverride.find(item);
    if (over != st.ndiOverride.end())
        return over->second;
    switch (item) {
    // Items 80 to 84 map to testInfo[0] to testInfo[4].
    case 80: case 81: case 82: case 83: case 84: return num(st.testInfo[item - 80]);
    case 91: return num(m[Cell::ProdYear]);
    case 92: return num(m[Cell::ProdWeek]);
    case 93: return num(256 * m[Cell::BatchHigh] + m[Cell::BatchLow]);
    case 94: {
        long serial = 65536L * m[Cell::SerialHigh] + 256L * m[Cell::SerialMid] + m[Cell::SerialLow];
        // 12345 is split into 12 and 345 around the point.
        return std::to_string(serial / 1000) + "." + threeDigits(static_cast<int>(serial % 1000));
    }
    case 95: return num(st.testResult);
    case 96: return num(st.deviceType);
    default: return "0";
    }
}

int modeForCommand(const std::string &code)
{
    // The match is exact and in upper case, so "msb" gives -1.
    if (code == "MSB") return 1;
    if (code == "MHN") return 4;
    if (code == "MHB") return 5;
    if (code == "MC1") return 6;
    if (code == "MC2") return 7;
    if (code == "MC3") return 8;
    if (code == "MH1") return 15;
    if (code == "MH2") return 16;
    if (code == "MH3") return 17;
    return -1;
}

int startupMode(const Memory &mem, int lastMode)
{
    // Codes 4 to 8 are modes themselves. Any other code except 10, such as 2 or 9, starts the unit
    // in mode 1.
    switch (mem[Cell::StartupMode]) {
    case 4: return 4;
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    case 8: return 8;
    case 10: return lastMode;
    default: return 1;
    }
}

bool parseMemoryList(const std::string &text, Memory &mem)
{
    std::string s = text;
    // Commas and semicolons become blanks, and runs of blanks count once, so "1,,2" is two
    // numbers, not three.
    std::replace_if(s.begin(), s.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
    std::istringstream in(s);
    Memory out{};
    std::string word;
    int n = 0;
    while (in >> word) {
        char *end = nullptr;
        long v = std::strtol(word.c_str(), &end, 10);
        // Refuses trailing text such as "12x". The count is checked before the store, so a 257th
        // number never goes past the end of the array.
        if (*end != '\0' || v < 0 || v > 255 || n >= 256)
            return false;
        out[n++] = static_cast<uint8_t>(v);
    }
    if (n != 256)
        return false;
    mem = out;
    return true;
}

namespace {

std::string upper(std::string s)
{
    // toupper() is undefined for negative values, hence the cast of each char to unsigned first.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string &s)
{
    // The set includes '\r', so files with CRLF line ends read the same as those with LF.
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Section -> key -> value, names upper-cased; the first occurrence wins.
using Ini = std::map<std::string, std::map<std::string, std::string>>;

Ini parseIni(const std::string &text)
{
    Ini ini;
    std::istringstream in(text);
    std::string line, section;
    // Lines with neither '=' nor a section header are skipped. Keys ahead of the first header go
    // into the section with the empty name.
    while (std::getline(in, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            // The name starts at index 1, so close - 1 is its length: in "[AB]" close is 3 and two
            // characters are taken. Without a ']' the rest of the line is the name.
            section = upper(trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            continue;
        }
        // Splits at the first '=', so a value may itself contain one.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = upper(trim(line.substr(0, eq)));
        std::string value = trim(line.substr(eq + 1));
        // The size test keeps a lone quote from counting as both ends. Blanks inside the quotes
        // survive because trimming came earlier.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // emplace() leaves an existing key alone. Sections that share a name are merged under the
        // same rule.
        ini[section].emplace(key, value);
    }
    return ini;
}

// What a value must be to fit the cells it is written to.
enum class Fit {
    WholeAndTenths,   // 0 <= v < 256: cell = trunc(v), next cell = tenths
    Whole,            // round(v) in 0..255
    Tenths,           // round(v * 10) in 0..255
    Code,             // trunc(v) in 0..255
    Flag              // any number: not 0 = on
};

bool fits(double v, Fit f)
{
    if (!std::isfinite(v))
        return false;
    switch (f) {
    case Fit::WholeAndTenths: return v >= 0 && v < 256;
    // The bounds match rounding: 255.4 becomes 255 and fits, 255.5 would become 256 and does not;
    // -0.4 becomes 0.
    case Fit::Whole: return v > -0.5 && v < 255.5;
    // The same bounds after scaling, so 25.5 is stored as 255 and 25.6 is refused.
    case Fit::Tenths: return v * 10 > -0.5 && v * 10 < 255.5;
    // Truncation goes towards zero, so -0.9 becomes 0 and 255.9 becomes 255; both fit.
    case Fit::Code: return v > -1 && v < 256;
    case Fit::Flag: return true;
    }
    return false;
}

// A key of the table: absent (false), or present with a value that fits (true); a value that is
// not a number or does not fit is refused with the reason.
struct TableError {
    std::string text;
};

// Section and key must be given in upper case, as parseIni() stores them. v is meaningful only
// when the result is true.
bool number(const Ini &ini, const std::string &section, const std::string &key, Fit fit, double &v)
{
    auto s = ini.find(section);
    if (s == ini.end())
        return false;
    auto k = s->second.find(key);
    if (k == s->second.end())
        return false;
    const std::string &text = k->second;
    char *end = nullptr;
    v = std::strtod(text.c_str(), &end);
    const std::string where = section + "/" + key + "=" + text;
    // A key with nothing after '=' is refused here, not treated as absent. strtod() accepts "inf"
    // and "nan", so finiteness is tested as well.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v))
        throw TableError{where + " is not a number"};
    if (!fits(v, fit))
        throw TableError{where + " does not fit its memory cell"};
    return true;
}

}  // namespace

bool readFileLimited(const std::string &path, size_t limit, std::string &out, std::string *error)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    // One byte more than the limit: filling it proves the file too large without asking for its
    // size, which a device does not have.
    std::string text(limit + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer leaves the stream in a failed state, so the byte count
    // decides, not the stream.
    const size_t got = static_cast<size_t>(f.gcount());
    if (got > limit) {
        if (error)
            *error = path + " is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    text.resize(got);
    out = std::move(text);
    return true;
}

bool encodeSettingsTable(const std::string &text, Memory &mem, std::string *error)
{
    const Ini ini = parseIni(text);
    Memory m = mem;   // nothing is stored unless the whole table fits
    try {
        static const char *tempKeys[8] = {"TSET", "TMOD", "TRDEADBAND", "TIMIN",
                                          "TIDEADBAND", "DELTATRTI", "BOOSTQUETIME", "BOOSTTIME"};
        static const char *ventKeys[6] = {"COMFORT", "BOOST", "SPEED1", "SPEED2", "SPEED3",
                                          "MINVENTSPEED"};
        double v = 0;
        for (int r = 0; r < 10; ++r) {
            std::string sec = "TEMPPROFILE" + std::to_string(r);
            // An absent key leaves its cell as it was in mem, so a partial table changes only what
            // it names.
            for (int k = 0; k < 6; ++k)
                if (number(ini, sec, tempKeys[k], Fit::WholeAndTenths, v))
                    putWholeAndTenths(m, 14 * r + 2 * k, v);
            // The last two keys take one byte each: k = 6 goes to offset 12 and k = 7 to offset
            // 13.
            for (int k = 6; k < 8; ++k)
                if (number(ini, sec, tempKeys[k], Fit::Whole, v))
                    m[14 * r + 6 + k] = byteOf(std::lround(v));
            if (r == 0)
                continue;   // ventilator profile 0 is never written
            sec = "VENTILATORROFILE" + std::to_string(r);
            for (int k = 0; k < 6; ++k)
                if (number(ini, sec, ventKeys[k], Fit::Whole, v))
                    m[150 + 6 * r + k] = byteOf(std::lround(v));
        }
        const std::string c = "COMMONSETTINGS";
        struct Switch { const char *key; int addr; };
        static const Switch switches[] = {
            {"AUTOTSETENABLED", 218}, {"HEATINGENABLED", 221}, {"COOLINGENABLED", 222},
            {"BUTTONENABLED", 223}, {"BLOWRESIDUALHEAT", 224}, {"FROSTPROTECTIONENABLED", 225},
            {"SENDCHANGETONETWORK", 232}, {"THERMOSTATHEATINGMODEACTIVE", 240},
            {"THERMOSTATCOOLINGMODEACTIVE", 242}, {"AUTOBOOSTENABLED", 248}};
        // The value is truncated before the test, so 0.5 switches off while 1 and -1 switch on.
        for (const Switch &s : switches)
            if (number(ini, c, s.key, Fit::Flag, v))
                m[s.addr] = std::trunc(v) != 0 ? 1 : 0;
        if (number(ini, c, "STARTUPSTATE", Fit::Code, v)) {
            int code = static_cast<int>(std::trunc(v));
            // The codes startupMode() knows. Another code that fits the cell, such as 9, is stored
            // as 1 and not refused.
            bool known = code == 1 || (code >= 4 && code <= 8) || code == 10;
            m[Cell::StartupMode] = static_cast<uint8_t>(known ? code : 1);
        }
        if (number(ini, c, "FROSTPROTECTIONTEMP", Fit::WholeAndTenths, v))
            putWholeAndTenths(m, 226, v);
        if (number(ini, c, "FROSTPROTECTIONDEADBAND", Fit::WholeAndTenths, v))
            putWholeAndTenths(m, 228, v);
        // A value that fits a byte is clamped, so 9 becomes 5; 300 still refuses the table.
        if (number(ini, c, "ANALOGINPUTMODE", Fit::Code, v))
            m[233] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::trunc(v)), 0, 5));
        if (number(ini, c, "THERMOSTATHEATINGDEADBAND", Fit::Tenths, v))
            m[241] = byteOf(std::lround(v * 10));
        if (number(ini, c, "THERMOSTATCOOLINGDEADBAND", Fit::Tenths, v))
            m[243] = byteOf(std::lround(v * 10));
        if (number(ini, c, "PIPESYSTEM", Fit::Whole, v))
            m[Cell::PipeSystem] = byteOf(std::lround(v));
        if (number(ini, c, "AUTOBOOSTWAITTIME", Fit::Whole, v))
            m[251] = byteOf(std::lround(v));
        if (number(ini, c, "AUTOBOOSTDEADBAND", Fit::WholeAndTenths, v))
            putWholeAndTenths(m, 252, v);
    } catch (const TableError &e) {
        if (error)
            *error = e.text;
        return false;
    }
    // Set whatever the table says, to the same value defaultMemory() uses.
    m[Cell::Marker] = 165;
    mem = m;
    return true;
}

}  // namespace hxqsim
