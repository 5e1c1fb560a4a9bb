// Reading the memory back, comparing it with the fields, the dump's hand-off and the network
// ID and group commands. The writes are in MemoryWrite.cpp.
#include "SettingsMemory.h"
#include "DialogService.h"
#include "EnduranceTest.h"
#include "FieldChecks.h"
#include "Frame.h"
#include "MainState.h"
#include "MessageReport.h"
#include "Numbers.h"
#include "SequencerFlags.h"

using namespace EEPromMap;

// Holds references to the services, so they must outlive this object.
SettingsMemory::SettingsMemory(Services services)
    : m_state(services.state), m_live(services.live), m_seq(services.sequencer), m_fields(services.fields), m_endurance(services.endurance),
      m_dialogs(services.dialogs), m_host(services.host), m_dialogParent(services.dialogParent)
{
}

void SettingsMemory::pause(int ms, const std::function<bool()> &done)
{
    // Adding 0.5 rounds to the nearest millisecond: 100 ms at a scale of 0.125 is 12.5 and becomes
    // 13.
    m_host.sleep(int(ms * m_timeScale + 0.5), done);
}

bool SettingsMemory::askYes(const QString &question)
{
    return m_dialogs.messageBox(m_dialogParent, question, QStringLiteral("Attention!"), Dlg::YesNo, Dlg::Question) == Dlg::Yes;
}

// ---------------------------------------------------------------- memory dump

// Everything a dump's hand-off looks at is reset before the request goes out, so that a
// controller answering at once finds it ready.
void SettingsMemory::startDump(bool compareMode)
{
    m_arrived.fill(false);
    m_dumpIncomplete = false;
    m_cellRefused = false;
    m_state.bEEPromReadComplete = false;
    m_state.bEEPromCompareComplete = false;
    m_state.bEEPromDifferenceFound = false;
    m_state.bEEPromCompareMode = compareMode;
    // compareSettingFieldsWithImage() appends to the report, so an old one must go first.
    if (compareMode) m_state.sCompareReport.clear();
    m_state.bEEPromReadWaiting = true;
}

// Leaves bEEPromReadComplete and m_dumpIncomplete as they are, because the callers read the result
// after this call.
void SettingsMemory::endDump()
{
    m_state.bEEPromReadWaiting = false;
    m_state.bEEPromCompareMode = false;
}

// True for a whole dump and for a failed one; the wait loops use it to cut their pauses short.
bool SettingsMemory::dumpEnded() const { return m_state.bEEPromReadComplete || m_dumpIncomplete; }

QByteArray SettingsMemory::readRequest() const
{
    const HXQPLUSINFO &u = m_live.current().UnitInfo;
    return Frame::toUnit(u.nNetworkID, u.cNetworkGroup, "PEE");
}

void SettingsMemory::memoryCellStored(int address)
{
    // The range check guards the index into m_arrived; other addresses are ignored.
    if (address >= 0 && address < Size) m_arrived[size_t(address)] = true;
}

// Stays set until the next startDump(), so one refused value fails the whole dump even if the cell
// arrives properly later.
void SettingsMemory::memoryCellRefused(int /*address*/) { m_cellRefused = true; }

// At address 255: a dump that missed a cell the fields or the production block use, or that
// brought a value no cell can hold, is a failed read, whatever arrived last.
bool SettingsMemory::dumpWhole()
{
    bool whole = !m_cellRefused;
    for (int a = 0; a < Size && whole; ++a)
        whole = m_arrived[size_t(a)] || !MemoryImage::isRequired(a);
    if (!whole) {
        // Ends the waits at once instead of letting the countdown run out, and bEEPromReadComplete
        // is taken back so that the callers see a failure.
        m_dumpIncomplete = true;
        m_state.bEEPromReadComplete = false;
    }
    return whole;
}

void SettingsMemory::fillSettingFieldsFromImage()
{
    // After an incomplete dump the fields keep what they held, rather than being filled from a
    // partly old image.
    if (!dumpWhole()) return;
    HXQPLUSUNITS &u = m_live.current();
    MemoryImage::fill(m_fields, u.UnitInfo.EEPromImage, u.UnitInfo);
}

void SettingsMemory::compareSettingFieldsWithImage()
{
    // On an incomplete dump bEEPromCompareComplete stays false, and compare() ends as NotExecuted.
    if (!dumpWhole()) return;
    const MemoryImage::Comparison c =
        MemoryImage::compare(m_fields, m_live.current().UnitInfo.EEPromImage, m_state.nUserLevel);
    m_state.sCompareReport += c.report;
    if (c.differences) m_state.bEEPromDifferenceFound = true;
    m_state.bEEPromCompareComplete = true;
}

// ---------------------------------------------------------------- read

PollPause SettingsMemory::pollPause()
{
    return PollPause([this] { return m_state.bPollSwitch; }, [this](bool on) { m_host.setPollSwitch(on); });
}

