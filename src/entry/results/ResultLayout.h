#pragma once

#include "entry/ViewTableModel.h"

#include <QString>
#include <vector>

namespace store {
class ClassSettings;
class DataModule;
} // namespace store

namespace entry {

class ResultChecks;

// What the entry panel of the Ergebnisse tab shows for the current entry.
struct ResultPanel {
    bool enabled = false;
    bool rankVisible = true;
    bool finishVisible = false;    // finish time and sailed time
    bool startVisible = false;     // the class's start value, read only
    bool indStartVisible = false;  // the entry's own start time
    bool indStartEditable = false; // the current entry starts on its own
    QString startCaption;          // "Zeitversatz" or "Startzeit"
    bool pointsEnabled = false;
    QString pointsCaption = QStringLiteral("W´&GutPkt");
    bool zfpVisible = false;
    QString rank;
    QString code;
    QString points;
    int zfp = 0;
    QString finish;
    QString start;    // the class's start value (stop-watch and clock-time classes)
    QString indStart; // the entry's own start (individual-start classes)
    QString sailed;
    QString sailNumber; // of the current entry, for the heading
    QString helmsman;
};

// Which fields and columns the chosen classes' result types call for.
namespace resultlayout {

// The result type of a class; "R" (places) for a class without one.
QChar typeOf(const store::ClassSettings& classes, int classNumber);
bool anyChosen(const store::ClassSettings& classes, QChar type);

// The grid columns: nationality and yacht name or hull number as the options say, the class in
// mixed mode, then the result fields the chosen classes use.
std::vector<ViewTableModel::Column> columns(store::DataModule& dm, bool mixed);
// The columns of the finish-order window: nationality, sail number and yacht name or hull number
// as in the grid, then class, name and first name.
std::vector<ViewTableModel::Column> finishOrderColumns(store::DataModule& dm);
// The panel of the result view's current entry.
ResultPanel panel(store::DataModule& dm, ResultChecks& checks, bool ready);

} // namespace resultlayout
} // namespace entry
