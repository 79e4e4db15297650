/*
 * Supplies the class editor's fixed pick lists and maps a position in a list to its one-letter
 * code through a parallel array, so the code of a text is the code at that text's index. The
 * position functions look a text up in a newly built list.
 */
#include "ClassCodes.h"

namespace entry::classcodes {

QStringList scoringTypes()
{
    return {QStringLiteral("Klassen-Wertung"),     QStringLiteral("Yardstick-Wertung"),
            QStringLiteral("Yardstick/Strom"),     kKangaroo,
            QStringLiteral("ORC-Club  Zeit/Zeit"), QStringLiteral("ORC-Club  Zeit/Distanz")};
}

QString scoringTypeCode(int position)
{
    // Position 3, the kangaroo start, shares the code "K" with position 0. Any position outside 0
    // to 5 gives an empty code.
    static const char* const codes[] = {"K", "Y", "S", "K", "I", "G"};
    return position >= 0 && position < 6 ? QString::fromLatin1(codes[position]) : QString();
}

QStringList resultTypes()
{
    return {QStringLiteral("Rangplatz"), QStringLiteral("Gestoppte Zeit"), QStringLiteral("Uhrzeit"),
            QStringLiteral("Indiv.Startzeit"), QString()};
}

QString resultTypeCode(int position)
{
    // There are four codes for five entries, so position 4, the empty entry, fails the range test
    // and gives an empty code.
    static const char* const codes[] = {"R", "Z", "U", "S"};
    return position >= 0 && position < 4 ? QString::fromLatin1(codes[position]) : QString();
}

QStringList pointSystems()
{
    return {QStringLiteral("LPS"), QStringLiteral("BPS")};
}

int scoringTypePosition(const QString& text)
{
    return static_cast<int>(scoringTypes().indexOf(text));
}

int resultTypePosition(const QString& text)
{
    // An empty text would otherwise match the empty last entry at position 4, so it answers -1
    // before the look-up.
    return text.isEmpty() ? -1 : static_cast<int>(resultTypes().indexOf(text));
}

} // namespace entry::classcodes
