/*
 * Runs the step list from start to final result. BitBtn1Click() prepares the state, loops over the
 * steps and always finishes through endOfRun() once the loop has returned or thrown a standard
 * exception. The whole run is one synchronous call: buttons and timers get their turn only while
 * messages are processed inside it, and the button handlers leave flags that the waiting steps
 * poll. m_active keeps such nested events from starting a second run.
 */
#include "TestRunner.h"
#include "Colors.h"
#include "ConvertError.h"
#include "DateTimeFormat.h"
#include "DialogService.h"
#include "StepTable.h"
#include "TestLogger.h"
#include <QTimer>
#include <stdexcept>

using StepKinds::picture;

namespace {
const QString Dashes = QStringLiteral("--------------------");
}

TestRunner::TestRunner(SequencerState &state, SequencerHost &host, SequencerView &view, QObject *parent)
    : QObject(parent), m_st(state), m_host(host), m_view(view)
{
    Timer1 = new QTimer(this);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TestRunner::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(100);
    connect(Timer2, &QTimer::timeout, this, &TestRunner::Timer2Timer);
}

void TestRunner::btnCancelClick() { m_host.flags().bCancel = true; }
void TestRunner::btnUserYesClick() { m_st.bUserYes = true; }
void TestRunner::btnUserNoClick() { m_st.bUserNo = true; }

void TestRunner::GoodCounterDblClick()
{
    m_st.nGoodCount = 0;
    m_view.setGoodCounter(0);
}

void TestRunner::BadCounterDblClick()
{
    m_st.nBadCount = 0;
    m_view.setBadCounter(0);
}

// Switching the loop off only prevents the next start; a run in progress goes on to its end.
void TestRunner::LoopSequenceClick(bool on)
{
    if (on)
        Timer2->start();
    else
        Timer2->stop();
}

void TestRunner::Timer1Timer()
{
    m_st.nTotalTimeTick = m_host.tick();
    m_totalTime = picture("0.0", double(m_st.nTotalTimeTick - m_st.nTestStartTick) * 0.001);
    m_view.setTotalTime(m_totalTime);
}

void TestRunner::Timer2Timer()
{
    // Ticks that arrive during a run are dropped, so the next run starts at the first tick after
    // m_active has fallen.
    if (!m_active)
        BitBtn1Click();
}

void TestRunner::SequenceStepsDblClick(int index)
{
    // A negative index means no step. The upper bound is checked in stepLoop(). Refusing during a
    // run matters because the loop reads bSingleStep on every pass.
    if (index < 0 || m_active)
        return;
    m_st.bSingleStep = true;
    m_st.nSingleStepIndex = index;
    BitBtn1Click();
}

void TestRunner::BitBtn1Click()
{
    if (m_active)
        return;
    m_active = true;
    startRun();
    // Any standard exception from a step fails the run, but endOfRun() still follows; without it
    // m_active would stay set and no further run could start.
    try {
        stepLoop();
    } catch (const std::exception &e) {
        DialogService::instance().showMessage(nullptr, QString::fromLocal8Bit(e.what()));
        m_st.bTestPassed = false;
    }
    endOfRun();
}

void TestRunner::startRun()
{
    m_host.setPollSwitch(true);
    m_host.mainState().nInfoCounter = 0;
    m_view.showRunPage();
    m_view.setRunning(true);
    m_st.sBarcodePart1 = QStringLiteral("00");
    m_st.sBarcodePart2 = QStringLiteral("00");
    m_st.sBarcodePart3 = QStringLiteral("000");
    m_st.sBarcodePart4 = QStringLiteral("00000");
    m_st.bTestPassed = true;
    // A step can get its check mark and still fail the run, which skips stepEnd() and leaves this
    // flag set. Cleared here, it cannot credit the first step of the next run.
    m_st.bStepPassed = false;
    m_host.flags().bCancel = false;   // a Stop (F3) pressed while idle
    m_testing = true;
    m_view.setStatusPanel(Clr::Yellow, QStringLiteral("Testing"), false);
    m_view.logClear();
    m_st.nTestStartTick = m_host.tick();
    const QDateTime now = m_host.now();
    m_view.logAdd(QStringLiteral("Test Started"));
    m_view.logAdd(DateTimeFormat::dateToStr(now.date()));
    m_view.logAdd(DateTimeFormat::timeToStr(now.time()));
    m_view.logAdd(Dashes);
    // Steps that are disabled or never reached keep NotRun and an empty value, so the day-log line
    // holds no results from an earlier run.
    for (int i = 0; i < m_st.StepList.size(); ++i) {
        m_st.Steps[size_t(i)].bStepResult = StepResult::NotRun;
        m_st.Steps[size_t(i)].sStepValue.clear();
    }
    m_view.setMessageFontSize(14);
    Timer1->start();
}

