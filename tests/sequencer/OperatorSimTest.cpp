// Dip-switch, operator and output steps against the simulated controller: the operator sets
// the switches and presses the panel button, YES and NO, as a scripted operator.
#include "SimFixture.h"
#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace SeqTest;

namespace {
// Case-sensitive substring match on the plain text of the operator message. The operator rules
// below use it to tell which step is up, so a change of wording or of a line break in a prompt
// leaves a rule waiting.
bool shows(TSequencer &w, const QString &text) { return w.Message->toPlainText().contains(text); }
}

// The expected prompts, the simulated switch changes and the expected values follow the step
// order, so a position added to the script must be added in the same place in the others.
TEST_F(SeqSim, EveryFixedDipPositionAsTheOperatorSetsIt)
{
    identify();
    std::vector<Step> steps;
    for (int n : {0, 1, 2, 4, 8, 6})
        steps.push_back({QString("Test TempDipSwitch %1").arg(n)});
    for (int n : {1, 2, 4, 8, 0})
        steps.push_back({QString("Test VentilatorDipSwitch %1").arg(n)});
    load(steps);
    // The unit reports the new position with its next information set.
    for (int n : {0, 1, 2, 4, 8, 6})
        op.when([&, n] { return shows(seq(), QString("Place Temperature Dipswitch on %1\nPlace Temperature").arg(n)); },
                [&, n] {
                    // n is captured by copy because the action runs during run(), long after this
                    // loop and its variable have gone.
                    simSet([n](hxqsim::UnitState &s) { s.tempDip = n; });
                    sim.sendInformationSet(unit);
                });
    // The line break after the number keeps a shorter number from matching the start of a longer
    // one, and the text behind it proves that the second prompt line is up too.
    for (int n : {1, 2, 4, 8, 0})
        op.when([&, n] { return shows(seq(), QString("Place Ventilator Dipswitch on %1\nPlace Ventilator").arg(n)); },
                [&, n] {
                    simSet([n](hxqsim::UnitState &s) { s.ventDip = n; });
                    sim.sendInformationSet(unit);
                });
    const QStringList sent = run();

    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_TRUE(op.allDone());
    EXPECT_TRUE(sent.filter("ZRDS").isEmpty());   // the fixed kinds ask nothing themselves
    // Temperature steps store the position with three digits and two decimals, ventilator steps a
    // bare integer. The first six entries belong to the temperature steps, the last five to the
    // ventilator steps.
    const QStringList values{"000.00", "001.00", "002.00", "004.00", "008.00", "006.00", "1", "2", "4", "8", "0"};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_TRUE(checked(seq(), int(i))) << i;
        EXPECT_EQ(seq().state.Steps[i].sStepValue, values[int(i)]) << i;
        // The expected log line is the step text, a space and the value, for example "Test
        // TempDipSwitch 1 001.00".
        EXPECT_TRUE(logLines(seq()).contains(steps[i].text + ' ' + values[int(i)])) << i;
    }
}

