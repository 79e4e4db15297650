#pragma once

#include <QString>
#include <vector>

namespace store {
class ClassSettings;
class DataModule;
} // namespace store

namespace scoring {

// Kinds of group scoring (`GrupArt`).
namespace groupkind {
inline constexpr int None = 0;
inline constexpr int Changing = 1;       // changing groups by the meander, automatic
inline constexpr int Fixed = 2;          // fixed groups B, G, R, Y, automatic
inline constexpr int Final = 3;          // final runs in gold and silver
inline constexpr int ChangingManual = 4; // changing groups, assigned by hand
inline constexpr int FixedManual = 5;    // fixed groups, letters given by hand
} // namespace groupkind

// The classes of a group scoring: the primary classes with the group mark in class-number order
// (at most four), and the first secondary class with the mark, which holds the overall result.
struct GroupClasses {
    std::vector<int> groups;
    int overall = 0;

    static GroupClasses of(const store::ClassSettings& classes);
    // The class numbers as the information box names them: "1  und  2", "1, 2 und 3".
    static QString joined(const std::vector<int>& numbers);
};

// The group settings of the regatta header.
struct GroupSettings {
    int kind = groupkind::None; // GrupArt
    int groups = 2;             // GrupZahl, 2 to 4
    int pairing = 0;            // GrupPaare, 1 to 3 for the fixed groups
    int goldCount = 0;          // GrupGoldZahl
    int goldClass = 0;          // GrupGoldKlNr
    int silverClass = 0;        // GrupSilberKlNr
    bool racesSailed = false;   // GrupWfn

    static constexpr int kProposedGoldCount = 30;

    bool fixedGroups() const { return kind == groupkind::Fixed || kind == groupkind::FixedManual; }
    bool manual() const { return kind == groupkind::ChangingManual || kind == groupkind::FixedManual; }

    // Read from the header row; defaults without an open group.
    static GroupSettings read(store::DataModule& dm);
    // Writes the fields into the header row (in one store) and marks the group modified when
    // anything changed. Throws StoreError when the table cannot be written.
    void write(store::DataModule& dm) const;

    bool operator==(const GroupSettings&) const = default;
};

} // namespace scoring
