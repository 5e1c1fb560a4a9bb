// The comparison that accepts a signed list, and the download of the listed files: names
// and folders checked, each file fetched within its signed size, decoded and checked
// against the signed list, then put in place; the restore or the clean-up and the start of
// the new program at the end.
#include "UpdateChain.h"
#include "ChainText.h"
#include "Colors.h"
#include "DialogService.h"
#include "RunningSum.h"
#include "ShellService.h"
#include "Sleep.h"
#include "VersionCompare.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace ChainText;

namespace {
// "1-3, 7, 9-12"
QString ranges(const QList<int> &numbers)
{
    // Joins runs of consecutive numbers and expects them in ascending order. For 1, 2, 3, 7 the
    // inner loop moves j from index 0 to 2 and gives 1-3, then i continues at index 3 and gives 7.
    // An empty list gives an empty text.
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        parts << (j == i ? QString::number(numbers[i])
                         : QString::number(numbers[i]) + QLatin1Char('-') + QString::number(numbers[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}
}

// The state and the two panels change together, so a panel cannot offer a step that the state
// would refuse.
void UpdateChain::setListState(ListState state)
{
    m_list = state;
    m_view->setStepEnabled(StepCompareVersions, state != ListState::None);
    m_view->setStepEnabled(StepStartDLFilelist, state == ListState::Accepted);
}

void UpdateChain::forgetList()
{
    setListState(ListState::None);
    remoteinfo.version.clear();
    // Entries are reset as well as the counters, so a later list with a gap in its sections cannot
    // show an entry of this one.
    filelist.fill(DownloadInfo{});
    entryindex = 0;
    localinfo.filecount = 0;
    m_sectionRead.reset();
}

// Decides whether the list in hand may be installed. Refused versions end here whatever the
// settings are; a newer or equal one goes on to the download after a yes, or without a question
// when skipversioncheck is 1.
void UpdateChain::compareStep()
{
    if (m_stopRequested)
        return;
    if (m_list == ListState::None) {
        // The last list failed, or none came: there is nothing to compare or install.
        debugBlock(QStringLiteral("CompareVersionsClick"), QStringLiteral("section 0 no list in hand"), {});
        return;
    }
    // Takes back an earlier acceptance, so that a No this time leaves the download step closed.
    setListState(ListState::Read);
    auto proceed = [this] {
        m_view->setStepColor(StepCompareVersions, kGreen);
        // Must come before the call below, as downloadListStep turns away a list in any other
        // state.
        setListState(ListState::Accepted);
        downloadListStep();
    };
    const QString current = localinfo.version.trimmed();
    const QString offered = remoteinfo.version.trimmed();
    // The result is above 0 when the installed version is the newer one, 0 when both are equal and
    // below 0 when the offered one is newer. It is empty when the two cannot be ranked.
    const std::optional<int> ranked = compareVersions(current.toLatin1(), offered.toLatin1());
    if (!ranked || *ranked > 0) {
        // An older release is never installed, whether asked or not: it may be a replay. Nor is
        // one whose version cannot be ranked, as it cannot be shown to be newer.
        const QString why = ranked ? QStringLiteral("An older version is not installed.")
                                   : QStringLiteral("A version that is not a dotted number is not installed.");
        m_view->setStepColor(StepCompareVersions, kPurple);
        debugBlock(QStringLiteral("CompareVersionsClick"), QStringLiteral("section 0 version refused"),
                   {current, offered, why});
        DialogService::instance().messageBox(m_view->dialogParent(),
                                             QStringLiteral("You alreaddy have the latest version!\nCurrent Version : ")
                                                 + current + QStringLiteral("\nServer Version   : ") + offered
                                                 + QStringLiteral("\n\n") + why,
                                             QStringLiteral("Attention"), Dlg::OkOnly, Dlg::Information);
        resultcode = ResultCode::Nothing;
        return;
    }
    const int r = *ranked;
    // Only the question is skipped, not the refusals above. An equal version is therefore
    // installed again without asking.
    if (skipversioncheck == 1) {
        proceed();
        return;
    }
    debugBlock(QStringLiteral("CompareVersionsClick"), QStringLiteral("section 0 comparing versions"),
               {current, offered, QStringLiteral("result of comparision = ") + QString::number(r)});
    QString question;
    if (r == 0) {
        m_view->setStepColor(StepCompareVersions, Clr::Yellow);
        question = QStringLiteral("No new version found!\nDo you want to re-download this version?");
    } else {
        const QString pad(20, QLatin1Char(' '));
        question = QStringLiteral("New version found! \nCurrent Version : ") + current + pad
            + QStringLiteral("\nNew Version      : ") + offered + pad
            + QStringLiteral("\n\nDo you which to download?");
    }
    const int answer = DialogService::instance().messageBox(m_view->dialogParent(), question,
                                                            QStringLiteral("Attention"), Dlg::YesNo, Dlg::Question);
    if (answer == Dlg::Yes) {
        proceed();
        return;
    }
    // Declining a new version turns the panel blue, while declining a repeat leaves it yellow. In
    // both cases the list stays in the state Read, so the comparison can be clicked again.
    if (r < 0) {
        m_view->setStepColor(StepCompareVersions, Clr::Blue);
        resultcode = ResultCode::Nothing;
    }
}

// Returns the section numbers, counted from 1, that were not read or carry no checksum. With a
// filecount of 3 and no section 2, bit 1 is unset and the result holds 2.
QList<int> UpdateChain::uncheckedSections() const
{
    QList<int> out;
    // The count is capped at the size of the array, so the index stays valid for filelist and for
    // the bitset.
    const int count = std::min(localinfo.filecount, InfoFile::MaxEntries);
    for (int i = 0; i < count; ++i)
        if (!m_sectionRead.test(std::size_t(i)) || !InfoFile::hasChecksum(filelist[i]))
            out << i + 1;
    return out;
}

// Finds entries whose target is also the backup or part file of another entry. Installing both
// would let the work on one overwrite the other, so downloadListStep refuses the whole list.
QList<int> UpdateChain::helperNamedSections() const
{
    // Targets with their folders' links resolved and case folded, so that two spellings of one
    // file match, also where the file system ignores case (a list that needs both spellings of
    // a name is refused on every file system).
    const QString root = programFolder();
    const int count = std::min(localinfo.filecount, InfoFile::MaxEntries);
    QStringList resolved;
    for (int i = 0; i < count; ++i) {
        QString rel;
        const QString dir = UpdateFiles::safeRelative(UpdateFiles::wantedName(filelist[i]), &rel)
            ? UpdateFiles::resolvedDir(QFileInfo(QDir(root).filePath(rel)).absolutePath())
            : QString();
        // A name that is not usable adds an empty text and not nothing, which keeps index i in
        // step with section i + 1. Such entries are passed over here and left to the checks in
        // downloadEntry.
        resolved << (dir.isEmpty() ? QString() : (dir + QLatin1Char('/') + QFileInfo(rel).fileName()).toCaseFolded());
    }
    // The full set is built before any name is tested, since an entry may clash with one that
    // comes later in the list.
    const QSet<QString> targets(resolved.cbegin(), resolved.cend());
    QList<int> out;
    for (int i = 0; i < count; ++i)
        if (!resolved[i].isEmpty() && UpdateFiles::isHelperOf(resolved[i], targets))
            out << i + 1;
    return out;
}

// Records and logs a refused name. It returns false in each case so that downloadEntry can pass
// the result on, and it sets targetpath and m_localName, from which downloadListStep builds its
// error message.
bool UpdateChain::refuseEntry(const DownloadInfo &e, const QString &why)
{
    // The message names the file where the entry would have put it; a name that has no
    // place in the program folder, as the list wrote it.
    QString rel;
    const QString named =
        UpdateFiles::placeInside(e, &rel) ? QDir(programFolder()).filePath(rel) : UpdateFiles::listedName(e);
    // The cut falls behind the last slash: a/b.txt splits into a/ and b.txt. Without a slash
    // lastIndexOf gives -1, the cut is 0 and the whole text is the file name.
    const qsizetype cut = named.lastIndexOf(QLatin1Char('/')) + 1;
    targetpath = named.left(cut);
    m_localName = named.mid(cut);
    m_view->setFileNames(e.remotefile, m_localName);
    debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral("refused file name"),
               {e.remotefile, e.localfile, e.subdir, why});
    return false;
}

// Fetches one entry, checks it and puts it in place; true means that the new file is installed.
// refused marks entries whose name or place is at fault, where another try would give the same
// answer, so the caller does not retry them.
bool UpdateChain::downloadEntry(const DownloadInfo &e, bool *refused)
{
    *refused = false;
    QString remote;
    QString rel;
    if (!UpdateFiles::safeRelative(e.remotefile, &remote) || !UpdateFiles::placeInside(e, &rel)) {
        *refused = true;
        return refuseEntry(e, QStringLiteral("not a name inside the program folder"));
    }
    const QString root = programFolder();
    const QString target = QDir(root).filePath(rel);
    const QFileInfo ti(target);
    // The checks above judge the name as text; this one looks at the folder it leads to, before a
    // folder is made or a byte is written.
    if (!UpdateFiles::insideFolder(root, ti.absolutePath())) {
        *refused = true;
        return refuseEntry(e, QStringLiteral("its folder lies outside the program folder"));
    }
    if (ti.isDir()) {
        *refused = true;
        return refuseEntry(e, QStringLiteral("a folder has this name"));
    }
    // Set before the download so that a failure from here on is reported under this entry's name
    // and not the previous one's.
    targetpath = ti.absolutePath() + QLatin1Char('/');
    m_localName = ti.fileName();
    if (!QFileInfo::exists(ti.absolutePath())) {
        // Note each folder level this run creates, outermost first.
        QStringList missing;
        // With just the program folder present, a target in a/b first notes a/b and then puts a
        // before it. The walk upwards stops at the first folder that exists, so folders that were
        // there before are not recorded as created.
        for (QString d = ti.absolutePath(); !QFileInfo::exists(d); d = QFileInfo(d).absolutePath())
            missing.prepend(d);
        if (!QDir().mkpath(ti.absolutePath()))
            return false;
        for (const QString &d : missing)
            m_record.noteCreatedDir(d);
    }
    m_view->setFileNames(remote, m_localName);
    // The download goes to a part file, so the installed file stays untouched until size and
    // checksum have been proved.
    const QString staged = UpdateFiles::partName(target);
    bool raised = false;
    bool ok = false;
    try {
        // The signed size is also the limit for the transfer, so a server cannot send more than
        // the list allows.
        ok = fetch(remote, staged, e.size, &raised);
        // After EXIT the pauses are left out so that the run unwinds without delay.
        if (!m_stopRequested) {
            SleepForXTime(75);
            pump();
            SleepForXTime(25);
            pump();
        }
    } catch (...) {
        // An exception becomes an ordinary failure of this entry. If it left the function,
        // downloadListStep would be left too and the files already replaced would not be restored.
        raised = true;
        ok = false;
    }
    if (raised) {
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral("section 1 catch of downloading files FAILED"),
                   {targetpath + ti.fileName()});
        // A provisional code: a later successful end resets it, and a final failure of the entry
        // replaces it.
        resultcode = ResultCode::DownloadRaised;
    }
    pump();
    if (!ok) {
        QFile::remove(staged);
        return false;
    }
    debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" decoding file"), {targetpath + ti.fileName()});
    // The staged file is decoded and checked, and that same file is put in place.
    QByteArray sha;
    qint64 size = -1;
    // The file is decoded first, as size and checksum in the list describe the decoded content.
    // toHex writes lower case letters, so the comparison needs the listed checksum in lower case
    // too.
    if (!RunningSum::decodeFileHashed(staged, &sha, &size) || size != e.size
        || QString::fromLatin1(sha.toHex()) != e.sha256) {
        m_view->appendDebug(QStringLiteral("checksum check failed: ") + remote
                            + QStringLiteral(" is not the file the signed list names"));
        QFile::remove(staged);
        return false;
    }
    QString why;
    // The record takes part in each replacement so that finishRestore can undo it. An entry with
    // startflag 1 is installed as a program, all others as plain files.
    if (!m_record.install(staged, target, &why,
                          e.startflag == 1 ? ReplaceRecord::Kind::Program : ReplaceRecord::Kind::Plain)) {
        m_view->appendDebug(why);
        return false;
    }
    return true;
}

