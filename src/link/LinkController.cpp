#include "LinkController.h"
#include "DialogService.h"
#include "Frame.h"
#include "Numbers.h"
#include "Platform.h"
#include "Sleep.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <QFileInfo>
#include <cerrno>
#include <exception>
#include <poll.h>

LinkController::LinkController(MainState &state, SequencerFlags &seq, QObject *parent)
    : QObject(parent), m_state(state), m_seq(seq), m_parser(state, m_live, m_replay, seq, m_comMemo, m_comInfo)
{
    m_parser.setSender([this](const QByteArray &f) { SendFrame(f); });
    m_parser.setPollSwitchSetter([this](bool on) { setPollSwitch(on); });
    m_parser.setStatusAccess([this] { return connectionStatus(); }, [this](ConnectionStatus s) { setConnectionStatus(s); });
    m_batchTimer = new QTimer(this);
    m_batchTimer->setSingleShot(true);
    m_batchTimer->setInterval(PassMs);
    connect(m_batchTimer, &QTimer::timeout, this, &LinkController::takeBatch);
}

LinkController::~LinkController()
{
    stopLoop();
    releasePort();
}

void LinkController::pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---- Sender ---------------------------------------------------------------------------

void LinkController::SendFrame(const QByteArray &frame)
{
    const QByteArray out = Frame::complete(frame);
    for (char c : out) {
        // Checked before each call: a write can fail the port, which then lets it go.
        if (m_portState != PortState::Open || !m_port || !m_port->isOpen())
            break;
        m_port->write(&c, 1);
        if (m_port)
            m_port->flush();
        QThread::usleep(1000);
    }
    m_comMemo.addLatin1(out);
}

// ---- Poll switch ----------------------------------------------------------------------

void LinkController::setPollSwitch(bool on)
{
    if (m_state.bPollSwitch == on)
        return;
    m_state.bPollSwitch = on;
    m_state.nInfoCounter = 0;
    emit pollSwitchChanged(on);
}

// ---- Terminal -------------------------------------------------------------------------

void LinkController::setTerminalText(const QString &body)
{
    if (m_terminalText == body)
        return;
    m_terminalText = body;
    emit terminalTextChanged(body);
}

// ---- Port -----------------------------------------------------------------------------

QStringList LinkController::FillComportList(const QStringList &extraPaths)
{
    return Platform::serialPorts(extraPaths);
}

void LinkController::startLoop()
{
    m_state.bStopComThread = false;
    if (!m_passTimer) {
        // The port is read as data arrives; the passes in between had nothing to do but count
        // to the lamp's change, so the timer wakes only for every fifth pass.
        m_passTimer = new QTimer(this);
        m_passTimer->setInterval(PassMs * BlinkPasses);
        connect(m_passTimer, &QTimer::timeout, this, &LinkController::onPass);
    }
    m_passTimer->start();
}

void LinkController::stopLoop()
{
    if (m_passTimer)
        m_passTimer->stop();
}

void LinkController::releasePort()
{
    if (m_port) {
        m_port->disconnect(this);
        if (m_port->isOpen())
            m_port->close();
        m_port->deleteLater();
        m_port = nullptr;
    }
    forgetReceived();
}

// ---- Line and status ------------------------------------------------------------------

void LinkController::chooseLineSettings(const LineSettings &settings)
{
    if (settings == m_lineSettings)
        return;
    m_lineSettings = settings;
    emit lineChanged(m_lineSettings);
}

void LinkController::choosePort(const QString &port)
{
    LineSettings line = m_lineSettings;
    line.port = port;
    chooseLineSettings(line);
}

void LinkController::setSavedPort(const QString &port)
{
    if (m_savedPort != port) {
        m_savedPort = port;
        emit savedPortChanged(port);
    }
    setCurrentPort(port);
}

void LinkController::setCurrentPort(const QString &port)
{
    if (port == m_currentPort)
        return;
    m_currentPort = port;
    emit currentPortChanged(port);
}

void LinkController::setConnectionStatus(ConnectionStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit connectionStatusChanged(status);
}

// ---- Port -----------------------------------------------------------------------------

bool LinkController::OpenRelaisBoxCommunictionPortClick(const LineSettings &settings)
{
    chooseLineSettings(settings);
    return OpenRelaisBoxCommunictionPortClick();
}

