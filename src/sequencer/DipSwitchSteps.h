#pragma once
// Step kinds that prove the two dip switches: the fixed positions read from the current unit's
// information, and "read dip", which asks the controller for both positions itself.
#include "StepKinds.h"

namespace DipSwitchSteps {
// "Test TempDipSwitch N": the current unit's temperature dip switch at N (rounded).
StepOutcome temperature(StepContext &c, int position);
// "Test VentilatorDipSwitch N": the current unit's ventilator dip switch at N.
StepOutcome ventilator(StepContext &c, int position);
template <int N> StepOutcome temperatureAt(StepContext &c) { return temperature(c, N); }
template <int N> StepOutcome ventilatorAt(StepContext &c) { return ventilator(c, N); }

StepOutcome readDip(StepContext &c);   // "read dip"
}