// Sends the request and waits; the fields are filled by fillSettingFieldsFromImage(), which the
// link calls while the pauses here handle messages. The return value rests on the flags that
// hand-off leaves behind.
SettingsMemory::ReadOutcome SettingsMemory::readSettings()
{
    if (m_running != Operation::None) return ReadOutcome::NotStarted;
    const Running running(m_running, Operation::Read);
    MessageView &msg = m_host.messages();
    // Not restored by hand: the poll stays off until this object goes out of scope, whichever
    // return is taken.
    const PollPause poll = pollPause();
    m_host.setReadButtonEnabled(false);
    pause(1000);
    m_host.processMessages();
    m_host.setReadButtonEnabled(true);
    msg.report(MessageState::Busy, {QStringLiteral("Sending command to HXQ PRO unit ...")});

    startDump(false);
    if (!m_host.writeSetRepeatDelayAndCheckTimeout(readRequest(), 800)) {
        // Without this the link would still count as waiting for a dump that this call has given
        // up.
        endDump();
        msg.report(MessageState::Failed, {QStringLiteral("Send reading EEProm command FAILED ...")});
        return ReadOutcome::NoAnswer;
    }
    pause(100);
    // 31 rounds, with the countdown running from 30 to 0, so about 31 seconds at a time scale of 1
    // when no dump ends.
    for (int n = 0; n <= 30; ++n) {
        if (!msg.reportShown()) break;   // closed by the user
        msg.report(MessageState::Busy, {QStringLiteral("Reading EEProm data started ..."),
                                        QStringLiteral("Timeout %1 seconds...").arg(30 - n)});
        m_host.processMessages();
        pause(1000, [&] { return dumpEnded() || !msg.reportShown(); });
        m_state.nAliveCounter = 10;
        if (dumpEnded()) break;
    }
    endDump();
    // Closing the window early also lands here as not complete, and the failure report then opens
    // the window again.
    const bool complete = m_state.bEEPromReadComplete;
    if (complete) msg.hideReport();
    else msg.report(MessageState::Failed, {QStringLiteral("Reading EEProm FAILED ...")});
    return complete ? ReadOutcome::Done : ReadOutcome::Incomplete;
}

// ---------------------------------------------------------------- comparison

void SettingsMemory::showInSequencer(const QStringList &lines)
{
    // The callback is optional; without one the lines are dropped.
    if (m_seq.setMessage) m_seq.setMessage(lines);
}

void SettingsMemory::showRule()
{
    MessageView &msg = m_host.messages();
    // During a sequencer run the window stays hidden and its lines go to the sequencer instead.
    // Hiding does not empty the report, so reading the lines afterwards works.
    if (m_seq.runActive()) {
        msg.hideReport();
        showInSequencer(msg.reportLines());
    } else {
        msg.showReport();
    }
}

SettingsMemory::CompareOutcome SettingsMemory::compareSettings()
{
    if (m_running != Operation::None) return CompareOutcome::NotStarted;
    const Running running(m_running, Operation::Compare);
    return compare();
}

