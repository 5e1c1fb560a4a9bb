// The four entry points the host program looks up by name.
#include <QApplication>
#include <QDir>
#include "CheckForUpgradeForm.h"
#include "TestHooks.h"

// C linkage keeps the plain names for the lookup, and default visibility exports them even when
// the library is built with hidden symbols.
#define FETCHNOVA_EXPORT extern "C" __attribute__((visibility("default")))

// The update window; null until the first exported call creates it.
FETCHNOVA_EXPORT TCheckForUpgradeForm *_CheckForUpgradeForm;
TCheckForUpgradeForm *_CheckForUpgradeForm = nullptr;

namespace {
// A reference, not a copy: assigning through it also sets the exported pointer.
TCheckForUpgradeForm *&CheckForUpgradeForm = _CheckForUpgradeForm;

// The host's application object serves the window; a host without one gets one here.
bool ensureWindow()
{
    // One window serves all calls, so the settings file is read only for the first.
    if (CheckForUpgradeForm)
        return false;
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv as long as it lives, so they must be
        // static. It also has to exist before the first widget.
        static int argc = 1;
        static char name[] = "fetchnova";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    installTestHooks();
    const UpdateSettings settings =
        UpdateSettings::load(QDir(UpdateSettings::libraryFolder()).filePath(QStringLiteral("fetchnova.ini")));
    CheckForUpgradeForm = new TCheckForUpgradeForm(settings);
    return true;
}
}

FETCHNOVA_EXPORT void _SetRestartParameters(const char *text)
{
    // No exception may cross the C interface into the host, so each entry point catches
    // everything.
    try {
        ensureWindow();
        // A null pointer counts as an empty text.
        CheckForUpgradeForm->chain().restartparameters = QString::fromLocal8Bit(text ? text : "");
    } catch (...) {
    }
}

FETCHNOVA_EXPORT void _SkipVersionCheck(int value)
{
    try {
        ensureWindow();
        CheckForUpgradeForm->chain().skipversioncheck = value;
    } catch (...) {
    }
}

FETCHNOVA_EXPORT void _SetDirectStart(int value)
{
    try {
        ensureWindow();
        CheckForUpgradeForm->chain().directstart = value;
    } catch (...) {
    }
}

FETCHNOVA_EXPORT int _CheckForNewVersion()
{
    if (!CheckForUpgradeForm) {
        try {
            ensureWindow();
        } catch (...) {
            return 0;
        }
    }
    UpdateChain &c = CheckForUpgradeForm->chain();
    // The window and its chain are reused, so the code of an earlier run is cleared first. If the
    // run throws, the code reached so far is returned.
    c.resultcode = 0;
    try {
        return CheckForUpgradeForm->runLoop();
    } catch (...) {
        return c.resultcode;
    }
}
