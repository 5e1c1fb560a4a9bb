#pragma once
// Frame text of the simulated controller: checksum, reply frames, received command frames.
#include <cstdint>
#include <string>

namespace hxqsim {

uint8_t checksum(const std::string &text);
std::string threeDigits(int n);          // "005", "127", "1000"
std::string formatNumber(double v, int decimals);  // '.' separator, rounded half away from zero
bool allDigits(const std::string &s);    // not empty, '0' to '9' only
// A command parameter of decimal digits as a number; -1 when it is empty, holds anything else
// or has more than nine digits.
long paramNumber(const std::string &s);

// Data reply: "<" + "HXQ" + ID + "PCU999" + group + code + item + value + checksum + ">".
// corrupt gives a checksum that is off by one.
std::string replyFrame(int id, char group, const std::string &code, int item,
                       const std::string &value, bool corrupt = false);

// A received frame's text (between "<" and ">") split into its parts.
struct Command {
    bool checksumOk = false;
    bool isCommand = false;   // body starts with "PCU999HXQ" and is long enough
    std::string body;         // text without the last three characters
    int id = -1;              // network ID field (-1 when not a number)
    char group = 0;
    std::string code;
    std::string params;
};
Command parseCommand(const std::string &text);

}  // namespace hxqsim
