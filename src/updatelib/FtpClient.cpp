/*
 * Offers blocking FTP commands on top of libcurl's multi interface while the Qt event loop stays
 * alive. Each command sets up the one easy handle afresh, and perform() drives it, passing trace
 * lines and progress to the FtpEvents receiver and watching for cancel and idle time. The
 * callbacks only note data in Impl; perform() does the reporting. connect() comes first and finds
 * the entry path, changeDir() extends the directory list, and download() fetches from there. The
 * multi handle keeps the control connection between commands.
 */
#include "FtpClient.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <curl/curl.h>

// State shared with the libcurl callbacks, which receive a pointer to it as their user data.
struct FtpClient::Impl {
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    QStringList pending;      // trace lines waiting to be reported
    // Set by the callbacks when something moves; perform() clears it and restarts the idle timer.
    bool activity = false;
    curl_off_t dlNow = 0, dlTotal = 0;
    // The file of the running download. Null during connect and changeDir, when received data is
    // counted as taken and dropped.
    QFile *sink = nullptr;
    qint64 written = 0;
    qint64 limit = 0;
    bool cutOff = false;
    QByteArray url, user, pass, ftpPort;
};

namespace {
struct CurlInit {
    CurlInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

int traceCallback(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *d = static_cast<FtpClient::Impl *>(user);
    // Payload shows that the line is alive but is not text for the trace, so it only sets the
    // flag.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) {
        d->activity = true;
        return 0;
    }
    d->activity = true;
    const QString text = QString::fromLatin1(data, qsizetype(size));
    // One call can carry several lines, and FTP lines end in CR and LF; the trim removes the CR
    // that the split leaves.
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Commands sent are masked before they are queued, so the password line never reaches the
        // status events in clear.
        if (type == CURLINFO_HEADER_OUT)
            line = FtpClient::maskTraceLine(line);
        d->pending.append(line);
    }
    return 0;
}

size_t writeCallback(char *ptr, size_t size, size_t n, void *user)
{
    auto *d = static_cast<FtpClient::Impl *>(user);
    d->activity = true;
    if (!d->sink)
        return size * n;
    // Nothing past the limit or the size the server announced is kept.
    const qint64 bytes = qint64(size * n);
    // The smaller of the limit and the announced size applies; an unknown size is reported as -1
    // and leaves the limit. With a limit of 1000, 600 announced and 500 written, 100 bytes remain,
    // so a block of 200 is refused whole.
    qint64 cap = d->limit;
    curl_off_t announced = -1;
    if (curl_easy_getinfo(d->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced >= 0
        && announced < cap)
        cap = qint64(announced);
    if (bytes > cap - d->written) {
        d->cutOff = true;
        // Returning fewer bytes than were offered makes libcurl stop with a write error. The
        // cutOff flag lets download() tell this from a full disk.
        return 0;
    }
    d->written += bytes;
    // A failed write returns -1, which never equals the block size after the cast, so libcurl ends
    // the transfer.
    return size_t(d->sink->write(ptr, bytes));
}

int progressCallback(void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto *d = static_cast<FtpClient::Impl *>(user);
    // libcurl also calls this when nothing moves. Only a change counts as activity, otherwise the
    // idle timeout would never be reached.
    if (dlnow != d->dlNow || dltotal != d->dlTotal)
        d->activity = true;
    d->dlNow = dlnow;
    d->dlTotal = dltotal;
    return 0;
}

QByteArray escapePath(const QString &path)
{
    QByteArray out;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i)
            out += '/';
        // Parts are escaped one by one so that the slashes stay separators: "a b/c" becomes
        // "a%20b/c".
        out += QUrl::toPercentEncoding(parts[i]);
    }
    return out;
}
}

