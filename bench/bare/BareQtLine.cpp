// BareLine's work done the way a Qt program does it: the same frames, written one byte per
// write with 1 ms after each at the same interval, and every 150 ms whatever the line holds read
// in one pass, through QSerialPort and timers in a Qt event loop. Between passes the port's
// read buffer is held full at one byte, which stops its notifier (otherwise every piece that
// arrives wakes the loop). Nothing parsed, nothing shown: the floor of a Qt program that keeps
// the poll's traffic going. Runs until it is ended.
//   BareQtLine <device> <interval ms> <frame> [<frame> ...]
#include <QCoreApplication>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <poll.h>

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
    port.setReadBufferSize(1);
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
    QTimer send, pass;
    QObject::connect(&send, &QTimer::timeout, sendNext);
    QObject::connect(&pass, &QTimer::timeout, [&] {
        port.setReadBufferSize(0);
        pollfd p{int(port.handle()), POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) port.waitForReadyRead(0);
        port.readAll();
        port.setReadBufferSize(1);
    });
    send.start(args[2].toInt());
    pass.start(150);
    QTimer::singleShot(0, sendNext);
    return app.exec();
}
