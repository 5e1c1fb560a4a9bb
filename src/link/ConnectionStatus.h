#pragma once
// The connection status of the link: what the poll cycle finds of the controller's replies, or a
// remote-logger replay under way. The link owns it (LinkController::connectionStatus); every
// window shows it in colours of its own.
#include <QString>

enum class ConnectionStatus { Disconnected, Connected, ReadingFile };

// "DISCONNECTED", "CONNECTED", "READINGFILE": the status as every window writes it.
inline QString statusText(ConnectionStatus status)
{
    switch (status) {
    case ConnectionStatus::Connected: return QStringLiteral("CONNECTED");
    case ConnectionStatus::ReadingFile: return QStringLiteral("READINGFILE");
    case ConnectionStatus::Disconnected: break;
    }
    return QStringLiteral("DISCONNECTED");
}