TEST_F(SeqSim, FixedDipPositionRoundsTheReportedTemperaturePosition)
{
    const struct { const char *reported; const char *step; bool passes; const char *value; } cases[] = {
        {"1.4", "Test TempDipSwitch 1", true, "001.40"},
        {"1.5", "Test TempDipSwitch 1", false, "001.50"},
        {"1.5", "Test TempDipSwitch 2", true, "001.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.step) + " at " + c.reported);
        // The raw text has to be in place before identify(), so that the unit already reports it
        // when the step starts.
        simSet([&](hxqsim::UnitState &s) { s.infOverride[15] = c.reported; });
        identify();
        // Half a second is enough here, since the position is known beforehand and the failing
        // case just has to run out.
        load({{c.step, 0, 0, "", 0.5f}});
        run();
        EXPECT_EQ(seq().StatusPanel->text(), c.passes ? "Passed" : "Failed @ step : 1");
        EXPECT_EQ(seq().state.Steps[0].sStepValue, c.value);
    }
}

TEST_F(SeqSim, ReadDipAsksAndComparesByMode)
{
    // The mode word selects what is compared. VENTILATOR passes with 3 against 3 although the
    // temperature is 9 instead of 5, and TEMPERATURE ignores the ventilator in the same way. The
    // word is case-sensitive, so "both" fails even with both positions right.
    const struct { const char *mode; double ventWanted, tempWanted; int vent, temp; bool passes; const char *line; } cases[] = {
        {"BOTH", 2, 4, 2, 4, true, "Read DIP V : 2 T : 4"},
        {"BOTH", 2, 4, 2, 9, false, "Read DIP V : 2 T : 9"},   // one reply must carry both
        {"VENTILATOR", 3, 5, 3, 9, true, "Read DIP V : 3"},
        {"TEMPERATURE", 0, 8, 3, 8, true, "Read DIP T : 8"},
        {"both", 2, 4, 2, 4, false, nullptr},                  // no mode word: no prompt, no pass
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.passes ? " passes" : " fails"));
        simSet([&](hxqsim::UnitState &s) {
            s.ventDip = c.vent;
            s.tempDip = c.temp;
        });
        // The step takes the temperature first and the ventilator second, the reverse of the case
        // table: BOTH with 2 and 4 is loaded as 4, 2. Failing cases get 1.5 s, long enough for a
        // repeated request without slowing the test much.
        load({{"Read DIP", c.tempWanted, c.ventWanted, c.mode, c.passes ? 20.0f : 1.5f}});
        const QStringList sent = run();
        EXPECT_EQ(seq().StatusPanel->text(), c.passes ? "Passed" : "Failed @ step : 1");
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), "PCU999HXQ999ZRDS");
        // A mismatch still stores what was read, as in "Read DIP V : 2 T : 9"; with the unknown
        // mode word the value stays empty.
        EXPECT_EQ(seq().state.Steps[0].sStepValue, c.line ? c.line : "");
        if (c.line) {
            EXPECT_TRUE(logLines(seq()).contains(c.line));
        }
        if (!c.passes) {
            // A wrong reply does not end the step. It asks again until the time-out, hence at
            // least two requests.
            EXPECT_GE(sent.count("PCU999HXQ999ZRDS"), 2);
        }
    }
}

TEST_F(SeqSim, ReadDipPromptsAndIgnoresRepliesFromBeforeTheStep)
{
    // The positions of an earlier reply match, but that reply is not this step's.
    form().link->live().test().nTestDipVentilator = 2;
    form().link->live().test().nTestDipTemperature = 4;
    // With this flag and the matching positions left over from before, the step would pass at once
    // if it did not wait for a reply of its own.
    form().sequencerFlags.bReplyDip = 1;
    // The silent simulator gives no fresh reply, so a pass could come from the old data alone.
    sim.setSilent(true);
    load({{"Read DIP", 4, 2, "BOTH", 1.2f}});
    QString prompt;
    // The prompt is copied while the step is still waiting, because the end of the run puts other
    // text in the message.
    op.when([&] { return sim.countReceived("RDS", mark) >= 1; }, [&] { prompt = seq().Message->toPlainText(); });
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_TRUE(prompt.startsWith("Read DIP\nPlace Ventilator Dipswitch on 2")) << prompt.toStdString();
    EXPECT_TRUE(prompt.contains("Place Temperature Dipswitch on 4")) << prompt.toStdString();
}

