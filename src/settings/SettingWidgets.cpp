#include "SettingWidgets.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QValidator>

namespace {
// Refuses typed or pasted text that would make the field longer than its limit. Text set by the
// program is not validated, so it is never cut.
class LengthLimit : public QValidator {
public:
    explicit LengthLimit(const TSettingEdit *edit) : QValidator(const_cast<TSettingEdit *>(edit)), m_edit(edit) {}
    State validate(QString &input, int &) const override
    {
        return input.size() <= m_edit->typingLimit() ? Acceptable : Invalid;
    }
private:
    const TSettingEdit *m_edit;
};
}

TSettingEdit::TSettingEdit(const QString &name, FieldChecks::FieldKind kind, QWidget *parent)
    : QLineEdit(parent), m_kind(kind)
{
    setObjectName(name);
    setValidator(new LengthLimit(this));
}

void TSettingEdit::setTypingLimit(int chars) { m_limit = chars; }

void TSettingEdit::setHint(const QString &hint)
{
    QString shown = hint;
    setToolTip(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed());
}

int TSettingEdit::caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TSettingEdit::keyReleaseEvent(QKeyEvent *e)
{
    QLineEdit::keyReleaseEvent(e);
    if (!e->isAutoRepeat()) emit keyReleased(e->key());
}

void TSettingEdit::focusOutEvent(QFocusEvent *e)
{
    const int p = caret();   // before the line edit drops its selection
    QLineEdit::focusOutEvent(e);
    // Leaving means focus going to another control, not the window losing the focus.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) emit left(p);
}
