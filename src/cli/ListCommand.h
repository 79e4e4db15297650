#pragma once

#include "output/ListProducer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace platform {
class ErrorReport;
class Progress;
class Prompter;
} // namespace platform

namespace shell {
class MainSettings;
}

namespace store {
class DataModule;
}

namespace cli {

// `list GROUP.R04 --type T [--class N]... [--race R] [--status 0|1|2] [--lang de|en] [--team-discards D]
//       (--text DIR | --html DIR)`
// `print GROUP.R04 --type T [--class N]... [--race R] [--status 0|1|2] [--lang de|en] [--team-discards D]
//       [list choices] --pdf FILE`
struct ListOptions {
    int listType = 0;
    QList<int> classes; // empty: every class
    int race = 0;
    std::optional<int> status;
    std::optional<output::Language> language;
    output::FileKind kind = output::FileKind::Text;
    QString folder; // list: the folder of the files; print: the PDF file
    // The team list's discards: --team-discards, else the program's settings (`TeamStreicher`), else 0.
    std::optional<int> teamDiscards;
    // The choices of the Drucken tab for the lists of the registration desk, the race committee
    // and the prize-giving (print only).
    output::CheckInFilter checkIn = output::CheckInFilter::All;          // --segler alle|mit|ohne
    int pageColumns = 0;                                                 // --spalten auto|1|2|3
    int emptyLines = 0;                                                  // --leerzeilen N
    std::optional<int> finishRows;                                       // --zieleinlauf N
    output::EntryColumns entryColumns = output::EntryColumns::ClubNames; // --drucken-von
    output::BoatSelection boats = output::BoatSelection::All;            // --boote alle|drittel|N
    int firstBoats = 1;
    bool withoutClubs = false; // --ohne-club
    bool homeTown = false;     // --wohnort
    QStringList entries;       // --entries KEY,...: receipts
    // The group's publication record, whose latest publication of a class its result lists show.
    // Not an option of the command: the group's own file.
    QString publicationRecord;
};

// Reads the options that follow the group; nullopt with a German error text for a wrong call.
// printing: the options of `print` (one --pdf FILE) instead of those of `list`.
std::optional<ListOptions> parseListOptions(const QStringList& arguments, QString& error, bool printing = false);

// Writes the lists of the chosen classes into the folder, each result list after its re-score;
// prints the path of every written file to out. True when every chosen class was written. settings
// are the program's (nullptr without any), read as the Drucken tab reads them. Each class is a step
// of progress, where given.
bool writeLists(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                const ListOptions& options, const shell::MainSettings* settings, QTextStream& out,
                platform::Progress* progress = nullptr);

// Prints the lists of the chosen classes into one PDF file, each after its re-score, and prints
// the path of the file to out. True when the file was written with every chosen class. The classes
// and then the pages are the steps of progress, where given.
bool printLists(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                const ListOptions& options, const shell::MainSettings* settings, QTextStream& out,
                platform::Progress* progress = nullptr);

} // namespace cli
