#pragma once
// A reply parser on its own state, units, flags and memos; what it sends, how it switches the
// poll and the connection status it reads and tells are recorded.
#include "ReplyBuilder.h"
#include "ReplyParser.h"
#include "TextLog.h"
#include <QList>
#include <QStringList>

namespace TestReply {
struct Parser {
    MainState st;
    SequencerFlags seq;
    TextLog memo, info;
    LiveUnits live, replay;
    ReplyParser p{st, live, replay, seq, memo, info};
    QList<QByteArray> sent;
    QList<bool> pollSets;
    ConnectionStatus status = ConnectionStatus::Disconnected;
    QStringList statusTold;
    Parser()
    {
        p.setSender([this](const QByteArray &f) { sent.append(f); });
        p.setPollSwitchSetter([this](bool on) { pollSets.append(on); st.bPollSwitch = on; });
        p.setStatusAccess([this] { return status; }, [this](ConnectionStatus s) {
            status = s;
            statusTold << statusText(s);
        });
    }
    void operator()(const QByteArray &f) { p.ProcessReply(f); }
    HXQPLUSUNITS &unit(int id) { return live.unit(id); }
};
}
