#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// The window program's command line: "luvora [GRUPPE.R04]", "--version", "--help". Qt's own
// options (-platform, -style, ...) are taken off by the application before it is read.
struct CommandLine {
    enum class Action { Start, Version, Help, Wrong };

    Action action = Action::Start;
    QString groupFile; // the file group to open at the start; empty for an empty workspace
    QString problem;   // what is wrong with the command line (Action::Wrong)

    // The arguments without the program's own name. "--version" and "--help" win over the rest.
    static CommandLine parse(const QStringList& arguments);

    static QString versionText();
    static QString helpText();
};

} // namespace shell
