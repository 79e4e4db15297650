/*
 * Manages one sailors master file through the DataModule's Stamm table and view, next to the
 * entries view SeSta of the open group. The file commands close the master first and then reopen
 * it through openMaster, which reports format errors and leaves the master closed on any failure.
 * Commands arrive by name through runCommand, which re-checks commandEnabled; that check depends
 * on whether the master is open, the mode and the two selection vectors of row ids. Transfers copy
 * the shared fields between the two views, each step inside m_report.guard so that a failing step
 * cancels the pending edit. After changing files, mode, order or selections the methods emit
 * changed.
 */
#include "StammTab.h"

#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/FileDialogs.h"
#include "platform/Prompter.h"
#include "store/Keys.h"
#include "store/OutputWriter.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace entry {

namespace {

// The filter pairs a description with a pattern, separated by a bar, and is used by the new,
// save-as, open and delete dialogs.
const QString kFilter = QStringLiteral("Segler-Stammdaten (*.db)|*.db");
// saveAsTo asks this only when the target exists and is not the freshly created unnamed file
// itself.
const QString kOverwrite = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");

// Used for paths in messages and in the panel caption; on Windows "C:/x/a.db" is shown as
// "C:\x\a.db".
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Absolute paths make relative and absolute spellings of one file match; the comparison is
// case-sensitive string equality and does not resolve links.
bool samePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The fields an entry and a master row share, copied as they are in both directions.
const QStringList& sharedFields()
{
    // Built once on first use. Names, Nat, SNr and the keys are not listed; each transfer
    // direction sets them itself.
    static const QStringList fields{
        QStringLiteral("YachtName"),  QStringLiteral("StmJG"),     QStringLiteral("StmJGL"),
        QStringLiteral("StmClub"),    QStringLiteral("StmDSV"),    QStringLiteral("VschName"),
        QStringLiteral("VschVName"),  QStringLiteral("VschJG"),    QStringLiteral("VschJGL"),
        QStringLiteral("VschClub"),   QStringLiteral("VschDSV"),   QStringLiteral("Vsch2Name"),
        QStringLiteral("Vsch2VName"), QStringLiteral("Vsch2JG"),   QStringLiteral("Vsch2JGL"),
        QStringLiteral("Vsch2Club"),  QStringLiteral("Vsch2DSV"),  QStringLiteral("Boot"),
        QStringLiteral("Ystck"),      QStringLiteral("YstckK"),    QStringLiteral("YKGrund"),
        QStringLiteral("StmStrasse"), QStringLiteral("StmPLZOrt"), QStringLiteral("StmTel"),
        QStringLiteral("StmEMail"),   QStringLiteral("Sonstiges"),
    };
    return fields;
}

// Shared fields overwrite the target even when the source value is empty. Example: from ILC 0 and
// GPH 550 only GPH is copied, and the target's ILC stays as it was.
void copyShared(const store::View& from, store::View& to)
{
    for (const QString& field : sharedFields())
        to.setValue(field, from.value(field));
    // A rating of zero is no rating: the other side keeps its own.
    for (const QString& field : {QStringLiteral("ILC"), QStringLiteral("GPH")})
        if (from.real(field) != 0)
            to.setValue(field, from.value(field));
}

// The empty suffix removes the file itself, the others its companions; a missing file is skipped
// because the result of QFile::remove is ignored.
void removeFile(const QString& path)
{
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(companion));
}

} // namespace