// The limits are converted to integers before anything is sent. 2.5 therefore ends the step with a
// log line, without a message box and without a single RDS request.
TEST_F(SeqSim, ReadDipLimitWithAFractionFailsTheStepInTheLog)
{
    load({{"Read DIP", 4, 2.5, "VENTILATOR"}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_TRUE(logLines(seq()).contains("Step failed : '2.5' is not a valid integer value"));
    EXPECT_TRUE(TestSupport::dialogs().texts("message").isEmpty());
    EXPECT_EQ(countReceived("RDS"), 0u);
}

TEST_F(SeqSim, OperatorChecksInButtonModeWithThePanelButton)
{
    // Mode 4 is reported before the run starts; the last step, the button press, is expected to
    // store this mode as its value.
    simSet([](hxqsim::UnitState &s) { s.mode = 4; });
    identify();
    load({{"Test PWM Led ON", 0, 0, "BUTTON"},
          {"question : display", 0, 0, "BUTTON", 10, true, "", "Is the display lit?"},
          {"Test Red Leds", 0, 0, "BUTTON"},
          {"Test Blue Leds", 0, 0, "BUTTON"},
          {"Test PWM Led OFF", 0, 0, "BUTTON"},
          {"Test Buttonpress"}});
    // Second line of the prompt in BUTTON mode. It has to match the program's text letter for
    // letter, odd wording included.
    const QString panel = "Press on user panel button if good, if bad do nothing of press NO";
    // PWM on: pressed once the led was switched on.
    op.when([&] { return shows(seq(), "Check of the PWM led is ON\n" + panel) && sim.countReceived("DIV", mark) >= 1; },
            [&] { sim.pressButton(unit, 1); });
    // The question asks for the button; while it is up the step goes on waiting.
    size_t askedFrom = 0;
    // Letting the button go while the question is up makes the unit answer the next requests with
    // "not pressed", so the step has to keep asking.
    op.when([&] { return shows(seq(), "Is the display lit?\n" + panel); }, [&] {
        // The transcript position is taken before the button state changes, so the next rule
        // counts the requests from here on and not those of an earlier step.
        askedFrom = sim.transcriptSize();
        simSet([](hxqsim::UnitState &s) { s.buttonState = 0; });
    });
    // askedFrom is 0 until the question has been seen, which keeps this rule from firing early.
    // After two more TBF requests the button goes down and the question can pass.
    op.when([&] { return askedFrom && sim.countReceived("TBF", askedFrom) >= 2; },
            [&] { simSet([](hxqsim::UnitState &s) { s.buttonState = 1; }); });
    // The led tests pass when the unit reports the button of its own accord.
    op.when([&] { return shows(seq(), "Check of the RED leds work") && sim.countReceived("TRL", mark) >= 1; },
            [&] { sim.pressButton(unit, 1); });
    op.when([&] { return shows(seq(), "Check of the BLUE leds work") && sim.countReceived("TBL", mark) >= 1; },
            [&] { sim.pressButton(unit, 1); });
    QString waiting;
    // The measurement text is read before the button is pressed, because the press ends the step
    // and the text may change with it.
    op.when([&] { return shows(seq(), "Check of the PWM led is OFF") && sim.countReceived("DIV", mark) >= 3; },
            [&] { waiting = seq().dspMeasurementValue->text(); sim.pressButton(unit, 1); });
    const QStringList sent = run();

    EXPECT_TRUE(op.allDone());
    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    // The first five steps store "1" for a pressed button; the sixth stores the reported mode,
    // "4".
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(checked(seq(), i)) << i;
        EXPECT_EQ(seq().state.Steps[size_t(i)].sStepValue, i < 5 ? "1" : "4") << i;   // the button step keeps the mode
    }
    EXPECT_EQ(waiting, "Waiting for User");
    const QStringList log = logLines(seq());
    for (const char *line : {"Test PWM Led ON 1", "Test Red Leds 1", "Test Blue Leds 1", "Test PWM Led OFF 1", "Test Buttonpress 4"})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_TRUE(sent.contains("PCU999HXQ999ZDIV100"));
    EXPECT_TRUE(sent.contains("PCU999HXQ999ZDIV000"));
    // In BUTTON mode the PWM led is switched with DIV frames. DIM belongs to the YES/NO mode, as
    // the next test shows.
    EXPECT_FALSE(sent.contains("PCU999HXQ999ZDIM100"));
    EXPECT_GE(sent.count("PCU999HXQ999ZTBF"), 3);   // the question asked until the button went down
    EXPECT_EQ(simState().pwmLed, 0);
}

TEST_F(SeqSim, OperatorChecksWithYesAndNo)
{
    // An empty mode string behaves like YESNO: the last three steps give none, and the question
    // and the blue led test are answered with Yes and No.
    load({{"Test PWM Led OFF", 0, 0, "YESNO"},
          {"Question : ready", 0, 0, "", 10, true, "", "Ready?"},
          {"Test Blue Leds", 0, 0, "", 10},
          {"Test Red Leds"}});
    // Waiting for the DIM frame makes sure the click falls inside the first step and not before
    // it.
    op.when([&] { return sim.countReceived("DIM", mark) >= 1; }, [&] { seq().btnUserYes->click(); });
    // This answer comes through the menu action instead of the button, so both ways of saying yes
    // are covered.
    op.when([&] { return shows(seq(), "Ready?\nPress Yes or No"); }, [&] { seq().Yest1->trigger(); });
    QString waiting;
    op.when([&] { return sim.countReceived("TBL", mark) >= 1; }, [&] {
        waiting = seq().dspMeasurementValue->text();
        seq().btnUserNo->click();
    });
    const QStringList sent = run();

    EXPECT_TRUE(op.allDone());
    // NO fails the step straight away, which is why the log holds no time-out line. The run stops
    // there, and the red led step after it sends no TRL.
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 3");
    EXPECT_EQ(waiting, "Waiting for User");
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "1");
    EXPECT_EQ(seq().state.Steps[2].sStepValue, "0");
    EXPECT_FALSE(checked(seq(), 2));
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Test PWM Led OFF 1"));
    EXPECT_TRUE(log.contains("Test Blue Leds 0"));
    EXPECT_FALSE(log.contains("Test TimedOut"));
    EXPECT_TRUE(sent.contains("PCU999HXQ999ZDIM000"));
    EXPECT_FALSE(sent.contains("PCU999HXQ999ZTBF"));   // no panel request in YES/NO mode
    EXPECT_EQ(countReceived("TRL"), 0u);
}

