#pragma once
// Every message box, question, input box and file dialog goes through here.
// Tests switch to scripted mode: answers are queued and every request is recorded.
#include <QString>
#include <QStringList>
#include <QList>

class QWidget;

namespace Dlg {
enum Button { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
enum Kind { Information, Warning, Error, Question };
// Button sets as the class library's message box offers them.
enum Buttons { OkOnly, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
}

struct DialogRequest {
    QString type;      // "message", "input", "password" (value recorded masked), "open", "save"
    QString caption;
    QString text;      // message or prompt
    QString value;     // input default or file dialog folder/filter
    int buttons = 0;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // Message box with caption; returns the button pressed.
    virtual int messageBox(QWidget *parent, const QString &text, const QString &caption,
                           Dlg::Buttons buttons = Dlg::OkOnly, Dlg::Kind kind = Dlg::Information) = 0;
    // Plain message without caption choice (ShowMessage): caption is the application title.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;
    // Input box: returns false when cancelled.
    virtual bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) = 0;
    // Input box that masks what it shows and what is typed.
    virtual bool passwordQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) = 0;
    // File dialogs: empty result when cancelled.
    virtual QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) = 0;
    virtual QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) = 0;

    static DialogService &instance();
    static void setInstance(DialogService *service);  // takes no ownership
};

// Scripted answers for tests; every request is recorded in order.
class ScriptedDialogs : public DialogService {
public:
    int messageBox(QWidget *, const QString &text, const QString &caption, Dlg::Buttons buttons, Dlg::Kind kind) override;
    void showMessage(QWidget *, const QString &text) override;
    bool inputQuery(QWidget *, const QString &caption, const QString &prompt, QString &value) override;
    bool passwordQuery(QWidget *, const QString &caption, const QString &prompt, QString &value) override;
    QString openFile(QWidget *, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFile(QWidget *, const QString &caption, const QString &dir, const QString &filter) override;

    // Queue answers: buttons for message boxes (default Ok / Yes when the queue is empty),
    // texts for input and password boxes (empty queue = cancel) and file names for file dialogs (empty = cancel).
    void pushButton(int button) { m_buttons.append(button); }
    void pushInput(const QString &value, bool ok = true) { m_inputs.append({value, ok}); }
    void pushFile(const QString &path) { m_files.append(path); }
    void clear() { m_buttons.clear(); m_inputs.clear(); m_files.clear(); requests.clear(); }

    QList<DialogRequest> requests;
    // Convenience: texts of all requests of a type.
    QStringList texts(const QString &type = QString()) const;

private:
    bool takeInput(QString &value);
    QList<int> m_buttons;
    QList<QPair<QString, bool>> m_inputs;
    QStringList m_files;
};