void TestRunner::stepLoop()
{
    SequencerFlags &flags = m_host.flags();
    for (int a = 0; a < m_st.StepList.size(); ++a) {
        // Once per step, so that jumps over steps that never wait still serve Stop.
        m_host.processMessages();
        // The chosen index replaces the loop's own. The step is enabled first because the skip
        // below would otherwise come back to the same index forever.
        if (m_st.bSingleStep) {
            a = m_st.nSingleStepIndex;
            if (a >= m_st.StepList.size())
                return;
            m_st.Steps[size_t(a)].bEnabled = true;
            m_view.setStatusPanel(Clr::Yellow, QStringLiteral("Testing step : ") + QString::number(a + 1), false);
            m_view.setMessageColor(Clr::Yellow);
        }
        m_view.selectStep(a);
        // Set before Stop is checked, so a Stop between two steps is reported at the step that was
        // about to run.
        m_st.nCurrentStep = a;
        if (flags.bCancel) {   // Stop between two steps
            m_st.bTestPassed = false;
            return;
        }
        if (!m_st.Steps[size_t(a)].bEnabled)
            continue;
        // The jump changes the loop variable itself: a GOTO in row 2 that leads to row 7 runs row
        // 7 and continues with row 8. The target's bEnabled is not consulted.
        if (m_st.StepList[a] == StepTable::Goto)
            a = jump(a);
        const StepOutcome outcome = runStep(a);
        if (outcome == StepOutcome::EndPassed)
            m_st.bTestPassed = true;
        // A step that ends the run skips stepEnd(); endOfRun() books its result instead.
        if (outcome != StepOutcome::Go)
            return;
        stepEnd();
        if (m_st.bSingleStep)
            return;
    }
}

int TestRunner::jump(int index)
{
    // Each matching item becomes the current index; later items are compared with the text
    // parameter of the step just selected.
    int current = index;
    // One forward pass. If GOTO names "A" in row 4 and that step's own parameter is "B", a "B" in
    // row 6 becomes the final target, while a "B" in row 2 is already behind and row 4 stays.
    // Without a match the GOTO row itself is returned, and its table row does nothing.
    for (int i = 0; i < m_st.StepList.size(); ++i)
        if (m_st.StepList[i] == m_st.Steps[size_t(current)].sStringTest) {
            current = i;
            m_view.selectStep(i);
        }
    return current;
}

void TestRunner::showPicture(const StepData &step)
{
    const QString path = m_st.picturePath(step.sImage);
    if (path.isEmpty()) {
        m_view.hidePicture();
        return;
    }
    // This is not a ConvertError, so it passes through to BitBtn1Click(), which shows the text and
    // fails the run.
    if (!m_view.showPicture(path))
        throw std::runtime_error(QStringLiteral("Cannot show the picture \"%1\": not an image of a known format").arg(path).toStdString());
}

StepOutcome TestRunner::runStep(int a)
{
    const StepData &s = m_st.Steps[size_t(a)];
    const QString text = m_st.StepList[a];
    // The log counts steps from 0, as the day log does, while the status panel counts from 1.
    m_view.logAdd(QStringLiteral("Testing ") + picture("000.00", a) + u' ' + text);
    m_view.logAdd(QStringLiteral("sStepTestName ") + s.sStepTestName);
    m_view.logAdd(QStringLiteral("fTimeOut ") + picture("000.00", double(s.fTimeOut)));
    m_view.logAdd(QStringLiteral("dUpperLimit ") + picture("000.00", s.dUpperLimit));
    m_view.logAdd(QStringLiteral("dLowerLimit ") + picture("000.00", s.dLowerLimit));
    m_view.logAdd(QStringLiteral("sStringTest ") + s.sStringTest);
    showPicture(s);
    m_view.setStatusPanel(Clr::Yellow, QStringLiteral("Testing step : ") + QString::number(a + 1), false);

    // Built from the index after a jump, so the check mark and the step data belong to the target.
    // All matching rows share this context.
    StepContext context(m_st, m_host, m_view, a);
    try {
        for (const StepTable::Row &row : StepTable::rows()) {
            if (!StepTable::matches(row, text))
                continue;
            const StepOutcome outcome = row.run(context);
            if (outcome != StepOutcome::Go)
                return outcome;
        }
    } catch (const ConvertError &e) {
        // A step value that does not convert fails the step in the log; no box halts a loop.
        m_view.logWarning(QStringLiteral("Step failed : ") + e.message());
        return context.fail();
    }
    return StepOutcome::Go;
}

