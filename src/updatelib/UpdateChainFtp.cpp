// The update chain's handlers of the FTP client's events and its login prompts.
#include "UpdateChain.h"
#include "DialogService.h"

// The client's timeout is recognised only by a phrase in its status text. timeoutstate is set
// before cancel(), so whatever cancel() sets off already finds the reason recorded.
void UpdateChain::ftpStatus(const QString &text)
{
    m_view->setStatus(text);
    m_view->appendDebug(text);
    if (text.contains(QLatin1String("Timer Triggered"))) {
        timeoutstate = TimeoutState::ClientTimedOut;
        m_ftp.cancel();
    }
}

void UpdateChain::ftpConnect()
{
    m_view->setStatus(QStringLiteral("FTPConnect"));
    m_view->setStepCaption(StepConnect, QStringLiteral("Disconnect"));
}

void UpdateChain::ftpDisconnect()
{
    m_view->setStatus(QStringLiteral("FTPDisconnect"));
    m_view->setStepCaption(StepConnect, QStringLiteral("Connect"));
}

void UpdateChain::ftpHostResolved()
{
    m_view->setStatus(QStringLiteral("FTPHostResolved"));
}

void UpdateChain::ftpInvalidHost()
{
    m_view->setStatus(QStringLiteral("FTPInvalidHost"));
    resultcode = ResultCode::InvalidHost;
}

void UpdateChain::ftpConnectionFailed()
{
    m_view->setStatus(QStringLiteral("FTPConnectionFailed"));
    resultcode = ResultCode::ConnectionFailed;
    // resultcode is already set at this point, so a direct attempt or a requested stop leaves
    // ConnectionFailed on record without a dialog and without ending the loop.
    if (directattempt || m_stopRequested)
        return;
    DialogService::instance().messageBox(m_view->dialogParent(), QStringLiteral("FTP Connection Failed"),
                                         QStringLiteral("FTP Connection Failed"), Dlg::OkOnly, Dlg::Error);
    pump(3);
    // Set before endLoop(), so code that runs as the loop ends already sees the flag.
    m_loopEnded = true;
    m_timer1.stop();
    m_view->endLoop();
}

void UpdateChain::ftpPacketRecvd(qint64 got, qint64 total)
{
    const QString t = QStringLiteral("Received ") + QString::number(got) + QStringLiteral(" bytes of ")
        + QString::number(total) + QStringLiteral(" total");
    m_view->setStatus(t);
    m_view->setPacketText(t);
    // Multiplying before dividing keeps the integer result useful: 512 of 2048 bytes gives 51200 /
    // 2048 = 25. A count above the total is capped at 100, and an unknown or zero total shows 0
    // instead of dividing by zero.
    m_view->setGauge(total > 0 ? int(std::min<qint64>(100, got * 100 / total)) : 0);
}

void UpdateChain::ftpError(const QString &text)
{
    m_view->setStatus(QStringLiteral("FTPError") + text);
    resultcode = ResultCode::FtpError;
}

void UpdateChain::ftpConnectionRequired()
{
    m_view->setStatus(QStringLiteral("FTPConnectionRequired please connect first"));
}

void UpdateChain::ftpTransactionStart()
{
    m_view->setStatus(QStringLiteral("FTPTransactionStart"));
}

void UpdateChain::ftpTransactionStop()
{
    m_view->setStatus(QStringLiteral("FTPTransactionStop"));
    // The gauge is filled whatever the outcome; transactionflag, set by ftpSuccess and ftpFailure,
    // tells success from failure.
    m_view->setGauge(100);
}

void UpdateChain::ftpFailure(FtpCommand kind)
{
    if (kind == FtpCommand::ChangeDir)
        m_view->setStatus(QStringLiteral("FTPFailure ChangeDir failed"));
    else if (kind == FtpCommand::Download)
        m_view->setStatus(QStringLiteral("FTPFailure Download failed 333"));
    // Reached for every kind of command, including those that leave the status text unchanged
    // above.
    resultcode = ResultCode::CommandFailed;
    transactionflag = Transaction::Failed;
}

// Sets the flag alone: a resultcode left by an earlier failure is not reset here.
void UpdateChain::ftpSuccess(FtpCommand)
{
    transactionflag = Transaction::Succeeded;
}

// Asks only for the values that are empty, the password first. One answered prompt is enough for
// true; false means that nothing was missing or that each prompt shown was cancelled.
bool UpdateChain::ftpAuthenticationNeeded()
{
    bool handled = false;
    if (m_ftp.password.isEmpty()) {
        QString v;
        if (DialogService::instance().passwordQuery(m_view->dialogParent(), QStringLiteral("Password needed"),
                                                 QStringLiteral("Enter password: "), v)) {
            m_ftp.password = v;
            handled = true;
        }
    }
    if (m_ftp.userId.isEmpty()) {
        QString v;
        if (DialogService::instance().inputQuery(m_view->dialogParent(), QStringLiteral("User ID needed"),
                                                 QStringLiteral("Enter User ID: "), v)) {
            m_ftp.userId = v;
            handled = true;
        }
    }
    return handled;
}

// Only a refusal of the first question returns false, with the stored login untouched. Cancelling
// either later prompt keeps that stored value and the retry still goes ahead.
bool UpdateChain::ftpAuthenticationFailed()
{
    if (DialogService::instance().messageBox(m_view->dialogParent(), QStringLiteral("Authentication Failed. Retry?"),
                                             QStringLiteral("Confirm"), Dlg::YesNo, Dlg::Question)
        != Dlg::Yes)
        return false;
    QString user = m_ftp.userId;
    if (!DialogService::instance().inputQuery(m_view->dialogParent(), QStringLiteral("Reauthenticate"),
                                              QStringLiteral("Enter User ID"), user))
        user = m_ftp.userId;
    QString pass = m_ftp.password;
    if (!DialogService::instance().passwordQuery(m_view->dialogParent(), QStringLiteral("Reauthenticate"),
                                                 QStringLiteral("Enter Password"), pass))
        pass = m_ftp.password;
    // Both values are stored together once the prompts are over, so m_ftp keeps the old pair while
    // a dialog is open.
    m_ftp.userId = user;
    m_ftp.password = pass;
    return true;
}
