/*
 * Turns CR LF, then a lone CR, into LF, so each CR LF gives one break.
 */
#include "Prompter.h"

namespace platform {

QString Prompter::displayText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace platform
