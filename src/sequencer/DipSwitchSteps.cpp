/*
 * Checks the positions of two dip switches against what the controller reports. The fixed-position
 * steps share one loop, which gets its reading and its value text from two callbacks. The
 * readDip() step sends a request in each cycle and compares the answers with the step's limits.
 * Both ways prompt the operator in yellow, wait until the position fits or the waiting ends, and
 * then log, record and book the result.
 */
#include "DipSwitchSteps.h"
#include "Colors.h"
#include "Numbers.h"
#include <algorithm>
#include <cmath>
#include <functional>

using StepKinds::picture;

namespace {

// The operator is told five times where to set the switch; the step sends nothing and passes
// only when the current unit reports the position.
StepOutcome fixedPosition(StepContext &c, const QString &prompt, int position, const std::function<double()> &read,
                          const std::function<QString()> &valueText)
{
    c.begin({prompt, prompt, prompt, prompt, prompt});
    c.view.setMessageColor(Clr::Yellow);
    // The wanted position and the reading go through the same picture and are compared as text. A
    // floating-point reading slightly off the position, such as 2.9999 for 3, therefore still
    // matches.
    const QString wanted = picture("0.", position);
    bool passed = false;
    while (c.waiting(passed)) {
        c.keepAlive();
        c.spin();
        c.updateTime();
        const QString shown = picture("0.", read());
        if (shown == wanted)
            passed = true;
        c.show(shown);
    }
    // The value is read again after the loop, by the second callback, so it can be in a finer form
    // than the text that was compared.
    const QString value = valueText();
    c.logTimeDiff();
    c.log(c.text + u' ' + value);
    c.setValue(value);
    return c.book(passed);
}

enum class Dip { Both, Ventilator, Temperature, None };

// Words are matched exactly. With None the readDip() step has no switch to compare: it waits to
// the end and is booked as not passed.
Dip modeOf(const QString &word)
{
    if (word == QLatin1String("BOTH"))
        return Dip::Both;
    if (word == QLatin1String("VENTILATOR"))
        return Dip::Ventilator;
    if (word == QLatin1String("TEMPERATURE"))
        return Dip::Temperature;
    return Dip::None;
}

// A limit as the prompt shows it: the fraction cut off.
QString shownLimit(double limit) { return Numbers::intToStr((long long)std::trunc(std::clamp(limit, -9e18, 9e18))); }

}

namespace DipSwitchSteps {

// The callbacks hold the context by reference, which works because fixedPosition() uses them only
// before it returns. They ask for the current unit anew on each call. The recorded value keeps two
// decimals although the test is on whole numbers.
StepOutcome temperature(StepContext &c, int position)
{
    return fixedPosition(
        c, QStringLiteral("Place Temperature Dipswitch on ") + QString::number(position), position,
        [&c] { return double(c.live.current().fTemperatureDipswitch); },
        [&c] { return picture("000.00", double(c.live.current().fTemperatureDipswitch)); });
}

StepOutcome ventilator(StepContext &c, int position)
{
    return fixedPosition(
        c, QStringLiteral("Place Ventilator Dipswitch on ") + QString::number(position), position,
        [&c] { return double(c.unit().nVentilatorDipswitch); }, [&c] { return QString::number(c.unit().nVentilatorDipswitch); });
}

// The upper limit carries the ventilator position and the lower limit the temperature position;
// they are not a range here. With "BOTH", upper 3 and lower 2, the operator is asked for
// ventilator 3 and temperature 2.
StepOutcome readDip(StepContext &c)
{
    const Dip mode = modeOf(c.step.sStringTest);
    const QString u = shownLimit(c.step.dUpperLimit), l = shownLimit(c.step.dLowerLimit);
    const QString ventPrompt = QStringLiteral("Place Ventilator Dipswitch on ") + u;
    const QString tempPrompt = QStringLiteral("Place Temperature Dipswitch on ") + l;
    QString prompt;
    switch (mode) {
    case Dip::Both: prompt = ventPrompt + u'\r' + u' ' + tempPrompt; break;
    case Dip::Ventilator: prompt = ventPrompt; break;
    case Dip::Temperature: prompt = tempPrompt; break;
    case Dip::None: break;
    }
    c.begin(mode == Dip::None ? QStringList() : QStringList{prompt, prompt, prompt, prompt});
    c.view.setMessageColor(Clr::Yellow);
    c.flags.bReplyDip = 0;   // only replies from now on count

    // The limits are compared as whole numbers: a limit with a fraction fails the step.
    int expectedVent = 0, expectedTemp = 0;
    // Only the limits that the mode uses are converted, so with "VENTILATOR" a lower limit of 2.5
    // does not matter.
    if (mode == Dip::Both || mode == Dip::Ventilator)
        expectedVent = Numbers::strToInt(Numbers::floatToStr(c.step.dUpperLimit));
    if (mode == Dip::Both || mode == Dip::Temperature)
        expectedTemp = Numbers::strToInt(Numbers::floatToStr(c.step.dLowerLimit));

    // These must stay references: the replies change the values during the wait, and copies would
    // keep showing the state from before the first request.
    const qint32 &vent = c.live.test().nTestDipVentilator;
    const qint32 &temp = c.live.test().nTestDipTemperature;
    auto shown = [&]() -> QString {
        switch (mode) {
        case Dip::Both: return QStringLiteral("V : %1 T : %2").arg(vent).arg(temp);
        case Dip::Ventilator: return QString::number(vent);
        case Dip::Temperature: return QString::number(temp);
        case Dip::None: break;
        }
        return {};
    };
    bool passed = false;
    while (c.waiting(passed)) {
        c.keepAlive();
        c.send(StepKinds::broadcast("RDS"));
        c.pause();
        c.updateTime();
        // Until a reply has come, the two values may stem from an earlier read and must not pass
        // the step. The flag is not cleared inside the loop, so after the first reply each cycle
        // compares the latest values.
        if (c.flags.bReplyDip) {
            switch (mode) {
            case Dip::Both: passed = vent == expectedVent && temp == expectedTemp; break;
            case Dip::Ventilator: passed = vent == expectedVent; break;
            case Dip::Temperature: passed = temp == expectedTemp; break;
            case Dip::None: break;
            }
        }
        if (mode != Dip::None)
            c.show(shown());
    }
    c.logTimeDiff();
    if (mode != Dip::None) {
        // Ventilator 3 and temperature 2 give "Read DIP V : 3 T : 2" in BOTH mode. None is already
        // excluded here, so "not Temperature" means that the ventilator part is wanted, and the
        // other way round.
        QString line = QStringLiteral("Read DIP ");
        if (mode != Dip::Temperature)
            line += QStringLiteral("V : ") + QString::number(vent);
        if (mode == Dip::Both)
            line += u' ';
        if (mode != Dip::Ventilator)
            line += QStringLiteral("T : ") + QString::number(temp);
        c.log(line);
        c.setValue(line);
    }
    return c.book(passed);
}

}
