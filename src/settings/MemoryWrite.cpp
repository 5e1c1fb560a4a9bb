// Writing the setting fields into the controller's memory, one acknowledged cell per frame, to
// all controllers at once: all pages, the shown page or the "Prog" row, then the marker and the
// comparison; the cancel button and the endurance tick.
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

namespace {
// When a common setting's row label turns green.
enum class LabelGreen { Before, AfterAnyReply, AfterAcknowledged };

struct CommonStep {
    // Looked up with byControl(), whose result is dereferenced unchecked, so the name must exist
    // in the memory map.
    const char *control;
    // False lets this setting go out without looking at a stop request first: a cancel during
    // fCoolingThermostatDeadband still sends nPipeSystem, and the write ends at
    // bSendChangeToNetwork.
    bool stopTestFirst;
    LabelGreen label;
};

// The common page in the order it goes out; the frost-protection steps only at the developer
// level (their write rule).
const CommonStep kCommonSteps[] = {
    {"nStartupmode", false, LabelGreen::AfterAnyReply},
    {"bHeatingEnabled", true, LabelGreen::Before},
    {"bCoolingEnabled", true, LabelGreen::Before},
    {"bButtonEnabled", true, LabelGreen::Before},
    {"bBlowResidualHeatEnabled", true, LabelGreen::Before},
    {"nAnalogInputMode", true, LabelGreen::AfterAnyReply},
    {"bHeatingThermotstatModeEnabled", true, LabelGreen::Before},
    {"fHeatingThermostatDeadband", true, LabelGreen::AfterAcknowledged},
    {"bCoolingThermotstatModeEnabled", false, LabelGreen::Before},
    {"fCoolingThermostatDeadband", true, LabelGreen::AfterAcknowledged},
    {"nPipeSystem", false, LabelGreen::AfterAcknowledged},
    {"bSendChangeToNetwork", true, LabelGreen::Before},
    {"bAutoBoostEnabled", true, LabelGreen::Before},
    {"fAutoboostDeadband", true, LabelGreen::Before},
    {"nAutoboostTime", true, LabelGreen::Before},
    {"bAutoTSetEnabled", true, LabelGreen::Before},
    {"bFrostProtectionEnabled", true, LabelGreen::Before},
    {"fFrostprotectionTemp", true, LabelGreen::Before},
    {"fFrostprotectionDeadband", true, LabelGreen::Before},
};

const QString Question = QStringLiteral("Do you really want to overwrite data in HXQ PRO EEProm?\nThis will take some time.");
}

SettingsMemory::WriteOutcome SettingsMemory::writeAllSettings() { return write(0); }

SettingsMemory::WriteOutcome SettingsMemory::writeShownPage()
{
    // An index outside 2 to 4 is not a settings page, so nothing is asked or sent.
    const int page = m_host.shownPage();
    if (page < TemperaturePage || page > CommonPage) return WriteOutcome::NotStarted;
    return write(page);
}

SettingsMemory::WriteOutcome SettingsMemory::writeProgRow()
{
    // Checked here as well as in write(), because the lines below change m_progRowRequest. A
    // second click during a running Prog write would otherwise clear the request before firstRow()
    // has used it, and the whole page would go out.
    if (m_running != Operation::None) return WriteOutcome::NotStarted;
    m_progRowRequest = true;
    const WriteOutcome outcome = writeShownPage();
    // Drops a request that was not used up, for example when the shown page is no settings page
    // and write() was not reached.
    m_progRowRequest = false;
    return outcome;
}

void SettingsMemory::enduranceTick() { writeAllSettings(); }

void SettingsMemory::cancelWrite()
{
    m_state.bWaitTimedOut = true;
    m_host.setCancelEnabled(false);
    m_state.bWriteAborted = true;
    // Tells sendCell() that a reply missing from now on comes from the cancel, so finishWrite()
    // reports Aborted and not NoAcknowledgement.
    m_cancelled = true;
}

