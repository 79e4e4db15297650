#pragma once

#include <QString>

namespace platform {
class Prompter;
class ErrorReport;
} // namespace platform
namespace store {
class DataModule;
}

namespace entry {

// The clubs and boat-types databases that the look-ups of the entry editor use: opened with every
// group from the files named in the settings, and the default files the program ships.
class MasterDatabases {
public:
    static QString defaultClubsFile() { return QStringLiteral("Clubs-4_2012.db"); }
    static QString defaultBoatsFile() { return QStringLiteral("Boote-4_2012.db"); }

    MasterDatabases(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report);

    const QString& clubsFile() const { return m_clubsFile; }
    const QString& boatsFile() const { return m_boatsFile; }
    void setClubsFile(const QString& path) { m_clubsFile = path; }
    void setBoatsFile(const QString& path) { m_boatsFile = path; }

    // Writes the shipped default databases into a folder where they are missing. False with an
    // error text when a file could not be written.
    static bool installDefaults(const QString& folder, QString* error = nullptr);

    // Opens the files of the settings, with the warnings of a missing or foreign file; a file that
    // is open already stays open. Called when a group is created or opened.
    void autoOpen();
    void autoOpenClubs();
    void autoOpenBoats();
    void closeAll();

private:
    bool autoOpenOne(bool clubs);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    QString m_clubsFile;
    QString m_boatsFile;
};

} // namespace entry
