/*
 * Writes production data into the controller's memory, one acknowledged byte at a time. The
 * barcode step turns the parts that the scan left in c.st into address and value pairs; the data
 * step takes both from the step itself, or the value from the clock. Either way the pair ends up
 * in the step's limits, from where writeByte() and logByte() read it. Values are checked before
 * the first byte is sent, so a bad one leaves the memory as it was.
 */
#include "ProductionMemorySteps.h"
#include "Numbers.h"

using StepKinds::picture;

namespace {

// Addresses of the cells. The batch takes two cells and the serial number three, with the low byte
// at the lowest address.
enum Cell { Year = 140, Week = 141, BatchLow = 142, BatchHigh = 143, SerialLow = 144, SerialMid = 145, SerialHigh = 146 };

// A barcode part as a number no greater than max; -1 when it is not all digits or too large.
long long partValue(const QString &part, long long max)
{
    // Eighteen digits always fit a long long, so the sum below cannot overflow and one comparison
    // with max at the end is enough. Leading zeros count as digits: "007" gives 7.
    if (part.isEmpty() || part.size() > 18)
        return -1;
    long long n = 0;
    for (QChar ch : part) {
        // Compared with '0' and '9' directly, so digits of other scripts are refused as well as
        // letters: "12A" gives -1.
        if (ch < u'0' || ch > u'9')
            return -1;
        n = n * 10 + (ch.unicode() - u'0');
    }
    return n <= max ? n : -1;
}

QString wholeText(double v) { return picture("0", v); }

// Resets of both kinds.
void begin(StepContext &c, const char *line)
{
    c.begin({QLatin1String(line)});
    c.clearAnswers();
    c.flags.bEepromWriteDone = false;
    c.st.nLoopCount = 2;
}

// Sends the byte at the step's address (LowerLimit) and value (UpperLimit) every second cycle
// until it is acknowledged, the time of the whole step is up or Stop.
void writeByte(StepContext &c)
{
    // The body is built once, so the limits must be set before the call. Both numbers are three
    // digits wide and follow each other without a gap: address 140 and value 25 end the body with
    // "140025".
    const QString body = QStringLiteral("PCU999HXQ999ZWEE") + picture("000.", c.step.dLowerLimit) + picture("000.", c.step.dUpperLimit);
    // The acknowledge flag must be 0 on entry, or nothing is sent. The function returns no result:
    // callers read the flag to tell an acknowledged byte from a time-out or Stop.
    while (!c.st.bTimedOut && !c.flags.bStepDone && !c.flags.bCancel) {
        c.keepAlive();
        if (++c.st.nLoopCount % 2 == 0)
            c.send(body);
        c.pause();
        c.updateTime();
        c.show(QStringLiteral("Waiting for User"));
    }
}

// Reads the pair from the step's limits, so it has to run before they are overwritten with the
// next byte.
void logByte(StepContext &c, const char *label)
{
    c.logTimeDiff();
    c.log(QLatin1String(label) + wholeText(c.step.dLowerLimit) + u' ' + wholeText(c.step.dUpperLimit));
}

StepOutcome finish(StepContext &c, const char *label)
{
    logByte(c, label);
    c.setValue(c.st.bUserYes ? QStringLiteral("1") : QStringLiteral("0"));
    return c.bookAnswer(c.flags.bStepDone);
}

}

