#pragma once
#include <QStringList>

namespace Platform { class InstanceLock; }

namespace ProgramEntry {
// Takes the single-instance lock; when another instance holds it (or it cannot be taken)
// shows "Program Already running" / "Sharing error" and returns false.
bool acquireInstance(Platform::InstanceLock &lock);
// The whole program: pause, lock, level, splash, windows, message loop. Returns the exit code.
int run(int argc, char **argv);
}
