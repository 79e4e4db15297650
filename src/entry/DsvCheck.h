#pragma once

#include <QHash>
#include <QString>

namespace entry {

// The check of one person's DSV club number, as the entry import runs it. A German club number
// is four characters (B, H, N, R, S or T and a digit) or five (A, C, G, H, R, V or W in second
// place and a digit); a foreign club gives its country code.
class DsvCheck {
public:
    enum class Form { Valid, Foreign, Invalid, Empty };

    // nationality: the boat's country code without its "#" padding.
    static Form form(const QString& number, const QString& nationality);
    static bool isGerman(const QString& nationality);

    // The protocol text of a discrepancy, or an empty text. clubOfDsv: the clubs database's
    // abbreviations by upper-cased DSV number, nullptr while no clubs database is open.
    static QString discrepancy(const QString& number, const QString& nationality, const QString& club,
                               const QHash<QString, QString>* clubOfDsv);
};

} // namespace entry
