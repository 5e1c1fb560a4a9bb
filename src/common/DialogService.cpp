/*
 * Shows the program's dialogs with Qt widgets, or answers them from queues without showing
 * anything. Callers get the service in force from instance(): the one last installed with
 * setInstance(), or the Qt one when none is. Both use the same button codes and leave the caller's
 * text unchanged on cancel. The scripted one notes each request before it takes an answer, so the
 * request is on record even when its queue is empty.
 */
#include "DialogService.h"
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

class QtDialogs : public DialogService {
public:
    int messageBox(QWidget *parent, const QString &text, const QString &caption, Dlg::Buttons buttons,
                   Dlg::Kind kind) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setTextFormat(Qt::PlainText);   // what a value or a file holds is never taken as markup
        box.setText(text);
        switch (kind) {
        case Dlg::Information: box.setIcon(QMessageBox::Information); break;
        case Dlg::Warning: box.setIcon(QMessageBox::Warning); break;
        case Dlg::Error: box.setIcon(QMessageBox::Critical); break;
        case Dlg::Question: box.setIcon(QMessageBox::Question); break;
        }
        QMessageBox::StandardButtons sb;
        switch (buttons) {
        case Dlg::OkOnly: sb = QMessageBox::Ok; break;
        case Dlg::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
        case Dlg::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
        case Dlg::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case Dlg::AbortRetryIgnore: sb = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
        case Dlg::RetryCancel: sb = QMessageBox::Retry | QMessageBox::Cancel; break;
        }
        box.setStandardButtons(sb);
        switch (box.exec()) {
        case QMessageBox::Ok: return Dlg::Ok;
        case QMessageBox::Cancel: return Dlg::Cancel;
        case QMessageBox::Abort: return Dlg::Abort;
        case QMessageBox::Retry: return Dlg::Retry;
        case QMessageBox::Ignore: return Dlg::Ignore;
        case QMessageBox::Yes: return Dlg::Yes;
        case QMessageBox::No: return Dlg::No;
        default: return Dlg::Cancel;
        }
    }
    void showMessage(QWidget *parent, const QString &text) override
    {
        messageBox(parent, text, QApplication::applicationName(), Dlg::OkOnly, Dlg::Information);
    }
    bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) override
    {
        return query(parent, caption, prompt, value, QLineEdit::Normal);
    }
    bool passwordQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) override
    {
        return query(parent, caption, prompt, value, QLineEdit::Password);
    }
    QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }

private:
    // Shared by the plain and the masked input box, which differ only in echo mode. value is the
    // starting text and, only after OK, also the result.
    static bool query(QWidget *parent, const QString &caption, const QString &prompt, QString &value,
                      QLineEdit::EchoMode echo)
    {
        QInputDialog box(parent);
        box.setWindowTitle(caption);
        box.setLabelText(prompt);
        // QInputDialog offers no text format for its prompt, so the label itself is changed. This
        // has to follow setLabelText(), which makes sure the label exists.
        for (QLabel *label : box.findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText);
        box.setTextEchoMode(echo);
        box.setTextValue(value);
        if (box.exec() != QDialog::Accepted)
            return false;
        value = box.textValue();
        return true;
    }
};

// Returns the pointer by reference so that setInstance() can assign through it; null stands for
// the Qt dialogs.
DialogService *&current()
{
    static DialogService *s = nullptr;
    return s;
}

}

DialogService &DialogService::instance()
{
    static QtDialogs real;
    return current() ? *current() : real;
}

// Null brings the Qt dialogs back. An installed service has to outlive its use here, so pass null
// before destroying it.
void DialogService::setInstance(DialogService *service) { current() = service; }

int ScriptedDialogs::messageBox(QWidget *, const QString &text, const QString &caption, Dlg::Buttons buttons,
                                Dlg::Kind)
{
    requests.append({QStringLiteral("message"), caption, text, QString(), int(buttons)});
    // A queued button is returned as pushed, whether or not the box offers it.
    if (!m_buttons.isEmpty())
        return m_buttons.takeFirst();
    // With nothing queued, the sets that hold Retry answer Abort or Cancel, so a caller that loops
    // on Retry comes to an end.
    switch (buttons) {
    case Dlg::YesNo:
    case Dlg::YesNoCancel: return Dlg::Yes;
    case Dlg::AbortRetryIgnore: return Dlg::Abort;
    case Dlg::RetryCancel: return Dlg::Cancel;
    default: return Dlg::Ok;
    }
}

// Takes nothing from the button queue, unlike messageBox(), so no answer should be queued for it.
// The caption is recorded empty.
void ScriptedDialogs::showMessage(QWidget *, const QString &text)
{
    requests.append({QStringLiteral("message"), QString(), text, QString(), int(Dlg::OkOnly)});
}

bool ScriptedDialogs::inputQuery(QWidget *, const QString &caption, const QString &prompt, QString &value)
{
    requests.append({QStringLiteral("input"), caption, prompt, value, 0});
    return takeInput(value);
}

bool ScriptedDialogs::passwordQuery(QWidget *, const QString &caption, const QString &prompt, QString &value)
{
    // Only the length is recorded: a default of "abc" appears as "***".
    requests.append({QStringLiteral("password"), caption, prompt, QString(value.size(), u'*'), 0});
    return takeInput(value);
}

// A queued cancel is used up like any other answer, but its text is dropped and value keeps what
// it held.
bool ScriptedDialogs::takeInput(QString &value)
{
    if (m_inputs.isEmpty())
        return false;
    const auto a = m_inputs.takeFirst();
    if (a.second)
        value = a.first;
    return a.second;
}

// The filter is recorded as text and the folder as value. Open and save draw on one queue, so
// names must be pushed in the order the two are called.
QString ScriptedDialogs::openFile(QWidget *, const QString &caption, const QString &dir, const QString &filter)
{
    requests.append({QStringLiteral("open"), caption, filter, dir, 0});
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedDialogs::saveFile(QWidget *, const QString &caption, const QString &dir, const QString &filter)
{
    requests.append({QStringLiteral("save"), caption, filter, dir, 0});
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QStringList ScriptedDialogs::texts(const QString &type) const
{
    QStringList out;
    for (const auto &r : requests)
        if (type.isEmpty() || r.type == type)
            out << r.text;
    return out;
}
