#pragma once
// What the sequencer's logic shows on its window (TSequencer implements it).
#include "SequencerState.h"
#include <QString>
#include <QStringList>
#include <QtGlobal>

class SequencerView {
public:
    virtual ~SequencerView() = default;

    // --- step list (SequenceSteps)
    virtual void setStepItems(const QStringList &items) = 0;   // refill; no check marks
    virtual void selectStep(int index) = 0;
    virtual int selectedStep() const = 0;   // -1: none
    virtual void setStepChecked(int index, bool on) = 0;
    // Single items, the other items keeping their check marks.
    virtual void insertStepItem(int index, const QString &text) = 0;
    virtual void removeStepItem(int index) = 0;
    virtual void setStepText(int index, const QString &text) = 0;

    // --- run controls
    // StatusPanel: colour and caption; the small panel (height 32 at top 464) while running,
    // the large one (height 95 at top 400) for the result.
    virtual void setStatusPanel(quint32 colour, const QString &caption, bool large) = 0;
    virtual void showRunPage() = 0;
    // Running: Start disabled; YES, NO and Stop enabled. Idle: the other way round.
    virtual void setRunning(bool on) = 0;
    virtual void setGoodCounter(int n) = 0;
    virtual void setBadCounter(int n) = 0;
    virtual void setTotalTime(const QString &text) = 0;     // dspTotalTime
    virtual void setTimeoutText(const QString &text) = 0;   // TimeoutText
    virtual void setMeasurement(const QString &text) = 0;   // dspMeasurementValue

    // --- Message memo (operator text)
    virtual void messageClear() = 0;
    virtual void messageAdd(const QString &line) = 0;
    virtual void messageSetLine(int index, const QString &text) = 0;   // adds lines up to index
    virtual void setMessageColor(quint32 colour) = 0;
    virtual void setMessageFontSize(int points) = 0;

    // --- step picture (Image1); the memo shrinks while a picture shows
    // False when the file is not a picture of a known format (nothing shown then).
    [[nodiscard]] virtual bool showPicture(const QString &path) = 0;
    virtual void hidePicture() = 0;

    // --- SequenceLog
    virtual void logClear() = 0;
    virtual void logAdd(const QString &line) = 0;
    virtual void logWarning(const QString &line) = 0;   // a line in red

    // --- script display: path label, information fields of the Scriptinfo page
    virtual void setScriptPath(const QString &path) = 0;   // Label1
    virtual void showScriptInfo(const ScriptInfo &info, qint32 checksumMustBe) = 0;
    struct InfoFields {
        QString scriptName, scriptVersion, changeDate, checksum, checksumMustBe;
    };
    virtual InfoFields infoFields() const = 0;
    virtual void setChangeDate(const QString &text) = 0;   // ScriptSchangeDate
    // The save stores the checksum computed over the written file (CheckSumMustBe shown).
    virtual bool checksumEditMode() const = 0;
    // The step editor's fields into a step record (save of the selected step). May throw
    // ConvertError for a number field that holds no number.
    virtual void editorToStep(StepData &step) = 0;
    // The step editor shows a step (number counted from 1) and its fields.
    virtual void showStepFields(int number, const StepData &step) = 0;
    virtual bool editPageShown() const = 0;
};
