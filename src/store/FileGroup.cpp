/*
 * Keeps a group of regatta files that share one base path open for editing. Opening copies the
 * group files "<base>.<letter>04" and "<base>.J04" to working files "<base><letter>.db" and
 * "<base>J.db", on which tables and journal then run; saving copies the working state back through
 * temporary files and a save record. A GroupLock in m_lock holds the group while it is open, and
 * lock files also decide which groups count as open. Never-named groups live as "Unbenannt" in
 * folders listed in m_untitledRecord. Every switch of group goes through close(), and every store
 * is followed by resumeTables.
 */
#include "FileGroup.h"

#include "History.h"
#include "SqliteDb.h"
#include "StoreError.h"
#include "platform/ErrorSteps.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace store {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

// Filter of every open and save dialog here: only the Regatta file is chosen, and the other files
// follow from its base, the chosen path without its four-character suffix.
const QString FileGroup::kDialogFilter = QStringLiteral("Regatta-Daten (*.r04)|*.r04");

namespace {

// Base name of a group not yet saved under a name; save() compares the base's file name with it to
// send such a group to saveAs(), and untitled work is looked for under "<folder>/Unbenannt".
const QString kUntitled = QStringLiteral("Unbenannt");
const QString kOverwrite = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

// The five files a group must have; the crew file is optional.
constexpr TableId kRequired[] = {TableId::Regatta, TableId::Klassen, TableId::Segler, TableId::Ergeb, TableId::Wf};

// Suffix letters name the same file in either case ("x.r04" and "x.R04").
QString resolveCase(const QString& path)
{
    // The directory part is kept as given; only the file name is matched ignoring case, and the
    // first match in the listing wins. Without a match the path comes back unchanged, so callers
    // can still create a file under it. Example: asked for "/r/Kiel.R04" where only "/r/Kiel.r04"
    // exists, it returns "/r/Kiel.r04"; asked for "/r/Neu.R04" with nothing there, it returns
    // "/r/Neu.R04".
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QDir dir = info.dir();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return path;
}

bool existsAnyCase(const QString& path)
{
    return QFileInfo::exists(resolveCase(path));
}

// Removes the table file and the "-journal", "-wal" and "-shm" companions SQLite keeps beside it.
// Files that are not there are passed over, since QFile::remove then only returns false. The
// companions take the spelling of the resolved name.
void removeTableFile(const QString& path)
{
    const QString actual = resolveCase(path);
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(actual + QString::fromLatin1(companion));
}

// A save writes each file beside its target first; the record <base>.sav~ names them once all are
// complete, so that an interrupted save can be finished as a whole at the next open.
QString pendingFile(const QString& target)
{
    // Named after the full target, so "/r/Kiel.S04" is first written as "/r/Kiel.S04.tmp~";
    // groupBaseOf strips the same suffix to find the group of such a file.
    return target + QStringLiteral(".tmp~");
}

QString saveRecord(const QString& base)
{
    return base + QStringLiteral(".sav~");
}

// Uses the error_code overload, so a failed rename returns false instead of throwing;
// std::filesystem::rename replaces an existing target file.
bool putInPlace(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    return !error;
}

// The rows of a table in a table file; -1 when the file does not hold that table.
long long rowsInFile(const QString& path, const QString& table)
{
    // -1 covers a path that is no regular file, a file that cannot be opened or queried (any
    // StoreError), and a query without a result row. Callers compare the result with a row count,
    // which -1 never equals.
    if (!QFileInfo(path).isFile())
        return -1;
    try {
        SqliteDb db;
        db.open(path, false);
        auto count = db.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table));
        return count.step() ? count.column(0).toLongLong() : -1;
    } catch (const StoreError&) {
        return -1;
    }
}

// The latest change of a group's working files, their logs included.
QDateTime lastChange(const QString& base)
{
    // Takes the newest modification time among each table's working file and its "-journal" and
    // "-wal" companions; with none of them present the result stays invalid.
    QDateTime latest;
    for (const TableId id : DataModule::groupTables())
        for (const char* companion : {"", "-journal", "-wal"}) {
            const QFileInfo info(FileGroup::workingFile(base, id) + QString::fromLatin1(companion));
            if (info.exists() && (!latest.isValid() || info.lastModified() > latest))
                latest = info.lastModified();
        }
    return latest;
}

// Appended to the recovery questions; an invalid time adds nothing, otherwise day and month come
// with two digits, the year with four, and the time as hours and minutes.
QString changedText(const QDateTime& changed)
{
    if (!changed.isValid())
        return QString();
    return QStringLiteral(" (zuletzt geändert am %1 um %2 Uhr)")
        .arg(changed.toString(QStringLiteral("dd.MM.yyyy")), changed.toString(QStringLiteral("hh:mm")));
}

// Compares absolute forms of both paths, ignoring letter case only on Windows; symbolic links are
// not followed, so two links to one file count as different paths.
bool samePath(const QString& a, const QString& b)
{
    const QString x = QFileInfo(a).absoluteFilePath();
    const QString y = QFileInfo(b).absoluteFilePath();
#ifdef Q_OS_WIN
    return x.compare(y, Qt::CaseInsensitive) == 0;
#else
    return x == y;
#endif
}

} // namespace

// Without hooks, m_hooks binds to the member m_noHooks, so every later call goes through m_hooks
// without a null check. The working folder starts as the process's current directory, which is
// where newGroup() puts an untitled group until a file is opened.
FileGroup::FileGroup(DataModule& dm, platform::Prompter& prompter, platform::FileDialogs& dialogs,
                     platform::ErrorReport& report, GroupHooks* hooks)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_report(report)
    , m_hooks(hooks ? *hooks : m_noHooks)
    , m_workingFolder(QDir::currentPath())
{}

// Example: base "/r/Kiel" with suffix letter S gives "/r/Kiel.S04", or the spelling on disk if
// that differs only in case.
QString FileGroup::groupFile(const QString& base, TableId id)
{
    return resolveCase(base + QStringLiteral(".") + DataModule::groupSuffixLetter(id) + QStringLiteral("04"));
}

// Example: base "/r/Kiel" with letter S gives "/r/KielS.db"; the letter stands before the
// extension, which is how groupBaseOf tells working files from group files.
QString FileGroup::workingFile(const QString& base, TableId id)
{
    return resolveCase(base + DataModule::groupSuffixLetter(id) + QStringLiteral(".db"));
}

QString FileGroup::journalFile(const QString& base)
{
    return resolveCase(base + QStringLiteral(".J04"));
}

// Unlike the other names this one is not matched against the spelling on disk, so the journal's
// working file is addressed as "<base>J.db" exactly.
QString FileGroup::workingJournal(const QString& base)
{
    return base + QStringLiteral("J.db");
}

QString FileGroup::groupFile(TableId id) const
{
    return groupFile(m_base, id);
}
QString FileGroup::workingFile(TableId id) const
{
    return workingFile(m_base, id);
}

