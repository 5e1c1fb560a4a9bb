/*
 * Looks for a controller by opening serial ports and waiting for the host's alive counter to rise
 * above 0. useSelectedPort tries one port and sends nothing itself, while autoFind walks the list
 * with the poll off and sends its own probes. Both set the counter to 0 before opening, so that an
 * earlier reply is not taken for one on the new port. The waits go through the host and pump
 * messages, which lets replies and a cancel come in meanwhile.
 */
#include "PortSearch.h"
#include "Platform.h"
#include "PollPause.h"

namespace PortSearch {

namespace {
const QString Attention = QStringLiteral("Attention!");

// One pass of waiting: ten short waits; false when the search was cancelled meanwhile.
bool waitPass(PortSearchHost &host, bool watchCancel)
{
    for (int i = 0; i < WaitSteps; ++i) {
        host.wait(WaitStepMs);
        if (watchCancel && host.cancelled())
            return false;
    }
    return true;
}

void closeAndWait(PortSearchHost &host)
{
    host.closePort();
    host.setAliveCounter(0);
    host.showDisconnected();
    // The port may still report open after closePort, so this waits for it, but for 2000 ms (40
    // steps) at most; the search then goes on either way.
    for (int waited = 0; host.portOpen() && waited < CloseWaitMs; waited += WaitStepMs)
        host.wait(WaitStepMs);
}
}

bool isPortEntry(const QString &entry) { return Platform::isSerialDevice(entry); }

UseResult useSelectedPort(PortSearchHost &host, const QString &port)
{
    if (host.portOpen()) {
        host.closePort();
        host.wait(0);
    }
    host.setAliveCounter(0);
    if (!host.openPort(port))
        return UseResult::NotOpened;
    // Five passes of ten 50 ms steps give a unit about 2.5 s; a reply is noticed at the end of its
    // pass.
    for (int pass = 0; pass < UsePasses && host.aliveCounter() <= 0; ++pass) {
        host.refreshDisplay();
        waitPass(host, false);
    }
    return host.aliveCounter() > 0 ? UseResult::UnitFound : UseResult::NoUnit;
}

SearchResult autoFind(PortSearchHost &host, const QStringList &entries)
{
    const PollPause poll(host);
    host.setAliveCounter(0);

    SearchResult result = SearchResult::NotFound;
    for (int i = 0; i < entries.size() && result == SearchResult::NotFound; ++i) {
        const QString &port = entries[i];
        // Comes before the entry test, so i stays the position in the whole list, skipped entries
        // included.
        host.selectEntry(i);
        if (!isPortEntry(port))
            continue;
        if (host.portOpen())
            closeAndWait(host);
        if (!host.openPort(port))
            continue;
        if (host.portNotRS232()) {
            host.closePort();
            continue;
        }
        for (int probe = 0; probe < ProbesPerPort && host.aliveCounter() <= 0; ++probe) {
            host.sendCommand(ProbeCommand);
            host.refreshDisplay();
            if (!waitPass(host, true)) {
                result = SearchResult::Cancelled;
                break;
            }
        }
        // The break above left just the probe loop. A cancel outweighs a reply that came in the
        // same step.
        if (result == SearchResult::Cancelled)
            break;
        if (host.aliveCounter() > 0) {
            host.foundOn(port);
            result = SearchResult::Found;
        } else {
            host.closePort();
        }
    }

    // A port without a unit was closed in the loop, so just the cancelled one is left to close.
    if (result == SearchResult::Cancelled)
        host.closePort();
    return result;
}

Message useMessage(UseResult result)
{
    switch (result) {
    case UseResult::NotOpened:
        return {QStringLiteral("Could not open selected communicationport!\nSelect a different comport!"),
                QStringLiteral("Attention!!!")};
    case UseResult::UnitFound:
        return {QStringLiteral("Comport opened and HXQ PRO unit found.\nRS232 settings are changed!"), Attention};
    case UseResult::NoUnit:
        break;
    }
    return {QStringLiteral("Comport opened but didn't find HXQ PRO unit!\nPleas check HXQ PRO connection or select a "
                           "different communication port."),
            Attention};
}

Message noSelectionMessage()
{
    return {QStringLiteral("No comport selected!\nFirst select an comport!"), QStringLiteral("Attention!!!")};
}

Message notFoundMessage()
{
    return {QStringLiteral("There is no HXQ PRO found!\nPlease check your connections or try again."), Attention};
}

QStringList foundLines(const QString &port)
{
    return {QStringLiteral("Comport opened and HXQ PRO unit found."), QStringLiteral("RS232 settings are changed!"),
            QStringLiteral("Comportnumber : ") + port};
}

}