// Takes no operation slot itself, because write() calls it while holding its own; other callers go
// through compareSettings(). The cells are compared in compareSettingFieldsWithImage() when the
// dump ends, and this method waits for the flags set there and turns them into the report, the
// sequencer's flags and the endurance count.
SettingsMemory::CompareOutcome SettingsMemory::compare()
{
    MessageView &msg = m_host.messages();
    // A new report, shown as the rule says.
    auto say = [&](MessageState state, const QStringList &lines) {
        // Done step by step and not with report(), which would show the window even during a
        // sequencer run.
        msg.clearReport();
        msg.setState(state);
        for (const QString &l : lines) msg.addLine(l);
        showRule();
    };
    const QString sending = QStringLiteral("Sending command to HXQ PRO unit ...");
    const QString sent = QStringLiteral("Command sended OK to HXQ PRO unit ...");

    PollPause poll = pollPause();
    pause(500);
    say(MessageState::Busy, {sending});
    // Five rounds of about a second, counted 0 to 4; the request itself goes out once, after them.
    for (int i = 0; i < 5; ++i) {
        m_host.processMessages();
        pause(1000);
        m_state.nAliveCounter = 10;
        say(MessageState::Busy, {QStringLiteral("Sending command %1 to HXQ PRO unit").arg(i)});
    }

    startDump(true);
    if (!m_host.writeSetRepeatDelayAndCheckTimeout(readRequest(), 800)) {
        endDump();
        say(MessageState::Failed, {QStringLiteral("Send reading EEProm command FAILED ...")});
        poll.restore();
        // Set before bStepDone, so that a finished step has its result in place.
        m_seq.bCompareMismatch = 1;
        m_seq.bStepDone = 1;
        return CompareOutcome::NoAnswer;
    }
    msg.clearReport();
    msg.addLine(sent);
    m_host.processMessages();
    msg.setExitPressed(false);

    for (int n = 0; n <= 30; ++n) {
        if (msg.exitPressed()) break;
        say(MessageState::Busy,
            {sending, sent, QStringLiteral("Reading EEProm data started ..."), QStringLiteral("Timeout %1 seconds...").arg(30 - n)});
        // A failed dump cannot recover, so the rest of the countdown is skipped.
        if (m_dumpIncomplete) break;
        bool last = false;
        if (m_state.bEEPromReadComplete) {
            msg.clearReport();
            msg.addLine(QStringLiteral("EEProm data readed, compare started ..."));
            // Read complete and compared are two flags; the loop leaves on success only when the
            // second is up as well.
            last = m_state.bEEPromCompareComplete;
            if (m_seq.runActive()) showInSequencer(msg.reportLines());
        }
        // A plain pause, because dumpEnded() is already true here and would end it at once, before
        // the message could be read.
        if (last) pause(1000);
        else pause(1000, [&] { return dumpEnded() || msg.exitPressed(); });
        m_state.nAliveCounter = 10;
        if (last) break;
    }
    // The dump is still awaited during these two seconds and the flags are read after them, so one
    // that ends late still counts.
    pause(2000);
    endDump();

    CompareOutcome outcome;
    // Reached after a timeout, the Exit button or an incomplete dump; all three count as a failed
    // comparison in the endurance test.
    if (!m_state.bEEPromReadComplete) {
        m_state.bWaitTimedOut = false;
        msg.setState(MessageState::Failed);
        msg.addLine(QStringLiteral("Attention!\r\nCommand was NOT executed by the HXQ PRO.\r\nPleas try again!"));
        m_seq.bCompareMismatch = 1;
        m_seq.bStepDone = 1;
        showRule();
        m_fields.ColorSettingFields(FieldColour::Failed);
        m_endurance.countComparison(false);
        outcome = CompareOutcome::NotExecuted;
    } else {
        // Copied before the flag is cleared, since the report and the outcome below still need it.
        const bool differences = m_state.bEEPromDifferenceFound;
        m_state.bEEPromDifferenceFound = false;
        m_seq.bCompareMismatch = differences ? 1 : 0;
        m_seq.bStepDone = 1;
        m_endurance.countComparison(!differences);
        say(differences ? MessageState::Differences : MessageState::Done,
            {differences ? QStringLiteral("Attention!") : QStringLiteral("OK!"),
             differences ? QStringLiteral("There where differences found in the HXQ PRO EEPROM!")
                         : QStringLiteral("There where NO differences found in the HXQ PRO EEPROM!"),
             m_state.sCompareReport});
        outcome = differences ? CompareOutcome::Differences : CompareOutcome::Equal;
    }
    return outcome;
}

// ---------------------------------------------------------------- network ID and group

// Asked, then with the poll exchange completed and the poll switch off: send(), and the
// switch back. send() returns false when it sent nothing and needs no pause after it.
void SettingsMemory::networkCommand(const QString &question, const std::function<bool()> &send)
{
    if (!askYes(question)) return;
    m_host.waitForCommandCompletion();
    const PollPause poll = pollPause();
    pause(500);
    m_host.processMessages();
    if (send()) pause(200);
}

void SettingsMemory::writeNetworkGroup()
{
    networkCommand(QStringLiteral("Do you really want to change HXQ PRO GROUP address?"), [this] {
        const QString group = m_fields.text(*byControl(QStringLiteral("nMyNetworkGroupID")));
        // The group is sent as typed: "5" gives <PCU999HXQ999ZWEG5>. An empty field sends no
        // frame.
        if (!group.isEmpty())
            m_host.writeAndCheckTimeout(Frame::fromText(QString(QStringLiteral("<PCU999HXQ999ZWEG") + group + u'>')));
        return true;
    });
    // An unanswered change leaves nothing behind for the next write.
    m_state.bWriteAborted = false;
    m_cancelled = false;
}

// Unlike the group command, this one goes out with sendFrame() and does not check for an
// acknowledgement, so there is no abort flag to clear afterwards.
void SettingsMemory::writeNetworkId()
{
    networkCommand(QStringLiteral("Do you really want to change HXQ PRO NETWORK address?"), [this] {
        double id = 0;
        try {
            id = Numbers::strToFloat(m_fields.text(*byControl(QStringLiteral("nMyNetworkID"))));
        } catch (const ConvertError &e) {
            m_dialogs.showMessage(m_dialogParent, e.message());
            // A text that is not a number ends the command after the message, without a frame and
            // without the closing pause.
            return false;
        }
        // The ID is sent as a reformatted number, not as the text typed.
        m_host.sendFrame(Frame::fromText(QStringLiteral("<PCU999HXQ999ZWEA") + Numbers::formatFloat(QStringLiteral("000."), id) +
                                         QLatin1Char('>')));
        return true;
    });
}
