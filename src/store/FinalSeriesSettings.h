#pragma once

#include "Table.h"

#include <QString>
#include <array>

namespace store {

// The settings of a championship with a final race (qualification, final, fleet final). The
// class numbers and counts are kept packed in the header field ResA20, the two flags in ResB3 and
// ResB4; the qualification class lives in the settings file and is handed in by the caller.
struct FinalSeriesSettings {
    bool planned = false;     // ResB3: the next race is sailed as the final
    bool finalScored = false; // ResB4: the final race has been scored
    int finalRace = 0;
    float multiplier = 2.0f;
    int finalBoats = 10;
    int fleetGroups = 1;
    int finalClass = 0;
    std::array<int, 3> fleetClasses{};
    int fleetOverallClass = 0;
    int overallClass = 0;
    bool fleetFinalNotHeld = false;
    int qualificationClass = 0;

    // Reads the packed text; a text that does not start with "1" leaves the defaults.
    static FinalSeriesSettings unpack(const QString& resA20, bool planned = false, bool finalScored = false)
    {
        FinalSeriesSettings s;
        s.planned = planned;
        s.finalScored = finalScored;
        if (!resA20.startsWith(QLatin1Char('1')))
            return s;
        const auto number = [&resA20](int from, int length, int fallback) {
            bool ok = false;
            const int value = resA20.mid(from, length).trimmed().toInt(&ok);
            return ok ? value : fallback;
        };
        s.finalRace = number(1, 2, 0);
        switch (number(3, 1, 3)) {
        case 1:
            s.multiplier = 1.0f;
            break;
        case 2:
            s.multiplier = 1.5f;
            break;
        default:
            s.multiplier = 2.0f;
            break;
        }
        s.finalBoats = number(4, 2, 10);
        s.fleetGroups = number(6, 1, 1);
        s.finalClass = number(7, 2, 0);
        for (int g = 0; g < 3; ++g)
            s.fleetClasses[static_cast<size_t>(g)] = number(9 + 2 * g, 2, 0);
        s.fleetOverallClass = number(15, 2, 0);
        s.overallClass = number(17, 2, 0);
        s.fleetFinalNotHeld = resA20.mid(19, 1) == QStringLiteral("1");
        return s;
    }

    QString pack() const
    {
        const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
        QString multiplierCode;
        if (multiplier == 1.0f)
            multiplierCode = QStringLiteral("1");
        else if (multiplier == 1.5f)
            multiplierCode = QStringLiteral("2");
        else if (multiplier == 2.0f)
            multiplierCode = QStringLiteral("3");
        return QStringLiteral("1") + two(finalRace) + multiplierCode + two(finalBoats) + QString::number(fleetGroups) +
               two(finalClass) + two(fleetClasses[0]) + two(fleetClasses[1]) + two(fleetClasses[2]) +
               two(fleetOverallClass) + two(overallClass) +
               (fleetFinalNotHeld ? QStringLiteral("1") : QStringLiteral("0"));
    }

    bool isFleetClass(int classNumber) const
    {
        for (int g = 0; g < fleetGroups && g < 3; ++g)
            if (classNumber != 0 && fleetClasses[static_cast<size_t>(g)] == classNumber)
                return true;
        return false;
    }
};

// The settings as the regatta header keeps them (the defaults without a header row); the
// qualification class is left for the caller.
inline FinalSeriesSettings storedFinalSeries(const Table& header)
{
    if (!header.isOpen() || header.rows().empty())
        return {};
    const Row& row = header.rows().begin()->second;
    const auto& d = header.def();
    return FinalSeriesSettings::unpack(row[static_cast<size_t>(d.fieldIndex(QStringLiteral("ResA20")))].toString(),
                                       row[static_cast<size_t>(d.fieldIndex(QStringLiteral("ResB3")))].toBool(),
                                       row[static_cast<size_t>(d.fieldIndex(QStringLiteral("ResB4")))].toBool());
}

} // namespace store
