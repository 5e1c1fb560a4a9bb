#pragma once
// Shows a TextLog in a memo. The log keeps the lines; the memo holds them only while it is on
// screen: it is filled when shown, takes the new lines once per event-loop turn while shown, and
// is emptied when hidden, so that a memo nobody looks at costs nothing per line.
#include <QObject>

class QPlainTextEdit;
class TextLog;

class MemoBinding : public QObject {
    Q_OBJECT
public:
    // Owned by the memo.
    static MemoBinding *bind(QPlainTextEdit *memo, TextLog &log);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MemoBinding(QPlainTextEdit *memo, TextLog &log);
    void follow(bool on);
    void appendNew();
    void reset();

    QPlainTextEdit *m_memo;
    TextLog &m_log;
    int m_shown = 0;   // lines of the log that the memo holds
    bool m_following = false;
};
