/*
 * Checks the shared helpers against real things: files in temporary folders, a killed process,
 * device nodes and Qt's own boxes. Date patterns and the dialog service are process-wide state, so
 * the tests that change them put them back before they end. The sleep and dialog tests depend on a
 * running Qt application, because what they wait for arrives through timers. Elsewhere the checks
 * build a small file tree and compare the names that come back with those expected.
 */
#include "Colors.h"
#include "DateTimeFormat.h"
#include "DialogService.h"
#include "FileLookup.h"
#include "Platform.h"
#include "Sleep.h"
#include <QApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPortInfo>
#include <QTemporaryDir>
#include <QTimer>
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <optional>
#include <thread>

TEST(Colors, BgrConstants)
{
    // The low byte is red and the high byte blue: 0x0080FF splits into blue 00, green 80 and red
    // FF, which is QColor(255, 128, 0).
    EXPECT_EQ(bgr(0x0080FF), QColor(255, 128, 0));    // orange
    EXPECT_EQ(bgr(0xEBFFDF), QColor(0xDF, 0xFF, 0xEB)); // light green
    EXPECT_EQ(toBgr(QColor(0xED, 0xB9, 0xAF)), 0xAFB9EDu);
}

TEST(DateTimeFormat, ProcessWidePatterns)
{
    // Month, day, hour, minute and second are all single digits and all different, so a missing
    // leading zero or a swapped part shows up in the text.
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 4));
    DateTimeFormat::setDateSeparator(u'/');
    DateTimeFormat::setTimeSeparator(u':');
    DateTimeFormat::setShortDatePattern("YYYY/MM/DD");
    EXPECT_EQ(DateTimeFormat::dateToStr(dt.date()), "2026/03/07");
    EXPECT_EQ(DateTimeFormat::timeToStr(dt.time()), "09:05:04");
    // An underscore is copied as it stands, while '/' in a pattern is replaced by the date
    // separator.
    DateTimeFormat::setShortDatePattern("YYYY_MM_DD");
    EXPECT_EQ(DateTimeFormat::dateToStr(dt.date()), "2026_03_07");
    DateTimeFormat::setDateSeparator(u'-');
    // With the separator now '-', the slashes of the pattern come out as dashes. Here mm is the
    // month (03) and nn the minute (05).
    EXPECT_EQ(DateTimeFormat::formatDateTime("dd/mm/yy hh:nn", dt), "07-03-26 09:05");
    // Straight after hh, mm means minutes: the result is 09:05 and not 09:03, which would be the
    // month.
    EXPECT_EQ(DateTimeFormat::formatDateTime("hh:mm", dt), "09:05");
    // A failed EXPECT does not leave the test, so the defaults are restored for later tests even
    // then.
    DateTimeFormat::resetDefaults();
}

TEST(Sleep, PumpsEventsWithoutSpinning)
{
    bool fired = false;
    // A zero timer fires when events are processed, so the flag proves that the sleep ran the
    // event loop.
    QTimer::singleShot(0, [&] { fired = true; });
    SleepForXTime(0);  // one pass even for 0 ms
    EXPECT_TRUE(fired);

    QElapsedTimer wall;
    wall.start();
    // std::clock counts processor time, not wall time. A wait that blocks uses little of it; one
    // that loops for 100 ms would use nearly all 100 and break the limit of 60.
    const std::clock_t cpu0 = std::clock();
    SleepForXTime(100);
    const double cpuMs = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    EXPECT_GE(wall.elapsed(), 100);
    EXPECT_LT(cpuMs, 60.0) << "busy wait";

    // An event that makes done() true ends the wait at once; one that does not, does not.
    bool set = false;
    // This timer wakes the wait after 5 ms without changing the condition, so the wait has to go
    // on until the second timer at 30 ms.
    QTimer::singleShot(5, [] {});
    QTimer::singleShot(30, [&] { set = true; });
    wall.restart();
    EXPECT_TRUE(SleepUntil(5000, [&] { return set; }));
    // Elapsed time is cut to whole milliseconds, hence 29 for a 30 ms timer. The upper limit lies
    // far below the 5000 ms time-out, so passing both means the condition ended the wait.
    EXPECT_GE(wall.elapsed(), 29);
    EXPECT_LT(wall.elapsed(), 2000);

    // A thread without an event loop still waits its time.
    qint64 threadMs = -1;
    // The join comes before threadMs is read, so the two threads do not touch it at the same time.
    // Its start value of -1 fails the check if the thread never stores a time.
    std::thread([&] {
        QElapsedTimer t;
        t.start();
        SleepForXTime(50);
        threadMs = t.elapsed();
    }).join();
    EXPECT_GE(threadMs, 50);
    EXPECT_LT(threadMs, 2000);
}

