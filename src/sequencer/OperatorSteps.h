#pragma once
// Step kinds that let the operator judge what the controller shows (YES, NO or its panel
// button), drive an output, wait for a reported state, or wait.
#include "StepKinds.h"

namespace OperatorSteps {
StepOutcome pwmLedOn(StepContext &c);     // "test pwm led on"
StepOutcome pwmLedOff(StepContext &c);    // "test pwm led off"
StepOutcome question(StepContext &c);     // "question :"
StepOutcome redLeds(StepContext &c);      // "Test Red Leds"
StepOutcome blueLeds(StepContext &c);     // "Test Blue Leds"
StepOutcome sendString(StepContext &c);   // "sendstring"
StepOutcome ventilatorSpeed(StepContext &c);  // "set ventilatorspeed to"
StepOutcome input1High(StepContext &c);   // "Test Input 1 high"
StepOutcome input2High(StepContext &c);   // "Test Input 2 high"
StepOutcome buttonPress(StepContext &c);  // "Test Buttonpress"
StepOutcome delay(StepContext &c);        // "delay_in_s"
}