bool LinkController::OpenRelaisBoxCommunictionPortClick()
{
    const LineSettings settings = m_lineSettings;   // what is pumped below may change the choice
    int baud = 0;
    try {
        baud = Numbers::strToInt(settings.baudRate);
    } catch (const ConvertError &e) {
        DialogService::instance().showMessage(nullptr, e.message());
        return m_portState == PortState::Open;
    }

    // One port and one receive loop at a time: an open port is closed first, and the box
    // shows it closed, so a failing new open does not leave "Open Com" disabled.
    const bool wasOpen = m_portState == PortState::Open;
    stopLoop();
    releasePort();
    m_portState = PortState::Closed;
    if (wasOpen)
        emit portClosed();

    m_openedPort = settings.port;
    setCurrentPort(settings.port);

    startLoop();
    SleepForXTime(100);

    auto *port = new QSerialPort(this);
    port->setPortName(settings.port);
    if (!port->open(QIODevice::ReadWrite)) {
        delete port;
        m_portState = PortState::Failed;
        showLinkText(QStringLiteral("Not connected"), LinkColour::Red);
        return false;
    }
    m_port = port;
    showLinkText(QStringLiteral("Connected"), LinkColour::Green);
    port->clear();
    m_state.bPortNotRS232 = false;

    port->setBaudRate(baud);
    const QString parity = settings.parity.trimmed().toUpper();
    port->setParity(parity == QLatin1String("E")   ? QSerialPort::EvenParity
                    : parity == QLatin1String("O") ? QSerialPort::OddParity
                                                   : QSerialPort::NoParity);
    port->setDataBits(settings.dataBits.trimmed() == QLatin1String("7") ? QSerialPort::Data7 : QSerialPort::Data8);
    port->setStopBits(settings.stopBits.trimmed() == QLatin1String("2") ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);

    m_parked = false;
    connect(port, &QSerialPort::readyRead, this, &LinkController::onReadyRead);
    connect(port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onPortError(int(e)); });

    m_portState = PortState::Open;
    m_portOpenedOnce = true;
    emit portOpened();
    // Bytes that came in before the notifier was connected.
    if (port->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &LinkController::onReadyRead, Qt::QueuedConnection);
    return true;
}

void LinkController::CloseRelaisBoxCommunictionPortClick()
{
    if (m_portState != PortState::Open)
        return;
    m_state.bStopComThread = true;
    // The loop ends at its next pass; what arrives meanwhile is still parsed.
    SleepForReply(std::max(250, PassMs));
    stopLoop();
    m_portState = PortState::Closed;
    showLinkText(QStringLiteral("Not connected"), LinkColour::Red);

    // ClosePort: let pending work finish, settle, close.
    pumpEvents();
    QThread::msleep(250);
    pumpEvents();
    releasePort();
    emit portClosed();
}

void LinkController::onPass()
{
    if (m_state.bStopComThread && m_portState != PortState::Open) {
        stopLoop();
        return;
    }
    // Nothing may stay behind in the port's buffer (bytes that came while a parse pumped events
    // raised no readyRead).
    if (m_port && m_port->bytesAvailable() > 0)
        takeBatch();
    m_lampColour = m_lampColour == LinkColour::Green ? LinkColour::Purple : LinkColour::Green;
    emit lampColourChanged(m_lampColour);
    if (m_portState == PortState::Open)
        showLinkText(QStringLiteral("connected"), LinkColour::Green);
    else
        showLinkText(QStringLiteral("Not connected"), LinkColour::Red);
}

// Told only when it changes: each pass repeats the text.
void LinkController::showLinkText(const QString &text, quint32 colour)
{
    if (text == m_linkText && colour == m_linkColour)
        return;
    m_linkText = text;
    m_linkColour = colour;
    emit linkTextChanged(text, colour);
}

void LinkController::onReadyRead()
{
    if (!m_parked || readAtOnce()) {
        // A read this large means the line outpaces the wake-ups: parking would only add passes.
        const bool busyLine = takeArrived() >= BusyLineBytes;
        park(!readAtOnce() && !busyLine);
        drain();
    }
    // Parked, the port's one-byte buffer is full and it watches the line no more: the pass takes
    // the rest. So too for bytes that came while the drain parsed (they raised no readyRead).
    if (m_parked && m_port && m_port->bytesAvailable() > 0 && !m_batchTimer->isActive())
        m_batchTimer->start();
}

// The pass: what the port holds now and everything the line holds, read here rather than at a
// notification of its own; that read parks the port again unless the line is busy. When the line
// holds nothing yet, the next notification reads and parks.
void LinkController::takeBatch()
{
    m_batchTimer->stop();
    park(false);
    if (m_portState == PortState::Open && (portEvents() & POLLIN))   // bytes the port has not read
        (void)m_port->waitForReadyRead(0);   // reads at once and calls onReadyRead
    takeArrived();
    drain();
}

