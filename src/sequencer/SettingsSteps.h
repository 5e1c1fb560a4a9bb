#pragma once
// Step kinds that hand the controller to the settings and firmware functions: write a settings
// table into it, compare its memory with a table, and run the bootloader tool on a hex file.
#include "StepKinds.h"

namespace SettingsSteps {
StepOutcome writeSettings(StepContext &c);   // "Write EEPromSettings"
StepOutcome testSettings(StepContext &c);    // "Test EEPromSettings"
// "Write Firmware": passes at its time-out and then ends the run as passed.
StepOutcome writeFirmware(StepContext &c);
}
