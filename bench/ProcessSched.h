#pragma once
// What the benchmarks read of a process: its processor time and its wake-ups from /proc, the
// environment it is started in, and the processor time of the calling thread.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <ctime>

// Processor time (ms) of a process, all its threads, to the nanosecond (schedstat: the time on a
// processor, not sampled at clock ticks), and how often its threads were put on a processor
// (its wake-ups: a count that the machine's load does not inflate).
struct Sched {
    double ms = 0;
    double runs = 0;
};

inline Sched sched(qint64 pid)
{
    Sched s;
    for (const QString &task : QDir(QString("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QString("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> fields = f.readAll().split(' ');
        s.ms += fields.value(0).toDouble() / 1e6;
        s.runs += fields.value(2).toDouble();
    }
    return s;
}

// Processor time (ns) of the calling thread so far.
inline double threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The offscreen platform. With tmp, the process's temporary folder (where the single-instance
// lock lives) is that one, so that a copy run elsewhere on the machine does not stop it.
inline QProcessEnvironment offscreen(const QString &tmp = {})
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!tmp.isEmpty()) env.insert("TMPDIR", tmp);
    return env;
}

// Ends a started process: asked first, killed when it does not end within 3 s.
inline void stopProcess(QProcess &p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) p.kill(), p.waitForFinished(3000);
}
