/*
 * Finds the folders the program ships with and decides where the per-user files go. find chooses
 * between a layout with the sample folder beside the program and an installed one whose data sits
 * in "../share/luvora" relative to the program folder. homeFolder and provideSample both read the
 * installed flag that find sets: the first picks a writable home, the second copies the shipped
 * samples into that home, filling in only the files still missing.
 */
#include "ProgramLayout.h"

#include "PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace shell {

const QString ProgramLayout::kSampleFolder = QStringLiteral("Beisp-Daten");
const QString ProgramLayout::kGuideFolder = QStringLiteral("Hilfe");

ProgramLayout ProgramLayout::find(const QString& programFolder)
{
    ProgramLayout layout;
    // The concatenations below, such as programFolder + kSampleFolder, rely on the folder ending
    // in its separator.
    layout.programFolder = pathtext::asFolder(QDir::cleanPath(programFolder));
    layout.dataFolder = layout.programFolder;
    // Samples beside the program, as in a build folder or a copied folder: the data stays with the
    // program and installed stays false.
    if (QFileInfo(layout.programFolder + kSampleFolder).isDir())
        return layout;
    // For example, program folder "/usr/bin/" gives "/usr/share/luvora" once cleanPath resolves
    // "..". If neither folder exists, the data folder stays the program folder and the layout is
    // not installed.
    const QString shared = QDir::cleanPath(layout.programFolder + QStringLiteral("../share/luvora"));
    if (QFileInfo(shared).isDir()) {
        layout.dataFolder = pathtext::asFolder(shared);
        layout.installed = true;
    }
    return layout;
}

QString ProgramLayout::homeFolder(const QString& configFolder) const
{
    if (!installed) {
        // Writability is tested by creating a file with a unique suffix; QTemporaryFile removes it
        // again when probe goes out of scope.
        QTemporaryFile probe(programFolder + QStringLiteral("luvora-probe-XXXXXX"));
        if (probe.open())
            return programFolder;
    }
    // Creates the configuration folder, with any missing parents, before returning it.
    QDir().mkpath(configFolder);
    return pathtext::asFolder(configFolder);
}

namespace {

// Copies the tree under from into to recursively, creating folders as needed. It never overwrites
// a file already in to, stops at the first failure and, when problem is given, describes that
// failure there.
bool copyMissing(const QDir& from, const QDir& to, QString* problem)
{
    if (!QDir().mkpath(to.path())) {
        if (problem)
            *problem = QStringLiteral("Der Ordner \"%1\" konnte nicht angelegt werden.").arg(to.path());
        return false;
    }
    const auto entries = from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString target = to.filePath(entry.fileName());
        if (entry.isDir()) {
            if (!copyMissing(QDir(entry.filePath()), QDir(target), problem))
                return false;
            continue;
        }
        // Existing files are left as they are, so the user's changes survive a repeated copy.
        if (QFileInfo::exists(target))
            continue;
        if (!QFile::copy(entry.filePath(), target)) {
            if (problem)
                *problem = QStringLiteral("Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.")
                               .arg(entry.filePath(), target);
            return false;
        }
        // The shipped files are read-only for the user; the copies are his to work on.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

} // namespace

bool ProgramLayout::provideSample(const QString& home, QString* problem) const
{
    const QString source = dataFolder + kSampleFolder;
    const QString target = pathtext::asFolder(home) + kSampleFolder;
    // Returns true with nothing to do when the layout is not installed, when no samples were
    // shipped, or when the home already has a sample entry of any kind.
    if (!installed || !QFileInfo(source).isDir() || QFileInfo::exists(target))
        return true;
    return copyMissing(QDir(source), QDir(target), problem);
}

} // namespace shell
