/*
 * Turns received frames into stored values, flags and follow-up sends. ProcessReply logs a frame,
 * deals with the short II and OK kinds itself, cuts longer ones into address, command, item, value
 * and checksum, and goes on only when the fields convert. handleItem then picks the handler by
 * command code and files the value in the set m_units points at: the live line's, or the
 * recording's during ProcessFileFrame. Item 99 of INF and item 255 of PEE close a series and start
 * the steps that need all of it.
 */
#include "ReplyParser.h"
#include "DateTimeFormat.h"
#include "Frame.h"
#include "Numbers.h"
#include "TextLog.h"
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

ReplyParser::ReplyParser(MainState &state, LiveUnits &live, LiveUnits &replay, SequencerFlags &seq, TextLog &comMemo,
                         TextLog &comInfo)
    : m_state(state), m_live(live), m_replay(replay), m_seq(seq), m_comMemo(comMemo), m_comInfo(comInfo)
{
}

// Cuts the fraction (-2.7 gives -2) and then keeps the low 32 bits, so 4294967808 gives 512. NaN
// and values near the 64-bit limits are caught first, because casting them to a 64-bit integer
// would be undefined. The whole-number items do not get that far with such values: valueFits
// refuses them before they are stored.
qint32 ReplyParser::toInt(float v)
{
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(double(v));
    if (t >= 9.2e18 || t <= -9.2e18)
        return t > 0 ? std::numeric_limits<qint32>::max() : std::numeric_limits<qint32>::min();
    return qint32(quint32(quint64(qint64(t))));  // low 32 bits, as a 32-bit store keeps them
}

void ReplyParser::send(const char *frame)
{
    if (m_send)
        m_send(QByteArray(frame));
}

void ReplyParser::info(const QString &line)
{
    m_comInfo.add(line);
    // Passing the limit empties the whole log, the line just added included.
    if (m_comInfo.count() > MemoLimit)
        m_comInfo.clear();
}

void ReplyParser::ProcessFileFrame(QByteArrayView frame)
{
    m_units = &m_replay;
    ProcessReply(frame);
    // Put back here and not inside ProcessReply, so that each of its early returns still leads
    // back to the live units.
    m_units = &m_live;
}

// Logs the raw field texts, so that the one that failed can be seen. ReplyAddress, ReplyItem and
// ReplyValue still hold the previous accepted frame, as they are written only after all fields
// have converted.
void ReplyParser::conversionError(QByteArrayView address, QByteArrayView item, QByteArrayView value)
{
    info(QStringLiteral("error : conversion error data1 data2 data3"));
    info(QString::fromLatin1(address) + u' ' + QString::fromLatin1(item) + u' ' + QString::fromLatin1(value));
}

