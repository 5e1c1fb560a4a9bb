#pragma once
// Turns one received frame (the text between "<" and ">") into effects on the live units, the
// link's state, the test sequencer's flags and the two memos: information texts,
// acknowledgements, data replies with their checksum test, the unit records, the end of an
// information set and of a memory read. A replayed frame fills the replay's own units and
// touches nothing of the live link.
#include "ConnectionStatus.h"
#include "LinkHooks.h"
#include "LiveUnits.h"
#include "MainState.h"
#include "SequencerFlags.h"
#include <QByteArray>
#include <functional>

class TextLog;

class ReplyParser {
public:
    static constexpr int MemoLimit = 10000;   // ComMemo and ComInfo are emptied when they pass this
    static constexpr int MaxValueText = 19;

    ReplyParser(MainState &state, LiveUnits &live, LiveUnits &replay, SequencerFlags &seq, TextLog &comMemo,
                TextLog &comInfo);

    // Where the parser's own frames go (the link's SendFrame) and how it switches the poll on.
    void setSender(std::function<void(const QByteArray &)> send) { m_send = std::move(send); }
    void setPollSwitchSetter(std::function<void(bool)> set) { m_setPollSwitch = std::move(set); }
    // The link's connection status: read at the end of an information set, told "READINGFILE"
    // at the end of a replayed one. Unset, it reads DISCONNECTED and tells nobody.
    void setStatusAccess(std::function<ConnectionStatus()> get, std::function<void(ConnectionStatus)> set)
    {
        m_status = std::move(get);
        m_setStatus = std::move(set);
    }
    LinkHooks hooks;

    // Parses one frame without its brackets.
    void ProcessReply(QByteArrayView frame);
    // A frame replayed from a remote-logger file: parsed into the replay units; the end of its
    // set tells the status "READINGFILE" and the replay units' subscribers.
    void ProcessFileFrame(QByteArrayView frame);

    // What the last frames left behind (read by tests and diagnostics).
    QByteArrayView ReplyCommand() const { return {m_command, m_commandLen}; }
    qint32 ReplyAddress = 0;
    qint32 ReplyItem = 0;
    float ReplyValue = 0;
    quint8 FrameChecksum = 0;
    bool bResetUnitAddress = false;
    bool bResetUnitGroup = false;

    // Value conversions of the reply items.
    static qint32 toInt(float v);              // truncated toward zero
    static quint8 isOne(float v) { return v == 1.0f ? 1 : 0; }
    static quint8 notZero(float v) { return v != 0.0f ? 1 : 0; }
    static quint8 intNotZero(float v) { return toInt(v) != 0 ? 1 : 0; }
    static bool validGroup(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Y'); }
    // Whether a value from the line fits the item it fills: every value fits a 32-bit float;
    // items kept or shown as whole numbers need it to fit a 32-bit integer as well.
    static bool valueFits(QByteArrayView code, int item, double value);

private:
    void handleItem(bool checksumBad);
    void handleInf(HXQPLUSUNITS &u, int item, float v, bool checksumBad);
    void handleNdi(HXQPLUSINFO &i, int item, float v, bool checksumBad);
    static void applyStatus(HXQPLUSINFO &i, int status);
    void endOfInformationSet(bool checksumBad);
    void endOfReplayedSet();
    bool replaying() const { return m_units == &m_replay; }
    void endOfMemoryRead();
    void send(const char *frame);
    void info(const QString &line);
    void conversionError(QByteArrayView address, QByteArrayView item, QByteArrayView value);

    MainState &m_state;
    LiveUnits &m_live;
    LiveUnits &m_replay;
    LiveUnits *m_units = &m_live;   // where the frame being parsed goes
    SequencerFlags &m_seq;
    TextLog &m_comMemo;
    TextLog &m_comInfo;
    std::function<void(const QByteArray &)> m_send;
    std::function<void(bool)> m_setPollSwitch;
    std::function<ConnectionStatus()> m_status;
    std::function<void(ConnectionStatus)> m_setStatus;
    char m_command[3] = {};
    qsizetype m_commandLen = 0;
};