void TestRunner::stepEnd()
{
    m_st.Steps[size_t(m_st.nCurrentStep)].bStepResult = m_st.bTestPassed ? StepResult::Passed : StepResult::Failed;
    // Only steps that called check() get the log line and the lime signal. Messages are handled
    // before block() so that the colour can be painted.
    if (m_st.bStepPassed) {
        m_st.bStepPassed = false;
        m_view.logAdd(QStringLiteral("Test passed"));
        m_view.setMessageColor(Clr::Lime);
        for (int i = 0; i < 10; ++i)
            m_host.processMessages();
        m_host.block(200);
        m_view.setMessageColor(Clr::White);
    }
    m_view.setMeasurement(QString());
    m_view.logAdd(Dashes);
    m_view.logAdd(QString());
    m_view.logAdd(QString());
}

void TestRunner::endOfRun()
{
    SequencerFlags &flags = m_host.flags();
    // Books the step that ended the run, since it never reached stepEnd(). The range check
    // protects the array if no step was selected.
    if (m_st.nCurrentStep >= 0 && m_st.nCurrentStep < SequencerState::MaxSteps)
        m_st.Steps[size_t(m_st.nCurrentStep)].bStepResult = m_st.bTestPassed ? StepResult::Passed : StepResult::Failed;
    m_view.setMeasurement(QString());
    // The flag dates from the last step that started a timer. It does not imply failure: the
    // firmware step passes by running into its time limit, and such a run logs this line too.
    if (m_st.bTimedOut)
        m_view.logAdd(QStringLiteral("Test TimedOut"));
    if (flags.bCancel)
        m_view.logAdd(QStringLiteral("Test CanceledByUser"));
    m_view.logAdd(Dashes);
    m_view.logAdd(QString());
    m_view.logAdd(QString());

    Timer1Timer();   // the total time as it stands now
    const QDateTime now = m_host.now();
    const bool passed = m_st.bTestPassed;
    const QString result = passed ? QStringLiteral("Testing Passed") : QStringLiteral("Testing Failed");
    m_testing = false;
    m_view.setStatusPanel(passed ? Clr::Lime : Clr::Red,
                          passed ? QStringLiteral("Passed") : QStringLiteral("Failed @ step : ") + QString::number(m_st.nCurrentStep + 1),
                          true);
    m_view.logAdd(result);
    m_view.logAdd(QStringLiteral("Date ended : ") + DateTimeFormat::dateToStr(now.date()));
    m_view.logAdd(QStringLiteral("Time ended : ") + DateTimeFormat::timeToStr(now.time()));
    m_view.logAdd(QStringLiteral("TotalTime : ") + m_totalTime);
    // Single steps leave both counters alone, because they do not test the whole sequence.
    if (!m_st.bSingleStep) {
        if (passed)
            m_view.setGoodCounter(++m_st.nGoodCount);
        else
            m_view.setBadCounter(++m_st.nBadCount);
    }
    m_view.setMessageColor(passed ? Clr::Lime : Clr::Red);
    m_view.messageClear();
    m_view.messageAdd(result);
    // Must be set before the results are logged, because the report block picks its PASS or FAIL
    // form from it. Clearing bSingleStep makes the next start a full run.
    m_st.bFinalPass = passed;
    m_st.bSingleStep = false;
    Timer1->stop();

    // A failed write only adds warnings; the result and the counters stand.
    const QString unwritten = TestLogger::LogTestResultsClick(m_st, m_host.now(), m_host.baseDir());
    if (!unwritten.isEmpty()) {
        m_view.logWarning(QStringLiteral("Test results not written : cannot write ") + unwritten);
        m_view.messageAdd(QStringLiteral("Warning : test results not written (see Sequence log)"));
    }
    m_view.setRunning(false);
    // Released last, so a loop tick cannot start a new run and reset the step results before they
    // are written.
    m_active = false;
}
