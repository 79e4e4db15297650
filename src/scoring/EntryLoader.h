#pragma once

#include "scoring/LoadedClass.h"

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform

namespace store {
class DataModule;
}

namespace scoring {

// Reads the scoring entries of one class from the tables: the entries of the class (primary or
// secondary members) in key order with their results of every race, and for a handicap class
// with course values the race protocol values. Reads through the tables, so no view moves.
class EntryLoader {
public:
    EntryLoader(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report);

    // Nullopt when reading failed (the error report has been shown).
    std::optional<LoadedClass> load(int classNumber);

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
};

// "Müller  K." from the helmsman's names, at most 20 characters.
QString helmsmanText(const QString& name, const QString& firstName);

} // namespace scoring
