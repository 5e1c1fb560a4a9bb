// Shared test main: one QApplication on the offscreen platform (1280x1024 screen)
// and the dialog service in scripted mode.
#include <QApplication>
#include <gtest/gtest.h>
#include "DialogService.h"
#include "NamedControls.h"
#include "TestSupport.h"

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + HXQ_TEST_SCREEN_JSON);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    DialogService::setInstance(&TestSupport::dialogs());
    ShellService::setInstance(&TestSupport::shell());
    Ctl::setStrictNames(true);   // a control name that names nothing fails the test, naming it
    return RUN_ALL_TESTS();
}