short LinkController::portEvents() const
{
    if (!m_port)
        return 0;
    pollfd p{int(m_port->handle()), POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 ? p.revents : 0;
}

// A full buffer of ParkedBytes stops the port's notifier until the next read.
void LinkController::park(bool on)
{
    constexpr qint64 ParkedBytes = 1;
    if (on == m_parked)
        return;
    m_parked = on;
    if (m_port)
        m_port->setReadBufferSize(on ? ParkedBytes : 0);
}

// Every byte is taken from the port, also while a frame is parsed (a parse may pump events); the
// bytes wait in m_rx until the running drain cuts them.
qint64 LinkController::takeArrived()
{
    const qint64 before = m_rx.size();
    while (m_portState == PortState::Open && m_port && m_port->bytesAvailable() > 0) {
        char chunk[4096];
        const qint64 n = m_port->read(chunk, sizeof chunk);
        if (n <= 0)
            break;
        m_rx.append(chunk, n);
    }
    return m_rx.size() - before;
}

// Cuts the bytes taken so far and parses the frames one at a time, in order. Runs once: a call
// made while a frame is being parsed leaves its bytes to the running one. The stores are reused,
// so a frame costs no allocation.
void LinkController::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    for (;;) {
        if (m_frameNext < m_frameEnds.size()) {
            const qsizetype begin = m_frameNext == 0 ? 0 : m_frameEnds[m_frameNext - 1];
            const QByteArrayView frame = QByteArrayView(m_frames).sliced(begin, m_frameEnds[m_frameNext] - begin);
            ++m_frameNext;
            try {
                m_parser.ProcessReply(frame);
            } catch (const std::exception &e) {
                DialogService::instance().messageBox(nullptr, QStringLiteral("Error"), QString::fromLocal8Bit(e.what()));
            }
            emit frameParsed();
            continue;
        }
        m_frames.resize(0);
        m_frameEnds.clear();
        m_frameNext = 0;
        if (m_rxCut < m_rx.size()) {
            const QByteArrayView bytes = QByteArrayView(m_rx).sliced(m_rxCut);
            m_rxCut = m_rx.size();
            m_cutter.feed(bytes, [this](QByteArrayView f) {
                m_frames.append(f);
                m_frameEnds.push_back(m_frames.size());
            });
            continue;
        }
        m_rx.resize(0);
        m_rxCut = 0;
        break;
    }
    m_draining = false;
}

void LinkController::forgetReceived()
{
    m_cutter.reset();
    m_rx.resize(0);
    m_rxCut = 0;
    m_frames.resize(0);
    m_frameEnds.clear();
    m_frameNext = 0;
}

void LinkController::onPortError(int error)
{
    const auto e = QSerialPort::SerialPortError(error);
    if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError || m_portState != PortState::Open || !m_port)
        return;
    if (e == QSerialPort::WriteError) {   // writes are not checked
        m_port->clearError();
        return;
    }
    portLostNow(portFailureText());
}

// What ended the port, in the system's words. A read that finds the line hung up reports a
// stale errno ("Resource temporarily unavailable"), so the cause is read from the device: gone
// from the file system, or hung up or failing (an I/O error).
QString LinkController::portFailureText() const
{
    if (!QFileInfo::exists(Platform::devicePath(m_openedPort)))
        return qt_error_string(ENODEV);
    if (portEvents() & (POLLHUP | POLLERR | POLLNVAL))
        return qt_error_string(EIO);
    const QString text = m_port->errorString();
    if (text.isEmpty() || text == qt_error_string(EAGAIN) || text == qt_error_string(0))
        return qt_error_string(EIO);
    return text;
}

void LinkController::portLostNow(const QString &reason)
{
    m_portState = PortState::Lost;
    m_comMemo.add(reason);
    m_port->clearError();
    // Release the device so it can be opened again; not from inside the port's own signal.
    QSerialPort *port = m_port;
    m_port = nullptr;
    port->disconnect(this);
    QMetaObject::invokeMethod(port, [port] {
        port->close();
        port->deleteLater();
    }, Qt::QueuedConnection);
    forgetReceived();
    setPollSwitch(false);
    emit portLost();
}

qint64 LinkController::clock() const
{
    if (m_clock)
        return m_clock();
    static QElapsedTimer since;
    if (!since.isValid())
        since.start();
    return since.elapsed();
}
