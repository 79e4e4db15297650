#pragma once

#include <QString>

namespace shell {

// Where the program finds what ships with it: the sample data ("Beisp-Daten") and the user guide
// ("Hilfe"). A program run from its build folder, or copied as a whole into one folder, has them
// beside it; an installed one finds them in the shared data folder of its prefix
// ("<prefix>/share/luvora/" for "<prefix>/bin/luvora").
struct ProgramLayout {
    static const QString kSampleFolder; // "Beisp-Daten"
    static const QString kGuideFolder;  // "Hilfe"

    QString programFolder; // with its separator
    QString dataFolder;    // with its separator
    bool installed = false;

    static ProgramLayout find(const QString& programFolder);

    // The folder of the pointer files: the program's own where it may write there, else the
    // user's configuration folder. An installed program always uses the configuration folder, so
    // that a start by the administrator writes nothing into the system's program folder.
    QString homeFolder(const QString& configFolder) const;

    // An installed program's samples cannot be worked on where they are: they are copied into the
    // home's "Beisp-Daten", where the dialogs start at the first start. A home that has that folder
    // keeps it as it is (the user's own work on the samples). False, with the reason, when copying
    // failed.
    bool provideSample(const QString& home, QString* problem = nullptr) const;
};

} // namespace shell
