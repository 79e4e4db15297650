#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace cli {

// `enter GROUP.R04 --class N --race R FILE`
struct EnterOptions {
    int classNumber = 0;
    int race = 0;
    QString file;
};

// Reads the options that follow the group; nullopt with a German error text for a wrong call.
std::optional<EnterOptions> parseEnterOptions(const QStringList& arguments, QString& error);

// Reads a result file in UTF-8 or Windows-1252 into its lines; false with an error text.
bool readResultFile(const QString& path, QStringList& lines, QString& error);

// False, said through say(), when the lines hold no result line (an empty file, only a heading).
bool hasResultLine(const QStringList& lines, const std::function<void(const QString&)>& say);

// Enters the lines (`Segel-Nr;Nat;Rang;Zeit;Code;Punkte;ZFP;Name;Schlüssel`) as the race's results
// of the class through the rules of the Ergebnisse tab: the earlier results of the named boats are
// replaced, every line runs the result checks. A boat is found by its sail number, narrowed by the
// nation, the helm's last name and the entry key where the line gives them (the last two may be
// left off); a line that still fits several boats is refused naming them. A value longer than its
// field (a place of four digits) is refused, never cut. Stops at the first refused line, and on a
// file without any result line, and says why through say(); the caller then does not save. True
// when every line was taken.
bool enterResults(store::DataModule& dm, platform::Prompter& prompter, const EnterOptions& options,
                  const QStringList& lines, const std::function<void(const QString&)>& say);

} // namespace cli
