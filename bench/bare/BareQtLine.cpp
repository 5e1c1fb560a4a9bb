// BareLine's work done the way the program does it, through QSerialPort and timers in a Qt
// event loop, woken as the program is woken: the same frames, written one byte per write with
// 1 ms after each at the same interval. The port is parked while nothing is due: its read buffer
// held full at one byte stops its notifier. The first byte that comes while it is parked arms one
// pass 150 ms later, which reads what the port holds and everything the line holds and parks it
// again; a read of 1024 bytes or more leaves it unparked, and so does a pass that finds the line
// empty: the next bytes are then read as they come. A 750 ms timer, the link lamp's cadence,
// takes a pending pass early. Nothing parsed, nothing shown: the floor of a Qt program that keeps
// the poll's traffic going. Runs until it is ended.
//   BareQtLine <device> <interval ms> <frame> [<frame> ...]
#include <QCoreApplication>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <poll.h>

namespace {
constexpr int PassMs = 150;
constexpr int LampMs = 5 * PassMs;
constexpr qint64 BusyLineBytes = 1024;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: BareQtLine <device> <interval ms> <frame>...\n");
        return 2;
    }
    QSerialPort port(args[1]);
    port.setBaudRate(38400);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(port.errorString()));
        return 1;
    }
    const QStringList frames = args.mid(3);
    qsizetype next = 0;
    const auto sendNext = [&] {
        const QByteArray frame = frames[next++ % frames.size()].toLatin1();
        for (char c : frame) {
            port.write(&c, 1);
            port.flush();
            QThread::usleep(1000);
        }
    };

    bool parked = false;
    const auto park = [&](bool on) {
        if (on == parked) return;
        parked = on;
        port.setReadBufferSize(on ? 1 : 0);
    };
    QTimer pass;
    pass.setSingleShot(true);
    pass.setInterval(PassMs);
    QObject::connect(&port, &QSerialPort::readyRead, [&] {
        if (!parked) park(port.readAll().size() < BusyLineBytes);
        if (parked && port.bytesAvailable() > 0 && !pass.isActive()) pass.start();
    });
    const auto takePass = [&] {
        pass.stop();
        park(false);
        pollfd p{int(port.handle()), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) port.waitForReadyRead(0);   // reads and parks
        port.readAll();
    };
    QObject::connect(&pass, &QTimer::timeout, takePass);

    QTimer send, lamp;
    QObject::connect(&send, &QTimer::timeout, sendNext);
    QObject::connect(&lamp, &QTimer::timeout, [&] {
        if (port.bytesAvailable() > 0) takePass();
    });
    send.start(args[2].toInt());
    lamp.start(LampMs);
    QTimer::singleShot(0, sendNext);
    return app.exec();
}
