/*
 * Abstract window through which the update chain reports progress, so the chain needs no knowledge
 * of the widgets behind it. Most calls push text, colours or states out; the host, user and
 * password getters read the server boxes back.
 */
#pragma once
// What the update chain shows on its window.
#include <QString>
#include <QtGlobal>

class QWidget;

// Values run from 0 without gaps, so StepCount equals the number of steps as long as it stays
// last.
enum UpdateStep {
    StepGetAppVersion,
    StepDecodeBinFile,
    StepPing,
    StepConnect,
    StepDLInfoBinFile,
    StepCompareVersions,
    StepStartDLFilelist,
    StepCount
};

class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void setStepColor(UpdateStep step, quint32 bgr) = 0;
    virtual void setStepEnabled(UpdateStep step, bool on) = 0;
    // The FTP handlers use this to switch StepConnect between "Connect" and "Disconnect".
    virtual void setStepCaption(UpdateStep step, const QString &caption) = 0;
    virtual void setStatus(const QString &text) = 0;
    virtual void setStatusColor(quint32 bgr) = 0;
    virtual quint32 statusColor() const = 0;
    virtual void appendDebug(const QString &line) = 0;
    virtual void appendLocalInfo(const QString &text) = 0;
    virtual void appendRemoteInfo(const QString &text) = 0;
    // Server box of a [MAIN] value of the local information file: 1 host, 2 port, 3 user ID, 4 password.
    virtual void setServerBox(int value, const QString &text) = 0;
    virtual QString hostText() const = 0;
    virtual QString userText() const = 0;
    virtual QString passwordText() const = 0;
    virtual void setProgressText(const QString &text) = 0;
    virtual void setFileNames(const QString &remote, const QString &local) = 0;
    virtual void setPacketText(const QString &text) = 0;
    // ftpPacketRecvd passes at most 100, and 0 when the total is not known.
    virtual void setGauge(int percent) = 0;
    virtual void setCaption(const QString &text) = 0;
    virtual void setStartEnabled(bool on) = 0;
    virtual void hideWindow() = 0;
    // Parent for the message boxes and login prompts that the chain opens through DialogService.
    virtual QWidget *dialogParent() = 0;
    // Ends the library's message loop.
    virtual void endLoop() = 0;
};
