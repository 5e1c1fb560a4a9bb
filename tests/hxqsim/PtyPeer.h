#pragma once
// A plain reader/writer on the simulator's pseudo-terminal, standing in for the program.
#include <chrono>
#include <string>
#include <vector>

namespace hxqsim_test {

struct Reply {
    std::string text;     // between "<" and ">"
    bool data = false;    // a data reply (kind other than "II" and "OK")
    int id = -1;
    char group = 0;
    std::string code;
    int item = -1;
    std::string value;
    bool checksumOk = false;
};
Reply decode(const std::string &text);

class PtyPeer {
public:
    explicit PtyPeer(const std::string &path);
    ~PtyPeer();
    bool isOpen() const { return m_fd >= 0; }
    void close();

    // Sends "<" + body + checksum + ">".
    void send(const std::string &body);
    void sendRaw(const std::string &bytes);

    // Reads until `count` frames have come or timeoutMs passed; returns the frames' texts.
    std::vector<std::string> frames(size_t count, int timeoutMs = 10000);
    std::vector<Reply> replies(size_t count, int timeoutMs = 10000);
    // Everything that arrives within ms milliseconds (raw bytes).
    std::string drain(int ms);
    // Bytes until `count` '>' have come or timeout (raw).
    std::string rawUntil(size_t count, int timeoutMs = 10000);
    // Result of one read after waiting up to timeoutMs for the line: bytes read (0 at end of
    // file, -1 on error, -2 when nothing came).
    long readOnce(int timeoutMs, std::string *data = nullptr);

private:
    int m_fd = -1;
    std::string m_pending;
};

}  // namespace hxqsim_test
