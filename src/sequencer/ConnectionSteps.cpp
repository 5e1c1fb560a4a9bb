/*
 * Waits for a controller to appear or vanish, identifies it by barcode and version, and puts it
 * into standby. The waiting steps repeat a cycle for as long as c.waiting() allows, then log the
 * time, record a value and return the outcome. All of them work on the shared StepContext. The
 * barcode step leaves its layout and four parts in c.st, where the memory steps find them.
 */
#include "ConnectionSteps.h"
#include "DialogService.h"
#include "PollPause.h"

using StepKinds::picture;

namespace ConnectionSteps {

StepOutcome connect(StepContext &c)
{
    c.message();
    c.startTimer();
    auto connected = [&c] { return c.host.connectionStatus() == ConnectionStatus::Connected; };
    while (c.waiting(connected())) {
        c.spin();
        c.updateTime();
    }
    c.logTimeDiff();
    if (connected()) {
        c.check();
        c.setValue(QStringLiteral("CONNECTED"));
    }
    // Time-out and Stop outrank a connection: if one of them is set as well, the value CONNECTED
    // is replaced and the step fails.
    if (c.st.bTimedOut || c.flags.bCancel) {
        c.setValue(QStringLiteral("NOTCONNECTED"));
        return c.fail();
    }
    return StepOutcome::Go;
}

StepOutcome disconnect(StepContext &c)
{
    const QString say = c.step.sStringTest;
    c.begin({say, say, say, say});
    c.flags.bReplyTsi[0] = 0;
    // Silent cycles count down 59, 58, 57, and reaching 57 ends the wait. Any reply puts the
    // counter back to 60, so two silent cycles, a reply and two more silent ones do not pass.
    c.st.nMissedReplies = 60;
    // Passes only when no unit answers three cycles in a row, never on a stray acknowledgement.
    bool gone = false;
    while (c.waiting(gone)) {
        c.send(StepKinds::broadcast("TSI"));
        c.pause();
        c.updateTime();
        if (c.flags.bReplyTsi[0]) {
            c.st.nMissedReplies = 60;
            c.flags.bReplyTsi[0] = 0;
        } else if (--c.st.nMissedReplies <= 57) {
            gone = true;
            c.main.nAliveCounter = 0;
            c.main.nInfoCounter = 3;
        }
    }
    c.logTimeDiff();
    return c.book(gone);
}

// The match is exact. Any other word, "AUTO" and an empty text included, gives 0, so the result is
// always a valid row for split().
int layoutOf(const QString &word)
{
    if (word == QLatin1String("VOSK"))
        return 1;
    if (word == QLatin1String("BRANTO"))
        return 2;
    return 0;
}

// The layout is used as an index without a check and must be 0, 1 or 2. In layout 1 "ABCDEFGHIJKL"
// gives "EF", "GH", "ABCD" and "IJKL". A part that starts beyond the end of the code comes out
// empty.
std::array<QString, 4> split(const QString &barcode, int layout)
{
    struct Cut { int from, length; };   // from counts from 1
    static const Cut layouts[3][4] = {
        {{1, 2}, {3, 2}, {5, 3}, {8, 5}},
        {{5, 2}, {7, 2}, {1, 4}, {9, 4}},
        {{1, 2}, {3, 2}, {5, 3}, {8, 4}},
    };
    std::array<QString, 4> parts;
    for (int i = 0; i < 4; ++i) {
        const Cut &cut = layouts[layout][i];
        parts[size_t(i)] = barcode.mid(cut.from - 1, cut.length);
    }
    return parts;
}

StepOutcome scanBarcode(StepContext &c)
{
    c.message();
    c.flags.bCancel = false;
    c.flags.bStepDone = 0;
    c.st.nStepStartTick = c.host.tick();
    QString code;
    if (c.step.sStringTest == QLatin1String("AUTO")) {
        code = QStringLiteral("000000000000");
    } else if (!DialogService::instance().inputQuery(nullptr, QStringLiteral("Scan Product Barcode"),
                                                     QStringLiteral("Scan Product Barcode"), code)) {
        code.clear();
    }
    c.st.nBarcodeLayout = layoutOf(c.step.sStringTest);
    // The step's limits bound the number of characters, not a value. A cancelled dialog counts as
    // length 0, so it is refused whenever the lower limit is above 0.
    const double n = double(code.size());
    const bool accepted = c.step.dLowerLimit <= n && n <= c.step.dUpperLimit;
    if (accepted) {
        const auto parts = split(code, c.st.nBarcodeLayout);
        c.st.sBarcodePart1 = parts[0];
        c.st.sBarcodePart2 = parts[1];
        c.st.sBarcodePart3 = parts[2];
        c.st.sBarcodePart4 = parts[3];
        c.flags.bStepDone = 1;
    }
    c.setValue(code);
    c.measureTime();
    c.logTimeDiff();
    if (!accepted)
        return c.fail();
    c.check();
    return StepOutcome::Go;
}

StepOutcome testVersion(StepContext &c)
{
    c.begin();
    bool matches = false;   // only the version passes the step
    while (c.waiting(matches)) {
        c.keepAlive();
        c.spin();
        c.updateTime();
        // The comparison is made on text with one decimal, so the step's text must be written in
        // that form too, such as "2.2". The recorded value uses two decimals.
        const QString shown = picture("0.0", double(c.unit().fVersionInfo));
        c.show(shown);
        matches = shown == c.step.sStringTest;
    }
    const QString value = picture("000.00", double(c.unit().fVersionInfo));
    c.logTimeDiff();
    c.log(QStringLiteral("fVersionInfo ") + value);
    c.setValue(value);
    return c.book(matches);
}

StepOutcome setStandby(StepContext &c)
{
    c.begin({QStringLiteral("Auto Set HXQ PRO to STANDBY")});
    c.clearAnswers();
    c.st.nLoopCount = 2;
    bool standby = false;   // only the reported mode passes the step
    while (c.waiting(standby)) {
        c.keepAlive();
        // The count starts at 2, so the first cycle gives 3 and sends nothing, the second gives 4
        // and sends. The PollPause object lives to the end of this block and so covers both sends
        // and the 50 ms between them.
        if (++c.st.nLoopCount % 2 == 0) {
            const PollPause poll(c.host);
            (void)c.host.waitForCommandCompletion();   // the command goes out all the same
            c.send(StepKinds::toCurrentUnit(c, "MSB"));
            c.host.sleep(50);
            c.send(StepKinds::broadcast("INF"));
        }
        c.pause();
        c.updateTime();
        standby = c.unit().nOperatingMode == 1;
        c.show(QString::number(c.unit().nOperatingMode));
    }
    const QString mode = QString::number(c.unit().nOperatingMode);
    c.logTimeDiff();
    c.log(QStringLiteral("Set HXQ PRO to STANDBY ") + mode);
    c.setValue(mode);
    return c.bookAfterFailures(standby);
}

}
