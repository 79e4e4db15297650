#pragma once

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

namespace store {
class ClassSettings;
class DataModule;
} // namespace store

namespace cli {

// `score GROUP.R04 [--class N]... [--races LIST] [--discards K] [--team-discards D] [--json FILE|-]`
struct ScoreOptions {
    QList<int> classes;              // empty: every class
    std::optional<QList<int>> races; // the races to score instead of the stored statuses
    std::optional<int> discards;
    QString json; // "" none, "-" standard output, else a file
    // The current factor of the yardstick/current formula as the program's options keep it
    // ("0,75"); empty is 1,00. Not an option of the command: taken from the settings.
    QString currentFactor;
    // The qualification class of a final series, also from the settings (0: none).
    int qualificationClass = 0;
    // The team discards of the classes marked for team scoring: --team-discards, else the
    // program's settings (`TeamStreicher`), else 0.
    std::optional<int> teamDiscards;
};

// Reads the options that follow the group; nullopt with a German error text for a wrong call.
std::optional<ScoreOptions> parseScoreOptions(const QStringList& arguments, QString& error);

// "1-3,5" -> 1, 2, 3, 5 (races 1 to 15); nullopt for anything else.
std::optional<QList<int>> parseRaceList(const QString& text);

// The order the chosen classes are scored in: the classes an overall class is made of first
// (group classes before the group's overall class, final and fleet classes before the overall
// class of the final series), otherwise by number.
QList<int> scoringOrder(const store::ClassSettings& settings, QList<int> classes);

// Scores the chosen classes of the open group as batch runs (written back into the tables),
// prints a results table per class to out and fills json with the results when asked for. A class
// marked for team scoring also gets its team results, in the table and as "teams" in the JSON.
// True when every chosen class was scored. Each class is a step of progress, where given.
bool scoreClasses(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                  const ScoreOptions& options, QTextStream& out, QByteArray* json,
                  platform::Progress* progress = nullptr);

} // namespace cli
