#pragma once
// A hook through which a test host scripts the library's dialogs and program starts. The
// library looks the symbol up in the process when it creates its window; the program never
// defines it, so there the library's own dialogs and shell are used. Texts are UTF-8.
extern "C" {
struct FetchnovaTestHooks {
    // The button pressed, numbered as the dialog service numbers them.
    int (*messageBox)(const char *text, const char *caption, int buttons, int kind);
    void (*showMessage)(const char *text);
    // value holds the default on entry and the answer on return; 0 when cancelled.
    int (*inputQuery)(const char *caption, const char *prompt, int masked, char *value, int size);
    // A handle above 0, or 0 when the program could not be started.
    long long (*startProgram)(const char *program, const char *const *args, int argCount, const char *workDir,
                              int detached);
};
}

#define FETCHNOVA_TEST_HOOKS "fetchnova_test_hooks"

// Uses the process's hooks, when it has them, as the library's dialog and shell services.
bool installTestHooks();
