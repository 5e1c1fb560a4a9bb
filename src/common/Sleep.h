#pragma once
// Message-pumping wait: handles events as they come until ms have passed, asleep in between.
// At least one pass; even a 0 ms wait lasts 1 ms (done() may end it sooner).
#include <functional>

void SleepForXTime(int ms);
// The same wait, ended early by done() (tested after every pass, that is after the events each
// wake-up brings). Returns done().
bool SleepUntil(int ms, const std::function<bool()> &done);
