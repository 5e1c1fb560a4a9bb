#pragma once
// Message-pumping wait: handles events and yields 1 ms per pass until ms have passed.
// At least one pass, even for 0 ms.
void SleepForXTime(int ms);
