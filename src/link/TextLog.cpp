#include "TextLog.h"

void TextLog::add(const QString &line)
{
    m_lines.append(line);
    emit lineAdded(line);
}

void TextLog::clear()
{
    m_lines.clear();
    emit cleared();
}
