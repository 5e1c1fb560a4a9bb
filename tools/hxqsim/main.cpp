// hxqsim: simulated HXQ PRO controller(s) on a pseudo-terminal.
#include "Control.h"
#include "Simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void usage()
{
    std::cout <<
        "usage: hxqsim [options]\n"
        "  --symlink PATH        publish the device also as this symbolic link\n"
        "  --units LIST          units as ID:GROUP[:VERSION[:TYPE]], comma separated (default 1:1)\n"
        "  --pace                pace replies at the line rate (38400 baud)\n"
        "  --latency MS          delay before each reply (default 0)\n"
        "  --reset-ms MS         silence after a reset (default 2000)\n"
        "  --autolog             units start in autolog mode\n"
        "  --autolog-ms MS       period of autolog information sets (default 3000)\n"
        "  --accept-bad-checksum act on frames whose checksum is wrong\n"
        "  --table FILE          load a settings table into every unit's memory\n"
        "  --memory FILE         load a list of 256 cell values into every unit's memory\n"
        "  --transcript FILE     append every frame, both ways, to FILE\n"
        "  --daemon              keep running after the end of standard input, until killed\n"
        "Prints the device path on the first line, then answers control commands read from\n"
        "standard input, one per line (\"help\" lists them).\n";
}

bool needValue(int i, int argc, const char *opt)
{
    if (i + 1 >= argc) {
        std::cerr << "hxqsim: " << opt << " needs a value\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string symlink, unitsSpec, table, memoryFile, transcriptFile;
    bool pace = false, daemon = false, autolog = false, acceptBad = false;
    int latency = 0, resetMs = -1, autologMs = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string &out) {
            if (!needValue(i, argc, a.c_str()))
                std::exit(2);
            out = argv[++i];
        };
        auto number = [&](int &out) {
            std::string v;
            value(v);
            char *end = nullptr;
            out = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            if (v.empty() || *end != '\0') {
                std::cerr << "hxqsim: " << a << " needs a whole number\n";
                std::exit(2);
            }
        };
        if (a == "--symlink") value(symlink);
        else if (a == "--units") value(unitsSpec);
        else if (a == "--pace") pace = true;
        else if (a == "--latency") number(latency);
        else if (a == "--reset-ms") number(resetMs);
        else if (a == "--autolog") autolog = true;
        else if (a == "--autolog-ms") number(autologMs);
        else if (a == "--accept-bad-checksum") acceptBad = true;
        else if (a == "--table") value(table);
        else if (a == "--memory") value(memoryFile);
        else if (a == "--transcript") value(transcriptFile);
        else if (a == "--daemon") daemon = true;
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else {
            std::cerr << "hxqsim: unknown option " << a << "\n";
            usage();
            return 2;
        }
    }

    // Signals are taken by one thread, so that the symlink is removed on the way out.
    sigset_t sigs;
    sigemptyset(&sigs);
    sigaddset(&sigs, SIGINT);
    sigaddset(&sigs, SIGTERM);
    sigaddset(&sigs, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    hxqsim::Simulator sim;
    if (!unitsSpec.empty()) {
        std::stringstream ss(unitsSpec);
        for (std::string u; std::getline(ss, u, ',');) {
            std::string r = sim.command("add " + u);
            if (r.rfind("ERR", 0) == 0) {
                std::cerr << "hxqsim: bad unit " << u << ": " << r << "\n";
                return 2;
            }
        }
    } else {
        sim.addUnit();
    }
    for (int u = 0; u < sim.unitCount(); ++u) {
        if (!table.empty() && !sim.loadSettingsTable(u, table)) {
            std::cerr << "hxqsim: cannot read table " << table << "\n";
            return 2;
        }
        if (!memoryFile.empty()) {
            std::string r = sim.command("memload #" + std::to_string(u) + " " + memoryFile);
            if (r != "OK") {
                std::cerr << "hxqsim: " << r << "\n";
                return 2;
            }
        }
        if (autolog)
            sim.updateState(u, [](hxqsim::UnitState &s) { s.autolog = true; });
    }
    sim.setPacing(pace);
    sim.setLatencyMs(latency);
    if (resetMs >= 0)
        sim.setResetSilenceMs(resetMs);
    if (autologMs > 0)
        sim.setAutologIntervalMs(autologMs);
    sim.setAcceptBadChecksum(acceptBad);
    sim.setTranscriptLimit(100000);
    if (!transcriptFile.empty())
        sim.setTranscriptFile(transcriptFile);
    if (!sim.start(symlink)) {
        std::cerr << "hxqsim: " << sim.lastError() << "\n";
        return 1;
    }
    std::cout << sim.devicePath() << std::endl;

    std::thread signals([&sim, sigs] {
        int sig = 0;
        sigwait(&sigs, &sig);
        sim.stop();
        std::_Exit(0);
    });
    signals.detach();

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "quit" || line == "exit")
            break;
        std::cout << sim.command(line) << std::endl;
    }
    if (daemon && std::cin.eof()) {
        for (;;)
            pause();
    }
    sim.stop();
    return 0;
}
