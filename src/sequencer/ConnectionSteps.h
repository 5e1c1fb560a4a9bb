#pragma once
// Step kinds that bring a controller under test onto the line and identify it.
#include "StepKinds.h"
#include <array>

namespace ConnectionSteps {
StepOutcome connect(StepContext &c);      // "Connect HXQ PRO"
StepOutcome disconnect(StepContext &c);   // "Disconnect HXQ PRO"
StepOutcome scanBarcode(StepContext &c);  // "scan barcode"
StepOutcome testVersion(StepContext &c);  // "Test SW Version"
StepOutcome setStandby(StepContext &c);   // "Set HXQ PRO to STANDBY"

// Barcode layouts: 0 default, 1 "VOSK", 2 "BRANTO" (by the step's text parameter).
int layoutOf(const QString &word);
// The four parts of a barcode in a layout, each cut as far as the barcode reaches.
std::array<QString, 4> split(const QString &barcode, int layout);
}
