/*
 * Stores lines back to back in one string and records where each ends, so a line is read as the
 * slice between two neighbouring ends. Both add functions finish in added(), which emits lineAdded
 * at once but posts changed() through the event loop. Receiver counts kept by the connect hooks
 * decide whether either signal is needed.
 */
#include "TextLog.h"
#include <QMetaMethod>

TextLog::TextLog(int expectedLines, QObject *parent) : QObject(parent)
{
    m_text.reserve(qsizetype(expectedLines) * 32);
    m_ends.reserve(size_t(expectedLines) + 1);
}

void TextLog::add(const QString &line)
{
    m_text.append(line);
    added();
}

void TextLog::addLatin1(QByteArrayView line)
{
    m_text.append(QLatin1StringView(line));
    added();
}

void TextLog::added()
{
    m_ends.push_back(m_text.size());
    // A negative count means unknown; both are then taken afresh from Qt as 0 or 1.
    if (m_lineReceivers < 0 || m_changeReceivers < 0) {
        m_lineReceivers = isSignalConnected(QMetaMethod::fromSignal(&TextLog::lineAdded)) ? 1 : 0;
        m_changeReceivers = isSignalConnected(QMetaMethod::fromSignal(&TextLog::changed)) ? 1 : 0;
    }
    if (m_lineReceivers > 0)
        emit lineAdded(line(count() - 1));
    if (m_changeReceivers > 0 && !m_changePosted) {
        // Three lines added in one turn post a single call. The flag drops before the emit, so a
        // line added by a receiver posts a new one.
        m_changePosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_changePosted = false;
            emit changed();
        }, Qt::QueuedConnection);
    }
}

void TextLog::listeners(const QMetaMethod &signal, int change)
{
    if (!signal.isValid()) {   // everything disconnected: count again at the next line
        m_lineReceivers = m_changeReceivers = -1;
        return;
    }
    if (signal == QMetaMethod::fromSignal(&TextLog::lineAdded) && m_lineReceivers >= 0)
        m_lineReceivers += change;
    else if (signal == QMetaMethod::fromSignal(&TextLog::changed) && m_changeReceivers >= 0)
        m_changeReceivers += change;
}

void TextLog::connectNotify(const QMetaMethod &signal) { listeners(signal, +1); }
void TextLog::disconnectNotify(const QMetaMethod &signal) { listeners(signal, -1); }

void TextLog::clear()
{
    m_text.resize(0);   // keeps the room for the next lines
    m_ends.clear();
    emit cleared();
}

QStringView TextLog::lineView(int i) const
{
    const qsizetype begin = i == 0 ? 0 : m_ends[size_t(i - 1)];
    return QStringView(m_text).sliced(begin, m_ends[size_t(i)] - begin);
}

QStringList TextLog::lines() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(line(i));
    return out;
}

QString TextLog::joined(int from) const
{
    QString out;
    for (int i = from; i < count(); ++i) {
        if (i > from)
            out += u'\n';
        out += lineView(i);
    }
    return out;
}
