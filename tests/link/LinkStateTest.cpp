// What the link owns for every window: the connection status and the line chosen, each told
// to its followers when it changes.
#include "LinkController.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>

namespace {
struct Link {
    MainState st;
    SequencerFlags seq;
    LinkController link{st, seq};
    QStringList told;   // every signal of the state, in order
    Link()
    {
        QObject::connect(&link, &LinkController::connectionStatusChanged,
                         [this](ConnectionStatus s) { told << "status " + statusText(s); });
        QObject::connect(&link, &LinkController::lineChanged, [this](const LinkController::LineSettings &l) {
            told << QStringLiteral("line %1 %2,%3,%4,%5").arg(l.port, l.baudRate, l.parity, l.dataBits, l.stopBits);
        });
        QObject::connect(&link, &LinkController::savedPortChanged, [this](const QString &p) { told << "saved " + p; });
        QObject::connect(&link, &LinkController::currentPortChanged, [this](const QString &p) { told << "current " + p; });
    }
};
}

// Each telling of the status, and what the link tells its followers: the first telling always
// (the windows leave their start-up look), then changes only.
TEST(LinkStatus, EveryTellingAndWhatItTells)
{
    Link x;
    EXPECT_EQ(x.link.connectionStatus(), ConnectionStatus::Disconnected);
    EXPECT_FALSE(x.link.connectionStatusTold());
    const struct { ConnectionStatus told; const char *follows; } steps[] = {
        {ConnectionStatus::Disconnected, "status DISCONNECTED"},   // the first tick of a start without a controller
        {ConnectionStatus::Disconnected, nullptr},
        {ConnectionStatus::Connected, "status CONNECTED"},
        {ConnectionStatus::Connected, nullptr},
        {ConnectionStatus::ReadingFile, "status READINGFILE"},
        {ConnectionStatus::Connected, "status CONNECTED"},
        {ConnectionStatus::Disconnected, "status DISCONNECTED"},
    };
    for (const auto &step : steps) {
        x.told.clear();
        x.link.setConnectionStatus(step.told);
        EXPECT_EQ(x.told, step.follows ? QStringList{step.follows} : QStringList{}) << statusText(step.told).toStdString();
        EXPECT_EQ(x.link.connectionStatus(), step.told);
        EXPECT_TRUE(x.link.connectionStatusTold());
    }
}

// Each choice of the line, and what the link tells: the line offered at first, a port, a whole
// line, the same again, the saved port, and an open of the line chosen.
TEST(LinkLine, EveryChoiceAndWhatItTells)
{
    Link x;
    using Line = LinkController::LineSettings;
    EXPECT_EQ(x.link.lineSettings(), (Line{"ttyS2", "38400", "N", "8", "1"}));
    EXPECT_FALSE(x.link.savedPortTold());
    const struct {
        const char *what;
        std::function<void(LinkController &)> choose;
        QStringList follows;
    } steps[] = {
        {"a port", [](LinkController &l) { l.choosePort("ttyUSB0"); }, {"line ttyUSB0 38400,N,8,1"}},
        {"the same port", [](LinkController &l) { l.choosePort("ttyUSB0"); }, {}},
        {"a line", [](LinkController &l) { l.chooseLineSettings({"ttyUSB1", "19200", "E", "7", "2"}); },
         {"line ttyUSB1 19200,E,7,2"}},
        {"the same line", [](LinkController &l) { l.chooseLineSettings({"ttyUSB1", "19200", "E", "7", "2"}); }, {}},
        {"the saved port", [](LinkController &l) { l.setSavedPort("NONE SELECTED"); },
         {"saved NONE SELECTED", "current NONE SELECTED"}},
        {"the same saved port", [](LinkController &l) { l.setSavedPort("NONE SELECTED"); }, {}},
        {"an open of a line that is not there", [](LinkController &l) { (void)l.OpenRelaisBoxCommunictionPortClick({"/dev/hxq-none", "38400", "N", "8", "1"}); },
         {"line /dev/hxq-none 38400,N,8,1", "current /dev/hxq-none"}},
        {"an open of the line chosen", [](LinkController &l) { (void)l.OpenRelaisBoxCommunictionPortClick(); }, {}},
        {"another saved port", [](LinkController &l) { l.setSavedPort("/dev/hxq-none"); }, {"saved /dev/hxq-none"}},
    };
    for (const auto &step : steps) {
        x.told.clear();
        step.choose(x.link);
        EXPECT_EQ(x.told, step.follows) << step.what;
    }
    EXPECT_EQ(x.link.lineSettings(), (Line{"/dev/hxq-none", "38400", "N", "8", "1"}));
    EXPECT_EQ(x.link.savedPort(), "/dev/hxq-none");
    EXPECT_EQ(x.link.currentPort(), "/dev/hxq-none");
    EXPECT_EQ(x.link.portState(), LinkController::PortState::Failed);
}
