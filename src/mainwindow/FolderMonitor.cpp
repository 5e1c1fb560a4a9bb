/*
 * Uses Linux inotify: SetDirectory() puts a watch on the folders of the tree, and run() sleeps in
 * poll() on the inotify descriptor and an eventfd, adding watches as new folders are reported.
 * Notices reach the owner through a queued call that holds only the Shared block, which can
 * outlive the thread object. The watch table and the inotify descriptor have no lock, so
 * SetDirectory() must not be called while run() is active.
 */
#include "FolderMonitor.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
constexpr uint32_t kNameChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
}

TDirMonitorThread::TDirMonitorThread(QObject *owner, std::function<void(int)> notify)
    : m_owner(owner), m_shared(std::make_shared<Shared>())
{
    m_shared->notify = std::move(notify);
    // If this fails, m_wake stays negative, which poll() ignores; Terminate() is then noticed at
    // the next timeout.
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TDirMonitorThread::~TDirMonitorThread()
{
    // The thread is joined before the descriptors are closed, because run() may still be polling
    // them.
    Terminate();
    wait();
    closeNotification();
    if (m_wake >= 0) ::close(m_wake);
}

void TDirMonitorThread::closeNotification()
{
    if (m_inotify >= 0) ::close(m_inotify);
    m_inotify = -1;
    m_watches.clear();
}

bool TDirMonitorThread::SetDirectory(const QString &directory, int slot)
{
    // The same folder again keeps its watches and its old slot, and a folder that could not be
    // watched is not tried again.
    if (directory == m_directory) return m_inotify >= 0;
    m_directory = directory;
    m_slot = slot;
    closeNotification();
    if (!QFileInfo(directory).isDir()) return false;
    m_inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_inotify < 0) return false;
    watchTree(QFile::encodeName(QDir(directory).absolutePath()));
    if (m_watches.isEmpty()) closeNotification();
    return m_inotify >= 0;
}

void TDirMonitorThread::watchTree(const QByteArray &path)
{
    const int wd = ::inotify_add_watch(m_inotify, path.constData(), kNameChanges | IN_ONLYDIR);
    if (wd < 0) return;
    m_watches.insert(wd, path);
    // The watch is in place before the listing, so a folder created meanwhile is found by the
    // listing, by an event or by both. Twice does no harm: inotify returns the same descriptor for
    // it and the entry is replaced.
    QDirIterator it(QFile::decodeName(path), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) watchTree(QFile::encodeName(it.next()));
}

void TDirMonitorThread::Terminate()
{
    m_terminate = true;
    // This silences a notice already queued with the owner, while m_terminate stops new ones.
    m_shared->alive = false;
    if (m_wake >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
    }
}

void TDirMonitorThread::notifyOwner()
{
    // exchange() returns the old value, so of many changes in a burst only the first posts a call.
    if (m_terminate || !m_owner || m_shared->pending.exchange(true)) return;
    std::shared_ptr<Shared> shared = m_shared;
    const int slot = m_slot;
    QMetaObject::invokeMethod(
        m_owner.data(),
        [shared, slot] {
            // Cleared before the callback runs, so a change that comes during it posts a new
            // notice instead of being lost.
            shared->pending = false;
            if (shared->alive && shared->notify) shared->notify(slot);
        },
        Qt::QueuedConnection);
}

void TDirMonitorThread::run()
{
    alignas(inotify_event) char buffer[16384];
    while (!m_terminate && m_inotify >= 0) {
        pollfd fds[2] = {{m_inotify, POLLIN, 0}, {m_wake, POLLIN, 0}};
        const int ready = ::poll(fds, 2, WaitMs);
        if (m_terminate) break;
        if (ready <= 0 || !(fds[0].revents & POLLIN)) continue;   // timed out or interrupted: wait again
        bool changed = false;
        ssize_t got;
        // Reads until the queue is empty; this relies on IN_NONBLOCK, without which the last read
        // would block.
        while ((got = ::read(m_inotify, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + got;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                p += sizeof(inotify_event) + e->len;
                // The kernel has dropped events, so what changed is unknown, but the owner must
                // still be told.
                if (e->mask & IN_Q_OVERFLOW) changed = true;
                if (e->mask & IN_IGNORED) {
                    m_watches.remove(e->wd);
                    continue;
                }
                if (!(e->mask & kNameChanges)) continue;
                changed = true;
                ++m_changes;
                // watchTree() also covers subfolders that already exist inside the new one. A
                // folder renamed within the tree keeps its descriptor and gets its new path in the
                // table.
                if ((e->mask & IN_ISDIR) && (e->mask & (IN_CREATE | IN_MOVED_TO)) && e->len > 0) {
                    const QByteArray parent = m_watches.value(e->wd);
                    if (!parent.isEmpty()) watchTree(parent + '/' + QByteArray(e->name));
                }
            }
        }
        if (changed) notifyOwner();
    }
}