QString FtpClient::maskTraceLine(const QString &line)
{
    // FTP commands are not case sensitive, so "pass" is caught too. Other lines pass unchanged.
    if (line.size() >= 4 && line.left(4).compare(QLatin1String("PASS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("PASS ****");
    return line;
}

FtpClient::FtpClient(FtpEvents *events) : m_events(events), d(new Impl)
{
    // A local static runs once, at the first client, and before the handles below are created.
    static CurlInit init;
    d->multi = curl_multi_init();
    d->easy = curl_easy_init();
}

FtpClient::~FtpClient()
{
    // The easy handle goes first; perform() has already taken it out of the multi handle.
    if (d->easy)
        curl_easy_cleanup(d->easy);
    if (d->multi)
        curl_multi_cleanup(d->multi);
    delete d;
}

QString FtpClient::baseUrl() const
{
    QString h = proxy.isEmpty() ? host : proxy;
    // A colon marks an IPv6 address, which needs brackets in a URL because the port follows after
    // a further colon.
    if (h.contains(QLatin1Char(':')))
        h = QLatin1Char('[') + h + QLatin1Char(']');
    return QStringLiteral("ftp://%1:%2/").arg(h).arg(proxy.isEmpty() ? port : proxyPort);
}

QString FtpClient::dirUrl() const
{
    QString u = baseUrl();
    // An entry may itself hold several levels, since escapePath keeps its slashes.
    for (const QString &dir : m_dirs)
        u += QString::fromLatin1(escapePath(dir)) + QLatin1Char('/');
    return u;
}

QString FtpClient::currentDir() const
{
    QString dir = m_entryPath;
    for (const QString &s : m_dirs) {
        // Avoids a doubled slash: entry path "/" with "a" and "b" gives "/a/b", and "/home" gives
        // "/home/a/b".
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        dir += s;
    }
    return dir;
}

void FtpClient::setupCommon()
{
    CURL *e = d->easy;
    // The reset drops all options but not the open connection, so everything is set again here and
    // each command then adds its own URL and body option.
    curl_easy_reset(e);
    d->user = userId.toLatin1();
    d->pass = password.toLatin1();
    curl_easy_setopt(e, CURLOPT_USERNAME, d->user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, d->pass.constData());
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, traceCallback);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, d);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeCallback);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, d);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, d);
    // Keeps libcurl from using signals for timeouts, which would disturb a host program with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    // Changes to the full directory with one CWD instead of one for each level.
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    if (passive) {
        curl_easy_setopt(e, CURLOPT_FTPPORT, nullptr);
    } else {
        // Active mode; "-" lets libcurl choose the local address itself.
        d->ftpPort = "-";
        curl_easy_setopt(e, CURLOPT_FTPPORT, d->ftpPort.constData());
    }
    // perform() starts its own comparison at 0, so counts left from the last transfer would
    // otherwise be reported as new progress.
    d->dlNow = d->dlTotal = 0;
}

