#pragma once
#include <QString>
#include <stdexcept>

// A text that is not a number; what() and message() carry the standard message.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString &msg) : std::runtime_error(msg.toStdString()), m_msg(msg) {}
    const QString &message() const { return m_msg; }
private:
    QString m_msg;
};
