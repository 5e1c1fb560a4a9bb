// A stand-in for the update library: records each call (one line per call, appended to the
// file named in HXQ_LAUNCHLIB_LOG) and returns HXQ_LAUNCHLIB_RESULT from the check.
// Built once with all four exports and once without _SetDirectStart.
#include <cstdio>
#include <cstdlib>

#define LAUNCHLIB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void record(const char *call, const char *argument)
{
    const char *path = std::getenv("HXQ_LAUNCHLIB_LOG");
    if (!path)
        return;
    if (FILE *f = std::fopen(path, "a")) {
        std::fprintf(f, "%s|%s\n", call, argument);
        std::fclose(f);
    }
}
}

LAUNCHLIB_EXPORT void _SetRestartParameters(const char *text) { record("restart", text ? text : "(null)"); }

LAUNCHLIB_EXPORT void _SkipVersionCheck(int value)
{
    char v[16];
    std::snprintf(v, sizeof v, "%d", value);
    record("skip", v);
}

#ifndef LAUNCHLIB_WITHOUT_DIRECT_START
LAUNCHLIB_EXPORT void _SetDirectStart(int value)
{
    char v[16];
    std::snprintf(v, sizeof v, "%d", value);
    record("direct", v);
}
#endif

LAUNCHLIB_EXPORT int _CheckForNewVersion()
{
    record("check", "");
    const char *result = std::getenv("HXQ_LAUNCHLIB_RESULT");
    return result ? std::atoi(result) : 0;
}