TEST_F(SeqSim, ZeroTimeoutChecksRunOneCycle)
{
    // The led test would send in its second cycle only; the PWM check sends in its first.
    for (const char *text : {"Test Red Leds", "Test PWM Led ON"}) {
        // With a time-out of 0 the step still gets its first cycle before the time is found to be
        // up.
        load({{text, 0, 0, "", 0}});
        run();
        EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1") << text;
        EXPECT_TRUE(logLines(seq()).contains("Test TimedOut")) << text;
        // text[5] is the first letter after "Test ": 'P' for the PWM check, which must have sent
        // one DIM frame, and 'R' for the red leds, which must have sent nothing.
        EXPECT_EQ(countReceived("TRL") + countReceived("DIM"), text[5] == 'P' ? 1u : 0u) << text;
    }
}

// Unlike a question in BUTTON mode, this step does not wait for the button. The first reply
// decides it, so one TBF request goes out and no time-out is logged.
TEST_F(SeqSim, ButtonpressFailsOnAButtonThatIsUp)
{
    simSet([](hxqsim::UnitState &s) { s.buttonState = 0; });
    load({{"Test Buttonpress"}});
    run();
    EXPECT_EQ(seq().StatusPanel->text(), "Failed @ step : 1");
    EXPECT_FALSE(logLines(seq()).contains("Test TimedOut"));
    EXPECT_EQ(countReceived("TBF"), 1u);
}

TEST_F(SeqSim, StateWaitsAndDelayPassOnlyThroughTheirOwnTest)
{
    // An acknowledgement during the wait neither passes nor ends these steps.
    const struct { Step step; const char *prompt; bool passes; } cases[] = {
        {{"Test TempDipSwitch 4", 0, 0, "", 1.2f}, "Place Temperature Dipswitch on 4", false},
        {{"Test Input 1 high", 0, 0, "", 1.2f}, "Test Input 1 high\nTest Input 1 high", false},
        {{"Delay_in_s", 0, 0, "", 1.2f}, "Timeout in : ", true},
    };
    identify();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step.text.toStdString());
        load({c.step});
        // The bare acknowledgement is sent once the prompt shows, so it arrives while the step is
        // waiting.
        op.when([&] { return shows(seq(), c.prompt); }, [&] { sim.sendRaw("<OK>"); });
        run();
        EXPECT_TRUE(op.allDone());
        EXPECT_EQ(seq().StatusPanel->text(), c.passes ? "Passed" : "Failed @ step : 1");
        // The full 1.2 s must have passed in the three cases. The end of the time is a failure for
        // the switch and input steps but the pass condition of the delay.
        EXPECT_GE(seq().state.fTimeDiff, 1.2f);
    }
}

