#pragma once

#include <QString>

namespace shell {

class SettingsStorage;

// Where the settings are: the home folder (the program's folder, or the user's configuration folder
// where the program's folder is not writable), the settings folder the user chose, and the main
// settings file in it.
struct SettingsLocation {
    QString home;
    QString settingsFolder;
    QString mainFile;
    QString programFileName;
    // The default folders were written into the main settings file at this start.
    bool wroteDefaultFolders = false;
};

// Finds the settings folder at start through the pointer files in the home folder and the second
// pointer file in the settings folder, moving stored folders along when the program's drive
// letter changed.
class SettingsLocator {
public:
    static const QString kPointerFile;   // "IniDateiOrdner.ini"
    static const QString kPointerBackup; // "IniDateiOrdnerBU.ini"
    static const QString kSecondPointer; // "IniDateiOrdner_2.ini"
    static const QString kGridViewFile;  // "GridView.ini"

    // home is the program's folder (or its stand-in); programFileName the executable's file name.
    SettingsLocator(SettingsStorage& storage, QString home, QString programFileName);

    SettingsLocation locate();

    // "luvora" and "Luvora.exe" give "luvora.ini" and "Luvora.ini".
    static QString mainFileName(const QString& programFileName);
    static QString sampleFolder(const QString& home);

    // The main settings file the program found at its last start from this home, looked up without
    // writing anything (for the batch tool): the settings folder of the pointer file or its backup
    // (else the home), there the main file named in the second pointer file, else "luvora.ini".
    static QString findMainFile(SettingsStorage& storage, const QString& home);

    // Writes the default folders of a first start into the main settings file.
    static void writeDefaultFolders(SettingsStorage& storage, const SettingsLocation& location);

private:
    QString findSettingsFolder();
    void updateSecondPointer(SettingsLocation& location);

    SettingsStorage& m_storage;
    QString m_home;
    QString m_programFileName;
};

} // namespace shell
