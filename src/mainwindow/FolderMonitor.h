#pragma once
// Watches one folder and its whole subtree for names that appear, disappear or change (files
// and folders; a change of content alone is not reported) on a thread of its own, and posts
// each change to the owner's thread. Ends within one wait of 3 s when told, at once when woken.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class TDirMonitorThread : public QThread {
public:
    static constexpr int WaitMs = 3000;

    // notify runs on the owner's thread with the slot of the folder. Changes that come while
    // an earlier notice still waits there are folded into it.
    TDirMonitorThread(QObject *owner, std::function<void(int slot)> notify);
    ~TDirMonitorThread() override;   // terminates and joins

    // Before start: the folder to watch with its subtree. False when it cannot be watched
    // (the thread then ends at once when started).
    bool SetDirectory(const QString &directory, int slot);
    QString directory() const { return m_directory; }
    // Asks the body to end; no notice is posted after this.
    void Terminate();
    // Name changes seen so far (diagnostics).
    int changesSeen() const { return m_changes; }

protected:
    void run() override;

private:
    struct Shared {
        std::atomic<bool> pending{false};
        std::atomic<bool> alive{true};
        std::function<void(int)> notify;
    };
    void watchTree(const QByteArray &path);
    void closeNotification();
    void notifyOwner();

    QPointer<QObject> m_owner;
    std::shared_ptr<Shared> m_shared;
    QString m_directory;
    int m_slot = 0;
    int m_inotify = -1;
    int m_wake = -1;
    QHash<int, QByteArray> m_watches;   // watch descriptor -> folder
    std::atomic<bool> m_terminate{false};
    std::atomic<int> m_changes{0};
};
