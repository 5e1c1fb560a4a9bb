/*
 * Builds and takes apart the text of frames. replyFrame joins the fields and appends the checksum
 * as three digits; parseCommand cuts those digits off, compares them with a checksum of the rest
 * and then reads the fields at fixed offsets. The functions keep no state.
 */
#include "Frames.h"

#include <cmath>
#include <cstdio>

namespace hxqsim {

uint8_t checksum(const std::string &text)
{
    uint8_t sum = 0;
    for (unsigned char c : text) {
        // The XOR between additions makes the order of characters count: "AB" gives 143, "BA" 131.
        sum = static_cast<uint8_t>(sum + c);
        sum ^= 0xA6;
    }
    return sum;
}

std::string threeDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

std::string formatNumber(double v, int decimals)
{
    double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;   // std::round rounds halves away from zero
    if (r == 0)
        r = 0;   // no "-0.0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

std::string replyFrame(int id, char group, const std::string &code, int item,
                       const std::string &value, bool corrupt)
{
    std::string text = "HXQ" + threeDigits(id) + "PCU999" + std::string(1, group) + code +
                       threeDigits(item) + value;
    uint8_t cs = checksum(text);
    // The cast wraps 255 to 0, so the wrong checksum still has three digits.
    if (corrupt)
        cs = static_cast<uint8_t>(cs + 1);
    return "<" + text + threeDigits(cs) + ">";
}

bool allDigits(const std::string &s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

long paramNumber(const std::string &s)
{
    // Nine digits fit even a 32-bit long, so stol cannot overflow.
    return allDigits(s) && s.size() <= 9 ? std::stol(s) : -1;
}

Command parseCommand(const std::string &text)
{
    Command c;
    if (text.size() < 3)
        return c;
    c.body = text.substr(0, text.size() - 3);
    std::string cs = text.substr(text.size() - 3);
    c.checksumOk = allDigits(cs) && std::stoi(cs) == checksum(c.body);
    // Prefix 9, ID 3, group 1 and code 3 make 16 characters; parameters may be empty.
    if (c.body.size() < 16 || c.body.compare(0, 9, "PCU999HXQ") != 0)
        return c;
    std::string id = c.body.substr(9, 3);
    c.id = allDigits(id) ? std::stoi(id) : -1;
    c.group = c.body[12];
    c.code = c.body.substr(13, 3);
    c.params = c.body.substr(16);
    c.isCommand = true;
    return c;
}

}  // namespace hxqsim
