#pragma once
// Switches the poll off for a talk with the controller and puts the remembered switch back when
// it ends, on every path. Built from whatever can read and set the switch: the link itself or a
// host interface (see the template constructor).
#include <functional>
#include <utility>

class PollPause {
public:
    enum class Start { Off, Later };

    // Remembers the switch and, unless told Later, switches the poll off.
    PollPause(std::function<bool()> get, std::function<void(bool)> set, Start start = Start::Off)
        : m_set(std::move(set)), m_remembered(get())
    {
        if (start == Start::Off) off();
    }

    // Any object with bool pollSwitch() const and setPollSwitch(bool).
    template <class Switch>
    explicit PollPause(Switch &s, Start start = Start::Off)
        : PollPause([&s] { return s.pollSwitch(); }, [&s](bool on) { s.setPollSwitch(on); }, start)
    {
    }

    ~PollPause()
    {
        if (m_off) m_set(m_remembered);
    }

    PollPause(const PollPause &) = delete;
    PollPause &operator=(const PollPause &) = delete;

    // Switches the poll off (again); the end puts the remembered state back.
    void off()
    {
        m_set(false);
        m_off = true;
    }

    // Puts the remembered state back now; the end does not repeat it unless off() comes again.
    void restore()
    {
        m_set(m_remembered);
        m_off = false;
    }

private:
    std::function<void(bool)> m_set;
    bool m_remembered;
    bool m_off = false;
};
