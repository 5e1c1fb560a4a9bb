#pragma once
// The key table: every row whose key matches the step list's text runs its kind, in the
// table's order, until a kind ends the run.
#include "StepKinds.h"
#include <span>

namespace StepTable {
// Exact: the text equals the key (case-sensitive). Contains: the text in lower case contains the
// key. LowerEqual: the text in lower case equals the key.
enum class Match { Exact, Contains, LowerEqual };

struct Row {
    const char *key;
    Match rule;
    StepKind run;
};

std::span<const Row> rows();
bool matches(const Row &row, const QString &text);
inline const QString Goto = QStringLiteral("GOTO");
}