// Common path of all writes: claim the operation, ask, hold the poll, send the pages in order,
// then the marker and the comparison. A page that returns false ends the sending, but
// finishWrite() still runs, so the window, the poll and the sequencer flags are settled on every
// path that got past the question.
SettingsMemory::WriteOutcome SettingsMemory::write(int page)
{
    if (m_running != Operation::None) return WriteOutcome::NotStarted;
    // Claimed before the question, since clicks and timer ticks may be handled while the box, the
    // pauses or processMessages() run; they then find the slot taken.
    const Running running(m_running, Operation::Write);
    const bool allPages = page == 0;
    // The callback may be unset, which counts as not shown. The value is taken once, so opening
    // the window during the write does not change whether the comparison runs.
    const bool sequencerShown = m_seq.windowShown && m_seq.windowShown();
    // A single page is asked about even during the endurance test; all pages go out unasked when
    // the test runs or the sequencer window is shown.
    if ((!allPages || !(m_endurance.running() || sequencerShown)) && !askYes(Question)) {
        m_progRowRequest = false;
        return WriteOutcome::NotStarted;
    }
    m_state.bWriteAborted = false;
    // Leftovers of the previous write would make stopRequested() true at the first row or give
    // finishWrite() a wrong outcome.
    m_cancelled = m_ackMissing = m_stopped = false;

    setWriteRunning(true);
    m_host.messages().hideReport();
    // The command under way is waited for before the poll is switched off, so the first cell does
    // not cut into it.
    m_host.waitForCommandCompletion();
    PollPause poll = pollPause();
    pause(500);

    bool written = true;
    const std::vector<int> pages = allPages ? std::vector<int>{TemperaturePage, VentilatorPage, CommonPage} : std::vector<int>{page};
    for (int p : pages) {
        if (allPages) {
            m_host.showPage(p);
            m_host.processMessages();
        }
        written = p == TemperaturePage ? writeTemperaturePage() : p == VentilatorPage ? writeVentilatorPage() : writeCommonPage();
        // Leaving here also skips the marker and the comparison.
        if (!written) break;
    }
    if (written) {
        // A marker that goes unanswered still lets the comparison run; the failure is reported after it.
        sendCell(SettingsValidMarker, MarkerValue);
        pause(100);
        m_host.processMessages();
        pause(50);
        // Calls compare() directly: m_running still holds Write, so compareSettings() would return
        // NotStarted. Its result does not change the outcome of the write.
        if (!allPages || !sequencerShown) compare();
    }
    return finishWrite(allPages, poll);
}

SettingsMemory::WriteOutcome SettingsMemory::finishWrite(bool allPages, PollPause &poll)
{
    // The order of the tests matters. A missing acknowledgement is recorded while bWriteAborted is
    // set, so it must be tested before Aborted. The outcome is taken before reportWriteFailure()
    // clears that flag.
    const WriteOutcome outcome = m_stopped                ? WriteOutcome::Stopped
                                 : m_ackMissing           ? WriteOutcome::NoAcknowledgement
                                 : m_state.bWriteAborted  ? WriteOutcome::Aborted
                                                          : WriteOutcome::Done;
    // A write stopped by a bad field normally gets no report here, as cellsOf() has already shown
    // its own box.
    if (m_state.bWriteAborted) reportWriteFailure(outcome == WriteOutcome::Aborted);
    m_host.setWaitBoxVisible(false);
    setWriteRunning(false);
    poll.restore();
    m_progRowRequest = false;
    // Comes after compare(), so a 0 stored there for equal data cannot hide a marker that went
    // unanswered.
    if (allPages) {
        // A production test must never book a write that did not complete as passed.
        if (outcome != WriteOutcome::Done) m_seq.bCompareMismatch = 1;
        m_seq.bEepromWriteDone = true;
    }
    return outcome;
}

void SettingsMemory::setWriteRunning(bool on)
{
    m_writeRunning = on;
    m_host.setWriteRunning(on);
}

void SettingsMemory::reportWriteFailure(bool cancelled)
{
    // Cleared here so that the next operation does not start out as aborted.
    m_state.bWriteAborted = false;
    pause(500);
    m_host.processMessages();
    m_host.messages().report(MessageState::Failed,
                             {cancelled ? QStringLiteral("Attention!\r\nCommand was canceled by the user.\r\nPleas try again!")
                                        : QStringLiteral("Attention!\r\nCommand was not completed Write to EEPron FAILED.\r\nPleas try again!")});
    m_fields.ColorSettingFields(FieldColour::Failed);
    m_host.setWaitBoxVisible(false);
}

bool SettingsMemory::stopRequested() const { return m_state.bWriteAborted || m_stopped || m_state.bClosing; }

bool SettingsMemory::sendCell(int address, int value)
{
    const bool acknowledged = m_host.writeAndCheckTimeout(Frame::memoryWrite(address, value));
    // A failed reply alone is not recorded; it counts once bWriteAborted is up without a cancel.
    // Stopping is left to the callers, which look at stopRequested().
    if (!acknowledged && !m_cancelled && m_state.bWriteAborted) m_ackMissing = true;
    return acknowledged;
}