TEST(Platform, SingleInstanceLock)
{
    // The process id in the name keeps test runs going on at the same time from sharing one lock.
    const QString name = QStringLiteral("hxq-test-%1.lock").arg(QCoreApplication::applicationPid());
    {
        // The optional lets the first lock be destroyed by reset() while the second object lives
        // on and tries again.
        auto first = std::make_optional<Platform::InstanceLock>(name);
        Platform::InstanceLock second(name);
        EXPECT_TRUE(first->tryLock());
        EXPECT_FALSE(second.tryLock());
        first.reset();   // the first instance ends
        EXPECT_TRUE(second.tryLock());
    }
    // A lock left by a killed process does not block the next start.
    QProcess p;
    p.start("sleep", {"30"});
    ASSERT_TRUE(p.waitForStarted());
    // Read while the process still runs, since QProcess gives 0 once it has ended.
    const qint64 deadPid = p.processId();
    p.kill();
    // Waiting also reaps the child. Until then its id would still exist in the process table and
    // the owner could look alive.
    p.waitForFinished();
    // The lock file is expected under its plain name in the temporary folder, so a left-over one
    // can be planted there by hand.
    const QString path = QDir(QDir::tempPath()).filePath(name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Process id, program name and host name, one to a line, as QLockFile stores them. The host
    // matters because a process id can be judged only on its own machine.
    f.write(QByteArray::number(deadPid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    Platform::InstanceLock next(name);
    EXPECT_TRUE(next.tryLock());
}

TEST(Platform, NamesVersionsAndPorts)
{
    EXPECT_LE(Platform::computerName().size(), 15);
    EXPECT_FALSE(Platform::userName().isEmpty());
    EXPECT_EQ(Platform::fileVersion(), "1.9.0.2");
    QTemporaryDir dir;
    const QString file = dir.filePath("plain"), link = dir.filePath("tty-link");
    TestSupport::writeFile(file, "x");
    // /dev/null is a character device that exists without any hardware, so a link to it must pass
    // where a plain file is dropped.
    ASSERT_TRUE(QFile::link("/dev/null", link));
    const QStringList ports = Platform::serialPorts({"/dev/null", "/no/such/device", file, link});
    EXPECT_TRUE(ports.contains("/dev/null"));
    EXPECT_TRUE(ports.contains(link));   // a link to a device, as the simulator publishes
    EXPECT_FALSE(ports.contains("/no/such/device"));
    EXPECT_FALSE(ports.contains(file));
    EXPECT_TRUE(Platform::isSerialDevice("tty"));   // a bare name is looked up in /dev
    // Joined to /dev, an empty name would give the folder itself, which is no port.
    EXPECT_FALSE(Platform::isSerialDevice(""));
}

TEST(Platform, SystemSerialPortsAreTheOnesTheSerialLibraryFinds)
{
    QStringList ours = Platform::systemSerialPorts(), library;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) library << info.portName();
    // The two lists may come in different orders, so both are sorted before they are compared.
    ours.sort();
    library.sort();
    EXPECT_EQ(ours, library);

    // A tty class folder of each kind: a USB adapter, a virtual console, the Bluetooth, gadget
    // and null-modem ports without a device, and an 8250 port that does not answer as a UART.
    QTemporaryDir sys;
    QDir root(sys.path());
    // Builds one entry of the tree. For ttyUSB7 the link ttyUSB7/device leads to devices/ttyUSB7,
    // whose driver link leads to drivers/ftdi_sio, so the driver's name is the end of the link
    // target. Without a driver there is just the bare folder. A failed ASSERT in here leaves the
    // lambda, not the test.
    auto tty = [&](const char *name, const char *driver) {
        root.mkpath(QString("%1/%2").arg(name, "x"));
        if (!driver) return;
        root.mkpath(QString("devices/%1").arg(name));
        ASSERT_TRUE(QFile::link(root.filePath(QString("devices/%1").arg(name)), root.filePath(QString("%1/device").arg(name))));
        root.mkpath(QString("drivers/%1").arg(driver));
        ASSERT_TRUE(QFile::link(root.filePath(QString("drivers/%1").arg(driver)), root.filePath(QString("devices/%1/driver").arg(name))));
    };
    tty("ttyUSB7", "ftdi_sio");
    tty("ttyACM3", "cdc_acm");
    tty("tty5", nullptr);
    tty("rfcomm0", nullptr);
    tty("ttyGS1", nullptr);
    tty("tnt2", nullptr);
    tty("ttyS31", "serial8250");   // no /dev/ttyS31 here
    QStringList fake = Platform::systemSerialPorts(sys.path());
    // The two helper folders stand beside the port folders in the same root, so they may be listed
    // as well and are taken out first.
    fake.removeAll("devices");
    fake.removeAll("drivers");
    fake.sort();
    // Two entries are gone: tty5, a console without a device, and ttyS31, whose 8250 driver has no
    // working port behind it. rfcomm0, tnt2 and ttyGS1 stay although they have no device link
    // either.
    EXPECT_EQ(fake, QStringList({"rfcomm0", "tnt2", "ttyACM3", "ttyGS1", "ttyUSB7"}));
    EXPECT_TRUE(Platform::systemSerialPorts(sys.filePath("none")).isEmpty());
}

TEST(FileLookup, NameMatchedWithoutCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir d(tmp.path());
    // Exact.bin and exact.BIN can stand side by side only where the file system tells case apart;
    // elsewhere the second open would hit the first file.
    for (const char *f : {"Exact.bin", "exact.BIN", "UPPER.INI", ".Hidden.hxqp"}) {
        QFile file(d.filePath(QLatin1String(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(d.mkdir(QStringLiteral("Folder.bin")));

    // An empty dir means the temporary folder, and an empty found means that nothing may be found,
    // which is compared as an empty string.
    struct Case { const char *dir, *name, *found; };
    const Case cases[] = {
        {"", "Exact.bin", "Exact.bin"},        // the exact name before its case variant
        {"", "exact.BIN", "exact.BIN"},
        {"", "upper.ini", "UPPER.INI"},
        {"", ".hidden.HXQP", ".Hidden.hxqp"},  // hidden files count
        {"", "folder.bin", ""},                // a folder is no file
        {"", "Folder.bin", ""},
        {"", "missing.ini", ""},
        {"", "", ""},
        {"/no such folder", "upper.ini", ""},
    };
    for (const Case &c : cases) {
        const QString dir = *c.dir ? QString::fromLatin1(c.dir) : tmp.path();
        const QString want = *c.found ? d.filePath(QLatin1String(c.found)) : QString();
        EXPECT_EQ(FileLookup::findNoCase(dir, QLatin1String(c.name)), want) << c.name;
    }
}

// Boxes show what they are given as plain text: a value holding a tag is shown as typed.
TEST(DialogService, BoxesShowPlainText)
{
    // Left to detect the format itself, a Qt label would take this text for rich text and hide the
    // tags.
    const QString text = QStringLiteral("'<b>x</b><img src=\"y.png\">' is not a valid integer value");
    DialogService::setInstance(nullptr);   // the real boxes
    QStringList shown;
    QTimer look;
    // Both boxes block in their own event loop, so the checking and closing has to come from a
    // timer that runs inside it. Without it the calls below would not return.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Closed dialogs can still be among the top-level widgets, so hidden ones are passed
            // over.
            if (!w->isVisible() || !qobject_cast<QDialog *>(w)) continue;
            for (QLabel *l : w->findChildren<QLabel *>())
                if (l->text() == text && l->textFormat() == Qt::PlainText) shown << w->metaObject()->className();
            // The box is closed in the same tick that records it, so it enters the list once.
            if (auto *box = qobject_cast<QMessageBox *>(w)) box->done(QMessageBox::Ok);
            else if (auto *input = qobject_cast<QInputDialog *>(w)) input->reject();
        }
    });
    look.start(20);
    DialogService::instance().messageBox(nullptr, text, QStringLiteral("Error"), Dlg::OkOnly, Dlg::Error);
    QString value = QStringLiteral("1");
    EXPECT_FALSE(DialogService::instance().inputQuery(nullptr, QStringLiteral("Input"), text, value));
    // A cancelled input leaves the caller's value as it was.
    EXPECT_EQ(value, "1");
    // Puts the test dialogs back, or later tests would open real boxes and wait for a user.
    DialogService::setInstance(&TestSupport::dialogs());
    EXPECT_EQ(shown, QStringList({"QMessageBox", "QInputDialog"}));
}
