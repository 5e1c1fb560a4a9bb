#pragma once
// Lines of a memo (the communication box's ComMemo and ComInfo), kept without widgets and kept
// once: one character buffer and the end of each line, both reused after a clear, so that adding
// a line allocates nothing once the memo has had its size. A view follows it through changed()
// (at most once per event-loop turn) and cleared(); see MemoBinding.
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class TextLog : public QObject {
    Q_OBJECT
public:
    // expectedLines: room made at once (characters for lines of about 32).
    explicit TextLog(int expectedLines = 0, QObject *parent = nullptr);

    void add(const QString &line);
    void addLatin1(QByteArrayView line);   // a received frame
    void clear();
    int count() const { return int(m_ends.size()); }
    QStringView lineView(int i) const;
    QString line(int i) const { return lineView(i).toString(); }
    QStringList lines() const;   // a copy
    QString last() const { return m_ends.empty() ? QString() : line(count() - 1); }
    // The lines from `from` on, joined with '\n'.
    QString joined(int from = 0) const;

signals:
    void lineAdded(const QString &line);   // every line; only built while something listens
    void changed();                        // lines were added (coalesced per event-loop turn)
    void cleared();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void added();
    void listeners(const QMetaMethod &signal, int change);

    QString m_text;               // all lines, back to back
    std::vector<qsizetype> m_ends;  // end of each line in m_text
    bool m_changePosted = false;
    // Receivers of lineAdded and changed, kept by connect and disconnect, so that a line costs
    // no look-up; -1: to be counted again (after a disconnect of everything).
    int m_lineReceivers = 0;
    int m_changeReceivers = 0;
};