bool SettingsMemory::cellsOf(const Setting &s, Cells &cells)
{
    double value = 0;
    switch (s.encoding) {
    case Encoding::Switch: value = m_fields.ticked(s) ? 1 : 0; break;
    case Encoding::StartupCode:
    // With no item chosen the index is -1, and encode() gets it as it is.
    case Encoding::ItemIndex: value = m_fields.itemIndex(s); break;
    default:
        try {
            value = Numbers::strToFloat(m_fields.text(s));
        } catch (const ConvertError &e) {
            // Makes finishWrite() return Stopped. The cells are left untouched, so the caller must
            // not send them after false.
            m_stopped = true;
            m_dialogs.showMessage(m_dialogParent, e.message());
            return false;
        }
    }
    const Encoded e = encode(s.encoding, value);
    if (!e.ok()) {
        // Nothing malformed goes out: the write stops before this setting.
        m_stopped = true;
        m_dialogs.messageBox(m_dialogParent,
                             QStringLiteral("The value \"%1\" of %2 does not fit a memory cell (0 to 255).\nThe write was stopped.")
                                 .arg(m_fields.text(s), MemoryImage::settingName(s)),
                             QStringLiteral("Error!"), Dlg::OkOnly, Dlg::Error);
        return false;
    }
    cells = e.cells;
    return true;
}

int SettingsMemory::firstRow(int normal)
{
    // Asked anew for each profile page, so a customer writing all pages sends row 9 of both. At
    // other levels the result is 0 for temperatures and 1 for the ventilator, unless a Prog
    // request is pending.
    if (m_state.nUserLevel != UserLevel::Customer && !m_progRowRequest) return normal;
    m_progRowRequest = false;
    return ProgRow;
}

bool SettingsMemory::writeTemperaturePage()
{
    m_host.setPollSwitch(false);
    pause(1000);
    return writeRows(firstRow(0), TempColumns, temperature);
}

bool SettingsMemory::writeVentilatorPage()
{
    return writeRows(firstRow(1), VentilatorColumns, ventilator);   // row 0 is never written
}

// The function pointer picks the memory map, which lets both profile pages share this loop. An
// early return leaves the wait box up; finishWrite() hides it.
bool SettingsMemory::writeRows(int first, int columns, const Setting &(*at)(int row, int column))
{
    m_host.setWaitBoxVisible(true);
    for (int r = first; r < ProfileRows; ++r) {
        m_state.nAliveCounter = 10;
        if (stopRequested()) return false;
        for (int k = 0; k < columns; ++k) {
            // Looked at before each field too, so a stop does not wait for the end of the row.
            if (stopRequested()) return false;
            const Setting &s = at(r, k);
            Cells cells;
            if (!cellsOf(s, cells)) return false;
            // The tenths cell only after the whole cell was acknowledged.
            bool acknowledged = true;
            for (int i = 0; i < cells.count && acknowledged; ++i) acknowledged = sendCell(s.address + i, cells.value[size_t(i)]);
            // A field whose cells were not all acknowledged keeps its colour, which shows where
            // the write failed until a failure report recolours the fields.
            if (acknowledged) m_fields.setColour(s, FieldColour::Written);
        }
    }
    m_host.setWaitBoxVisible(false);
    return true;
}

bool SettingsMemory::writeCommonPage()
{
    m_state.nAliveCounter = 10;
    m_host.setWaitBoxVisible(true);
    for (const CommonStep &step : kCommonSteps) {
        const Setting &s = *byControl(QLatin1String(step.control));
        // Skipped settings send nothing and keep their label colour.
        if (!writtenAtLevel(s.rule, m_state.nUserLevel)) continue;
        if (step.stopTestFirst && stopRequested()) return false;
        Cells cells;
        if (!cellsOf(s, cells)) return false;
        if (step.label == LabelGreen::Before) m_fields.setLabelColour(s, FieldColour::Written);
        // Both cells of a two-cell setting go out whatever the replies.
        bool acknowledged = true;
        // sendCell() must stand left of the &&. The other way round, a failed first cell would
        // short-circuit the second one and it would not be sent.
        for (int i = 0; i < cells.count; ++i) acknowledged = sendCell(s.address + i, cells.value[size_t(i)]) && acknowledged;
        if (step.label == LabelGreen::AfterAnyReply || (step.label == LabelGreen::AfterAcknowledged && acknowledged))
            m_fields.setLabelColour(s, FieldColour::Written);
    }
    // Catches a stop that came during the last step, which has no later check in the loop; without
    // it the marker would still go out.
    if (stopRequested()) return false;
    m_host.setWaitBoxVisible(false);
    return true;
}
