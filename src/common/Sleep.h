#pragma once
// Message-pumping wait: handles events and yields 1 ms per pass until ms have passed.
// At least one pass, even for 0 ms.
#include <functional>

void SleepForXTime(int ms);
// The same wait, ended early by done() (tested after every pass). Returns done().
bool SleepUntil(int ms, const std::function<bool()> &done);
