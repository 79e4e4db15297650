#pragma once

#include "scoring/core/KangarooStart.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace store {
class DataModule;
}

namespace output {

// The class of a kangaroo start: the first defined class (1 to 15) whose scoring type is
// "Känguruh-Start"; nullopt when there is none.
std::optional<int> kangarooClass(store::DataModule& dm);

// "Es wurde keine Klasse mit der Wertungsart "Känguruh-Start" gefunden! ..."
QString noKangarooClassMessage();

// Everything the start list shows and prints: the class, the regatta date, the race, the planned
// duration ("hh:mm") and the computed list.
struct KangarooSheet {
    int classNumber = 0;
    QString className;
    QString regattaDate;
    int race = 1;
    QString duration;
    scoring::KangarooList list;
    // The page margins of the printed lists (millimetres).
    double topMargin = 8;
    double bottomMargin = 6;
};

// The start list of the class for a planned duration in seconds: every entry whose primary class
// is the class, with its yardstick (and its individual correction when the regatta uses them), its
// sail number, yacht name (when the regatta records yacht names), boat type and helmsman.
KangarooSheet kangarooSheet(store::DataModule& dm, int classNumber, int race, const QString& duration, int seconds);

// What the list says about the boats that got no start time, or empty: the warning for boats
// without a yardstick and the refusal for yardsticks that cannot be used.
QString kangarooProblems(const scoring::KangarooList& list);

// The list lines as the dialog's list box holds them: a tab before each of yardstick, start time,
// sail number, yacht name, boat type and helmsman.
QStringList kangarooLines(const scoring::KangarooList& list);

// The start list as a text file: the heading lines, the column captions and one line per boat,
// every value followed by a tab.
QStringList kangarooTextList(const KangarooSheet& sheet);

// Captions of the list's columns.
QStringList kangarooCaptions();

} // namespace output