namespace ProductionMemorySteps {

// The parts are taken in the order 4, 3, 2, 1 for "PCBALL", and the first one that does not fit
// ends the work with its number in badPart, which may be null. A mode that is not listed gives an
// empty list, not a failure.
std::optional<std::vector<Byte>> barcodeBytes(const QString &mode, const QString (&parts)[4], int *badPart)
{
    // The largest values for one, one, two and three cells.
    static const long long max[4] = {255, 255, 65535, 16777215};
    auto value = [&](int part) {
        const long long v = partValue(parts[part - 1], max[part - 1]);
        if (v < 0 && badPart)
            *badPart = part;
        return v;
    };
    std::vector<int> needed;
    if (mode == QLatin1String("PCBALL"))
        needed = {4, 3, 2, 1};
    else if (mode == QLatin1String("PCBPY"))
        needed = {1};
    else if (mode == QLatin1String("PCBPW"))
        needed = {2};
    else if (mode == QLatin1String("PCBPB"))
        needed = {3};
    else if (mode == QLatin1String("PCBPS"))
        needed = {4};
    std::vector<Byte> bytes;
    for (int part : needed) {
        const long long v = value(part);
        if (v < 0)
            return std::nullopt;
        switch (part) {
        case 1: bytes.push_back({Year, int(v)}); break;
        case 2: bytes.push_back({Week, int(v)}); break;
        case 3:
            // A batch of 300 is split into 1 for cell 143 and 44 for cell 142, since 1 * 256 + 44
            // = 300.
            bytes.push_back({BatchHigh, int(v >> 8)});
            bytes.push_back({BatchLow, int(v & 0xFF)});
            break;
        case 4:
            // A serial number of 70000 becomes 1, 17 and 112 for the cells 146, 145 and 144: 65536
            // + 17 * 256 + 112.
            bytes.push_back({SerialHigh, int(v >> 16)});
            bytes.push_back({SerialMid, int((v >> 8) & 0xFF)});
            bytes.push_back({SerialLow, int(v & 0xFF)});
            break;
        }
    }
    return bytes;
}

StepOutcome writeBarcode(StepContext &c)
{
    begin(c, "Write EEProm Barcode");
    const QString parts[4] = {c.st.sBarcodePart1, c.st.sBarcodePart2, c.st.sBarcodePart3, c.st.sBarcodePart4};
    int bad = 0;
    const auto bytes = barcodeBytes(c.step.sStringTest, parts, &bad);
    // A missing list means that the number of the bad part, 1 to 4, has been set, so the index
    // into parts is valid.
    if (!bytes) {
        c.log(QStringLiteral("Write EEProm Barcode Failed : barcode part %1 is not a number that fits its cells : %2")
                  .arg(bad)
                  .arg(parts[bad - 1]));
        return c.fail();
    }
    for (size_t i = 0; i < bytes->size(); ++i) {
        // The step's own limits are overwritten here; they serve only to pass each pair to
        // writeByte() and logByte().
        c.step.dUpperLimit = (*bytes)[i].value;
        c.step.dLowerLimit = (*bytes)[i].address;
        writeByte(c);
        if (!c.flags.bStepDone)
            break;   // the bytes already written stay written
        // The acknowledgement is cleared so that the next byte has to earn its own. After the last
        // byte it must stay set, because finish() books the result from it and logs that byte.
        if (i + 1 < bytes->size()) {
            c.flags.bStepDone = 0;
            c.st.bTimedOut = false;
            logByte(c, "Write EEProm Barcode ");
        }
    }
    return finish(c, "Write EEProm Barcode ");
}

StepOutcome writeData(StepContext &c)
{
    begin(c, "Write EEProm Data");
    const QDateTime now = c.host.now();
    c.st.dtNow = now;
    c.st.wYear = quint16(now.date().year());
    c.st.wMonth = quint16(now.date().month());
    c.st.wDay = quint16(now.date().day());
    c.st.wHour = quint16(now.time().hour());
    c.st.wMin = quint16(now.time().minute());
    c.st.wSec = quint16(now.time().second());
    c.st.wMSec = quint16(now.time().msec());
    // One of these words replaces the step's value with a field of the clock reading, the year as
    // an offset from 2000, so 2012 gives 12. Any other word keeps the upper limit as the value to
    // write. The address comes from the lower limit in all cases.
    const QString mode = c.step.sStringTest;
    if (mode == QLatin1String("DATED"))
        c.step.dUpperLimit = c.st.wDay;
    else if (mode == QLatin1String("DATEM"))
        c.step.dUpperLimit = c.st.wMonth;
    else if (mode == QLatin1String("DATEY"))
        c.step.dUpperLimit = c.st.wYear - 2000;
    else if (mode == QLatin1String("TIMEH"))
        c.step.dUpperLimit = c.st.wHour;
    else if (mode == QLatin1String("TIMEM"))
        c.step.dUpperLimit = c.st.wMin;
    else if (mode == QLatin1String("TIMES"))
        c.step.dUpperLimit = c.st.wSec;
    // The range is tested first because converting a double that does not fit an int is undefined.
    // The last test refuses fractions: 12.5 becomes 12 and no longer matches. A year before 2000
    // is negative and is refused too.
    auto isByte = [](double v) { return v >= 0 && v <= 255 && v == double(int(v)); };
    if (!isByte(c.step.dLowerLimit) || !isByte(c.step.dUpperLimit)) {
        c.log(QStringLiteral("Write EEProm Data Failed : address and value must be whole numbers from 0 to 255 : ")
              + Numbers::floatToStr(c.step.dLowerLimit) + u' ' + Numbers::floatToStr(c.step.dUpperLimit));
        return c.fail();
    }
    writeByte(c);
    return finish(c, "Write EEProm Data ");
}

}