// Installs the accepted list as a whole: either every entry gets in place and finishSuccess runs,
// or finishRestore puts back what was changed.
void UpdateChain::downloadListStep()
{
    if (m_stopRequested)
        return;
    bool errordownloadflag = false;
    int retries = 0;
    // Emptied at the start so that a restore at the end undoes the work of this run and not of an
    // earlier one.
    m_record.clear();
    if (m_list != ListState::Accepted) {
        // Only a list the comparison accepted is installed, whatever panel is clicked.
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral("section 0 list not accepted"),
                   {remoteinfo.version});
        return;
    }
    // Entries the signed list does not cover, and entries named like the backup or the
    // partial download of another: reported at once, and nothing is installed.
    const QList<int> unchecked = uncheckedSections();
    const QList<int> helperNamed = helperNamedSections();
    // The first of the two lists that is not empty is reported and ends the step, so when both
    // have entries the missing checksums are named alone.
    for (const auto &[bad, what] : {std::pair{unchecked, "Sections missing or without checksum : "},
                                    std::pair{helperNamed, "Sections named like a backup or part file of another : "}}) {
        if (bad.isEmpty())
            continue;
        resultcode = ResultCode::FileFailed;
        errorReport(QStringLiteral("Download file failed.\n") + QLatin1String(what) + ranges(bad)
                        + errorPlace(QStringLiteral("StartDLFilelistClick")),
                    QStringLiteral("StartDLFilelistClick"), QStringLiteral("Download file failed"), {ranges(bad)},
                    QStringLiteral("Download file Error"));
        // Nothing has been installed yet, so the record is empty and this call just reports the
        // end; it also turns the result code into Restored.
        finishRestore(false);
        return;
    }
    const int count = std::min(localinfo.filecount, InfoFile::MaxEntries);
    if (count == 0) {
        // Success is reported only for files installed.
        resultcode = ResultCode::Nothing;
        m_view->setStepColor(StepStartDLFilelist, Clr::Red);
        errorReport(QStringLiteral("Download file failed.\nThe list names no files: nothing was installed.")
                        + errorPlace(QStringLiteral("StartDLFilelistClick")),
                    QStringLiteral("StartDLFilelistClick"), QStringLiteral("section 0 list names no files"),
                    {remoteinfo.version}, QStringLiteral("Download file Error"));
        return;
    }
    // The index moves on inside the body, after a success or a final failure. A retry leaves it
    // unchanged and so repeats the same entry.
    for (int i = 0; i < count && !m_stopRequested;) {
        const DownloadInfo &e = filelist[i];
        m_ftp.timeoutMs = m_settings.fileTimeOut;
        transactionflag = Transaction::Awaited;
        m_view->setProgressText(QString::number(entryindex - i) + QStringLiteral(" Files to download --> ")
                                + QString::number(i) + QStringLiteral(" files downloaded."));
        bool refused = false;
        if (downloadEntry(e, &refused)) {
            ++i;
            continue;
        }
        // An entry interrupted by EXIT is neither retried nor reported; the restore follows after
        // the loop.
        if (m_stopRequested)
            break;
        QString section;
        if (!refused && e.retryflag == 1) {
            ++retries;
            // If maxretry is 2 and this is the first entry to fail, failures 1 and 2 both satisfy
            // the test and the third does not, which makes three tries in all. The count runs on
            // over the list and does not start again with the next entry.
            if (e.maxretry >= retries)
                continue;   // the same entry again
            section = QStringLiteral("section 2 retrys are all done errordownloadflag is set to 1");
        } else {
            section = QStringLiteral("Download file failed");
        }
        // The loop continues with the remaining entries, so each one that fails is reported in the
        // same run. The flag makes sure that the files which do arrive are undone at the end.
        errordownloadflag = true;
        resultcode = ResultCode::FileFailed;
        const QString failed = targetpath + m_localName;
        errorReport(QStringLiteral("Download file failed.") + QStringLiteral("\nFilename              : ") + failed
                        + errorPlace(QStringLiteral("StartDLFilelistClick")),
                    QStringLiteral("StartDLFilelistClick"), section, {failed}, QStringLiteral("Download file Error"));
        ++i;
    }
    // Back to the connection limit, since the client is shared with the other steps and would
    // otherwise keep the one meant for files.
    m_ftp.timeoutMs = m_settings.connectTimeOut;
    if (m_stopRequested || errordownloadflag)
        finishRestore(m_stopRequested);
    else
        finishSuccess();
}

