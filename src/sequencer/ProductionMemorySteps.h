#pragma once
// Step kinds that write single bytes of the controller's settings memory, each acknowledged:
// the product's identity from the barcode into the production block (addresses 140 to 146),
// and one byte given by the script or taken from the date and time.
#include "StepKinds.h"
#include <optional>
#include <vector>

namespace ProductionMemorySteps {
StepOutcome writeBarcode(StepContext &c);   // "write eeprom barcode"
StepOutcome writeData(StepContext &c);      // "write eeprom data"

struct Byte {
    int address;
    int value;
    bool operator==(const Byte &) const = default;
};
// The bytes a mode word writes from the barcode parts, in the order written. Nullopt when a
// part the mode needs is not all digits or does not fit its cells (the part's number, 1 to 4,
// in badPart). Any other mode word writes nothing.
std::optional<std::vector<Byte>> barcodeBytes(const QString &mode, const QString (&parts)[4], int *badPart = nullptr);
}