int FtpClient::perform()
{
    // Events are handled while the transfer runs, so a handler can call back into this object. The
    // flag makes connect, changeDir and download refuse, and cancel and disconnect only leave a
    // request.
    m_busy = true;
    m_cancel = false;
    d->activity = false;
    curl_multi_add_handle(d->multi, d->easy);
    QElapsedTimer idle;
    idle.start();
    QElapsedTimer pump;
    pump.start();
    curl_off_t lastNow = 0;
    int running = 1;
    int result = CURLE_OK;
    bool finished = false;
    for (;;) {
        curl_multi_perform(d->multi, &running);
        // The list is emptied before the handlers run, so they work on a separate copy.
        const QStringList lines = std::exchange(d->pending, {});
        for (const QString &l : lines)
            m_events->ftpStatus(l);
        if (d->dlNow != lastNow) {
            lastNow = d->dlNow;
            m_events->ftpPacketRecvd(qint64(d->dlNow), qint64(d->dlTotal));
        }
        if (d->activity) {
            d->activity = false;
            idle.restart();
        }
        // Tested before cancel and timeout, so a transfer that ended in this same pass keeps its
        // real result.
        if (!running) {
            finished = true;
            break;
        }
        if (m_cancel) {
            // Cancel and timeout borrow libcurl's own codes, so callers judge all outcomes by one
            // number.
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Measures the time since the last activity, not the total, so a slow but moving download
        // goes on.
        if (idle.elapsed() > timeoutMs) {
            m_events->ftpStatus(QStringLiteral("Timer Triggered"));
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        // Waits at most 10 ms for the network, which keeps both the window and a cancel
        // responsive.
        curl_multi_poll(d->multi, nullptr, 0, 10, nullptr);
        if (pump.elapsed() >= 10) {
            pump.restart();
            QCoreApplication::processEvents();
        }
    }
    if (finished) {
        int left = 0;
        // Has to come before the handle is removed, because removal also discards its waiting
        // message.
        while (CURLMsg *msg = curl_multi_info_read(d->multi, &left))
            if (msg->msg == CURLMSG_DONE)
                result = msg->data.result;
    }
    curl_multi_remove_handle(d->multi, d->easy);
    m_busy = false;
    // Done after m_busy is cleared; otherwise disconnect() would only postpone itself again.
    if (m_disconnectAfter) {
        m_disconnectAfter = false;
        disconnect();
    }
    return result;
}

bool FtpClient::connect()
{
    if (m_busy)
        return false;
    if (userId.isEmpty() || password.isEmpty())
        m_events->ftpAuthenticationNeeded();   // may fill them in; the server decides
    // Repeats only while the server denies the login and the handler answers true. setupCommon
    // then takes user and password anew, so changes made by the handler count.
    for (;;) {
        m_dirs.clear();
        setupCommon();
        d->url = baseUrl().toLatin1();
        curl_easy_setopt(d->easy, CURLOPT_URL, d->url.constData());
        // Without a body libcurl logs in but fetches no listing, which is all that connecting
        // needs.
        curl_easy_setopt(d->easy, CURLOPT_NOBODY, 1L);
        const int rc = perform();
        if (rc == CURLE_OK) {
            char *entry = nullptr;
            // The string belongs to the easy handle and is copied at once. A server that names no
            // entry path is treated as starting at "/".
            curl_easy_getinfo(d->easy, CURLINFO_FTP_ENTRY_PATH, &entry);
            m_entryPath = entry && *entry ? QString::fromLatin1(entry) : QStringLiteral("/");
            m_connected = true;
            m_events->ftpHostResolved();
            m_events->ftpConnect();
            return true;
        }
        if (rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_RESOLVE_PROXY) {
            m_events->ftpInvalidHost();
        } else if (rc == CURLE_LOGIN_DENIED) {
            if (m_events->ftpAuthenticationFailed())
                continue;
        } else if (rc != CURLE_ABORTED_BY_CALLBACK && rc != CURLE_OPERATION_TIMEDOUT) {
            m_events->ftpError(QString::fromLatin1(curl_easy_strerror(CURLcode(rc))));
        }
        m_connected = false;
        // Sent for every failed attempt. Cancel and timeout come here without a ftpError before
        // it.
        m_events->ftpConnectionFailed();
        return false;
    }
}

void FtpClient::changeDir(const QString &name)
{
    // The handler may connect in answer to this, so the state is tested again below.
    if (!m_connected)
        m_events->ftpConnectionRequired();
    if (m_busy || !m_connected) {
        m_events->ftpFailure(FtpCommand::ChangeDir);
        return;
    }
    setupCommon();
    // The new path is tried on a copy and replaces m_dirs only on success; a failed change leaves
    // the current directory as it was.
    QStringList dirs = m_dirs;
    dirs.append(name);
    QString u = baseUrl();
    for (const QString &dir : dirs)
        u += QString::fromLatin1(escapePath(dir)) + QLatin1Char('/');
    d->url = u.toLatin1();
    curl_easy_setopt(d->easy, CURLOPT_URL, d->url.constData());
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 1L);
    const int rc = perform();
    if (rc == CURLE_OK) {
        m_dirs = dirs;
        m_events->ftpSuccess(FtpCommand::ChangeDir);
    } else {
        // A refused directory, a cancel and a timeout are reported as failure only; other errors
        // send their text first.
        if (rc != CURLE_REMOTE_ACCESS_DENIED && rc != CURLE_ABORTED_BY_CALLBACK && rc != CURLE_OPERATION_TIMEDOUT)
            m_events->ftpError(QString::fromLatin1(curl_easy_strerror(CURLcode(rc))));
        m_events->ftpFailure(FtpCommand::ChangeDir);
    }
}

FtpClient::Outcome FtpClient::download(const QString &remote, const QString &localPath, qint64 maxBytes)
{
    if (!m_connected)
        m_events->ftpConnectionRequired();
    if (m_busy || !m_connected)
        return Outcome::Raised;
    QFile::remove(localPath);   // a link left there is not followed
    QFile out(localPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_events->ftpError(QStringLiteral("cannot write ") + localPath);
        return Outcome::Raised;
    }
    setupCommon();
    d->url = (dirUrl() + QString::fromLatin1(escapePath(remote))).toLatin1();
    curl_easy_setopt(d->easy, CURLOPT_URL, d->url.constData());
    curl_easy_setopt(d->easy, CURLOPT_NOBODY, 0L);
    // Stops a file whose announced size is too large before it is transferred; writeCallback
    // covers the case where the size is not known.
    curl_easy_setopt(d->easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    // Points to a local file object, so it has to be cleared again as soon as perform() returns.
    d->sink = &out;
    d->written = 0;
    d->limit = maxBytes;
    d->cutOff = false;
    m_events->ftpTransactionStart();
    const int rc = perform();
    d->sink = nullptr;
    out.close();
    m_events->ftpTransactionStop();
    // Tested before the switch: a cut-off transfer arrives as a write error and would be reported
    // there as a general one.
    if (d->cutOff || rc == CURLE_FILESIZE_EXCEEDED) {
        m_events->ftpStatus(QStringLiteral("Transfer cut off after %1 bytes: %2 is larger than announced or allowed")
                                .arg(d->written).arg(remote));
        m_events->ftpFailure(FtpCommand::Download);
        return Outcome::Failed;
    }
    switch (rc) {
    case CURLE_OK:
        // Buffered data may reach the disk only at the close above, so a good transfer result
        // alone does not prove that the file was written.
        if (out.error() != QFile::NoError) {
            m_events->ftpError(QStringLiteral("cannot write ") + localPath);
            return Outcome::Raised;
        }
        m_events->ftpSuccess(FtpCommand::Download);
        return Outcome::Done;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
        m_events->ftpFailure(FtpCommand::Download);
        return Outcome::Failed;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_OPERATION_TIMEDOUT:
        // No success or failure event is sent for a cancel or timeout; the caller learns it from
        // the outcome.
        return Outcome::Raised;
    default:
        m_events->ftpError(QString::fromLatin1(curl_easy_strerror(CURLcode(rc))));
        return Outcome::Raised;
    }
}

void FtpClient::cancel()
{
    // Has no effect when idle. During a command, perform() sees the flag in its next pass.
    if (m_busy)
        m_cancel = true;
}

void FtpClient::disconnect()
{
    // The multi handle is in use further up the call stack, so it must not be closed here;
    // perform() calls this again when it is done.
    if (m_busy) {
        m_cancel = true;
        m_disconnectAfter = true;
        return;
    }
    // Closing the multi handle ends the cached control connection (QUIT).
    curl_multi_cleanup(d->multi);
    // A new handle is made at once so that a later connect() can be used without further setup.
    d->multi = curl_multi_init();
    m_dirs.clear();
    const bool was = m_connected;
    // Cleared before the event goes out, so a handler that looks at the client already finds it
    // disconnected. Without an earlier connection no event is sent.
    m_connected = false;
    if (was)
        m_events->ftpDisconnect();
}
