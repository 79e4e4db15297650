/*
 * Classifies a DSV number by its length and by the characters at fixed positions. discrepancy
 * turns that class, checked against an optional DSV-to-club table, into a protocol text or an
 * empty text.
 */
#include "DsvCheck.h"

namespace entry {

bool DsvCheck::isGerman(const QString& nationality)
{
    return nationality == QLatin1String("GER") || nationality == QLatin1String("G");
}

DsvCheck::Form DsvCheck::form(const QString& number, const QString& nationality)
{
    if (number.isEmpty())
        return Form::Empty;
    if (number.size() == 3)
        return !isGerman(nationality) && number == nationality ? Form::Foreign : Form::Invalid;
    if (number.size() == 4)
        return QStringLiteral("BHNRST").contains(number[0]) && number[1].isDigit() ? Form::Valid : Form::Invalid;
    if (number.size() == 5)
        return QStringLiteral("ACGHRVW").contains(number[1]) && number[2].isDigit() ? Form::Valid : Form::Invalid;
    return Form::Invalid;
}

QString DsvCheck::discrepancy(const QString& number, const QString& nationality, const QString& club,
                              const QHash<QString, QString>* clubOfDsv)
{
    switch (form(number, nationality)) {
    case Form::Foreign:
        return {};
    case Form::Valid:
        if (clubOfDsv) {
            const auto hit = clubOfDsv->constFind(number);
            // A Valid number is reported if the table lacks it, or if it names another club,
            // ignoring case. An empty club skips the comparison, and without a table any Valid
            // number passes.
            if (hit == clubOfDsv->constEnd())
                return QStringLiteral("DSV-Nr \"%1\" wurde in Club-Datei nicht gefunden").arg(number);
            if (!club.isEmpty() && club.compare(*hit, Qt::CaseInsensitive) != 0)
                return QStringLiteral("Club-Abkürzung \"%1\" und DSV-Nr \"%2\" stimmen nicht überein")
                    .arg(club, number);
        }
        return {};
    case Form::Invalid:
        // A three-character number that is not Foreign is reported as wrong, and other lengths as
        // badly formed.
        return number.size() == 3 ? QStringLiteral("DSV-Nr \"%1\" ist falsch.").arg(number)
                                  : QStringLiteral("DSV-Nr \"%1\" hat ungültiges Format").arg(number);
    case Form::Empty:
        // A missing number is reported only for a German boat that names a club.
        return isGerman(nationality) && !club.isEmpty() ? QStringLiteral("DSV-Nr fehlt") : QString();
    }
    return {};
}

} // namespace entry
