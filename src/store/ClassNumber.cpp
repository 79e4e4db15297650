/*
 * Reads a class or race number of at most two ASCII digits under ClassNumberRules: blanks first,
 * then length and digits, then the leading zero and the range. " 05" gives 5 under the stored
 * rules, while the typed rules refuse it for its blank.
 */
#include "ClassNumber.h"

#include <QString>

namespace store {

std::optional<int> parseClassNumber(QStringView text, const ClassNumberRules& rules)
{
    QString withoutSpaces;
    if (rules.blanks == ClassNumberRules::Blanks::Trimmed) {
        text = text.trimmed();
    } else if (rules.blanks == ClassNumberRules::Blanks::Removed) {
        withoutSpaces = text.toString();
        withoutSpaces.remove(QLatin1Char(' '));
        // The view then refers to withoutSpaces, which is why that string lives outside the
        // branch.
        text = withoutSpaces;
    }
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int number = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        number = number * 10 + (c.unicode() - '0');
    }
    // "05" is refused here under the typed rules; a lone "0" passes this check but fails the
    // lowest bound of 1.
    if (!rules.leadingZeros && text.size() == 2 && text[0] == QLatin1Char('0'))
        return std::nullopt;
    if (number < rules.lowest || number > rules.highest)
        return std::nullopt;
    return number;
}

} // namespace store
