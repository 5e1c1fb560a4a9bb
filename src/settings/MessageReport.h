#pragma once
// What long settings operations (read, comparison, failed write, port search) tell the user:
// the lines of the latest report, and a colour for how it stands.
#include "Colors.h"
#include <QString>
#include <QStringList>

enum class MessageState { Busy, Failed, Differences, Done };

// 0x00BBGGRR: yellow, red, salmon, light green.
constexpr quint32 messageColour(MessageState s)
{
    switch (s) {
    case MessageState::Busy: return Clr::Yellow;
    case MessageState::Failed: return Clr::Red;
    case MessageState::Differences: return Clr::Salmon;
    case MessageState::Done: return Clr::LightGreen;
    }
    return Clr::Yellow;
}

// The message window as the operations use it. A report replaces the previous one.
class MessageView {
public:
    virtual ~MessageView() = default;
    virtual void clearReport() = 0;
    virtual void setState(MessageState state) = 0;
    // A line holding line breaks (CR LF) shows as several lines.
    virtual void addLine(const QString &line) = 0;
    virtual QStringList reportLines() const = 0;
    virtual void showReport() = 0;
    virtual void hideReport() = 0;
    virtual bool reportShown() const = 0;
    // Set by the Exit button only; the comparison clears it before it waits.
    virtual bool exitPressed() const = 0;
    virtual void setExitPressed(bool on) = 0;

    // Clear, colour, add the lines, show.
    void report(MessageState state, const QStringList &lines)
    {
        clearReport();
        setState(state);
        for (const QString &l : lines) addLine(l);
        showReport();
    }
};
