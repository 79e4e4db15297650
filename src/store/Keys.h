#pragma once

#include <QString>
#include <optional>

namespace store::keys {

// Entry key SSNr (22 characters): "00", the sail number right-aligned in 10, the country code
// padded with "#" to 3 ("###" without one), "&&&", the primary class in two digits ("00" without
// one) and a two-digit counter.
QString buildSSNr(const QString& sailNumber, const QString& nat, int primaryClass, int counter = 0);

struct SSNrParts {
    QString sailNumber;
    QString nat; // without the "#" padding
    int primaryClass = 0;
    int counter = 0;
};
std::optional<SSNrParts> parseSSNr(const QString& key);

// Protocol key KlWf (6 characters): class in two digits, race in two digits, the status letter and
// a sequence digit. A race number given as one character gets a leading "0".
QString buildKlWf(int classNumber, const QString& raceNumber, QChar status, int digit);

struct KlWfParts {
    int classNumber = 0;
    int raceNumber = 0;
    QChar status;
    int digit = 0;
};
std::optional<KlWfParts> parseKlWf(const QString& key);

// Master keys: the name padded with blanks (clubs to 8, boat types to 30) and a two-digit sequence number.
QString buildClubIndex(const QString& club, int sequence);
QString buildBootIndex(const QString& boot, int sequence);
// The sequence number at the end of a ClubIndex or BootIndex; nullopt when it is no number.
std::optional<int> indexSequence(const QString& index);

// The sailors master's SSNr: the sail number right-aligned in 10 characters.
QString masterSailKey(const QString& sailNumber);

// Two digits with a leading "0" below 10.
QString twoDigits(int value);

} // namespace store::keys
