/*
 * Each command holds a local PollPause across its send, so the pause object ends with the command.
 * Modes and reset wait for the running exchange, while terminal text uses fixed waits.
 */
#include "UnitCommands.h"
#include "Frame.h"
#include "LinkController.h"
#include "LiveUnits.h"
#include "MainState.h"
#include "PollPause.h"

QString UnitCommands::unitFrame(const QString &code) const
{
    const HXQPLUSINFO &u = m_link.live().current().UnitInfo;
    return QString::fromLatin1(Frame::toUnit(u.nNetworkID, u.cNetworkGroup, code.toLatin1()));
}

void UnitCommands::mode(const QString &code)
{
    PollPause poll(m_link, PollPause::Start::Later);
    m_link.WaitForCommandCompletion();
    poll.off();
    // The frame is built after the wait, so it addresses the unit that is current at that moment.
    m_link.SendFrame(unitFrame(code).toLatin1());
}

void UnitCommands::reset()
{
    MainState &state = m_link.state();
    state.nAliveCounter = 0;
    {
        const PollPause poll(m_link);
        m_link.WaitForCommandCompletion();
        m_link.SendFrame(Frame::RST);
    }
    state.nAliveCounter = 0;
}

void UnitCommands::terminal(QString body)   // a copy: typing during the pauses changes the text
{
    m_link.setTerminalText(body);
    const PollPause poll(m_link);
    m_link.SleepForReply(500);
    m_link.SendFrame(Frame::fromText(QString(QLatin1Char('<') + body + QLatin1Char('>'))));
    m_link.SleepForReply(100);
}
