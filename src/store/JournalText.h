#pragma once

#include "Journal.h"

#include <QString>
#include <vector>

// The journal's changes in words, for the change log and the questions of undo.
namespace store::journaltext {

// The row a change concerns: "GER 4719, Wf 3", "Klasse 3", "Klasse 3, Wf 2 (Protokoll)", ...
QString rowText(const QString& table, const QString& key);
// What a change did to its row: "Rang 5 → DNF", "Meldung angelegt", "StmName: Meier → Müller".
QString changeText(const JournalChange& change);
// One line for a whole action: "GER 4719, Wf 3: Rang 5 → DNF", or the first change and how many
// more there are.
QString actionText(const std::vector<JournalChange>& changes);

// What a change can be filtered by; 0 or empty when it has none.
int classOf(const JournalChange& change);
int raceOf(const JournalChange& change);
QString sailNumberOf(const JournalChange& change);

} // namespace store::journaltext