// The four services are held by reference, so they must outlive the tab; it owns none of them.
StammTab::StammTab(store::DataModule& dm, platform::Prompter& prompter, platform::FileDialogs& dialogs,
                   platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_report(report)
{}

// The path is appended only while the master is open, e.g. "   Segler-Stammdatenbank  -
// [C:\x\a.db]".
QString StammTab::panelCaption() const
{
    QString text = QStringLiteral("   Segler-Stammdatenbank");
    if (masterOpen())
        text += QStringLiteral("  -  [%1]").arg(shown(m_dm.table(store::TableId::Stamm).path()));
    return text;
}

// Both conditions are needed: a table that opened but whose views did not, or vice versa, counts
// as closed.
bool StammTab::masterOpen() const
{
    return m_dm.table(store::TableId::Stamm).isOpen() && m_dm.Stamm().isActive();
}

bool StammTab::entriesOpen() const
{
    // Only the entries view is checked; it is active while a group is open.
    return m_dm.SeSta().isActive();
}

// The ten names runCommand dispatches; commandEnabled answers false for any other name.
QStringList StammTab::commandNames()
{
    return {QStringLiteral("ActStaNew"),         QStringLiteral("ActStaOpen"),   QStringLiteral("ActStaSaveAs"),
            QStringLiteral("ActStaDateiDelete"), QStringLiteral("ActStaEdit"),   QStringLiteral("ActStaMultiSelect"),
            QStringLiteral("ActMultStDelete"),   QStringLiteral("ActStaExport"), QStringLiteral("ActSeToStamm"),
            QStringLiteral("ActStammToSe")};
}

bool StammTab::commandEnabled(const QString& name) const
{
    // New, open and file deletion work without an open master; every other command needs one.
    if (name == QLatin1String("ActStaNew") || name == QLatin1String("ActStaOpen") ||
        name == QLatin1String("ActStaDateiDelete"))
        return true;
    const bool open = masterOpen();
    if (name == QLatin1String("ActStaSaveAs"))
        return open;
    // Editing, selecting and exporting also need at least one master row.
    if (name == QLatin1String("ActStaEdit") || name == QLatin1String("ActStaMultiSelect") ||
        name == QLatin1String("ActStaExport"))
        return open && !m_dm.Stamm().isEmpty();
    // Deleting rows only in select mode and only with marked master rows.
    if (name == QLatin1String("ActMultStDelete"))
        return open && m_mode == Mode::Select && !m_masterSelection.empty();
    // Both transfers need an open group and a selection on their source side.
    if (name == QLatin1String("ActSeToStamm"))
        return open && entriesOpen() && !m_entrySelection.empty();
    // Master-to-entries is also refused in edit mode.
    if (name == QLatin1String("ActStammToSe"))
        return open && entriesOpen() && !m_masterSelection.empty() && m_mode != Mode::Edit;
    return false;
}

void StammTab::runCommand(const QString& name)
{
    // Re-checking here keeps a stale menu state or a direct call from running a disabled command;
    // unknown names fall through and do nothing.
    if (!commandEnabled(name))
        return;
    if (name == QLatin1String("ActStaNew"))
        newFile();
    else if (name == QLatin1String("ActStaOpen"))
        openFile();
    else if (name == QLatin1String("ActStaSaveAs"))
        saveAs();
    else if (name == QLatin1String("ActStaDateiDelete"))
        deleteFile();
    else if (name == QLatin1String("ActStaEdit"))
        setMode(Mode::Edit);
    else if (name == QLatin1String("ActStaMultiSelect"))
        setMode(Mode::Select);
    else if (name == QLatin1String("ActMultStDelete"))
        deleteSelected();
    else if (name == QLatin1String("ActSeToStamm"))
        entriesToMaster();
    else if (name == QLatin1String("ActStammToSe"))
        masterToEntries();
    else if (name == QLatin1String("ActStaExport"))
        exportGrid();
}

void StammTab::closeMaster()
{
    store::View& v = m_dm.Stamm();
    // A pending edit is posted first; if posting fails it is cancelled, so the unsaved change is
    // lost rather than blocking the close.
    if (v.isEditing() && !v.post())
        v.cancel();
    // Views close before the table; an error while closing the table is swallowed so the selection
    // is still cleared.
    m_dm.closeViews(store::TableId::Stamm);
    try {
        m_dm.table(store::TableId::Stamm).close();
    } catch (const store::StoreError&) {
    }
    // The selected row ids belong to the closed file and mean nothing in the next one.
    m_masterSelection.clear();
}

bool StammTab::openMaster(const QString& path)
{
    // Exceptions are caught inside the step so that a FormatError gets its own message and any
    // other std::exception the generic one; ran is false only when guard itself reports the step
    // as failed.
    enum class Failure { None, Format, Unreadable };
    Failure failure = Failure::None;
    const bool ran = m_report.guard(platform::errorstep::kOpenSailorFile, [&] {
        try {
            m_dm.table(store::TableId::Stamm).open(path);
            m_dm.openViews(store::TableId::Stamm);
            // Puts the view on the first row of the newly opened file.
            m_dm.Stamm().first();
        } catch (const store::FormatError&) {
            failure = Failure::Format;
        } catch (const std::exception&) {
            failure = Failure::Unreadable;
        }
    });
    if (failure == Failure::Format)
        m_prompter.error(QStringLiteral("Das Datei-Format von\r\"%1\"\rentspricht  n i c h t  dem Format einer "
                                        "Seglerstammdatei !")
                             .arg(shown(path)));
    else if (failure == Failure::Unreadable)
        m_prompter.error(QStringLiteral("Fehler-Nr.:  753\rBeim Öffnen der Seglerstammdatei\r\"%1\"\rist ein Fehler "
                                        "aufgetreten!\rMöglicherweise hat diese Datei  n i c h t  das Format einer "
                                        "Seglerstammdatei.\rBitte öffnen Sie die gewünschte Seglerstammdatei mit dem "
                                        "Öffnen-Dialog.")
                             .arg(shown(path)));
    // Any failure closes the master again, so no half-opened table or view remains.
    if (!ran || failure != Failure::None) {
        closeMaster();
        return false;
    }
    return true;
}

void StammTab::newFile()
{
    // Remembered so that a failed creation or a cancelled dialog can restore currentFile.
    const QString previous = m_file;
    closeMaster();
    // The unnamed file goes next to the current file, or into the settings folder when no file was
    // ever chosen.
    const QString folder = m_file.isEmpty() ? m_settingsFolder : QFileInfo(m_file).absolutePath();
    const QDir dir(folder);
    int n = 1;
    // Takes the lowest free number: with Unbenannt1.db and Unbenannt2.db present, n ends at 3.
    while (QFileInfo::exists(dir.filePath(QStringLiteral("Unbenannt%1.db").arg(n))))
        ++n;
    const QString fresh = dir.filePath(QStringLiteral("Unbenannt%1.db").arg(n));
    const bool made = m_report.guard(platform::errorstep::kCreateSailorFile, [&] {
        m_dm.table(store::TableId::Stamm).create(fresh);
        m_dm.openViews(store::TableId::Stamm);
    });
    // On failure the partly created file and its companions are removed and currentFile goes back,
    // but the previous master is not reopened.
    if (!made) {
        m_prompter.error(QStringLiteral("Beim Erzeugen einer neuen Segler-Stammdatei\r\"%1\"\rist ein Fehler "
                                        "aufgetreten!")
                             .arg(shown(fresh)));
        closeMaster();
        m_file = previous;
        removeFile(fresh);
        emit changed();
        return;
    }
    // While the dialog is open, currentFile names the unnamed file.
    m_file = fresh;
    const auto chosen = m_dialogs.saveFile(
        {QStringLiteral("Segler-Stammdatei Speichern unter..."), kFilter, folder, QFileInfo(fresh).fileName(), true});
    if (!chosen || chosen->isEmpty()) {
        // Cancelled: the unnamed file goes again.
        closeMaster();
        removeFile(fresh);
        m_file = previous;
        emit changed();
        return;
    }
    // saveAsTo copies the unnamed file to the chosen path, or keeps it when that same path was
    // chosen, and reopens it; its result is ignored here.
    saveAsTo(*chosen, true, fresh);
    emit changed();
}

void StammTab::sortMasterBySailNumber()
{
    // Clicks go File, Ascending, Descending, Ascending, and so on; the file's order never comes
    // back.
    m_masterOrder = m_masterOrder == MasterOrder::Ascending ? MasterOrder::Descending : MasterOrder::Ascending;
    emit changed();
}

void StammTab::sortEntriesBySailNumber()
{
    m_entriesDescending = !m_entriesDescending;
    emit changed();
}

void StammTab::saveAs()
{
    // The dialog starts in the remembered save folder with no name; changed is emitted even when
    // it is cancelled.
    const auto chosen = m_dialogs.saveFile(
        {QStringLiteral("Segler-Stammdatei Speichern unter..."), kFilter, m_folders.save, QString(), true});
    if (chosen && !chosen->isEmpty())
        saveAsTo(*chosen, false, QString());
    emit changed();
}

bool StammTab::saveAsTo(const QString& path, bool newFileMode, const QString& newFile)
{
    // Choosing the unnamed file's own path in new-file mode skips the writability check, the
    // overwrite question and the copy.
    const bool self = newFileMode && samePath(path, newFile);
    if (!self && !store::OutputWriter(m_prompter).check(path))
        return false;
    if (QFileInfo::exists(path) && !self &&
        m_prompter.ask(platform::MessageKind::Warning, kOverwrite, platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    // The copy source is the unnamed file in new-file mode, otherwise the path of the currently
    // open master.
    const QString current = newFileMode ? newFile : m_dm.table(store::TableId::Stamm).path();
    // The master is closed before copying so its file is not held open during the copy.
    bool saved = m_report.guard(platform::errorstep::kCloseSailorForSaveAs, [&] { closeMaster(); });
    // No copy when source and target are the same file, or when an old master file no longer
    // exists; then the target is simply opened.
    if (saved && !samePath(current, path) && (newFileMode || QFileInfo::exists(current))) {
        saved = m_report.guard(platform::errorstep::kCopySailorFile, [&] {
            // The target and its companions are removed first because QFile::copy does not
            // overwrite an existing file.
            removeFile(path);
            if (!QFile::copy(current, path))
                throw store::StoreError(QStringLiteral("Die Datei %1 lässt sich nicht kopieren").arg(current));
        });
        // In new-file mode the unnamed file goes whether or not the copy succeeded.
        if (newFileMode)
            removeFile(newFile);
    }
    // A failed close or copy leaves the master closed and currentFile unchanged.
    if (!saved) {
        closeMaster();
        return false;
    }
    m_file = path;
    // Both the open and save folders follow the saved file; the remove and export folders stay.
    m_folders.open = m_folders.save = QFileInfo(path).absolutePath();
    return openMaster(path);
}

void StammTab::openFile()
{
    std::optional<QString> chosen;
    // The dialog call runs inside guard; if it fails, the message names the current file and the
    // master is closed.
    const bool asked = m_report.guard(platform::errorstep::kChooseSailorFile, [&] {
        chosen =
            m_dialogs.openFile({QStringLiteral("Segler-Stammdatei öffnen..."), kFilter, m_folders.open, QString()});
    });
    if (!asked) {
        m_prompter.error(QStringLiteral("Fehler-Nr.:  751\rBeim Öffnen der Seglerstammdatei\r\"%1\"\rist ein Fehler "
                                        "aufgetreten!")
                             .arg(shown(m_file)));
        closeMaster();
        emit changed();
        return;
    }
    // A cancelled dialog changes nothing.
    if (!chosen || chosen->isEmpty()) {
        emit changed();
        return;
    }
    const QString path = *chosen;
    if (!QFileInfo::exists(path)) {
        // The previous file stays the current one.
        if (m_shown)
            m_prompter.warning(
                QStringLiteral("Die Seglerstammdatei\r\"%1\"\rwurde  n i c h t  gefunden!").arg(shown(path)));
        emit changed();
        return;
    }
    // currentFile and the folders take the new path before opening, so they keep it even when
    // openMaster then fails.
    m_file = path;
    m_folders.open = m_folders.save = QFileInfo(path).absolutePath();
    // The guard result is ignored: openMaster is tried even when closing reported an error.
    m_report.guard(platform::errorstep::kCloseSailorFile, [&] { closeMaster(); });
    openMaster(path);
    emit changed();
}

void StammTab::deleteFile()
{
    // Starts in the remembered remove folder; the confirmation defaults to No.
    const auto chosen =
        m_dialogs.openFile({QStringLiteral("Segler-Stammdatei löschen..."), kFilter, m_folders.remove, QString()});
    if (!chosen || chosen->isEmpty()) {
        emit changed();
        return;
    }
    const QString path = *chosen;
    if (m_prompter.askWithDefault(
            platform::MessageKind::Warning,
            QStringLiteral("Soll die Segler-Stammdatei\r\"%1\"\rgelöscht werden?").arg(shown(path)),
            platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes) {
        emit changed();
        return;
    }
    // The remove folder is remembered once deletion is confirmed, whether or not it then succeeds.
    m_folders.remove = QFileInfo(path).absolutePath();
    // The open master is closed first when it is the file to be deleted, so that its file is
    // released.
    if (masterOpen() && samePath(m_dm.table(store::TableId::Stamm).path(), path))
        closeMaster();
    if (!QFileInfo::exists(path)) {
        m_prompter.warning(
            QStringLiteral("Die zu löschende Segler-Stammdatei\r\"%1\"\rwurde  n i c h t  gefunden!").arg(shown(path)));
    } else {
        const bool removed = m_report.guard(platform::errorstep::kDeleteSailorFile, [&] {
            if (!QFile::remove(path))
                throw store::StoreError(QStringLiteral("Die Datei %1 lässt sich nicht löschen").arg(path));
        });
        // After the main file is gone, its companions are removed as well.
        if (removed)
            removeFile(path);
        else
            m_prompter.warning(QStringLiteral("Beim Löschen der Seglerstamm-Datei\r\"%1\"\rist ein Fehler aufgetreten!")
                                   .arg(shown(path)));
    }
    emit changed();
}

void StammTab::setMode(Mode mode)
{
    // A pending edit must be posted before the mode changes; if posting fails the mode stays and
    // changed is still emitted so the view redraws.
    if (masterOpen() && m_dm.Stamm().isEditing() && !m_dm.Stamm().post()) {
        emit changed();
        return;
    }
    m_mode = mode;
    // Edit mode keeps only the first marked row: {7, 3, 9} becomes {7}.
    if (m_mode == Mode::Edit && m_masterSelection.size() > 1)
        // Erased, not resized: resize(1) makes an optimising GCC 12 warn of an append it cannot rule out.
        m_masterSelection.erase(m_masterSelection.begin() + 1, m_masterSelection.end());
    emit changed();
}

void StammTab::setMasterSelection(std::vector<store::RowId> rows)
{
    // The vector is taken by value and moved in, replacing the whole selection.
    m_masterSelection = std::move(rows);
    emit changed();
}

void StammTab::setEntrySelection(std::vector<store::RowId> rows)
{
    m_entrySelection = std::move(rows);
    emit changed();
}

void StammTab::deleteSelected()
{
    // Confirmation defaults to No; any other answer leaves rows and selection untouched.
    if (m_prompter.askWithDefault(platform::MessageKind::Confirmation,
                                  QStringLiteral("Möchten Sie die markierten Datensätze löschen ?"),
                                  platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes)
        return;
    if (masterOpen()) {
        store::View& v = m_dm.Stamm();
        // Iterates a copy, so a selection replaced during the removals does not disturb the loop;
        // rows that no longer exist are skipped.
        for (const store::RowId id : std::vector<store::RowId>(m_masterSelection))
            if (v.gotoRow(id))
                v.remove();
    }
    // Cleared even when the master was closed in the meantime.
    m_masterSelection.clear();
    emit changed();
}

// Writes onto the master's current record, which the caller has put into edit or insert state.
void StammTab::copyEntryToMaster(store::View& entries, store::View& master)
{
    master.setValue(QStringLiteral("Nat"), entries.value(QStringLiteral("Nat")));
    master.setValue(QStringLiteral("SNr"), entries.value(QStringLiteral("SNr")));
    // The master's sail key is derived from the entry's SNr text alone, not copied from the
    // entry's SSNr.
    master.setValue(QStringLiteral("SSNr"), store::keys::masterSailKey(entries.text(QStringLiteral("SNr"))));
    copyShared(entries, master);
    store::View& regatta = m_dm.Regatta();
    // Regatta name and date are copied only when a regatta row exists.
    if (regatta.isActive() && !regatta.isEmpty()) {
        master.setValue(QStringLiteral("RegName"), regatta.value(QStringLiteral("RegName")));
        master.setValue(QStringLiteral("RegDatum"), regatta.value(QStringLiteral("RegDatum")));
    }
    const QString primary = entries.text(QStringLiteral("PKl")).trimmed();
    // PKl " 3 " trims to "3" and sets KlName from classSettings()[3]; "0", text (toInt gives 0) or
    // a number above kClasses leave KlName unchanged.
    if (!primary.isEmpty()) {
        const int number = primary.toInt();
        if (number >= 1 && number <= store::ClassSettings::kClasses)
            master.setValue(QStringLiteral("KlName"), m_dm.classSettings()[number].name);
    }
    // The reserve fields are reset on every transfer: null, false and 0.
    master.setValue(QStringLiteral("Reserve"), QVariant());
    master.setValue(QStringLiteral("ReserveB"), false);
    master.setValue(QStringLiteral("ReserveS"), 0);
}

void StammTab::entriesToMaster()
{
    if (!masterOpen() || !entriesOpen())
        return;
    store::View& entries = m_dm.SeSta();
    store::View& master = m_dm.Stamm();
    // Iterates a copy of the selection; entries that no longer exist are skipped.
    for (const store::RowId id : std::vector<store::RowId>(m_entrySelection)) {
        if (!entries.gotoRow(id))
            continue;
        bool stored = m_report.guard(platform::errorstep::kFindSailor, [&] {
            // The master row is found by IndName, the surname and first name joined without a
            // separator: "Meier" and "Hans" give "MeierHans".
            const QString key = entries.text(QStringLiteral("StmName")) + entries.text(QStringLiteral("StmVName"));
            if (master.locate(QStringLiteral("IndName"), key)) {
                master.edit();
            } else {
                master.insert();
                master.setValue(QStringLiteral("IndName"), key);
                master.setValue(QStringLiteral("StmName"), entries.value(QStringLiteral("StmName")));
                master.setValue(QStringLiteral("StmVName"), entries.value(QStringLiteral("StmVName")));
            }
        });
        // The three steps are chained with &&, so after a failed step the later ones do not run
        // and the pending master edit is cancelled.
        stored = stored &&
                 m_report.guard(platform::errorstep::kCopyEntryToSailor, [&] { copyEntryToMaster(entries, master); });
        stored = stored && m_report.guard(platform::errorstep::kStoreSailor, [&] {
            if (!master.post())
                throw store::StoreError(QStringLiteral("Der Stammdatensatz wurde nicht gespeichert"));
        });
        if (!stored && master.isEditing())
            master.cancel();
    }
    // The selection is cleared even when some rows were not stored.
    m_entrySelection.clear();
    emit changed();
}

void StammTab::masterToEntries()
{
    if (!masterOpen() || !entriesOpen())
        return;
    store::View& master = m_dm.Stamm();
    store::View& entries = m_dm.SeSta();
    // Lookups read the Segler table's rows directly, by field index, rather than moving the
    // entries view.
    const store::Table& table = m_dm.table(store::TableId::Segler);
    const int nameField = table.def().fieldIndex(QStringLiteral("StmName"));
    const int firstField = table.def().fieldIndex(QStringLiteral("StmVName"));
    const int keyField = table.def().fieldIndex(QStringLiteral("SSNr"));
    // Compares ignoring case over every entry row, so "ger 12" counts as taken when "GER 12"
    // exists.
    const auto keyTaken = [&](const QString& key) {
        for (const auto& [id, row] : table.rows())
            if (row[keyField].toString().compare(key, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The entry of the same sailor (names ignoring case), or -1.
    const auto entryOf = [&](const QString& name, const QString& first) -> store::RowId {
        for (const auto& [entry, row] : table.rows())
            if (row[nameField].toString().compare(name, Qt::CaseInsensitive) == 0 &&
                row[firstField].toString().compare(first, Qt::CaseInsensitive) == 0)
                return entry;
        return -1;
    };

    // A sailor who is entered already loses his classes, and with them his places in their
    // rankings: that is asked first, naming them; "Nein" changes nothing.
    QStringList entered;
    // First pass: collects the already-entered sailors for a single question before anything is
    // changed.
    for (const store::RowId id : m_masterSelection) {
        if (!master.gotoRow(id))
            continue;
        const store::RowId found =
            entryOf(master.text(QStringLiteral("StmName")), master.text(QStringLiteral("StmVName")));
        if (found < 0)
            continue;
        const store::Row& row = *table.row(found);
        QStringList classes;
        for (const char* field : {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"}) {
            const QString cls = row[table.def().fieldIndex(QString::fromLatin1(field))].toString().trimmed();
            if (!cls.isEmpty() && !classes.contains(cls))
                classes << cls;
        }
        const QString nat = row[table.def().fieldIndex(QStringLiteral("Nat"))].toString().trimmed();
        const QString sail = row[table.def().fieldIndex(QStringLiteral("SNr"))].toString().trimmed();
        // A line reads e.g. "   Meier Hans, Segel-Nr GER 1234, Klasse 3, 5"; without a nationality
        // only the sail number appears.
        entered << QStringLiteral("   %1 %2, Segel-Nr %3%4")
                       .arg(row[nameField].toString(), row[firstField].toString(),
                            nat.isEmpty() ? sail : nat + QLatin1Char(' ') + sail,
                            classes.isEmpty() ? QStringLiteral(", ohne Klasse")
                                              : QStringLiteral(", Klasse %1").arg(classes.join(QStringLiteral(", "))));
    }
    // Asked only when at least one sailor is already entered; any answer but Yes returns with
    // nothing changed and the selection kept.
    if (!entered.isEmpty() &&
        m_prompter.confirm(QStringLiteral("Diese Segler sind schon gemeldet:\r%1\r\rIhre Meldungen werden mit den "
                                          "Stammdaten überschrieben und verlieren alle Klassen,\rund damit ihre "
                                          "Plätze in den Ranglisten dieser Klassen.\r\rSollen die Stammdaten trotzdem "
                                          "übernommen werden?")
                               .arg(entered.join(QLatin1Char('\r'))),
                           platform::Buttons::YesNo) != platform::Answer::Yes)
        return;

    // Second pass over a copy of the selection.
    for (const store::RowId id : std::vector<store::RowId>(m_masterSelection)) {
        if (!master.gotoRow(id))
            continue;
        QString oldKey;
        bool stored = m_report.guard(platform::errorstep::kFindEntryOfSailor, [&] {
            const store::RowId found =
                entryOf(master.text(QStringLiteral("StmName")), master.text(QStringLiteral("StmVName")));
            const QString sail = master.text(QStringLiteral("SNr"));
            const QString nat = master.text(QStringLiteral("Nat"));
            int counter = 0;
            QString key = store::keys::buildSSNr(sail, nat, 0, counter);
            // Counters 0 to 99 are tried until a key is free; at 99 that key is used whether taken
            // or not. An existing entry's own key also counts as taken here.
            while (counter < 99 && keyTaken(key))
                key = store::keys::buildSSNr(sail, nat, 0, ++counter);
            // An existing entry keeps its row, but its old key is remembered and all its classes
            // are cleared.
            if (found >= 0) {
                entries.gotoRow(found);
                oldKey = entries.text(QStringLiteral("SSNr"));
                entries.edit();
                for (const QString& field : {QStringLiteral("PKl"), QStringLiteral("SK1"), QStringLiteral("SK2"),
                                             QStringLiteral("SK3"), QStringLiteral("SK4"), QStringLiteral("SK5")})
                    entries.setValue(field, QVariant());
            } else {
                entries.insert();
                entries.setValue(QStringLiteral("StmName"), master.value(QStringLiteral("StmName")));
                entries.setValue(QStringLiteral("StmVName"), master.value(QStringLiteral("StmVName")));
            }
            entries.setValue(QStringLiteral("SSNr"), key);
        });
        stored = stored && m_report.guard(platform::errorstep::kCopySailorToEntry, [&] {
            entries.setValue(QStringLiteral("SNr"), master.value(QStringLiteral("SNr")));
            entries.setValue(QStringLiteral("Nat"), master.value(QStringLiteral("Nat")));
            copyShared(master, entries);
            // The check-in flags are reset for new and existing entries alike.
            for (const QString& field :
                 {QStringLiteral("CheckIn"), QStringLiteral("SegelAnw"), QStringLiteral("MeldeKarte")})
                entries.setValue(field, false);
        });
        QString newKey;
        stored = stored && m_report.guard(platform::errorstep::kStoreEntryOfSailor, [&] {
            newKey = entries.text(QStringLiteral("SSNr"));
            if (!entries.post())
                throw store::StoreError(QStringLiteral("Der Segler wurde nicht gespeichert"));
        });
        if (!stored) {
            if (entries.isEditing())
                entries.cancel();
            continue;
        }
        // Results and crew follow an entry that got a new key.
        if (!oldKey.isEmpty() && oldKey != newKey && m_renameEntry)
            m_renameEntry(oldKey, newKey);
    }
    m_masterSelection.clear();
    emit changed();
}

void StammTab::exportGrid()
{
    const auto chosen = m_dialogs.saveFile(
        {QStringLiteral("Segler-Stammdaten exportieren als Text-, Excel- oder HTML-Datei ... "),
         QStringLiteral("Text-Dateien (*.txt)|*.txt|Excel-Tabellen (*.xlsx)|*.xlsx|HTML-Dateien (*.htm)|*.htm"),
         m_folders.exports, QString(), true});
    // Nothing happens when the dialog is cancelled or the master has closed in the meantime.
    if (!chosen || chosen->isEmpty() || !masterOpen())
        return;
    QString path = *chosen;
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The first letter of the suffix picks the format: "t" text, "h" HTML, "x" spreadsheet; any
    // other suffix, e.g. ".csv", writes nothing.
    const QChar kind = suffix.isEmpty() ? QChar() : suffix.front();
    // A spreadsheet is written in today's format, whose files end in ".xlsx".
    if (kind == QLatin1Char('x') && suffix != QLatin1String("xlsx"))
        path = QFileInfo(path).dir().filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".xlsx"));
    store::OutputWriter writer(m_prompter);
    if (writer.mayWrite(path) != store::OutputWriter::Permission::Granted)
        return;
    // Yes exports all rows, No only the marked ones, Cancel stops; the export folder is remembered
    // only after this answer.
    const platform::Answer which =
        m_prompter.confirm(QStringLiteral("Sie können wählen:\rNur die  m a r k i e r t e n  oder  a l l e  Zeilen "
                                          "des Datengitters speichern!\r\rMöchten Sie  a l l e  Zeilen speichern?"),
                           platform::Buttons::YesNoCancel);
    if (which == platform::Answer::Cancel)
        return;
    m_folders.exports = QFileInfo(path).absolutePath();
    std::vector<store::RowId> rows;
    if (which == platform::Answer::Yes) {
        rows = m_dm.Stamm().rowIds();
    } else {
        // The marked rows in the grid's order.
        for (const store::RowId id : m_dm.Stamm().rowIds())
            if (std::find(m_masterSelection.begin(), m_masterSelection.end(), id) != m_masterSelection.end())
                rows.push_back(id);
    }
    // Without a callback the column list is empty.
    const std::vector<gridexport::Column> columns =
        m_shownColumns ? m_shownColumns() : std::vector<gridexport::Column>();
    const store::Table& table = m_dm.table(store::TableId::Stamm);
    bool written = true;
    m_report.guard(platform::errorstep::kExportSailorGrid, [&] {
        if (kind == QLatin1Char('t')) {
            QByteArray bytes;
            for (const QString& line : gridexport::text(table, rows, columns))
                bytes += platform::cp1252::encode(line) + "\r\n";
            written = writer.write(path, bytes, gridexport::notWritten(path));
        } else if (kind == QLatin1Char('h')) {
            written = writer.write(path, gridexport::html(table, rows, columns, QStringLiteral("Segler-Stammdaten")),
                                   gridexport::notWritten(path));
        } else if (kind == QLatin1Char('x')) {
            written = gridexport::xlsx(path, table, rows, columns, QStringLiteral("Segler-Stammdaten"));
        }
    });
    // Text and HTML pass their failure message to writer.write; the spreadsheet writer only
    // returns false, so its warning is shown here.
    if (!written && kind == QLatin1Char('x'))
        m_prompter.warning(gridexport::notWritten(path));
}

// Returns false when the master is closed, a pending edit cannot be posted, or the row is not
// found.
bool StammTab::moveTo(store::RowId row)
{
    if (!masterOpen())
        return false;
    store::View& v = m_dm.Stamm();
    // Staying on the same row keeps its edit open; moving to another row posts it first.
    if (v.isEditing() && v.currentId() != row && !v.post()) {
        emit changed();
        return false;
    }
    // A negative row only posts the pending edit and succeeds without moving.
    return row < 0 || v.gotoRow(row);
}

bool StammTab::setCell(store::RowId row, const QString& field, const QVariant& value)
{
    // Names and IndName are refused because IndName is the lookup key entriesToMaster builds from
    // the two names.
    if (!masterOpen() || m_mode != Mode::Edit || row < 0 || field == QLatin1String("StmName") ||
        field == QLatin1String("StmVName") || field == QLatin1String("IndName"))
        return false;
    store::View& v = m_dm.Stamm();
    if (!moveTo(row))
        return false;
    // The edit is started on demand and left pending; a later moveTo to another row, setMode,
    // leave or closeMaster posts it.
    if (!v.isEditing() && !v.edit())
        return false;
    v.setValue(field, value);
    return true;
}

bool StammTab::leave()
{
    // Leaving is refused while a pending master edit cannot be posted, so the tab stays shown.
    if (masterOpen() && m_dm.Stamm().isEditing() && !m_dm.Stamm().post())
        return false;
    // Cleared so that openFile no longer warns about files that are not found.
    m_shown = false;
    return true;
}

void StammTab::enter()
{
    m_shown = true;
    // Both grids show the rows as they are now: other tabs may have changed the entries.
    for (store::View* v : {&m_dm.Stamm(), &m_dm.SeSta()}) {
        // A view in edit state is left alone so its pending edit is kept.
        if (!v->isActive() || v->isEditing())
            continue;
        // Goes back to the current row so the view re-reads it; with no current row, or when that
        // row is gone, it falls back to the first one.
        if (v->currentId() < 0 || !v->gotoRow(v->currentId()))
            v->first();
    }
    emit changed();
}

void StammTab::groupOpened()
{
    // Entry row ids belong to the previous group; the master selection is not affected.
    m_entrySelection.clear();
    emit changed();
}

void StammTab::groupClosed()
{
    // Entry row ids are meaningless once the group is closed.
    m_entrySelection.clear();
    emit changed();
}

} // namespace entry
