/*
 * Reads and formats decimal numbers with the comma, and reports bad input through the prompter.
 * decimalNumber parses the text, refuses non-finite values and values above a per-kind limit, and
 * returns -1 after showing a message that carries an example picked by exampleOf. digitsOnly
 * accepts ASCII digits only. numberToText switches to exponent form when the integer part has more
 * digits than the allowed precision.
 */
#include "ValueChecks.h"

#include "platform/Numbers.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <cmath>

namespace store::valuechecks {

namespace {

QString exampleOf(int kind)
{
    switch (kind) {
    case Factor:
        return QStringLiteral("1,25");
    case Length:
    case Tenths:
        return QStringLiteral("13,5");
    case Points:
    case Fee:
        return QStringLiteral("120,35");
    default:
        // Speed and any kind outside the enum share this example.
        return QStringLiteral("8,5");
    }
}

} // namespace

float decimalNumber(platform::Prompter& prompter, const QString& text, int kind)
{
    const auto value = platform::numbers::parseDecimal(text);
    // A text that does not parse and an infinite or NaN value get the same message.
    if (!value || !std::isfinite(*value)) {
        prompter.error(QStringLiteral("Der eingegebene Wert ist ungültig! \rBeispiel:  %1  ist das Format eines "
                                      "gültigen Wertes!\r\rBitte überprüfen Sie ggf. die Einstellungen Ihres Rechners "
                                      "unter \"Systemsteuerung > Regionaleinstellungen\".\rAls Dezimalzeichen muss "
                                      "hier das \"Komma\" eingestellt sein.")
                           .arg(exampleOf(kind)));
        return -1;
    }
    const float number = static_cast<float>(*value);
    // The limits are checked on the float and only from above, so negative values pass. Example:
    // 999,95 of kind Tenths is refused.
    if ((kind == Tenths || kind == Speed) && number > 999.9f) {
        prompter.error(QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rBitte nur Werte bis max.  999,9  "
                                      "eingeben! ")
                           .arg(text));
        return -1;
    }
    if (kind == Fee && number > 999.99f) {
        prompter.error(QStringLiteral("Der eingegebene Wert  \"%1\"  ist zu groß! \rDas Startgeld ist auf maximal  "
                                      "999,99  begrenzt! ")
                           .arg(text));
        return -1;
    }
    return number;
}

bool digitsOnly(platform::Prompter* prompter, const QString& text, bool report)
{
    for (const QChar c : text) {
        // Only ASCII 0 to 9 count, so other Unicode digits fail. An empty text never enters the
        // loop and passes.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            // The message needs both report and a non-null prompter; otherwise the check is
            // silent.
            if (report && prompter)
                prompter->error(
                    QStringLiteral("Der eingegebene Wert  \"%1\"  ist ungültig! \rBitte nur numerische Werte eingeben!")
                        .arg(text));
            return false;
        }
    }
    return true;
}

QString numberToText(double value, int precision, int decimals)
{
    // Handled first, so -1 never reaches the digit count or the exponent form.
    if (value == -1.0)
        return QStringLiteral("-1");
    const double magnitude = std::fabs(value);
    // Example: 12345,6 gives floor(log10) = 4, so 5 digits. Any magnitude below 1 counts as one
    // digit.
    const int integerDigits = magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // Example: precision 4 with 12345,6 gives 5 > 4, so the result is 3 decimals in E form,
    // "1,235E+04" after the comma swap. A precision of 0 or less never switches.
    if (precision > 0 && integerDigits > precision) {
        QString text = QString::number(value, 'E', std::max(precision - 1, 0));
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        return text;
    }
    return platform::numbers::formatFixed(value, decimals);
}

} // namespace store::valuechecks
