#pragma once
// The edit of one setting: its validation tag, a typing limit that never cuts text the program
// puts in, its hint, and the key-release and leave notices the checks run on.
#include "FieldChecks.h"
#include <QLineEdit>

class TSettingEdit : public QLineEdit {
    Q_OBJECT
public:
    TSettingEdit(const QString &name, FieldChecks::FieldKind kind, QWidget *parent);
    FieldChecks::FieldKind kind() const { return m_kind; }
    // Typing beyond this many characters is refused; text set by the program is kept whole.
    void setTypingLimit(int chars);
    int typingLimit() const { return m_limit; }
    // Hint shown when the mouse rests on the field (line breaks "\r\n").
    void setHint(const QString &hint);
    // Characters before the caret; the start of a selection when there is one.
    int caret() const;

signals:
    void keyReleased(int key);
    void left(int caret);   // the caret as it stood when the focus left

protected:
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    FieldChecks::FieldKind m_kind;
    int m_limit = 32767;
};
