#pragma once

#include <QDate>
#include <QString>

namespace platform {

// Dates the program writes into its protocols and lists look the same whatever the machine's
// locale, in the window and in the batch tool: day, month and year with two digits each ("13.12.26").
inline QString shortDateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yy"));
}

} // namespace platform