TEST_F(SeqSim, InputsWaitForTheReportedMode)
{
    identify();
    load({{"Test Input 1 high"}, {"Test Input 2 high"}, {"Delay_in_s", 0, 0, "", 0.3f}});
    // The step text appears twice in the prompt, on two lines. The input is set after the prompt
    // is up, so the step has to pick up the change from a new information set.
    op.when([&] { return shows(seq(), "Test Input 1 high\nTest Input 1 high"); }, [&] {
        simSet([](hxqsim::UnitState &s) { s.input1 = true; });
        sim.sendInformationSet(unit);
    });
    op.when([&] { return shows(seq(), "Test Input 2 high\nTest Input 2 high"); }, [&] {
        // Input 1 is released together with setting input 2. Input 1 alone is logged with mode 4
        // and input 2 alone with mode 6.
        simSet([](hxqsim::UnitState &s) {
            s.input1 = false;
            s.input2 = true;
        });
        sim.sendInformationSet(unit);
    });
    run();
    EXPECT_TRUE(op.allDone());
    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    const QStringList log = logLines(seq());
    EXPECT_TRUE(log.contains("Test Input 1 high 4"));
    EXPECT_TRUE(log.contains("Test Input 2 high 6"));
    // contains() on the list compares whole lines, so this also shows that the delay is logged
    // without a value, although its stored step value is "1".
    EXPECT_TRUE(log.contains("Delay_in_s"));
    EXPECT_EQ(seq().state.Steps[1].sStepValue, "6");
    EXPECT_EQ(seq().state.Steps[2].sStepValue, "1");
    EXPECT_TRUE(checked(seq(), 2));
}

TEST_F(SeqSim, SendstringAndVentilatorSpeed)
{
    sim.setUnitGroup(unit, '1');   // the speed goes to the units of group 1
    // sendstring sends its fourth field as it stands. The speed step also reads its number from
    // that field, here "50", and pads it to three digits in the frame.
    load({{"sendstring", 0, 0, "PCU999HXQ999ZRDS", 5, true, "", "Asking the switches"},
          {"Set Ventilatorspeed to 50", 0, 0, "50"}});
    const QStringList sent = run();
    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_EQ(sent.first(), "PCU999HXQ999ZRDS");
    EXPECT_EQ(sent.count("PCU999HXQ9991SVS050"), 3);   // three frames in the first cycle, acknowledged
    EXPECT_EQ(simState().lastSvsSpeed, 50);
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "1");
    EXPECT_EQ(seq().state.Steps[1].sStepValue, "1");
    EXPECT_TRUE(logLines(seq()).contains("Set Ventilatorspeed to 50"));
}

TEST_F(SeqSim, VentilatorSpeedNeverFailsTheRun)
{
    // No acknowledgement: the time-out ends the waiting, and so does Stop after the speed was
    // sent again every second cycle; either way the run goes on.
    sim.setUnitGroup(unit, '1');
    // Without acknowledgements the speed steps have no reply to end on, which leaves the time-out
    // and Stop as the two ways out.
    sim.setAckFault({.drop = true});
    // The first speed step ends by its 0.5 s time-out, the second can end in reasonable time by
    // Stop alone, and the PCB step after them proves that the run went on.
    load({{"set ventilatorspeed to", 0, 0, "0", 0.5f}, {"set ventilatorspeed to", 0, 0, "7", 60}, {"Test PCBType", 3}});
    // Nine SVS frames are three from the first step plus six from the second, so Stop is pressed
    // after the second step has sent its speed in two cycles.
    op.when([&] { return sim.countReceived("SVS", mark) >= 9; }, [&] { seq().btnCancel->click(); });
    const QStringList sent = run();
    EXPECT_EQ(seq().StatusPanel->text(), "Passed");
    EXPECT_EQ(sent.count("PCU999HXQ9991SVS000"), 3);
    EXPECT_GE(sent.count("PCU999HXQ9991SVS007"), 6);
    // Value "0" records that no acknowledgement came, yet both steps are ticked as passed.
    EXPECT_EQ(seq().state.Steps[0].sStepValue, "0");
    EXPECT_EQ(seq().state.Steps[1].sStepValue, "0");
    EXPECT_TRUE(checked(seq(), 0));
    EXPECT_TRUE(checked(seq(), 1));
    EXPECT_EQ(countReceived("TSI"), 1u);
    EXPECT_FALSE(logLines(seq()).contains("Test CanceledByUser"));
}