// Undoes the recorded replacements after a failure or after EXIT. It writes the final result code
// itself, so codes set for single entries do not outlast it.
void UpdateChain::finishRestore(bool stopped)
{
    // After EXIT the files are put back without a box.
    if (stopped)
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" stopped by EXIT restoring all files"), {});
    else
        errorReport(QStringLiteral("Downloading failed.") + errorPlace(QStringLiteral("StartDLFilelistClick"))
                        + QStringLiteral("\n\nAutomatic restoring of old configuration"),
                    QStringLiteral("StartDLFilelistClick"),
                    QStringLiteral(" errordownloadflag is set to 1 restoring all files"), {},
                    QStringLiteral("Download file Error"));
    // The record returns the files it could not put back. They are logged, and the remaining steps
    // of the restore go on regardless.
    const QStringList notBack = m_record.restore();
    for (const QString &n : notBack)
        m_view->appendDebug(QStringLiteral("could not restore ") + n);
    m_view->setStepColor(StepStartDLFilelist, Clr::Red);
    resultcode = stopped ? ResultCode::Nothing : ResultCode::Restored;
}

void UpdateChain::finishSuccess()
{
    // From now on this release is the current one, whichever step runs next.
    m_installedRelease = localinfo.version = remoteinfo.version.trimmed();
    // From here on there is no way back to the old files, so this has to wait until every entry
    // has been installed.
    const QStringList dropped = m_record.dropBackups();
    for (const QString &b : dropped)
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" download went well all backup files deleted"), {b});
    m_view->setGauge(100);
    m_view->setStepColor(StepStartDLFilelist, kGreen);
    debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" Upgrade was successful"), {});
    DialogService::instance().messageBox(m_view->dialogParent(),
                                         QStringLiteral("Download completed.") + QStringLiteral("\nUpgrade was successful"),
                                         QStringLiteral("Success"), Dlg::OkOnly, Dlg::Information);
    // Every file arrived: no failure of this run stands.
    resultcode = ResultCode::Nothing;
    for (int i = 0; i < localinfo.filecount && i < InfoFile::MaxEntries; ++i) {
        // The first entry marked for starting is launched and the search ends there; further
        // marked entries are installed but not started.
        if (filelist[i].startflag == 1) {
            startProgramOf(filelist[i]);
            return;
        }
    }
}

