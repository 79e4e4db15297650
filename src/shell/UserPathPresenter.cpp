/*
 * Drives the dialog that moves the settings to another folder. show() loads the current folder
 * into the field, setField() and browse() edit it and enable "Übernehmen", and apply() checks the
 * choice and creates the folder on request. apply() then repoints the pointer files in the home,
 * updates the shared SettingsLocation and copies the settings files across. The old files are
 * copied, not removed.
 */
#include "UserPathPresenter.h"

#include "IniFile.h"
#include "PathText.h"
#include "SettingsStorage.h"
#include "platform/FileDialogs.h"
#include "platform/Prompter.h"

namespace shell {

const QString UserPathPresenter::kTitle = QStringLiteral("Ordner für Ini-Dateien wählen...");

UserPathPresenter::UserPathPresenter(SettingsStorage& storage, platform::Prompter& prompter,
                                     platform::FileDialogs& dialogs, SettingsLocation& location)
    : m_storage(storage)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_location(location)
{}

void UserPathPresenter::show()
{
    resetField();
}

void UserPathPresenter::resetField()
{
    m_field = m_location.settingsFolder;
    m_applyEnabled = false;
}

void UserPathPresenter::setField(const QString& text)
{
    // Setting the same text again leaves the apply state as it is.
    if (text == m_field)
        return;
    m_field = text;
    m_applyEnabled = true;
}

void UserPathPresenter::browse()
{
    const auto chosen = m_dialogs.chooseFolder(kTitle, m_location.settingsFolder);
    // A cancelled dialog or an empty choice leaves the field unchanged.
    if (!chosen || chosen->isEmpty())
        return;
    setField(pathtext::asFolder(*chosen));
}

bool UserPathPresenter::apply()
{
    const QString folder = m_field.trimmed();
    // An empty field or the current folder is refused and Übernehmen disabled. The message shows
    // the current folder when the field was empty.
    if (folder.isEmpty() || pathtext::sameFolder(folder, m_location.settingsFolder)) {
        m_prompter.error(QStringLiteral("Das ursprüngliche Verzeichnisses\r%1\rwurde nicht geändert!\rBitte ein "
                                        "anderes Verzeichnis wählen oder abbrechen!")
                             .arg(folder.isEmpty() ? m_location.settingsFolder : folder));
        m_applyEnabled = false;
        return false;
    }
    if (!m_storage.folderExists(folder)) {
        const auto answer = m_prompter.confirm(
            QStringLiteral("Das Verzeichnis\r%1\rexistiert nicht!\rSoll das Verzeichnis erzeugt werden?").arg(folder));
        // Any answer but Yes, or a failed creation, puts the current settings folder back into the
        // field.
        if (answer != platform::Answer::Yes) {
            resetField();
            return false;
        }
        if (!m_storage.makeFolder(folder)) {
            m_prompter.error(QStringLiteral("Beim erzeugen des Verzeichnisses\r%1\rist ein Fehler aufgetreten!\rBitte "
                                            "überprüfen Sie, ob die Eingabe evtl. ungültige Zeichen enthält!")
                                 .arg(folder));
            resetField();
            return false;
        }
    }
    const QString oldFolder = m_location.settingsFolder;
    const QString oldMainFile = m_location.mainFile;
    const QString newFolder = pathtext::asFolder(folder);
    const QString newMainFile = newFolder + SettingsLocator::mainFileName(m_location.programFileName);

    const QString pointerPath = m_location.home + SettingsLocator::kPointerFile;
    IniFile pointer = IniFile::load(m_storage, pointerPath);
    // The pointer file now names the new folder and main file. The backup is copied from it, so a
    // lost pointer restores the new choice.
    pointer.setText(QStringLiteral("Gemeinsamer"), QStringLiteral("Ordner"), newFolder);
    pointer.setText(QStringLiteral("LuvoraIni"), QStringLiteral("IniDatei"), newMainFile);
    pointer.save(m_storage, pointerPath);
    m_storage.copy(pointerPath, m_location.home + SettingsLocator::kPointerBackup, false);

    // m_location must be updated before copyInto(), which takes its targets from it.
    m_location.settingsFolder = newFolder;
    m_location.mainFile = newMainFile;
    copyInto(oldFolder, oldMainFile);

    const QString secondPath = newFolder + SettingsLocator::kSecondPointer;
    IniFile second = IniFile::load(m_storage, secondPath);
    // A second pointer already present in the new folder is kept as it is. Only a folder without
    // one gets it written.
    if (second.text(QStringLiteral("Gemeinsamer"), QStringLiteral("Ordner")).trimmed().isEmpty()) {
        second.setText(QStringLiteral("Gemeinsamer"), QStringLiteral("Ordner"), newFolder);
        second.setText(QStringLiteral("Gemeinsamer"), QStringLiteral("LetztesLW"),
                       pathtext::driveLetter(m_location.home));
        second.setText(QStringLiteral("LuvoraIni"), QStringLiteral("IniDatei"), newMainFile);
        second.save(m_storage, secondPath);
    }
    m_applyEnabled = false;
    return true;
}

// Copies overwrite what the new folder holds, and missing sources are skipped. The main file,
// MeldeDaten.ini and the grid view get a fresh date, while the two Nennwerk files keep their
// modification time.
void UserPathPresenter::copyInto(const QString& oldFolder, const QString& oldMainFile)
{
    const QString& target = m_location.settingsFolder;
    if (m_storage.exists(oldMainFile))
        m_storage.copy(oldMainFile, m_location.mainFile, false);
    for (const QString& name : {QStringLiteral("MeldeDaten.ini"), SettingsLocator::kGridViewFile})
        if (m_storage.exists(oldFolder + name))
            m_storage.copy(oldFolder + name, target + name, false);
    for (const QString& name : {QStringLiteral("MeldeDatenNennwerk.ini"), QStringLiteral("MeldeDatenNennwerkBU.ini")})
        if (m_storage.exists(oldFolder + name))
            m_storage.copy(oldFolder + name, target + name, true);
}

} // namespace shell
