/*
 * Swaps the dialog and shell services for adapters that forward to a table of C function pointers,
 * found by symbol name in the running process. installTestHooks checks the table and the four
 * pointers before installing, so the adapters call them unchecked. Strings cross over as UTF-8;
 * file dialogs and the open calls answer empty or false without asking the table.
 */
#include "TestHooks.h"
#include "DialogService.h"
#include "ShellService.h"
#include <algorithm>
#include <dlfcn.h>
#include <vector>

namespace {
class HookDialogs : public DialogService {
public:
    explicit HookDialogs(const FetchnovaTestHooks *h) : m_h(h) {}
    int messageBox(QWidget *, const QString &text, const QString &caption, Dlg::Buttons buttons, Dlg::Kind kind) override
    {
        // The UTF-8 buffers are temporaries that end with this statement, so the hook must copy
        // any text it wants to keep.
        return m_h->messageBox(text.toUtf8().constData(), caption.toUtf8().constData(), int(buttons), int(kind));
    }
    void showMessage(QWidget *, const QString &text) override { m_h->showMessage(text.toUtf8().constData()); }
    bool inputQuery(QWidget *, const QString &caption, const QString &prompt, QString &value) override
    {
        return ask(caption, prompt, false, value);
    }
    bool passwordQuery(QWidget *, const QString &caption, const QString &prompt, QString &value) override
    {
        return ask(caption, prompt, true, value);
    }
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return {}; }

private:
    bool ask(const QString &caption, const QString &prompt, bool masked, QString &value)
    {
        QByteArray buf(4096, '\0');
        const QByteArray given = value.toUtf8();
        // Copies at most 4095 bytes, leaving a zero at the end; a longer value is cut.
        std::copy_n(given.constData(), std::min<qsizetype>(given.size(), buf.size() - 1), buf.data());
        // On refusal value keeps what the caller passed in.
        if (!m_h->inputQuery(caption.toUtf8().constData(), prompt.toUtf8().constData(), masked ? 1 : 0, buf.data(),
                             int(buf.size())))
            return false;
        // Ends the text even if the hook filled the whole buffer, since fromUtf8 reads up to the
        // first zero.
        buf[buf.size() - 1] = '\0';
        value = QString::fromUtf8(buf.constData());
        return true;
    }
    const FetchnovaTestHooks *m_h;
};

class HookShell : public ShellService {
public:
    explicit HookShell(const FetchnovaTestHooks *h) : m_h(h) {}
    bool openUrl(const QString &) override { return false; }
    bool openFile(const QString &) override { return false; }
    bool openFolder(const QString &) override { return false; }
    qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir, bool detached) override
    {
        std::vector<QByteArray> texts;
        // ptrs only points into the bytes owned by texts, so texts must live until the hook
        // returns. No null pointer closes the array; the hook has to go by the count.
        std::vector<const char *> ptrs;
        for (const QString &a : args)
            texts.push_back(a.toUtf8());
        for (const QByteArray &t : texts)
            ptrs.push_back(t.constData());
        return m_h->startProgram(program.toUtf8().constData(), ptrs.data(), int(ptrs.size()),
                                 workDir.toUtf8().constData(), detached ? 1 : 0);
    }
    // Reports success at once, without waiting.
    bool waitForProgram(qint64, int, Wait) override { return true; }
    void endProgram(qint64) override {}

private:
    const FetchnovaTestHooks *m_h;
};
}

bool installTestHooks()
{
    const auto *h = static_cast<const FetchnovaTestHooks *>(dlsym(RTLD_DEFAULT, FETCHNOVA_TEST_HOOKS));
    if (!h || !h->messageBox || !h->showMessage || !h->inputQuery || !h->startProgram)
        return false;
    // Static, because the services receive plain pointers that must stay valid after this function
    // returns.
    static HookDialogs dialogs(h);
    static HookShell shell(h);
    DialogService::setInstance(&dialogs);
    ShellService::setInstance(&shell);
    return true;
}
