/*
 * Builds the numbered error text and shows it through the prompter, remembering the last number
 * shown.
 */
#include "ErrorReport.h"

namespace platform {

QString ErrorReport::message(int step)
{
    return QStringLiteral("Fehler-Nr.:  %1\rIn der Luvora-Anwendung ist ein Fehler aufgetreten!\r"
                          "Bitte notieren Sie die Fehler-Nr. und die Umstände unter denen der\r"
                          "Fehler auftrat, bzw. unter denen sich der Fehler reproduzieren lässt.")
        .arg(step);
}

void ErrorReport::show(int step)
{
    // Numbers of 0 or less neither change the last reported step nor show anything.
    if (step <= 0)
        return;
    m_lastReported = step;
    m_prompter.error(message(step));
}

} // namespace platform
