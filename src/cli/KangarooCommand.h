#pragma once

#include "output/ListWriters.h"

#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform

namespace store {
class DataModule;
}

namespace cli {

// `kangaroo GROUP.R04 --duration hh:mm [--race R] (--pdf FILE | --text FILE)`
struct KangarooOptions {
    QString duration; // "hh:mm", above 00:00
    int seconds = 0;
    int race = 1;
    bool pdf = false;
    QString file;
};

// Reads the options that follow the group; nullopt with a German error text for a wrong call.
std::optional<KangarooOptions> parseKangarooOptions(const QStringList& arguments, QString& error);

// Computes the start list of the regatta's kangaroo class as the dialog "Känguruh-Start" does and
// writes it as the printed list (PDF) or as a text file; prints the path of the file to out. No file
// is written when there is no kangaroo class, no boat, or a boat without a usable yardstick.
bool writeKangarooList(store::DataModule& dm, platform::Prompter& prompter, const KangarooOptions& options,
                       const output::PageSettings& page, QTextStream& out);

} // namespace cli
