/*
 * Builds and parses the fixed-width text keys of the store: entry keys (SSNr), protocol keys
 * (KlWf) and the club and boat index keys. Builders pad every part to fixed positions, so the
 * parsers can cut the key at fixed offsets and return nullopt on a wrong length, marker or
 * non-numeric part.
 */
#include "Keys.h"

namespace store::keys {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Example: buildSSNr("4719", "GER", 3) gives "00", six blanks and "4719", then "GER", "&&&", "03"
// and "00", 22 characters in all. Sail numbers longer than 10 and codes longer than 3 are cut.
QString buildSSNr(const QString& sailNumber, const QString& nat, int primaryClass, int counter)
{
    QString key = QStringLiteral("00");
    key += sailNumber.left(10).rightJustified(10, QLatin1Char(' '));
    key += nat.isEmpty() ? QStringLiteral("###") : nat.left(3).leftJustified(3, QLatin1Char('#'));
    key += QStringLiteral("&&&");
    key += twoDigits(primaryClass);
    key += twoDigits(counter);
    return key;
}

std::optional<SSNrParts> parseSSNr(const QString& key)
{
    // The sail number sits at offsets 2 to 11, the country code at 12 to 14, "&&&" at 15 to 17,
    // the class at 18 and 19 and the counter at 20 and 21.
    if (key.size() != 22 || !key.startsWith(QLatin1String("00")) || key.mid(15, 3) != QLatin1String("&&&"))
        return std::nullopt;
    bool okClass = false;
    bool okCounter = false;
    SSNrParts parts;
    parts.sailNumber = key.mid(2, 10).trimmed();
    parts.nat = key.mid(12, 3);
    while (parts.nat.endsWith(QLatin1Char('#')))
        parts.nat.chop(1);
    parts.primaryClass = key.mid(18, 2).toInt(&okClass);
    parts.counter = key.mid(20, 2).toInt(&okCounter);
    if (!okClass || !okCounter)
        return std::nullopt;
    return parts;
}

QString buildKlWf(int classNumber, const QString& raceNumber, QChar status, int digit)
{
    // Example: buildKlWf(3, "7", 'A', 1) gives "0307A1"; an empty race adds nothing, so that key
    // has five characters and parseKlWf refuses it.
    QString race = raceNumber.trimmed();
    if (race.size() == 1)
        race.prepend(QLatin1Char('0'));
    return twoDigits(classNumber) + race.left(2) + status + QString::number(digit);
}

std::optional<KlWfParts> parseKlWf(const QString& key)
{
    if (key.size() != 6)
        return std::nullopt;
    bool ok1 = false;
    bool ok2 = false;
    bool ok3 = false;
    KlWfParts parts;
    parts.classNumber = key.left(2).toInt(&ok1);
    // A race part with a leading blank such as " 7" is still read as 7.
    parts.raceNumber = key.mid(2, 2).trimmed().toInt(&ok2);
    parts.status = key[4];
    parts.digit = key.mid(5, 1).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    return parts;
}

QString buildClubIndex(const QString& club, int sequence)
{
    return club.left(8).leftJustified(8, QLatin1Char(' ')) + twoDigits(sequence);
}

QString buildBootIndex(const QString& boot, int sequence)
{
    return boot.left(30).leftJustified(30, QLatin1Char(' ')) + twoDigits(sequence);
}

std::optional<int> indexSequence(const QString& index)
{
    bool ok = false;
    const int value = index.right(2).toInt(&ok);
    // Both last characters must be digits, so endings such as "-1" or "+5", which toInt accepts,
    // are refused, as is a one-character index.
    if (!ok || index.size() < 2 || !index.right(2).at(0).isDigit() || !index.right(2).at(1).isDigit())
        return std::nullopt;
    return value;
}

// Padded the same way as the sail number inside an SSNr, so it matches that key's characters 2 to
// 11.
QString masterSailKey(const QString& sailNumber)
{
    return sailNumber.left(10).rightJustified(10, QLatin1Char(' '));
}

} // namespace store::keys