namespace {
// Reply codes as one number, for switching.
constexpr quint32 code3(QByteArrayView c)
{
    return c.size() == 3 ? quint32(quint8(c[0])) << 16 | quint32(quint8(c[1])) << 8 | quint8(c[2]) : 0;
}

// INF items whose record field is a whole number, or whose display truncates them (49, 50).
constexpr bool wholeInfItem(int item)
{
    switch (item) {
    case 1: case 2: case 14: case 17: case 18: case 19: case 20: case 21: case 22: case 26: case 27: case 28:
    case 31: case 33: case 34: case 38: case 39: case 40: case 41: case 42: case 49: case 50: case 51: case 52:
    case 55: case 56: case 63: case 68: case 69: case 75: case 76: case 77: case 82: case 83: case 88: case 89:
    case 90:
        return true;
    default:
        return false;
    }
}

// A field of decimal digits (the usual case) without the general conversion.
bool toNumber(QByteArrayView field, int &out)
{
    // Three digits at most, so the sum cannot overflow: "029" gives 29. A sign, a blank or any
    // other character hands the whole field to the general conversion.
    if (field.size() <= 3 && !field.isEmpty()) {
        int v = 0;
        for (char c : field) {
            if (c < '0' || c > '9')
                return Numbers::tryStrToInt(QLatin1StringView(field), out);
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    }
    return Numbers::tryStrToInt(QLatin1StringView(field), out);
}

bool fitsInt32(double v)
{
    const double t = std::trunc(v);
    return t >= -2147483648.0 && t <= 2147483647.0;
}
}

bool ReplyParser::valueFits(QByteArrayView code, int item, double value)
{
    // Beyond the float range the conversion to float below would have no defined result, so such
    // values are refused for every code.
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return false;
    // The test has to see the rounded float: the text 2147483647 becomes 2147483648 as a float and
    // no longer fits a qint32, although the text itself would.
    const double v = double(float(value));   // what the record receives
    switch (code3(code)) {
    case code3("INF"):
        return !wholeInfItem(item) || fitsInt32(v);
    case code3("NDI"):
        // handleNdi stores this item times 1000, so the product must fit: 2147483 passes, 2147484
        // does not.
        if (item == 94)
            return std::fabs(std::round(v * 1000.0)) <= 2147483647.0;
        return fitsInt32(v);
    case code3("TBF"): case code3("TSI"): case code3("TSO"): case code3("RAI"): case code3("RDS"): case code3("PEE"):
        return fitsInt32(v);
    default:
        return true;
    }
}

void ReplyParser::ProcessReply(QByteArrayView frame)
{
    // Logged before any test, so the memo also shows the frames that are dropped further down.
    m_comMemo.addLatin1(frame);
    if (m_comMemo.count() > MemoLimit)
        m_comMemo.clear();

    // A frame of fewer than 2 characters has no kind of its own: dropped.
    if (frame.size() < 2)
        return;

    // Acknowledgements and information texts belong to the live line only.
    if (replaying() && (frame.startsWith("II") || frame.startsWith("OK")))
        return;
    if (frame.startsWith("II")) {
        m_state.nAliveCounter = 10;
        const QDateTime now = QDateTime::currentDateTime();
        info(DateTimeFormat::dateToStr(now.date()) + ' ' + DateTimeFormat::timeToStr(now.time()) + ' '
             + QString::fromLatin1(frame));
        // Just this exact text acknowledges a write; other II lines keep the link alive and are
        // logged, no more.
        if (frame == "IIWEGOK")
            m_state.bWriteAcknowledged = true;
        return;
    }
    if (frame.startsWith("OK")) {
        m_state.nAliveCounter = 10;
        // Ends the pause in resendUntilAcknowledged and so stops the resending; the mark below
        // tells the test sequencer the same.
        m_state.bWriteAcknowledged = true;
        m_seq.bStepDone = 1;
        return;
    }

    const qsizetype len = frame.size();
    // The command field takes up positions 13 to 15, so 16 characters is the shortest frame that
    // can be sliced below.
    if (len < 16)
        return;
    if (std::string_view(frame.data(), size_t(len)).find(Frame::InfEcho) != std::string_view::npos)
        return;

    // Each field holds what the frame has of its positions: a frame of 16 to 18 characters has
    // a short or empty item field.
    const QByteArrayView addressField = frame.sliced(3, 3);
    const QByteArrayView commandField = frame.sliced(13, 3);
    std::copy(commandField.begin(), commandField.end(), m_command);
    m_commandLen = 3;
    const QByteArrayView itemField = frame.sliced(16, std::min<qsizetype>(3, len - 16));
    QByteArrayView valueField;
    QByteArrayView checksumField;
    // There are 19 characters before the value and 3 after it. In a frame of 26 the value is
    // positions 19 to 22 and the checksum 23 to 25; a frame of exactly 22 has an empty value and
    // ends quietly below.
    if (len >= 22) {
        valueField = frame.sliced(19, len - 22);
        checksumField = frame.last(3);
    }

    bool checksumBad = false;
    // The current unit is still the one set by an earlier frame, as setCurrent comes later. An
    // empty record reads as version 0, so nothing is tested until INF item 54 has stored a
    // version. A stored 2.2 passes the comparison, because the nearest float lies slightly above
    // the double 2.2.
    if (double(m_units->current().UnitInfo.fVersionInfo) >= 2.2) {
        FrameChecksum = Frame::checksum(frame.first(len - 3));
        // A frame too short for a checksum is not marked bad; its value field is empty as well, so
        // it never reaches the handlers.
        if (checksumField.size() == 3) {
            int sent = 0;
            const bool number = toNumber(checksumField, sent);
            if (!number || sent != FrameChecksum) {
                info(number ? QStringLiteral("error : CRC bad") : QStringLiteral("error : CRC conversion bad"));
                info(QString::number(FrameChecksum) + u' ' + QString::fromLatin1(checksumField));
                // A checksum that is no number drops the frame. A wrong number only marks it: its
                // values are still filed, and the handlers hold back the steps that a disturbed
                // frame must not trigger.
                if (!number)
                    return;
                checksumBad = true;
            }
        }
    }

    // Fields in order; an empty one ends the parse quietly, one that is not a number with the
    // conversion-error lines. A value text longer than the field holds, or a value that does
    // not fit its item, counts as not a number.
    int address = 0, item = 0;
    double value = 0;
    if (addressField.isEmpty())
        return;
    if (!toNumber(addressField, address))
        return conversionError(addressField, itemField, valueField);
    if (itemField.isEmpty())
        return;
    if (!toNumber(itemField, item))
        return conversionError(addressField, itemField, valueField);
    if (valueField.isEmpty())
        return;
    if (valueField.size() > MaxValueText || !Numbers::tryStrToFloat(QLatin1StringView(valueField), value)
        || !valueFits(commandField, item, value))
        return conversionError(addressField, itemField, valueField);
    ReplyAddress = address;
    ReplyItem = item;
    ReplyValue = float(value);

    // The frame is a reply from the line: the controller is there, even when its checksum failed
    // (such a frame is still used below).
    if (!replaying())
        m_state.nAliveCounter = 10;

    // A frame from an ID above 128 is filed under 1; only a frame that passed its checksum test
    // (or was not tested) may have every unit on the line take ID 1.
    bResetUnitAddress = false;
    if (ReplyAddress > 128) {
        ReplyAddress = 1;
        bResetUnitAddress = !checksumBad && !replaying();
    }
    // With the cap above this leaves 0 to 128, inside the 250 records that LiveUnits::unit indexes
    // without a check of its own.
    if (ReplyAddress < 0)
        return;   // names no unit
    m_units->setCurrent(ReplyAddress);

    handleItem(checksumBad);
}

// Takes the low eight bits of a status, which STA carries in its item field and INF item 55 in its
// value. For 0x42 the room sensor error is set, output 1 is on and output 2 is off.
void ReplyParser::applyStatus(HXQPLUSINFO &i, int status)
{
    status &= 0xFF;
    i.bWaterSensorError = (status >> 7) & 1;
    i.bRoomSensorError = (status >> 6) & 1;
    i.bActivatorTypeError = (status >> 5) & 1;
    i.bStatusBit4 = (status >> 4) & 1;
    i.bStatusBit3 = (status >> 3) & 1;
    i.bActivatorOutputError = (status >> 2) & 1;
    // The two output bits count only while bits 2 and 3 are clear. For 0x86 the low half is 6, so
    // the water sensor and activator output errors are set and both outputs keep their last state.
    if ((status & 0x0F) <= 3) {
        i.bOutput1 = (status >> 1) & 1;
        i.bOutput2 = status & 1;
    }
}

void ReplyParser::handleItem(bool checksumBad)
{
    HXQPLUSUNITS &u = m_units->current();
    const int item = ReplyItem;
    const float v = ReplyValue;
    if (replaying()) {
        // A recording fills its own units; it answers no request of the live link.
        switch (code3(ReplyCommand())) {
        case code3("STA"): applyStatus(u.UnitInfo, item); break;
        case code3("NDI"): handleNdi(u.UnitInfo, item, v, checksumBad); break;
        case code3("INF"):
            handleInf(u, item, v, checksumBad);
            if (item == 99)
                endOfReplayedSet();
            break;
        default: break;
        }
        return;
    }

    switch (code3(ReplyCommand())) {
    case code3("STA"):
        applyStatus(u.UnitInfo, item);
        // Ends WaitForCommandCompletion, as the end of an information set does.
        m_state.bCommandCompleted = true;
        break;
    case code3("NDI"):
        handleNdi(u.UnitInfo, item, v, checksumBad);
        break;
    case code3("INF"):
        handleInf(u, item, v, checksumBad);
        if (item == 99)
            endOfInformationSet(checksumBad);
        break;
    case code3("TBF"):
        if (item == 1) {
            m_live.test().nTestButtonState = toInt(v);
            m_seq.bStepDone = 1;
        }
        break;
    case code3("TSI"):
        m_live.test().nTestPCBType = toInt(v);
        // These keep the masked bit and not 0 or 1: item 5 gives 4 for nTestSensorD, 0 for
        // nTestOpto2 and 1 for nTestOpto1. Test them against zero.
        m_live.test().nTestSensorD = item & 4;
        m_live.test().nTestOpto2 = item & 2;
        m_live.test().nTestOpto1 = item & 1;
        // One TSI reply carries all the inputs, so it answers every mark in the array at once.
        m_seq.bReplyTsi.fill(1);
        break;
    case code3("RRT"):
        m_live.test().dTestRoomTemp = double(v);
        m_seq.bReplyRoomTemp = 1;
        break;
    case code3("RWT"):
        m_live.test().dTestWaterTemp = double(v);
        m_seq.bReplyWaterTemp = 1;
        break;
    case code3("TSO"):
    case code3("RAI"):
        // The item is the index into both arrays, so a channel outside 0 to 19 must not get
        // through.
        if (item < 0 || item >= int(m_live.test().nTestAnalog.size()))
            return;
        m_live.test().nTestAnalog[size_t(item)] = toInt(v);
        m_seq.bReplyAnalogChannel[size_t(item)] = 1;
        break;
    case code3("RDS"):
        m_live.test().nTestDipTemperature = item;
        m_live.test().nTestDipVentilator = toInt(v);
        m_seq.bReplyDip = 1;
        break;
    case code3("PEE"):
        if (item < 0 || item > 255)
            return;
        // Set before the cell is judged: a refused cell still ends a wait for the acknowledgement.
        m_state.bWriteAcknowledged = true;
        // A cell holds a byte, and only a frame that passed its checksum test (or was not
        // tested) holds the cell's value: anything else is kept out of the image and spoils the read.
        if (const qint32 cell = toInt(v); !checksumBad && cell >= 0 && cell <= 255) {
            u.UnitInfo.EEPromImage[size_t(item)] = cell;
            if (hooks.memoryCellStored)
                hooks.memoryCellStored(item);
        } else if (hooks.memoryCellRefused) {
            hooks.memoryCellRefused(item);
        }
        // Comes after cell 255 has been stored and its hook has run, so that the hand-off finds
        // the last cell in place.
        if (item == 255)
            endOfMemoryRead();
        break;
    default:
        break;
    }
}

void ReplyParser::handleNdi(HXQPLUSINFO &i, int item, float v, bool checksumBad)
{
    switch (item) {
    case 80: case 81: case 82: case 83: case 84:
        i.nTestInfo[size_t(item - 80)] = toInt(v);
        break;
    case 91: i.nProdYear = toInt(v); break;
    case 92: i.nProdWeek = toInt(v); break;
    case 93: i.nProdBatch = toInt(v); break;
    // The number arrives divided by 1000: 12.345 is stored as 12345. It is rounded and not cut,
    // because a float holds most such fractions only nearly and a cut could lose one.
    case 94: i.nProdSerialNr = qint32(std::llround(double(v) * 1000.0)); break;
    case 95: i.bTestResultPass = toInt(v) == 165 ? 1 : 0; break;
    case 96: {
        // The variant lays out the window and loads its table: line noise must not change it.
        if (checksumBad)
            break;
        const int t = toInt(v);
        // An unknown variant falls back to 1, so the field never holds anything outside 1 to 5
        // after this item: 7 gives 1.
        i.nDeviceType = (t == 2 || t == 3 || t == 4 || t == 5) ? t : 1;
        break;
    }
    default:
        break;
    }
}

// Files one item per frame, so a lost frame leaves its field at the last value. A failed checksum
// matters to items 52 and 86 alone; the others are stored as received. The air values go to the
// set shared by the line, not to the unit.
void ReplyParser::handleInf(HXQPLUSUNITS &u, int item, float v, bool checksumBad)
{
    HXQPLUSINFO &i = u.UnitInfo;
    switch (item) {
    case 1: u.nPWMComfort = toInt(v); break;
    case 2: u.nPWMBoost = toInt(v); break;
    case 3: u.fSetpointTemp = v; break;
    case 4: u.fTModulateTemperature = v; break;
    case 5: u.fHeatingDeadband = v; break;
    case 6: u.fTInletMin = v; break;
    case 7: u.fInletDeadband = v; break;
    case 8: u.bDeadbandRoomActive = notZero(v); break;
    case 9: u.bDeadBandInletActive = notZero(v); break;
    case 10: u.bInfoItem10 = notZero(v); break;
    case 11: u.bInfoItem11 = notZero(v); break;
    case 12: u.bComfortStateActive = notZero(v); break;
    case 13: u.bInfoItem13 = notZero(v); break;
    case 14: u.nBoostTime = toInt(v); break;
    case 15: u.fTemperatureDipswitch = v; break;
    case 16: u.fInfoItem16 = v; break;
    case 17: u.nHeatingBoostTimeToGo = toInt(v); break;
    case 18: u.nHeatingBoostTime1 = toInt(v); break;
    case 19: u.nHeatingBoostTime2 = toInt(v); break;
    case 20: u.nBoostQueTime = toInt(v); break;
    case 21: u.bBoostQueTimeLoaded = intNotZero(v); break;
    case 22: u.nBoostQueTimeToGo = toInt(v); break;
    case 23: u.fMinDTTroomTinlet = v; break;
    case 24: u.bCoolingDeadbandTInletActive = notZero(v); break;
    case 25: u.bInfoItem25 = notZero(v); break;
    case 26: u.nPWMCoolingStand1 = toInt(v); break;
    case 27: u.nPWMCoolingStand2 = toInt(v); break;
    case 28: u.nPWMCoolingStand3 = toInt(v); break;
    case 29: i.fRoomTemperature = v; break;
    case 30: i.fAvgRoomTemperature = v; break;
    case 31: {
        i.nTemperatureTrend = toInt(v);
        static const char *const trend[] = {"STIJGEND", "DALEND", "NOTAPPLICABLE", "STABIEL"};
        // The number is kept whatever it is, but the text changes for 1 to 4 only: 4 takes index
        // 3, "STABIEL", while 5 leaves the previous text.
        if (i.nTemperatureTrend >= 1 && i.nTemperatureTrend <= 4)
            i.sTemperatureTrend = QLatin1String(trend[i.nTemperatureTrend - 1]);
        break;
    }
    case 32: i.bRoomSensorConnected = isOne(v); break;
    case 33: i.nOperatingMode = toInt(v); break;
    case 34:
        i.nBoostStatus = toInt(v);
        // The text goes by the exact value: 11.5 is stored as 11 above but leaves sBoostStatus as
        // it was.
        if (v == 11.0f)
            i.sBoostStatus = QStringLiteral("COUNTDWN1");
        else if (v == 12.0f)
            i.sBoostStatus = QStringLiteral("COUNTDWN2");
        else if (v == 13.0f)
            i.sBoostStatus = QStringLiteral("NOT ACTIVE");
        else if (v == 14.0f)
            i.sBoostStatus = QStringLiteral("IN QUE");
        break;
    case 35: i.fInletTemperature = v; break;
    case 36: i.fAvgInletTemperature = v; break;
    case 37: i.bInletSensorConnected = isOne(v); break;
    case 38: i.nVentilatorSpeed = toInt(v); break;
    case 39: i.nSampleCounter = toInt(v); break;
    case 40:
        // A value outside the range leaves the last good position in place.
        if (v >= 0.0f && v <= 9.0f)
            i.nVentilatorDipswitch = toInt(v);
        break;
    case 41: i.nMinVentilatorPWM = toInt(v); break;
    case 42: u.nUnitStartupMode = toInt(v); break;
    case 43: i.bDeadbandFrostprotectionActive = isOne(v); break;
    case 44: u.bUnitHeatingEnabled = notZero(v); break;
    case 45: u.bUnitCoolingEnabled = notZero(v); break;
    case 46: u.bUnitButtonEnabled = notZero(v); break;
    case 47: u.bUnitBlowResidualHeat = notZero(v); break;
    case 48: u.bUnitFrostprotectionEnabled = notZero(v); break;
    case 49: u.fUnitFrostprotectionTemp = v; break;
    case 50: u.fUnitFrostprotectionDeadband = v; break;
    case 51: i.nNetworkID = toInt(v); break;
    case 52:
        // A group outside the units' range marks the group for reset, unless the frame failed
        // its checksum test (line noise must not regroup the network) or comes from a recording.
        i.cNetworkGroup = char(toInt(v));
        if (!validGroup(i.cNetworkGroup) && !checksumBad && !replaying())
            bResetUnitGroup = true;
        break;
    case 53: u.bUnitSendChangeToNetwork = notZero(v); break;
    case 54: i.fVersionInfo = v; break;
    case 55:
        i.nStatus = toInt(v);
        applyStatus(i, i.nStatus);
        break;
    case 56: u.nUnitAnalogInputMode = toInt(v); break;
    case 57: u.bThermostatModeHeatingActive = isOne(v); break;
    case 58: u.fThermostatHeatingDeadband = v; break;
    case 59: u.bThermostatHeatingDeadbandActive = isOne(v); break;
    case 60: u.bThermostatModeCoolingActive = isOne(v); break;
    case 61: u.fThermostatCoolingDeadband = v; break;
    case 62: u.bThermostatCoolingDeadbandActive = isOne(v); break;
    case 63: i.nConnectorConfig = toInt(v); break;
    case 64: i.bRemoteModeActive = isOne(v); break;
    case 65: u.fRemoteSetpoint = v; break;
    case 66: u.fRemoteTemperature = v; break;
    case 67: i.bRemoteValve = isOne(v); break;
    case 68: i.nRemoteCounter = toInt(v); break;
    case 69: i.nUnitPipeSystem = toInt(v); break;
    case 75: i.nAnalogInputValue = toInt(v); break;
    case 76: i.nWindowContact = intNotZero(v); break;
    case 77: i.nAutoboostCounter = toInt(v); break;
    case 78: i.bInfoItem78 = isOne(v); break;
    case 79: i.bAutoboostStartEnabled = isOne(v); break;
    case 80: i.fUnitAutoboostDeadband = v; break;
    case 81: i.bUnitAutoboostEnabled = isOne(v); break;
    // Whole-number division: 5400 gives 1, and anything from 0 to 3599 gives 0.
    case 82: i.nAutoboostWaitTime = toInt(v) / 3600; break;
    case 83: i.nAutoTSetCounter1 = toInt(v); break;
    case 84: i.bAutoTSetModeActive = isOne(v); break;
    case 85: i.fAutoTSetMem = v; break;
    case 86:
        // Only a sound frame may have the poll switch the unit's autolog off.
        if (!checksumBad)
            i.bAutologModeActive = notZero(v);
        break;
    case 87: i.fAvgRoomTemperatureXTime = v; break;
    case 88: i.nAutoTSetCounter2 = toInt(v); break;
    // The field is a float, but the fraction is cut on purpose of the conversion: 2.7 is stored as
    // 2.0. Item 90 is treated alike.
    case 89: i.fAutoTSetPWMExtra = float(toInt(v)); break;
    case 90: i.fAutoTSetTKMin = float(toInt(v)); break;
    case 91: m_units->air().CO2Average = v; break;
    case 92: m_units->air().CO2 = v; break;
    case 93: m_units->air().VentilationPWM = v; break;
    case 94: u.fSetpointTemp1 = v; break;
    case 95: u.fSetpointTemp2 = v; break;
    case 96: u.fSetpointTemp3 = v; break;
    case 97: m_units->air().VOCAverage = v; break;
    case 98: m_units->air().VOC = v; break;
    default: break;   // 70 to 74, 99 and anything outside 1..99
    }
}

// Runs for the live line only, after item 99 has been handled. The set is announced first, then
// the pending resets go out, and last the poll may be sent on to the settings read.
void ReplyParser::endOfInformationSet(bool checksumBad)
{
    m_state.nInfoCounter = 1;
    m_state.bCommandCompleted = true;
    m_live.completeSet();
    // Worked out anew for each data frame, so it is set here only if the item 99 frame itself came
    // from an ID above 128. The group mark below differs: item 52 sets it earlier in the set, and
    // it lasts until it is sent.
    if (bResetUnitAddress) {
        send(Frame::WEA001);
        bResetUnitAddress = false;
    }
    // A set whose last frame failed its checksum test sends no reset; a pending group reset
    // waits for the next good end of a set.
    if (bResetUnitGroup && !checksumBad) {
        send(Frame::WEG1);
        bResetUnitGroup = false;
    }
    if (m_status && m_status() == ConnectionStatus::Connected && m_state.bAutoReadEEPromRequest) {
        m_state.bAutoReadEEPromRequest = false;
        // Must come after nInfoCounter was set to 1 above, or the jump would be lost. The request
        // is cleared so that it is made once; without a connection it stays pending for a later
        // set.
        m_state.nInfoCounter = 7;
    }
}

// Leaves the poll counter, the command flag and the resets alone, as they belong to the live line.
// The status is set before the signal goes out, so its receivers find it up to date.
void ReplyParser::endOfReplayedSet()
{
    if (m_setStatus)
        m_setStatus(ConnectionStatus::ReadingFile);
    m_replay.completeSet();
}

void ReplyParser::endOfMemoryRead()
{
    if (!m_state.bEEPromReadWaiting)
        return;   // nobody asked for this dump: the bytes are only stored
    m_state.bEEPromReadWaiting = false;
    m_state.bEEPromReadComplete = true;
    // The setter is preferred because it keeps the views and nInfoCounter in step with the switch;
    // the bare flag is the fallback when none is set.
    if (m_setPollSwitch)
        m_setPollSwitch(true);
    else
        m_state.bPollSwitch = true;
    // All flags are settled before a hook is called, since the hook runs inside this call.
    // Clearing this one afterwards would wipe out a difference that the comparison had just
    // recorded.
    m_state.bEEPromDifferenceFound = false;
    if (m_state.bEEPromCompareMode) {
        m_state.bEEPromCompareMode = false;
        if (hooks.compareSettingFieldsWithImage)
            hooks.compareSettingFieldsWithImage();
    } else if (hooks.fillSettingFieldsFromImage) {
        hooks.fillSettingFieldsFromImage();
    }
}
