/*
 * Works out at start where the settings live, through three small INI files: the pointer file and
 * its backup in the home name the settings folder, and the second pointer file in that folder
 * names the main file and the drive letter seen last. locate() runs findSettingsFolder(), makes
 * sure the chosen folder exists, derives the main file name and then calls updateSecondPointer(),
 * which may write default folders or carry stored folders over to a new drive letter.
 * findMainFile() follows the same files without writing anything.
 */
#include "SettingsLocator.h"

#include "IniFile.h"
#include "MainSettings.h"
#include "PathText.h"
#include "SettingsStorage.h"

namespace shell {

const QString SettingsLocator::kPointerFile = QStringLiteral("IniDateiOrdner.ini");
const QString SettingsLocator::kPointerBackup = QStringLiteral("IniDateiOrdnerBU.ini");
const QString SettingsLocator::kSecondPointer = QStringLiteral("IniDateiOrdner_2.ini");
const QString SettingsLocator::kGridViewFile = QStringLiteral("GridView.ini");

namespace {

const QString kCommon = QStringLiteral("Gemeinsamer");
const QString kFolder = QStringLiteral("Ordner");
const QString kFirstStart = QStringLiteral("ErsterStart");
const QString kLastDrive = QStringLiteral("LetztesLW");
const QString kIniSection = QStringLiteral("LuvoraIni");
const QString kIniFile = QStringLiteral("IniDatei");

// The folders whose drive letter follows the program's (the CSV folders do not).
const QStringList kDriveFollowers = {
    QStringLiteral("DatenLesen"),     QStringLiteral("DatenSpeichern"), QStringLiteral("TextDatei"),
    QStringLiteral("HtmlDatei"),      QStringLiteral("MeldeCSVDatei"),  QStringLiteral("StammLesen"),
    QStringLiteral("StammSpeichern"), QStringLiteral("StammLoeschen"),  QStringLiteral("StammExport"),
    QStringLiteral("BackupInput"),    QStringLiteral("BackupOutput"),   QStringLiteral("ClubLesen"),
    QStringLiteral("BootLesen"),
};

} // namespace

SettingsLocator::SettingsLocator(SettingsStorage& storage, QString home, QString programFileName)
    : m_storage(storage)
    , m_home(pathtext::asFolder(home))
    , m_programFileName(std::move(programFileName))
{}

// The file name loses its folder and is cut at the last dot, so "a.b.exe" gives "a.b.ini". A dot
// at position 0 is no extension, so ".cfg" gives ".cfg.ini". A name without a dot just gets ".ini"
// added.
QString SettingsLocator::mainFileName(const QString& programFileName)
{
    QString name = pathtext::fileNameOf(programFileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name + QStringLiteral(".ini");
}

QString SettingsLocator::sampleFolder(const QString& home)
{
    return pathtext::asFolder(pathtext::join(home, QStringLiteral("Beisp-Daten")));
}

QString SettingsLocator::findMainFile(SettingsStorage& storage, const QString& home)
{
    const QString homeFolder = pathtext::asFolder(home);
    QString folder = IniFile::load(storage, homeFolder + kPointerFile).text(kCommon, kFolder).trimmed();
    if (folder.isEmpty())
        folder = IniFile::load(storage, homeFolder + kPointerBackup).text(kCommon, kFolder).trimmed();
    folder = pathtext::asFolder(folder.isEmpty() ? homeFolder : folder);
    const QString named = IniFile::load(storage, folder + kSecondPointer).text(kIniSection, kIniFile).trimmed();
    // An entry naming a file that no longer exists is ignored in favour of luvora.ini in the same
    // folder.
    if (!named.isEmpty() && storage.exists(named))
        return named;
    return folder + mainFileName(QStringLiteral("luvora"));
}

QString SettingsLocator::findSettingsFolder()
{
    const QString pointerPath = m_home + kPointerFile;
    const QString backupPath = m_home + kPointerBackup;
    const QString homeDrive = pathtext::driveLetter(m_home);

    IniFile pointer = IniFile::load(m_storage, pointerPath);
    const QString chosen = pointer.text(kCommon, kFolder).trimmed();
    if (!chosen.isEmpty()) {
        QString folder;
        // With ErsterStart set, the pointer is redirected to the home once and the flag cleared,
        // so later starts keep whatever folder is chosen after that.
        if (pointer.boolean(kCommon, kFirstStart)) {
            pointer.setText(kCommon, kFolder, m_home);
            pointer.setBoolean(kCommon, kFirstStart, false);
            pointer.save(m_storage, pointerPath);
            folder = m_home;
        } else {
            folder = pathtext::asFolder(chosen);
            // When differOnlyInDrive() holds, the stored folder takes the home's drive letter and
            // the pointer is saved with it. For example, a folder stored on D: with the home now
            // on E: is saved again on E:.
            if (pathtext::differOnlyInDrive(folder, m_home)) {
                folder = pathtext::withDrive(folder, homeDrive);
                pointer.setText(kCommon, kFolder, folder);
                pointer.save(m_storage, pointerPath);
            }
        }
        // Each start that the pointer file answers refreshes the backup from it, so the backup can
        // restore the pointer if it is lost. A failed copy is ignored.
        m_storage.copy(pointerPath, backupPath, false);
        return folder;
    }

    IniFile backup = IniFile::load(m_storage, backupPath);
    const QString saved = backup.text(kCommon, kFolder).trimmed();
    if (!saved.isEmpty()) {
        const QString folder = pathtext::asFolder(saved);
        const bool firstStart = backup.boolean(kCommon, kFirstStart);
        // A drive-only difference rewrites just the backup with the moved folder. The pointer file
        // is not written in this case.
        if (pathtext::differOnlyInDrive(folder, m_home)) {
            const QString moved = pathtext::withDrive(folder, homeDrive);
            backup.setText(kCommon, kFolder, moved);
            backup.save(m_storage, backupPath);
            return moved;
        }
        // A backup naming a folder that still exists gives the user's choice back; one naming a
        // folder that is gone (an installation copied from elsewhere) falls back to the home.
        const bool usable = pathtext::sameFolder(folder, m_home) || m_storage.folderExists(folder);
        // Either case returns the home and saves it into the backup with the flag cleared. Only a
        // first start also restores the pointer file from it.
        if (firstStart || !usable) {
            backup.setText(kCommon, kFolder, m_home);
            backup.setBoolean(kCommon, kFirstStart, false);
            backup.save(m_storage, backupPath);
            if (firstStart)
                m_storage.copy(backupPath, pointerPath, false);
            return m_home;
        }
        // The lost pointer file is written again from its backup.
        m_storage.copy(backupPath, pointerPath, false);
        return folder;
    }

    // Neither file names a folder, so the home is written into the backup with ErsterStart cleared
    // and the backup is copied over the pointer, so both agree from now on.
    backup.setText(kCommon, kFolder, m_home);
    backup.setBoolean(kCommon, kFirstStart, false);
    backup.save(m_storage, backupPath);
    m_storage.copy(backupPath, pointerPath, false);
    return m_home;
}

// The existing main file is loaded first, so keys not set here keep their values. Data, text, HTML
// and backup folders point at the sample folder, and the import and master-data folders at
// subfolders of it. ClubLesen and BootLesen get database file paths in the settings folder rather
// than folders.
void SettingsLocator::writeDefaultFolders(SettingsStorage& storage, const SettingsLocation& location)
{
    MainSettings settings(storage, location.mainFile);
    settings.load();
    const QString sample = sampleFolder(location.home);
    for (const char* key : {"DatenLesen", "DatenSpeichern", "TextDatei", "HtmlDatei", "BackupInput", "BackupOutput"})
        settings.setFolder(QString::fromLatin1(key), sample);
    settings.setFolder(QStringLiteral("MeldeCSVDatei"),
                       pathtext::asFolder(sample + QStringLiteral("Meldedaten-Import")));
    const QString master = pathtext::asFolder(sample + QStringLiteral("SegStamm"));
    for (const char* key : {"StammLesen", "StammSpeichern", "StammLoeschen", "StammExport"})
        settings.setFolder(QString::fromLatin1(key), master);
    settings.setFolder(QStringLiteral("ClubLesen"), location.settingsFolder + QStringLiteral("Clubs-4_2012.db"));
    settings.setFolder(QStringLiteral("BootLesen"), location.settingsFolder + QStringLiteral("Boote-4_2012.db"));
    settings.setGraphicsFolder(location.home);
    settings.save();
}

void SettingsLocator::updateSecondPointer(SettingsLocation& location)
{
    const QString path = location.settingsFolder + kSecondPointer;
    IniFile second = IniFile::load(m_storage, path);
    // known tells whether the second pointer already named a settings folder. previousDrive is
    // read before the file is overwritten below.
    const bool known = !second.text(kCommon, kFolder).trimmed().isEmpty();
    const QString previousDrive = second.text(kCommon, kLastDrive).trimmed();
    const QString homeDrive = pathtext::driveLetter(m_home);
    // The second pointer is saved with the current folder, drive and main file before anything is
    // decided. A "*" in LetztesLW is thereby replaced by the home's drive, so the defaults it asks
    // for are written only once.
    second.setText(kCommon, kFolder, location.settingsFolder);
    second.setText(kCommon, kLastDrive, homeDrive);
    second.setText(kIniSection, kIniFile, location.mainFile);
    second.save(m_storage, path);

    if (previousDrive == QStringLiteral("*") || (!known && !m_storage.exists(location.mainFile))) {
        // An installation asks for the defaults with "*"; a settings folder used for the first
        // time gets them as well, so that a new user's dialogs start at the sample data.
        writeDefaultFolders(m_storage, location);
        location.wroteDefaultFolders = true;
        return;
    }
    // Folders move only when a known second pointer recorded a drive that differs from the home's,
    // ignoring case, so "d" and "D" count as the same drive.
    if (!known || homeDrive.isEmpty() || previousDrive.isEmpty() ||
        previousDrive.compare(homeDrive, Qt::CaseInsensitive) == 0)
        return;
    MainSettings settings(m_storage, location.mainFile);
    settings.load();
    // Only the listed keys and the graphics folder follow the drive, and empty values stay empty.
    for (const QString& key : kDriveFollowers) {
        const QString value = settings.folder(key);
        if (!value.isEmpty())
            settings.setFolder(key, pathtext::withDrive(value, homeDrive));
    }
    const QString graphics = settings.graphicsFolder();
    if (!graphics.isEmpty())
        settings.setGraphicsFolder(pathtext::withDrive(graphics, homeDrive));
    settings.save();
}

// The folder is fixed and created before the main file name is built, and updateSecondPointer()
// needs both. wroteDefaultFolders in the result tells the caller whether defaults were written.
SettingsLocation SettingsLocator::locate()
{
    SettingsLocation location;
    location.home = m_home;
    location.programFileName = m_programFileName;
    QString folder = findSettingsFolder();
    // A chosen folder that has gone (a removed stick) is made again; where that fails the home
    // serves for this run, without forgetting the choice.
    if (!m_storage.folderExists(folder) && !m_storage.makeFolder(folder))
        folder = m_home;
    location.settingsFolder = folder;
    location.mainFile = folder + mainFileName(m_programFileName);
    updateSecondPointer(location);
    return location;
}

} // namespace shell
