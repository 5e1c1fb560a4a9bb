#pragma once
// The test sequencer's data: the loaded script and where it lives, the run state, the barcode
// and the counters. Plain data on the window thread, as MainState is for the main window.
// The flags that the link and the settings code set (bStepDone, the reply flags, bCancel, ...)
// live in SequencerFlags, which the main window owns.
#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

// One test step of a script.
struct StepData {
    QString sStepTestName;
    QString sStepComment;
    float fTimeOut = 0;       // seconds
    double dUpperLimit = 0;
    double dLowerLimit = 0;
    QString sStringTest;
    bool bEnabled = false;
    qint32 bStepResult = 0;   // StepResult; not stored in the file
    QString sStepValue;       // measured value or outcome of the last run; not stored
    QString sImage;

    // Takes the script's fields of another record; this record's run result and value stay.
    void takeScript(const StepData &from)
    {
        const qint32 result = bStepResult;
        QString value = sStepValue;
        *this = from;
        bStepResult = result;
        sStepValue = std::move(value);
    }
};

namespace StepResult {
constexpr qint32 NotRun = -999, Failed = 0, Passed = 1;
}

// The script's information block.
struct ScriptInfo {
    QString ScriptName;
    QString ScriptVersion;
    QString ScriptCreationDate;
    QString ScriptLastChangeDate;
    QString ScriptInfo;
    qint32 ScriptCheckSum = 0;   // as stored in the file
};

struct SequencerState {
    static constexpr int MaxSteps = 200;
    static inline const QString DefaultScriptFile = QStringLiteral("stepsetings.ini");

    // --- the loaded script
    std::array<StepData, MaxSteps> Steps{};
    // Texts of the step list (SequenceSteps); item i belongs to Steps[i]. The runner picks the
    // step kind by this text, not by the record's name. Never more than MaxSteps items.
    QStringList StepList;
    ScriptInfo Info;
    QString sScriptFile = DefaultScriptFile;  // name and extension
    QString sScriptDir;    // folder of the picked script with a trailing '/'; empty: current folder
    QString sImageDir;     // sScriptDir + "IMG/"
    QString sLogDir;       // sScriptDir + "LOG/"
    qint32 nStepCount = 0;       // steps read so far by the loader
    qint32 nCheckSumMustBe = 0;  // checksum computed over the loaded file
    QString scriptPath() const { return sScriptDir + sScriptFile; }
    // A step's picture: the file as named, else in the picture folder; empty when neither exists.
    QString picturePath(const QString &image) const
    {
        if (image.isEmpty())
            return {};
        if (QFileInfo(image).isFile())
            return image;
        return QFileInfo(sImageDir + image).isFile() ? sImageDir + image : QString();
    }

    // --- run state
    bool bUserYes = false;
    bool bUserNo = false;
    bool bSingleStep = false;
    qint32 nSingleStepIndex = 0;
    qint64 nStepStartTick = 0;   // ms
    qint64 nNowTick = 0;         // ms
    float fTimeDiff = 0;         // s, time spent in the running step kind
    float fStepTimeOut = 0;      // s
    bool bTimedOut = false;
    bool bTestPassed = false;
    qint32 nCurrentStep = 0;     // step the loop selected last; names the failing step
    bool bStepPassed = false;
    qint64 nTestStartTick = 0;
    qint64 nTotalTimeTick = 0;
    qint32 nLoopCount = 0;
    qint32 nMissedReplies = 0;
    bool bFinalPass = false;
    // The moment the production memory steps take, and its parts.
    QDateTime dtNow;
    quint16 wYear = 0, wMonth = 0, wDay = 0, wHour = 0, wMin = 0, wSec = 0, wMSec = 0;

    // --- barcode
    QString sBarcodePart1, sBarcodePart2, sBarcodePart3, sBarcodePart4;
    qint32 nBarcodeLayout = 0;   // 0 default, 1 VOSK, 2 BRANTO

    // --- counters (GOOD and BAD)
    qint32 nGoodCount = 0;
    qint32 nBadCount = 0;
};