void UpdateChain::startProgramOf(const DownloadInfo &e)
{
    QString start = e.localfile;
    // Removes the last four characters, so tool.exe.bin becomes tool.exe. The limit covers names
    // shorter than that, which end up empty.
    if (e.dropsuffixflag == 1)
        start.chop(std::min<qsizetype>(4, start.size()));
    if (e.subdirflag == 1)
        start = e.subdir + QLatin1Char('/') + start;
    QString rel;
    // If the composed name is not usable, rel stays empty: the raw name then serves the error
    // message and the start is counted as failed without calling the shell service.
    const QString path = UpdateFiles::safeRelative(start, &rel) ? QDir(programFolder()).filePath(rel) : start;
    // splitCommand respects quotes, so the parameters -a "b c" arrive as the two arguments -a and
    // b c. The program is started detached because this process is about to end.
    const qint64 started = rel.isEmpty() ? 0
        : ShellService::instance().startProgram(path, QProcess::splitCommand(restartparameters), QDir::currentPath(), true);
    if (started == 0) {
        // The host goes on: ending it would leave nothing running.
        resultcode = ResultCode::StartFailed;
        errorReport(QStringLiteral("The new program could not be started.") + QStringLiteral("\nFilename              : ")
                        + path + errorPlace(QStringLiteral("StartDLFilelistClick")),
                    QStringLiteral("StartDLFilelistClick"), QStringLiteral(" start of the new program failed"), {path},
                    QStringLiteral("Start Error"));
        return;
    }
    pump(2);
    m_view->hideWindow();
    if (m_ftp.connected())
        m_ftp.abort();
    pump(2);
    // Set before the loop and the process end, as the default endProcess does not return and
    // nothing after it would run.
    resultcode = ResultCode::Updated;
    pump(3);
    // Marks the loop as ended, so runChain does not end it again when a replaced endProcess
    // returns and the chain unwinds.
    m_loopEnded = true;
    m_view->endLoop();
    if (endProcess)
        endProcess(0);
}
