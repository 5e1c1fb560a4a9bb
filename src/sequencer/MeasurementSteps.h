#pragma once
// Step kinds that ask the controller for a measurement and compare it with the step's limits:
// the production test request (board type, opto inputs, sensor D), room and water temperature,
// analog inputs and the FET outputs.
#include "StepKinds.h"

namespace MeasurementSteps {
StepOutcome sensorD(StepContext &c);      // "test sensor d"
StepOutcome opto1(StepContext &c);        // "test opto 1"
StepOutcome opto2(StepContext &c);        // "test opto 2"
StepOutcome pcbType(StepContext &c);      // "Test PCBType"
StepOutcome roomTemp(StepContext &c);     // "Test RoomTempSensor"
StepOutcome waterTemp(StepContext &c);    // "Test WaterTempSensor"
StepOutcome analogBetween(StepContext &c);   // "test analog input -><-"
StepOutcome fet1Low(StepContext &c);      // "test fet output 1 low"
StepOutcome fet1High(StepContext &c);     // "test fet output 1 high"
StepOutcome fet2Low(StepContext &c);      // "test fet output 2 low"
StepOutcome fet2High(StepContext &c);     // "test fet output 2 high"
StepOutcome analogAbove(StepContext &c);  // "test analog input >"
StepOutcome analogBelow(StepContext &c);  // "test analog input <"
}
