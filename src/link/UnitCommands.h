#pragma once
// Commands to the controller: the operating modes to the current unit, the reset to all units
// and the terminal text as typed. Each goes out with the poll paused. The main window's
// buttons, the communication box and the test sequencer all send through one of these.
#include <QString>

class LinkController;

class UnitCommands {
public:
    explicit UnitCommands(LinkController &link) : m_link(link) {}

    // After the running exchange, with the poll off: the mode code (e.g. "MSB", "MH2") to the
    // current unit.
    void mode(const QString &code);
    // With the poll off and after the running exchange: "RST" to all units; the link counts as
    // dead afterwards.
    void reset();
    // The body becomes the link's terminal text; then, with the poll off, 500 ms before and
    // 100 ms after: the body in brackets, as typed.
    void terminal(QString body);

    // The code's frame to the current unit.
    QString unitFrame(const QString &code) const;

private:
    LinkController &m_link;
};
