#pragma once
// Lines of a memo (the communication box's ComMemo and ComInfo), kept without widgets.
// The window shows them by listening to lineAdded / cleared.
#include <QObject>
#include <QStringList>

class TextLog : public QObject {
    Q_OBJECT
public:
    explicit TextLog(QObject *parent = nullptr) : QObject(parent) {}

    void add(const QString &line);
    void clear();
    int count() const { return int(m_lines.size()); }
    const QStringList &lines() const { return m_lines; }
    QString last() const { return m_lines.isEmpty() ? QString() : m_lines.last(); }

signals:
    void lineAdded(const QString &line);
    void cleared();

private:
    QStringList m_lines;
};