// Emits titleChanged only when the text really changes, so repeated calls with the same title send
// no signal.
void FileGroup::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

// On refusal the user sees the lock's own explanation, and the caller gets false to stop its
// operation.
bool FileGroup::lockGroup(GroupLock& lock, const QString& base, const QString& shownName)
{
    if (lock.acquire(base, shownName))
        return true;
    m_prompter.warning(lock.refusal());
    return false;
}

namespace {

// The base of the group a file belongs to by its name (group, working, lock or save file, or a
// companion of one); empty for any other file.
QString groupBaseOf(const QString& path)
{
    // Strips each listed companion suffix found, checked in the listed order, then accepts group
    // file, working file, ".lck" and ".sav~" names. Examples: "KielS.db-wal" gives "<dir>/Kiel",
    // "Kiel.S04.tmp~" gives "<dir>/Kiel", and "Kiel.txt" gives empty. The journal names ".J04" and
    // "J.db" are not among the patterns.
    const QFileInfo info(path);
    QString name = info.fileName();
    for (const char* companion : {"-journal", "-wal", "-shm", ".tmp~"})
        if (name.endsWith(QString::fromLatin1(companion), Qt::CaseInsensitive))
            name.chop(static_cast<qsizetype>(qstrlen(companion)));
    static const QRegularExpression kGroupName(QStringLiteral("^(.+)(\\.[RKSEWC]04|[RKSEWC]\\.db|\\.lck|\\.sav~)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const auto match = kGroupName.match(name);
    return match.hasMatch() ? QDir(info.absolutePath()).filePath(match.captured(1)) : QString();
}

} // namespace

// A group counts as locked only when its lock file is on disk under any letter case; a file that
// belongs to no group by its name never counts.
bool FileGroup::isFileOfALockedGroup(const QString& path)
{
    const QString base = groupBaseOf(path);
    return !base.isEmpty() && QFileInfo::exists(resolveCase(GroupLock::lockFile(base)));
}

// The group open here counts even without a lock file on disk; any other group counts only by its
// lock file, and a file that belongs to no group by name never counts.
bool FileGroup::isFileOfAnOpenGroup(const QString& path) const
{
    const QString base = groupBaseOf(path);
    if (base.isEmpty())
        return false;
    if (isOpen() && samePath(base, m_base))
        return true;
    return QFileInfo::exists(resolveCase(GroupLock::lockFile(base)));
}

// The Restore guard switches the wait cursor off on every way out, a thrown exception included.
// The crew table is skipped when it has no working file. The first failing table ends the loop;
// tables opened before it stay open for the caller's close(). For the Regatta table the reported
// name is the group file the user chose, for the others the working file.
bool FileGroup::openTables(QString& failedFile)
{
    m_hooks.setWaitCursor(true);
    struct Restore {
        GroupHooks& hooks;
        ~Restore() { hooks.setWaitCursor(false); }
    } restore{m_hooks};
    for (const TableId id : DataModule::groupTables()) {
        const QString path = workingFile(id);
        if (id == TableId::Crew && !QFileInfo::exists(path))
            continue;
        try {
            m_dm.table(id).open(path);
            m_dm.openViews(id);
        } catch (const StoreError&) {
            failedFile = id == TableId::Regatta ? groupFile(id) : path;
            return false;
        }
    }
    return true;
}

// The journal closes first, and each table's views close before the table, so no view is left on a
// closed table; closeForRemoval suits files that deleteWorkingFiles may remove next.
void FileGroup::closeTables()
{
    // The working files are deleted next: they are closed as they are, keys and log included.
    m_dm.journal().closeForRemoval();
    for (const TableId id : DataModule::groupTables()) {
        m_dm.closeViews(id);
        m_dm.table(id).closeForRemoval();
    }
}

// startNew drops whatever journal is open, removes its file with companions and creates an empty
// one; if that fails too, the user is warned and the group runs without a journal, which
// storeGroupFiles then leaves out. An existing journal is opened and repaired by History::repair,
// and a StoreError from either step also ends in startNew.
void FileGroup::openJournal()
{
    Journal& journal = m_dm.journal();
    const QString path = workingJournal(m_base);
    const auto startNew = [&] {
        journal.closeForRemoval();
        removeTableFile(path);
        try {
            journal.create(path);
        } catch (const StoreError& e) {
            m_prompter.warning(QStringLiteral("Das Änderungsprotokoll  \"%1\"  konnte nicht angelegt werden!\r"
                                              "Die Änderungen an dieser Datei-Gruppe werden nicht protokolliert.\r\r%2")
                                   .arg(QDir::toNativeSeparators(path), e.message()));
        }
    };
    if (!QFileInfo::exists(path)) {
        // A group without journal (made before there was one, or by another program) starts one.
        startNew();
        return;
    }
    try {
        journal.open(path);
        History::repair(m_dm);
    } catch (const StoreError& e) {
        m_prompter.warning(
            QStringLiteral("Das Änderungsprotokoll der Datei-Gruppe  \"%1\"  ist beschädigt und kann nicht gelesen "
                           "werden.\rEin neues Änderungsprotokoll wird begonnen; die Daten der Regatta sind davon "
                           "nicht betroffen.\r\r(%2)")
                .arg(m_fileName.isEmpty() ? QStringLiteral("Unbenannt.R04") : QFileInfo(m_fileName).fileName(),
                     e.message()));
        startNew();
    }
}

// Only tables that cannot go on are touched. Selections are remembered once, the views of all lost
// tables close first, then each table is detached, attached again to its working file or rebuilt
// there from the rows it holds, and its views reopen. A crew table without working file and rows
// stays closed. The first table that can be neither attached nor rebuilt ends the method with
// false and that file's name, and the remembered selections are then not restored.
bool FileGroup::resumeTables(QString& failedFile)
{
    // A table still open on its working file goes on as it is, with its views, their order,
    // filter and current row: nothing the tabs show needs to be set up again. So does a group
    // without crew table.
    const auto goesOn = [this](TableId id) {
        const Table& table = m_dm.table(id);
        if (!table.isOpen())
            return id == TableId::Crew && table.rowCount() == 0 && !QFileInfo::exists(workingFile(id));
        return samePath(table.path(), workingFile(id)) && !table.fileReplaced();
    };
    std::vector<TableId> lost;
    for (const TableId id : DataModule::groupTables())
        if (!goesOn(id))
            lost.push_back(id);
    if (lost.empty())
        return true;
    m_hooks.rememberSelections();
    for (const TableId id : lost)
        m_dm.closeViews(id);
    for (const TableId id : lost) {
        const QString path = workingFile(id);
        Table& table = m_dm.table(id);
        try {
            table.detach();
        } catch (const StoreError&) {
            // closed all the same
        }
        if (id == TableId::Crew && !QFileInfo::exists(path) && table.rowCount() == 0)
            continue;
        try {
            try {
                table.attach(path);
            } catch (const StoreError&) {
                // The working file is gone or is not the one the rows came from: the rows held
                // are the latest state, they get a working file again.
                table.rebuild(path);
            }
            m_dm.openViews(id);
        } catch (const StoreError&) {
            failedFile = id == TableId::Regatta ? groupFile(id) : path;
            return false;
        }
    }
    m_hooks.restoreSelections();
    return true;
}

// Rebuilds what the workspace derives from the group: protocol keys from the "KlWf" value of every
// Wf row in row order, the class filters of entries and protocols, and the class settings loaded
// from m_dm.Klass(). The hooks learn of the opened group before openChanged(true) goes out.
void FileGroup::setUpWorkspace()
{
    GroupMarks& marks = m_dm.marks();
    marks.protocolKeys.clear();
    const Table& wf = m_dm.table(TableId::Wf);
    const int key = wf.def().fieldIndex(QStringLiteral("KlWf"));
    for (const auto& [id, row] : wf.rows())
        marks.protocolKeys << row[key].toString();
    m_dm.filterEntriesByClass(m_dm.Segler(), 16);
    m_dm.filterEntriesByClass(m_dm.Seg(), 16);
    m_dm.filterProtocolsByClass(16);
    m_dm.classSettings().clear();
    m_dm.classSettings().load(m_dm.Klass());
    m_hooks.groupOpened();
    emit openChanged(true);
}

// The crew working file is not required: a group counts as left behind when all five required
// working files are present.
bool FileGroup::workingFilesLeftBehind(const QString& base) const
{
    for (const TableId id : kRequired)
        if (!QFileInfo::exists(workingFile(base, id)))
            return false;
    return true;
}

// The change time is read under m_base, so the caller must set m_base to this group first;
// openFile does so before asking.
bool FileGroup::askRecovery(const QString& name)
{
    const QString text =
        QStringLiteral("Für die Datei-Gruppe  \"%1\"  wurden Arbeitsdateien gefunden, die nicht gesichert wurden%2.\r"
                       "Luvora wurde beim letzten Mal nicht ordnungsgemäß beendet.\r\r"
                       "Möchten Sie mit diesen ungesicherten Änderungen weiterarbeiten?\r\r"
                       "Ja: die Änderungen werden übernommen (bitte danach speichern).\r"
                       "Nein: die Änderungen werden verworfen, die zuletzt gesicherte Fassung wird geöffnet.")
            .arg(name, changedText(lastChange(m_base)));
    return m_prompter.ask(MessageKind::Confirmation, text, Buttons::YesNo) == Answer::Yes;
}

// close() runs first; if the previous group is still open or still modified, the user cancelled or
// its store failed, and the result is isOpen(), true when that old group is still open. The base
// is the absolute path without its four-character suffix, e.g. "/r/Kiel.R04" gives "/r/Kiel". The
// lock is taken and an interrupted save finished before anything is read, and only then is the
// lock moved into m_lock.
bool FileGroup::openFile(const QString& chosen)
{
    m_hooks.finishPendingWork();
    if (chosen.isEmpty())
        return false;
    close();
    if (isOpen() || isModified())
        return isOpen();

    const QString path = resolveCase(QFileInfo(chosen).absoluteFilePath());
    const QString base = path.left(path.size() - 4);
    GroupLock lock;
    if (!lockGroup(lock, base, path) || !finishInterruptedSave(base))
        return false;
    m_lock = std::move(lock);
    m_fileName = path;
    m_untitled = false;
    m_workingFolder = QFileInfo(path).absolutePath();
    m_openFolder = m_workingFolder;
    m_saveFolder = m_workingFolder;
    m_hooks.resetGroupState();
    m_dm.marks() = GroupMarks{};
    m_dm.setModified(false);

    m_base = base;
    // Each of the five required group files must be a regular file; the first one that is not ends
    // the open with a warning and gives up base, file name and lock again, leaving the group
    // closed.
    for (const TableId id : kRequired) {
        const QString file = groupFile(id);
        const QFileInfo info(file);
        if (!info.isFile()) {
            // A pipe or device in place of a group file would never deliver its end.
            m_prompter.warning(info.exists() ? QStringLiteral("Die Datei  \"%1\"\rist keine gewöhnliche Datei und kann "
                                                              "nicht geöffnet werden!")
                                                   .arg(file)
                                             : QStringLiteral("Die Datei  \"%1\"\rwurde nicht gefunden!").arg(file));
            m_base.clear();
            m_fileName.clear();
            m_lock.release();
            return false;
        }
    }

    // Recovery needs both all required working files on disk and a Yes from the user; otherwise
    // the working files are made afresh from the group files.
    m_recovered = workingFilesLeftBehind(m_base) && askRecovery(QFileInfo(path).fileName());
    if (!m_recovered) {
        // A stale journal or log beside a fresh copy would be played back into it: all of them go.
        for (const TableId id : DataModule::groupTables())
            removeTableFile(workingFile(id));
        removeTableFile(workingJournal(m_base));
        // The saved journal becomes the working journal; a failed copy is ignored, and openJournal
        // then starts a fresh one because it finds none.
        if (QFileInfo(journalFile(m_base)).isFile()) {
            std::error_code error;
            std::filesystem::copy_file(std::filesystem::path(journalFile(m_base).toStdU16String()),
                                       std::filesystem::path(workingJournal(m_base).toStdU16String()),
                                       std::filesystem::copy_options::overwrite_existing, error);
        }
        // The working name is built here without resolveCase: the old working files were just
        // removed, so each copy gets the plain spelling "<base><letter>.db".
        for (const TableId id : DataModule::groupTables()) {
            const QString source = groupFile(id);
            if (QFileInfo(source).isFile()) {
                // Copied by the system (without passing the bytes through the program); a copy
                // that fails shows when the working file is opened.
                std::error_code error;
                std::filesystem::copy_file(
                    std::filesystem::path(source.toStdU16String()),
                    std::filesystem::path(
                        (m_base + DataModule::groupSuffixLetter(id) + QStringLiteral(".db")).toStdU16String()),
                    std::filesystem::copy_options::overwrite_existing, error);
            }
        }
    }

    // The journal opens only when all tables did. reopenMasters runs in either case; on failure
    // the modified flag is cleared first, so that close() does not offer to save a half-opened
    // group.
    QString failed;
    bool ok = openTables(failed);
    if (ok)
        openJournal();
    m_hooks.reopenMasters();
    if (!ok) {
        m_prompter.warning(QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
        m_dm.setModified(false);
        close();
        return false;
    }
    // Lists of a regatta without a language are German, and say so in the header from now on.
    View& header = m_dm.Regatta();
    // Only when the header row can be reached and put into edit; a refused post is cancelled, so
    // the header stays as read and the open still succeeds.
    if (header.first() && header.text(QStringLiteral("Sprache")).isEmpty() && header.edit()) {
        header.setValue(QStringLiteral("Sprache"), QStringLiteral("Deutsch"));
        if (!header.post())
            header.cancel();
    }
    setTitle(m_fileName);
    // A recovered group starts modified, so closing it asks to save the taken-over changes; a
    // fresh copy starts unmodified.
    m_dm.setModified(m_recovered);
    setUpWorkspace();
    // Runs after setUpWorkspace has loaded the class settings, which decide whether any class
    // needs a crew table.
    ensureCrewTable();
    return true;
}

// Untitled work left behind is offered before the dialog; if it was taken up or postponed, no
// dialog is shown.
void FileGroup::open()
{
    m_hooks.finishPendingWork();
    if (offerUntitledWork() != UntitledOffer::NothingTaken)
        return;
    const auto chosen =
        m_dialogs.openFile({QStringLiteral("Datei-Gruppe öffnen..."), kDialogFilter, m_openFolder, QString()});
    if (!chosen || chosen->isEmpty())
        return;
    openFile(*chosen);
}

// The old group is closed first; if it stays open or modified, nothing new starts. Otherwise
// left-behind untitled work is offered, and only without it does a fresh untitled group start in
// the working folder.
void FileGroup::newGroup()
{
    m_hooks.finishPendingWork();
    close();
    if (isOpen() || isModified())
        return;
    if (offerUntitledWork() != UntitledOffer::NothingTaken)
        return;
    startUntitled(QDir(m_workingFolder).filePath(kUntitled), nullptr);
}

// Reads at most the first 64 KiB of the record, one folder per line, trimmed, with blank lines
// skipped; without a record path or file the list is empty.
QStringList FileGroup::untitledFolders() const
{
    QStringList folders;
    QFile file(m_untitledRecord);
    if (!m_untitledRecord.isEmpty() && QFileInfo(m_untitledRecord).isFile() && file.open(QIODevice::ReadOnly))
        for (const QString& line : QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                folders << line.trimmed();
    return folders;
}

// Writes only when the list differs from the record on disk; QSaveFile replaces the record only on
// commit, so an interrupted write leaves the previous one. A failed write is ignored.
void FileGroup::writeUntitledFolders(const QStringList& folders) const
{
    if (m_untitledRecord.isEmpty() || folders == untitledFolders())
        return;
    // Only a help to find untitled work again: the working folder is looked at all the same.
    QSaveFile file(m_untitledRecord);
    if (file.open(QIODevice::WriteOnly)) {
        file.write((folders.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        file.commit();
    }
}

// Looks in every folder of the record and in the current working folder, each once by samePath.
// Folders holding all required working files under "Unbenannt" are kept in the record, the others
// are dropped from it when it is rewritten. The group open here is kept but not offered, and so is
// one whose lock cannot be taken.
QList<FileGroup::UntitledWork> FileGroup::untitledWorkLeft() const
{
    QStringList folders = untitledFolders();
    folders << m_workingFolder;
    QList<UntitledWork> found;
    QStringList kept;
    for (const QString& entry : folders) {
        const QString folder = QFileInfo(entry).absoluteFilePath();
        if (std::any_of(kept.begin(), kept.end(), [&](const QString& k) { return samePath(k, folder); }))
            continue;
        const QString base = QDir(folder).filePath(kUntitled);
        if (!workingFilesLeftBehind(base))
            continue;
        kept << folder;
        if (isOpen() && samePath(base, m_base))
            continue;
        // Another program working on it holds its lock; the lock of one that ended is stale.
        GroupLock probe;
        if (!probe.acquire(base, base + QStringLiteral(".R04")))
            continue;
        found.append({folder, lastChange(base)});
    }
    writeUntitledFolders(kept);
    return found;
}

// Asks for each left-behind group whose lock can be taken. No deletes its working files and
// journal and goes on to the next; Cancel postpones all further offers; Yes closes the current
// group, and a refused close also postpones. The result tells open() and newGroup() whether they
// may go on with their own work.
FileGroup::UntitledOffer FileGroup::offerUntitledWork()
{
    for (const UntitledWork& left : untitledWorkLeft()) {
        const QString base = QDir(left.folder).filePath(kUntitled);
        GroupLock lock;
        if (!lock.acquire(base, base + QStringLiteral(".R04")))
            continue;
        const QString text =
            QStringLiteral("Eine neue Datei-Gruppe, die noch nie unter einem Namen gespeichert wurde, hat im "
                           "Ordner\r\"%1\"\rungesicherte Arbeitsdateien hinterlassen%2.\r"
                           "Luvora wurde beim letzten Mal nicht ordnungsgemäß beendet.\r\r"
                           "Möchten Sie mit diesen Daten weiterarbeiten?\r\r"
                           "Ja: die Daten werden als \"Unbenannt.R04\" geöffnet (bitte danach unter einem Namen "
                           "speichern).\r"
                           "Nein: die Arbeitsdateien werden gelöscht.\r"
                           "Abbrechen: die Arbeitsdateien bleiben liegen; Sie werden später wieder gefragt.")
                .arg(QDir::toNativeSeparators(left.folder), changedText(left.changed));
        const Answer answer = m_prompter.ask(MessageKind::Confirmation, text, Buttons::YesNoCancel);
        if (answer == Answer::No) {
            for (const TableId id : DataModule::groupTables())
                removeTableFile(workingFile(base, id));
            removeTableFile(workingJournal(base));
            continue;
        }
        if (answer != Answer::Yes)
            return UntitledOffer::Postponed;
        close();
        if (isOpen() || isModified())
            return UntitledOffer::Postponed;
        startUntitled(base, &lock);
        return isOpen() ? UntitledOffer::Recovered : UntitledOffer::Postponed;
    }
    return UntitledOffer::NothingTaken;
}

// With a held lock the group is recovered from its working files; without one, fresh tables and
// journal are created under base after old ones are removed. The folder is added to the untitled
// record unless samePath finds it there already.
void FileGroup::startUntitled(const QString& base, GroupLock* held)
{
    m_fileName.clear();
    if (held)
        m_lock = std::move(*held);
    else if (!lockGroup(m_lock, base, base + QStringLiteral(".R04")))
        return;
    m_untitled = true;
    m_base = base;
    m_hooks.resetGroupState();
    m_dm.marks() = GroupMarks{};
    m_dm.setModified(false);
    QStringList folders = untitledFolders();
    const QString folder = QFileInfo(base).absolutePath();
    if (!std::any_of(folders.begin(), folders.end(), [&](const QString& f) { return samePath(f, folder); }))
        writeUntitledFolders(folders << folder);

    m_recovered = held != nullptr;
    QString failed;
    bool ok = true;
    if (m_recovered) {
        ok = openTables(failed);
        if (ok)
            openJournal();
    } else {
        // The old journal file goes before openJournal, which then finds none and creates an empty
        // one.
        removeTableFile(workingJournal(m_base));
        openJournal();
        // The loop goes on after a failed table, so failed names the last table that could not be
        // created.
        for (const TableId id : DataModule::groupTables()) {
            const QString path = m_base + DataModule::groupSuffixLetter(id) + QStringLiteral(".db");
            try {
                removeTableFile(path);
                m_dm.table(id).create(path);
                m_dm.openViews(id);
            } catch (const StoreError&) {
                failed = path;
                ok = false;
            }
        }
    }
    m_hooks.reopenMasters();
    if (!ok) {
        m_prompter.warning(
            QStringLiteral("Beim Erzeugen der neuen Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
        m_dm.setModified(false);
        m_untitled = false;
        close();
        return;
    }
    View& header = m_dm.Regatta();
    // Runs for a new group and for a recovered one without a header row, so each untitled group
    // has a header; the Resume guard resumes the journal even when the defaults callback throws.
    if (!m_recovered || header.isEmpty()) {
        // The header a new group starts with is its first state, not an action to undo.
        m_dm.journal().suspend();
        struct Resume {
            Journal& journal;
            ~Resume() { journal.resume(); }
        } resume{m_dm.journal()};
        if (header.isEmpty())
            header.insert();
        else
            header.edit();
        if (m_defaults)
            m_defaults(header);
        if (header.text(QStringLiteral("Sprache")).isEmpty())
            header.setValue(QStringLiteral("Sprache"), QStringLiteral("Deutsch"));
        header.post();
    }
    m_dm.marks().headerPosted = true;
    setTitle(QStringLiteral("Unbenannt.r04"));
    m_dm.setModified(m_recovered);
    setUpWorkspace();
}

// Without a record the save never completed, so only temp files go, under the case-matched and the
// plain ".<letter>04" spelling. With a record every "+name" line moves "name.tmp~" over "name"
// while that temp file still exists, and every "-name" line removes that file. Example:
// "+Kiel.S04" moves "Kiel.S04.tmp~" over "Kiel.S04". The record is removed only when all of this
// succeeded; otherwise it stays for the next try, the user is told and the caller stops.
bool FileGroup::finishInterruptedSave(const QString& base)
{
    const QString record = saveRecord(base);
    if (!QFileInfo::exists(record)) {
        // Interrupted before every file was complete: the group files are still the earlier save.
        for (const TableId id : DataModule::groupTables()) {
            QFile::remove(pendingFile(groupFile(base, id)));
            QFile::remove(
                pendingFile(base + QStringLiteral(".") + DataModule::groupSuffixLetter(id) + QStringLiteral("04")));
        }
        QFile::remove(pendingFile(journalFile(base)));
        return true;
    }
    // Interrupted while the complete files were put in place: the rest of them follow.
    QFile file(record);
    bool ok = QFileInfo(record).isFile() && file.open(QIODevice::ReadOnly);
    const QStringList lines =
        ok ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    file.close();
    const QDir folder = QFileInfo(base).absoluteDir();
    for (const QString& line : lines) {
        // mid(1) drops the leading "+" or "-", leaving the bare file name, which is taken in the
        // group's folder.
        const QString target = folder.filePath(line.mid(1));
        if (line.startsWith(QLatin1Char('-')))
            QFile::remove(target);
        else if (QFileInfo::exists(pendingFile(target)))
            ok = putInPlace(pendingFile(target), target) && ok;
    }
    if (ok && !QFile::remove(record))
        ok = false;
    if (!ok)
        m_prompter.error(QStringLiteral("Das unterbrochene Speichern der Datei-Gruppe  \"%1\"  konnte nicht "
                                        "abgeschlossen werden!\rBitte prüfen Sie, ob das Verzeichnis beschreibbar ist.")
                             .arg(base + QStringLiteral(".R04")));
    return ok;
}

// With dropCrew, a group without crew working file and crew rows also removes the crew file under
// the target name. Each table's working file must be open, unreplaced and hold exactly the rows in
// memory; its copy in the temp file must then pass a sync and the same row count. The journal copy
// needs only the sync. The record lists "+name" for each file to put in place, then "-name" for
// each removal.
bool FileGroup::storeGroupFiles(const QString& targetBase, bool dropCrew)
{
    // Every file is written beside its target first and checked against the rows held; a record
    // then says that all are complete, and only then are they put in place. An interrupted save
    // is finished as a whole at the next open, so the group is never a mix of two saves.
    const QString shown = targetBase + QStringLiteral(".R04");
    if (!finishInterruptedSave(targetBase))
        return false;
    struct Pending {
        QString temp;
        QString target;
    };
    std::vector<Pending> pending;
    QStringList removals;
    QString lostFile;
    bool ok = true;
    for (const TableId id : DataModule::groupTables()) {
        Table& table = m_dm.table(id);
        const QString source = workingFile(id);
        const QString target = groupFile(targetBase, id);
        if (id == TableId::Crew && !QFileInfo::exists(source) && table.rowCount() == 0) {
            if (dropCrew)
                removals << target;
            continue;
        }
        if (!table.isOpen() || table.fileReplaced() || rowsInFile(source, table.name()) != table.rowCount()) {
            // Deleted or replaced behind the program's back: its copy would not be what the user sees.
            lostFile = source;
            ok = false;
            break;
        }
        // The copy is made from the open table file, which keeps its keys; the copy has none.
        const QString temp = pendingFile(target);
        QFile::remove(temp);
        bool copied = false;
        // A directory under the target's name would block the later rename, so the copy is not
        // even made and the save fails.
        if (!QFileInfo(target).isDir()) {
            try {
                table.storeCopy(temp);
                copied = true;
            } catch (const StoreError&) {
            }
        }
        if (!copied || !platform::syncToDisk(temp) || rowsInFile(temp, table.name()) != table.rowCount()) {
            ok = false;
            QFile::remove(temp);
            break;
        }
        pending.push_back({temp, target});
    }
    if (ok && m_dm.journal().isOpen()) {
        // The journal goes with the tables; it holds the actions of the state stored.
        const QString target = journalFile(targetBase);
        const QString temp = pendingFile(target);
        QFile::remove(temp);
        bool copied = false;
        if (!QFileInfo(target).isDir()) {
            try {
                m_dm.journal().storeCopy(temp);
                copied = true;
            } catch (const StoreError&) {
            }
        }
        if (!copied || !platform::syncToDisk(temp)) {
            ok = false;
            QFile::remove(temp);
        } else {
            pending.push_back({temp, target});
        }
    }
    if (ok) {
        QStringList lines;
        for (const Pending& p : pending)
            lines << QLatin1Char('+') + QFileInfo(p.target).fileName();
        for (const QString& r : removals)
            lines << QLatin1Char('-') + QFileInfo(r).fileName();
        // The record is synced before the first rename, so once any file has moved a record is on
        // disk to finish the rest; a record that could not be written and synced is removed again.
        ok = platform::writeWholeFile(saveRecord(targetBase), lines.join(QLatin1Char('\n')).toUtf8() + '\n') &&
             platform::syncToDisk(saveRecord(targetBase));
        if (!ok)
            QFile::remove(saveRecord(targetBase));
    }
    if (!ok) {
        for (const Pending& p : pending)
            QFile::remove(p.temp);
        if (!lostFile.isEmpty())
            m_prompter.error(QStringLiteral("Die Arbeitsdatei  \"%1\"  fehlt oder passt nicht zu den Daten in Luvora\r"
                                            "(wurde sie von einem anderen Programm gelöscht oder ersetzt?).\r"
                                            "Die Datei-Gruppe  \"%2\"  wurde  n i c h t  gespeichert.\r"
                                            "Ihre Änderungen bleiben erhalten; bitte speichern Sie erneut.")
                                 .arg(lostFile, shown));
        else
            m_prompter.error(
                QStringLiteral("Die Datei-Gruppe  \"%1\"  konnte nicht gespeichert werden!\r"
                               "Bitte prüfen Sie, ob das Verzeichnis beschreibbar ist und genug Platz hat.\r"
                               "Ihre Änderungen bleiben erhalten und sind noch  n i c h t  gesichert.")
                    .arg(shown));
        return false;
    }
    // A failed rename stops the loop and leaves the remaining temp files and the record for
    // finishInterruptedSave. m_afterFileStored sees each target right after it is in place.
    for (const Pending& p : pending) {
        if (!putInPlace(p.temp, p.target)) {
            ok = false;
            break;
        }
        if (m_afterFileStored)
            m_afterFileStored(p.target);
    }
    for (const QString& r : removals)
        ok = ok && (!QFileInfo::exists(r) || QFile::remove(r));
    // The record is removed only when every rename and removal succeeded.
    ok = ok && QFile::remove(saveRecord(targetBase));
    if (!ok)
        // The record stays: the next open puts the remaining files in place.
        m_prompter.error(QStringLiteral("Die Datei-Gruppe  \"%1\"  konnte nicht vollständig gespeichert werden!\r"
                                        "Bitte prüfen Sie, ob das Verzeichnis beschreibbar ist.\r"
                                        "Ihre Änderungen bleiben erhalten und sind noch  n i c h t  gesichert.")
                             .arg(shown));
    return ok;
}

// A base named "Unbenannt" is handled as untitled and goes to saveAs(). resumeTables runs after
// every store attempt, so a table found missing or replaced is reattached or rebuilt from its
// rows; if that fails, the group closes without asking to save. The modified flag clears only
// after a complete store.
void FileGroup::save()
{
    m_hooks.finishPendingWork();
    if (!isOpen() || !m_dm.postAll())
        return;
    if (QFileInfo(m_base).fileName() == kUntitled) {
        saveAs();
        return;
    }
    const bool stored = storeGroupFiles(m_base);
    QString failed;
    if (!resumeTables(failed)) {
        m_prompter.warning(QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
        m_dm.setModified(false);
        close();
        return;
    }
    setTitle(m_fileName);
    if (stored) {
        m_dm.setModified(false);
        m_recovered = false;
    }
}

// Returns true once the files are stored under the new name, even when reopening the tables
// afterwards failed and closed the group; false when nothing was stored.
bool FileGroup::saveAs()
{
    m_hooks.finishPendingWork();
    if (!isOpen() || !m_dm.postAll())
        return false;
    m_closePermitted = true;
    const auto chosen = m_dialogs.saveFile({QStringLiteral("Datei-Gruppe Speichern unter..."), kDialogFilter,
                                            m_saveFolder, m_untitled ? QString() : m_fileName});
    if (!chosen || chosen->isEmpty())
        return false;
    // Drive A: is the diskette drive; the rule is harmless where paths have no drive letters.
    if (chosen->size() >= 2 && chosen->at(0).toUpper() == QLatin1Char('A') && chosen->at(1) == QLatin1Char(':')) {
        m_prompter.error(QStringLiteral(
            "Das Speichern der Dateigruppe mit \"Speichern unter..\" auf ein\rDiskettenlaufwerk ist nicht möglich!"
            "\r\rBitte schließen Sie die Dateigruppe in Luvora, und kopieren Sie\rdann die Dateigruppe (5 oder 6 "
            "Dateien) mit dem Explorer auf die Diskette."));
        return false;
    }
    // Without a ".r04" suffix in any case ".R04" is appended, so "Kiel" becomes "Kiel.R04" while
    // "Kiel.r04" stays.
    QString path = QFileInfo(*chosen).absoluteFilePath();
    if (!path.endsWith(QStringLiteral(".r04"), Qt::CaseInsensitive))
        path += QStringLiteral(".R04");
    // A group under the new name that another program has open is left alone.
    GroupLock newLock;
    // resolveCase only changes letter case, so the length of path still cuts exactly its
    // four-character suffix.
    const QString targetBase = resolveCase(path).left(path.size() - 4);
    // Saving under the current group's own name needs no second lock; the one in m_lock covers it.
    const bool sameGroup = samePath(targetBase, m_base);
    if (!sameGroup && !lockGroup(newLock, targetBase, resolveCase(path))) {
        if (m_untitled)
            m_fileName.clear();
        return false;
    }
    // The question appears only for an existing file that is not the current group's own file.
    if (existsAnyCase(path) && !samePath(resolveCase(path), m_fileName)) {
        if (m_prompter.ask(MessageKind::Warning, kOverwrite, Buttons::YesNo) != Answer::Yes) {
            if (m_untitled)
                m_fileName.clear();
            m_closePermitted = false;
            return false;
        }
    }
    path = resolveCase(path);
    const QString folder = QFileInfo(path).absolutePath();
    m_openFolder = folder;
    m_saveFolder = folder;

    const QString newBase = path.left(path.size() - 4);
    // A crew file of an older group under the new name does not belong to this one.
    if (!storeGroupFiles(newBase, true)) {
        QString failed;
        // After a failed store the group stays under its old name; resumeTables still runs because
        // the store may have stopped on a table it found lost.
        if (!resumeTables(failed)) {
            m_prompter.warning(QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
            m_dm.setModified(false);
            close();
        }
        return false;
    }
    if (!sameGroup) {
        // The working files move to the new name with their keys; working files left there by an
        // earlier session under that name go first. A table that cannot move gets a new working
        // file from its rows below.
        for (const TableId id : DataModule::groupTables())
            removeTableFile(workingFile(newBase, id));
        for (const TableId id : DataModule::groupTables()) {
            Table& table = m_dm.table(id);
            if (!table.isOpen())
                continue;
            try {
                // Failures are ignored: resumeTables below finds that such a table's path differs
                // from the new working file and rebuilds the file from its rows.
                table.moveFile(newBase + DataModule::groupSuffixLetter(id) + QStringLiteral(".db"));
            } catch (const StoreError&) {
            }
        }
        removeTableFile(workingJournal(newBase));
        if (m_dm.journal().isOpen()) {
            try {
                m_dm.journal().moveFile(workingJournal(newBase));
            } catch (const StoreError&) {
                // Goes on in a fresh journal under the new name.
                m_dm.journal().closeForRemoval();
                try {
                    m_dm.journal().create(workingJournal(newBase));
                } catch (const StoreError&) {
                }
            }
        }
        // m_base still names the old group here, so this removes the working files left under the
        // old name, and the old journal file unless the journal still runs on it.
        deleteWorkingFiles();
        // Run inside the guard, so a failed copy of the publication file is reported without
        // stopping the move to the new name.
        m_report.guard(platform::errorstep::kCopyGroup, [&] { carrySideFiles(m_base, newBase); });
        m_base = newBase;
        // The lock on the new name replaces the old group's lock in m_lock.
        m_lock = std::move(newLock);
    }
    m_fileName = path;
    m_untitled = false;
    m_recovered = false;
    QString failed;
    if (!resumeTables(failed)) {
        m_prompter.warning(QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
        m_dm.setModified(false);
        close();
        return true;
    }
    setTitle(m_fileName);
    m_dm.setModified(false);
    return true;
}

// The journal's working file stays when the open journal still runs on it.
void FileGroup::deleteWorkingFiles()
{
    for (const TableId id : DataModule::groupTables())
        removeTableFile(workingFile(id));
    if (!m_dm.journal().isOpen() || !samePath(m_dm.journal().path(), workingJournal(m_base)))
        removeTableFile(workingJournal(m_base));
}

// Sets m_cancelled whenever the group has to stay open: edits that cannot be posted, Cancel at the
// question, a failed save under a name, or a failed store. Yes on an untitled group goes through
// saveAs(); on a named group the store is made just before the tables close. No discards the
// changes. With m_closePermitted false the tables stay open and the flag is set back to true, so
// it holds back one close only.
void FileGroup::close()
{
    m_hooks.finishPendingWork();
    m_cancelled = false;
    if (isOpen()) {
        // Taken before posting and closing, so the crew file check at the end sees the crew table
        // as it was while open.
        const bool crewExisted = m_dm.table(TableId::Crew).isOpen();
        const bool crewEmpty = crewExisted && m_dm.crewRowsEmpty();
        bool posted = false;
        m_report.guard(platform::errorstep::kPostEdits, [&] { posted = m_dm.postAll(); });
        if (!posted) {
            // A row the rules refused keeps its input; the group stays open for the correction.
            m_cancelled = true;
            return;
        }
        bool storeAfterClose = false;
        if (isModified()) {
            const QString name = m_untitled ? QStringLiteral("Unbenannt.R04") : QFileInfo(m_fileName).fileName();
            const Answer answer = m_prompter.confirm(
                QStringLiteral("Daten in  '%1'  geändert und  n i c h t  gesichert!   Sichern?").arg(name),
                Buttons::YesNoCancel);
            if (answer == Answer::Cancel) {
                m_cancelled = true;
                return;
            }
            if (answer == Answer::Yes) {
                if (m_untitled) {
                    if (!saveAs()) {
                        // Not stored: the group stays open and modified.
                        m_closePermitted = true;
                        m_cancelled = true;
                        return;
                    }
                } else {
                    storeAfterClose = true;
                }
            } else {
                m_untitled = false;
                m_dm.setModified(false);
            }
        }
        if (m_closePermitted) {
            if (storeAfterClose) {
                if (!storeGroupFiles(m_base)) {
                    // Keep the group open with its unsaved work.
                    QString failed;
                    if (!resumeTables(failed))
                        m_prompter.warning(
                            QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
                    m_cancelled = true;
                    return;
                }
                m_dm.setModified(false);
            }
            closeTables();
        }
        if (!isModified() && m_closePermitted) {
            deleteWorkingFiles();
            // The crew group file is removed when no class needs more than three crew and the crew
            // table had been open but held no rows.
            if (m_dm.classSettings().largestCrewSize() < 4 && crewExisted && crewEmpty)
                QFile::remove(groupFile(TableId::Crew));
            m_hooks.hideFinishOrderWindow();
            m_hooks.resetGroupState();
            m_dm.classSettings().clear();
            m_base.clear();
            m_lock.release();
            m_fileName.clear();
            m_untitled = false;
            m_recovered = false;
            setTitle(QString());
        } else if (!m_closePermitted) {
            m_closePermitted = true;
        }
    } else {
        m_dm.setModified(false);
    }
    // Also runs when no group was open at all, so every close() that leaves nothing open emits
    // openChanged(false).
    if (!isOpen()) {
        m_hooks.groupClosed();
        emit openChanged(false);
    }
}

bool FileGroup::checkProgramFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // Accepted only when the path is non-empty and names a readable directory; anything else is
    // reported and refused.
    if (!folder.isEmpty() && info.isDir() && info.isReadable())
        return true;
    m_prompter.error(
        QStringLiteral("Ein ungültiges Verzeichnis  %1\r  wurde als Database-Name zugeordnet!").arg(folder));
    return false;
}

void FileGroup::ensureCrewTable()
{
    // A crew table is made only for an open group that lacks one and only when some class needs
    // more than three crew; creation, views and fillCrewTable run inside a guard that reports
    // failures.
    if (!isOpen() || m_dm.table(TableId::Crew).isOpen() || m_dm.classSettings().largestCrewSize() <= 3)
        return;
    const QString path = m_base + QStringLiteral("C.db");
    m_report.guard(platform::errorstep::kCreateCrewFile, [&] {
        m_dm.table(TableId::Crew).create(path);
        m_dm.openViews(TableId::Crew);
        m_dm.fillCrewTable();
    });
}

QString FileGroup::publicationFile(const QString& base)
{
    return base + QStringLiteral(".P04");
}

// Nothing happens when both names are one file, since removing the target would remove the source.
// The target is removed first because QFile::copy does not overwrite, and so that no stale file
// stays when the source is missing.
void FileGroup::carrySideFiles(const QString& fromBase, const QString& toBase)
{
    const QString from = publicationFile(fromBase);
    const QString to = publicationFile(toBase);
    if (samePath(from, to))
        return;
    QFile::remove(to);
    if (QFileInfo(from).isFile() && !QFile::copy(from, to))
        throw StoreError(QStringLiteral("Die Datei %1 konnte nicht kopiert werden").arg(to));
}

// Stores a copy of the open group beside it under "<base><suffix>", adding "_2", "_3" and so on
// while that name exists in any case or belongs to an open group. Example: base "/r/Kiel" with
// suffix "-x" tries "/r/Kiel-x", then "/r/Kiel-x_2". The group stays open under its own name, and
// resumeTables runs as after any save. The result is the copy's Regatta file, or nothing when
// storing failed.
std::optional<QString> FileGroup::storeCopyBeside(const QString& suffix)
{
    if (!isOpen() || !m_dm.postAll())
        return std::nullopt;
    QString target = m_base + suffix;
    for (int i = 2;
         existsAnyCase(groupFile(target, TableId::Regatta)) || isFileOfAnOpenGroup(groupFile(target, TableId::Regatta));
         ++i)
        target = m_base + suffix + QStringLiteral("_%1").arg(i);
    const bool stored = storeGroupFiles(target, true) &&
                        m_report.guard(platform::errorstep::kCopyGroup, [&] { carrySideFiles(m_base, target); });
    QString failed;
    if (!resumeTables(failed)) {
        m_prompter.warning(QStringLiteral("Beim Öffnen der Datei \"%1\"\rist ein Fehler aufgetreten!").arg(failed));
        m_dm.setModified(false);
        close();
        return std::nullopt;
    }
    if (!stored)
        return std::nullopt;
    return groupFile(target, TableId::Regatta);
}

void FileGroup::copyGroup()
{
    QString source;
    QString target;
    // All choices happen inside the guard; each refusal returns from the lambda with source left
    // empty, which ends copyGroup below.
    const bool chosen = m_report.guard(platform::errorstep::kChooseBackupSource, [&] {
        const auto from = m_dialogs.openFile({QStringLiteral("Datei-Gruppe kopieren/sichern: Quelle wählen..."),
                                              kDialogFilter, m_backupSourceFolder, QString()});
        if (!from || !QFileInfo::exists(*from))
            return;
        const QString src = QFileInfo(*from).absoluteFilePath();
        if (isOpen() && samePath(src, groupFile(TableId::Regatta))) {
            m_prompter.error(QStringLiteral("Die zu kopierende Datei-Gruppe ist geöffnet!\rBitte schliessen Sie die "
                                            "Datei-Grupe in Luvora und wiederholen Sie dann den Kopiervorgang."));
            return;
        }
        const auto to = m_dialogs.saveFile({QStringLiteral("Datei-Gruppe kopieren/sichern: Ziel wählen..."),
                                            kDialogFilter, m_backupTargetFolder, QFileInfo(src).fileName()});
        if (!to || to->isEmpty())
            return;
        QString dst = QFileInfo(*to).absoluteFilePath();
        if (!dst.endsWith(QStringLiteral(".r04"), Qt::CaseInsensitive))
            dst += QStringLiteral(".R04");
        if (samePath(src, dst)) {
            m_prompter.error(QStringLiteral("Die Datei  %1\rkann nicht unter gleichem Namen in das gleiche Verzeichnis "
                                            "kopiert werden!\rQuell-Datei und Ziel-Datei sind gleich!")
                                 .arg(src));
            return;
        }
        if (isFileOfAnOpenGroup(dst)) {
            m_prompter.error(QStringLiteral("Die Datei-Gruppe  \"%1\"  ist geöffnet und kann nicht überschrieben "
                                            "werden!\rBitte schliessen Sie die Datei-Gruppe und wiederholen Sie dann "
                                            "den Kopiervorgang.")
                                 .arg(dst));
            return;
        }
        if (existsAnyCase(dst) && m_prompter.ask(MessageKind::Warning, kOverwrite, Buttons::YesNo) != Answer::Yes)
            return;
        m_backupSourceFolder = QFileInfo(src).absolutePath();
        m_backupTargetFolder = QFileInfo(dst).absolutePath();
        source = src;
        target = dst;
    });
    if (!chosen || source.isEmpty())
        return;
    // The source is locked while it is copied, so that no save of another program runs meanwhile;
    // a save of it that was interrupted is finished first.
    const QString sourceBase = source.left(source.size() - 4);
    GroupLock sourceLock;
    if (!lockGroup(sourceLock, sourceBase, source) || !finishInterruptedSave(sourceBase))
        return;
    m_report.guard(platform::errorstep::kCopyGroup, [&] {
        const QString targetBase = target.left(target.size() - 4);
        QString missing;
        for (const TableId id : DataModule::groupTables()) {
            const QString from = groupFile(sourceBase, id);
            const QString to = groupFile(targetBase, id);
            // A missing crew file is skipped quietly; any other missing file is remembered, the
            // files found are still copied, and all target group files are removed again at the
            // end.
            if (!QFileInfo(from).isFile()) {
                if (id != TableId::Crew)
                    missing = from;
                continue;
            }
            // Copies keep the file's date and time, as a backup should.
            QFile::remove(to);
            // QFile::copy does not overwrite, hence the removal first; the source's modification
            // time is then set on the copy.
            if (!QFile::copy(from, to))
                throw StoreError(QStringLiteral("Die Datei %1 konnte nicht kopiert werden").arg(to));
            QFile copy(to);
            if (copy.open(QIODevice::ReadWrite)) {
                copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
                copy.close();
            }
        }
        // The journal goes along when there is one; an old one under the target's name does not
        // belong to the copy.
        QFile::remove(journalFile(targetBase));
        // The journal and the publication file are copied only when no group file was missing.
        if (missing.isEmpty() && QFileInfo(journalFile(sourceBase)).isFile() &&
            !QFile::copy(journalFile(sourceBase), journalFile(targetBase)))
            throw StoreError(QStringLiteral("Die Datei %1 konnte nicht kopiert werden").arg(journalFile(targetBase)));
        if (missing.isEmpty())
            carrySideFiles(sourceBase, targetBase);
        if (!missing.isEmpty()) {
            m_prompter.error(QStringLiteral("Die zu kopierende Datei \r%1\rwurde nicht gefunden!").arg(missing));
            for (const TableId id : DataModule::groupTables())
                QFile::remove(groupFile(targetBase, id));
        }
    });
}

// Deletes a group chosen in a dialog, after a question that defaults to No; the open group is
// refused, and so is one whose lock cannot be taken. Removed are the chosen file, each group file
// with its temp file, the journal with its temp file, the save record and the publication file.
void FileGroup::deleteGroup()
{
    const auto chosen =
        m_dialogs.openFile({QStringLiteral("Datei-Gruppe löschen..."), kDialogFilter, m_openFolder, QString()});
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = resolveCase(QFileInfo(*chosen).absoluteFilePath());
    if (isOpen() && samePath(path, groupFile(TableId::Regatta))) {
        m_prompter.error(
            QStringLiteral("Die zu löschende Regatta-Datei ist geöffnet!\rBitte schliessen Sie die Datei und "
                           "wiederholen Sie dann den Löschvorgang."));
        return;
    }
    if (!QFileInfo::exists(path))
        return;
    const QString base = path.left(path.size() - 4);
    GroupLock lock;
    if (!lockGroup(lock, base, path))
        return;
    if (m_prompter.askWithDefault(MessageKind::Warning,
                                  QStringLiteral("Wollen Sie die Datei \"%1\" wirklich löschen?").arg(path),
                                  Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    QFile::remove(path);
    for (const TableId id : DataModule::groupTables()) {
        QFile::remove(pendingFile(groupFile(base, id)));
        QFile::remove(groupFile(base, id));
    }
    QFile::remove(pendingFile(journalFile(base)));
    QFile::remove(journalFile(base));
    QFile::remove(saveRecord(base));
    QFile::remove(publicationFile(base));
}

} // namespace store
