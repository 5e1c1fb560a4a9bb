#pragma once
// Checks of the calculator's numeric input fields, run on every key release and when a field is
// left: filtering, limits by the field's tag, the coupled temperature pairs and the hint.
#include <QString>
#include <array>

// What an input field holds for its checks.
struct NumericField {
    QString text;
    int maxLength = 0;   // 0: none set yet
    QString hint;        // shown while hintOn
    bool hintOn = false;
};

namespace InputFilters {
enum class Moment { Typing, Leaving };

// Decimal fields by tag: 1 heating inlet, 2 heating outlet, 3 heating room,
// 4 cooling return, 5 cooling inlet, 6 cooling room (index 0 unused).
using DecimalFields = std::array<NumericField *, 7>;

struct Limits {
    double minimum = 0;
    double maximum = 0;
    int maxLength = 0;
};

// Decimal check of the field of `tag`. `caret` is where the caret stands (0 at the start, and
// while the whole text is selected) and is moved with the text. Returns the standard conversion
// message when a value that the limits or the coupling need is not a number; the field is then
// left as it was.
[[nodiscard]] QString checkDecimal(const DecimalFields &fields, int tag, int &caret, Moment moment);

// Integer check of a speed field (tag 2: 50 to 120, three characters).
void checkInteger(NumericField &field, int tag, int &caret, Moment moment);

// Limits of an integer field by tag (speed fields only).
Limits integerLimits(int tag);
}
