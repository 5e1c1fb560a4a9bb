#pragma once
// The communication box's two ways to a controller: "Use selected port" (one port, the poll
// tick asks) and "Auto find HXQ PRO" (every listed port in turn, probed with the information
// request). Plain logic; the box carries it out through PortSearchHost.
#include <QString>
#include <QStringList>

class PortSearchHost {
public:
    virtual ~PortSearchHost() = default;
    // Port.
    virtual bool portOpen() const = 0;                // "Close com" enabled
    virtual bool openPort(const QString &port) = 0;   // port into dspComport, then "Open Com"; true when open
    virtual bool portNotRS232() const = 0;
    virtual void closePort() = 0;
    // Link state.
    virtual int aliveCounter() const = 0;
    virtual void setAliveCounter(int v) = 0;
    virtual void showDisconnected() = 0;              // the main window's status text "DISCONNECTED"
    virtual bool pollSwitch() const = 0;
    virtual void setPollSwitch(bool on) = 0;
    // Box and main window.
    virtual void selectEntry(int index) = 0;          // in the port list
    virtual void sendCommand(const QString &body) = 0;   // into SerialCommandEdit, then the terminal send
    virtual void refreshDisplay() = 0;
    virtual void wait(int ms) = 0;                    // message-pumping wait
    virtual bool cancelled() const = 0;               // bCancelSearch
    // The search found a controller on this port (it stays open): save and report it.
    virtual void foundOn(const QString &port) = 0;
};

namespace PortSearch {
// The probe of the search: the information request to all units.
inline const QString ProbeCommand = QStringLiteral("PCU999HXQ999ZINF");
constexpr int UsePasses = 5;     // "Use selected port": passes of about 500 ms
constexpr int ProbesPerPort = 3;
constexpr int WaitSteps = 10;    // one pass: ten steps of 50 ms
constexpr int WaitStepMs = 50;
constexpr int CloseWaitMs = 2000;

enum class UseResult { NotOpened, UnitFound, NoUnit };
enum class SearchResult { Found, NotFound, Cancelled };

// Whether the search tries this list entry: a serial device name or path (a pseudo-terminal too).
bool isPortEntry(const QString &entry);

// "Use selected port" after the port was saved: closes an open port, opens this one and waits
// up to five passes for the alive counter, which it sets to 0 first so that only a reply on
// this port counts.
UseResult useSelectedPort(PortSearchHost &host, const QString &port);

// "Auto find HXQ PRO" over the entries, first to last. Turns the poll switch off while it runs
// and puts it back; a found port stays open (host.foundOn), a cancelled search closes the port.
SearchResult autoFind(PortSearchHost &host, const QStringList &entries);

struct Message {
    QString text;
    QString caption;
};
Message useMessage(UseResult result);
Message noSelectionMessage();
Message notFoundMessage();
// The message window's lines (on light green) for a found controller.
QStringList foundLines(const QString &port);
}
