/*
 * Copies a TextLog into a memo while the memo is visible. The event filter passes show and hide to
 * follow, which connects or drops the log's change signal; m_shown marks how far the log has been
 * copied, so appendNew inserts just the rest.
 */
#include "MemoBinding.h"
#include "TextLog.h"
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

MemoBinding *MemoBinding::bind(QPlainTextEdit *memo, TextLog &log) { return new MemoBinding(memo, log); }

MemoBinding::MemoBinding(QPlainTextEdit *memo, TextLog &log) : QObject(memo), m_memo(memo), m_log(log)
{
    memo->installEventFilter(this);
    connect(&log, &TextLog::cleared, this, [this] {
        if (m_following) reset();
    });
    // A memo already on screen sends no further show event, so its state is taken over here.
    follow(memo->isVisible());
}

bool MemoBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        follow(event->type() == QEvent::Show);
    // False lets the memo handle the event as usual.
    return false;
}

void MemoBinding::follow(bool on)
{
    if (on == m_following) return;
    m_following = on;
    if (on) {
        connect(&m_log, &TextLog::changed, this, &MemoBinding::appendNew);
        appendNew();
    } else {
        disconnect(&m_log, &TextLog::changed, this, &MemoBinding::appendNew);
        reset();
    }
}

void MemoBinding::reset()
{
    m_memo->clear();
    m_shown = 0;
}

void MemoBinding::appendNew()
{
    if (m_shown > m_log.count()) reset();   // emptied and refilled since
    if (m_shown == m_log.count()) return;
    // One insert for all the new lines; the view stays at the end, as appending keeps it.
    m_memo->appendPlainText(m_log.joined(m_shown));
    m_shown = m_log.count();
}
