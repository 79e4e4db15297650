/*
 * Drives a tab that shows and edits either the clubs or the boat-types database, as fixed by
 * m_kind; view() and tableId() pick the data module's Clubs or Boote side, and every other method
 * works through them. Commands arrive by name from commandNames; runCommand checks commandEnabled
 * and then dispatches on the name after its five-character prefix. The file commands post or
 * cancel pending edits, close the table and reopen it, keeping MasterDatabases' configured path
 * and the optional m_fileStore callback in step through setCurrentFile. Grid edits go through
 * moveTo, setCell, insertRow, postRow and cancelRow, while m_mode and m_selection switch between
 * editing cells and selecting rows to delete.
 */
#include "MasterFileTab.h"

#include "MasterDatabases.h"
#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/FileDialogs.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/OutputWriter.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace entry {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool samePath(const QString& a, const QString& b)
{
    // A relative and an absolute form of the same path compare equal.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

MasterFileTab::MasterFileTab(Kind kind, store::DataModule& dm, platform::Prompter& prompter,
                             platform::FileDialogs& dialogs, platform::ErrorReport& report, MasterDatabases& masters)
    : m_kind(kind)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_report(report)
    , m_masters(masters)
{}

store::View& MasterFileTab::view() const
{
    return m_kind == Kind::Clubs ? m_dm.Clubs() : m_dm.Boote();
}

store::TableId MasterFileTab::tableId() const
{
    return m_kind == Kind::Clubs ? store::TableId::Clubs : store::TableId::Boote;
}

std::vector<MasterFileTab::Column> MasterFileTab::columns(Kind kind)
{
    // The second value marks a column as hidden; exportGrid leaves hidden columns out when no
    // shown-columns source is set.
    if (kind == Kind::Clubs)
        return {{QStringLiteral("ClubIndex"), true},
                {QStringLiteral("Club")},
                {QStringLiteral("DSVNr")},
                {QStringLiteral("ClubName")},
                {QStringLiteral("Bemerkung")}};
    return {{QStringLiteral("BootIndex"), true},
            {QStringLiteral("Aktiv")},
            {QStringLiteral("Boot")},
            {QStringLiteral("Ystick"), true},
            {QStringLiteral("Yst")},
            {QStringLiteral("AB")},
            {QStringLiteral("Def")},
            {QStringLiteral("Kategorie")},
            {QStringLiteral("Bemerkung")}};
}

QString MasterFileTab::caption() const
{
    return m_kind == Kind::Clubs ? QStringLiteral("Clubs") : QStringLiteral("Boote");
}

QString MasterFileTab::panelCaption() const
{
    QString text = m_kind == Kind::Clubs ? QStringLiteral("   Club-Datenbank") : QStringLiteral("   Boote-Datenbank");
    // The path is appended only while the database is open.
    if (isOpen())
        text += QStringLiteral("  -  [%1]").arg(shown(m_dm.table(tableId()).path()));
    return text;
}

bool MasterFileTab::isOpen() const
{
    return m_dm.table(tableId()).isOpen() && view().isActive();
}

QString MasterFileTab::currentFile() const
{
    return m_kind == Kind::Clubs ? m_masters.clubsFile() : m_masters.boatsFile();
}

void MasterFileTab::setCurrentFile(const QString& path)
{
    if (m_kind == Kind::Clubs)
        m_masters.setClubsFile(path);
    else
        m_masters.setBoatsFile(path);
    // The callback is optional, so the configured path is set in MasterDatabases even without it.
    if (m_fileStore)
        m_fileStore(path);
}

// The messages are worded for the clubs; the boat types say "Bootedatei" and "Bootedaten".
QString MasterFileTab::kindText(QString text) const
{
    // Every occurrence of each of the three spellings in the template is replaced.
    if (m_kind == Kind::Boote) {
        text.replace(QStringLiteral("Clubsdatei"), QStringLiteral("Bootedatei"));
        text.replace(QStringLiteral("ClubsDatei"), QStringLiteral("Bootedatei"));
        text.replace(QStringLiteral("Clubdaten"), QStringLiteral("Bootedaten"));
    }
    return text;
}

QString MasterFileTab::fileFilter() const
{
    return m_kind == Kind::Clubs ? QStringLiteral("Club-Daten (*.db)|*.db") : QStringLiteral("Boote-Daten (*.db)|*.db");
}

QStringList MasterFileTab::commandNames(Kind kind)
{
    const QString p = kind == Kind::Clubs ? QStringLiteral("ActCl") : QStringLiteral("ActBo");
    const QString del = kind == Kind::Clubs ? QStringLiteral("ActClMultDelete") : QStringLiteral("ActBoMultDelete");
    return {p + QStringLiteral("New"),    p + QStringLiteral("Open"),
            p + QStringLiteral("SaveAs"), del,
            p + QStringLiteral("Edit"),   p + QStringLiteral("MultiSelect"),
            p + QStringLiteral("Hilfe"),  p + QStringLiteral("Export")};
}

bool MasterFileTab::commandEnabled(const QString& name) const
{
    // mid(5) strips the prefix, so "ActClNew" becomes "New" and "ActBoMultDelete" becomes
    // "MultDelete".
    const QString command = name.mid(5);
    // New, Open and Hilfe stay enabled even while no database is open.
    if (command == QLatin1String("New") || command == QLatin1String("Open") || command == QLatin1String("Hilfe"))
        return true;
    if (!isOpen())
        return false;
    if (command == QLatin1String("SaveAs") || command == QLatin1String("Export"))
        return true;
    if (command == QLatin1String("Edit") || command == QLatin1String("MultiSelect"))
        return !view().isEmpty();
    // Deleting needs Select mode and at least one selected row.
    if (command == QLatin1String("MultDelete"))
        return m_mode == Mode::Select && !m_selection.empty();
    return false;
}

void MasterFileTab::runCommand(const QString& name)
{
    // The command is checked again here, so a disabled command called by name does nothing.
    if (!commandEnabled(name))
        return;
    const QString command = name.mid(5);
    if (command == QLatin1String("New"))
        newFile();
    else if (command == QLatin1String("Open"))
        openFile();
    else if (command == QLatin1String("SaveAs"))
        saveAs();
    else if (command == QLatin1String("Hilfe"))
        help();
    else if (command == QLatin1String("Edit"))
        setMode(Mode::Edit);
    else if (command == QLatin1String("MultiSelect"))
        setMode(Mode::Select);
    else if (command == QLatin1String("MultDelete"))
        deleteSelected();
    else if (command == QLatin1String("Export"))
        exportGrid();
}

void MasterFileTab::exportGrid()
{
    if (!isOpen())
        return;
    postPending();
    const QFileInfo source(m_dm.table(tableId()).path());
    // The export goes next to the database with the same base name; "/data/Clubs-4_2012.db" gives
    // "/data/Clubs-4_2012.xlsx".
    const QString path = source.dir().filePath(source.completeBaseName() + QStringLiteral(".xlsx"));
    if (QFileInfo::exists(path) &&
        m_prompter.ask(
            platform::MessageKind::Warning,
            QStringLiteral("Eine Datei mit dem Namen \r\"%1\" existiert bereits!\rÜberschreiben?").arg(shown(path)),
            platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    std::vector<gridexport::Column> columns;
    // The grid's shown columns are used when a source is set; otherwise the non-hidden columns of
    // columns() are used, each headed by its field name.
    if (m_shownColumns) {
        columns = m_shownColumns();
    } else {
        for (const Column& c : MasterFileTab::columns(m_kind))
            if (!c.hidden)
                columns.push_back({c.field, c.field});
    }
    // Rows are exported in the view's order.
    if (!gridexport::xlsx(path, m_dm.table(tableId()), view().rowIds(), columns, caption())) {
        m_prompter.warning(gridexport::notWritten(path));
        return;
    }
    m_prompter.information(
        kindText(QStringLiteral("Die Clubdaten wurden erfolgreich als Excel-Tabelle unter \r\"%1\" gespeichert."))
            .arg(shown(path)));
}

void MasterFileTab::postPending()
{
    for (store::View* v : m_dm.viewsOf(tableId()))
        v->postIfEditing();
}

void MasterFileTab::closeDatabase()
{
    // Pending edits are cancelled, not posted; callers that must keep them call postPending first.
    for (store::View* v : m_dm.viewsOf(tableId()))
        if (v->isEditing())
            v->cancel();
    m_dm.closeViews(tableId());
    // Close errors are swallowed. The selection is cleared because its row ids belong to the
    // closed file.
    try {
        m_dm.table(tableId()).close();
    } catch (const store::StoreError&) {
    }
    m_selection.clear();
}

MasterFileTab::Opening MasterFileTab::openDatabase(const QString& path)
{
    try {
        m_dm.table(tableId()).open(path);
        m_dm.openViews(tableId());
        // The first row becomes current after opening.
        view().first();
    } catch (const store::FormatError&) {
        // Any failure closes the database again, so it is never left half open; FormatError is
        // caught first so that it gets its own result.
        closeDatabase();
        return Opening::WrongFormat;
    } catch (const std::exception&) {
        closeDatabase();
        return Opening::Failed;
    }
    return Opening::Opened;
}

void MasterFileTab::newFile()
{
    const auto chosen = m_dialogs.saveFile(
        {kindText(QStringLiteral("Neue Clubsdatei speichern unter...")), fileFilter(), m_folder, QString()});
    // A cancelled dialog changes nothing but still emits changed so the tab refreshes.
    if (!chosen || chosen->isEmpty()) {
        emit changed();
        return;
    }
    const QString path = *chosen;
    if (!store::OutputWriter(m_prompter).check(path)) {
        emit changed();
        return;
    }
    if (QFileInfo::exists(path) &&
        m_prompter.ask(platform::MessageKind::Warning,
                       QStringLiteral("Die Datei  \"%1\"  existiert bereits!  \rÜberschreiben?").arg(shown(path)),
                       platform::Buttons::YesNo) != platform::Answer::Yes) {
        emit changed();
        return;
    }
    // The chosen path becomes the configured file before the table is created, and it stays that
    // way if creation fails.
    setCurrentFile(path);
    postPending();
    closeDatabase();
    // Creating the table and opening its views form one guarded step; guard reports whether it
    // completed.
    const bool made = m_report.guard(step(platform::errorstep::kCreateMasterFile), [&] {
        m_dm.table(tableId()).create(path);
        m_dm.openViews(tableId());
    });
    if (!made) {
        m_prompter.warning(kindText(QStringLiteral("Beim Erzeugen einer neuen Clubsdatei\r\"%1\"\rist ein Fehler "
                                                   "aufgetreten!"))
                               .arg(shown(path)));
        closeDatabase();
        // A file left behind by a failed creation is removed.
        QFile::remove(path);
    }
    m_folder = QFileInfo(path).absolutePath();
    // An empty database is edited: there is nothing to search or select yet.
    m_mode = Mode::Edit;
    emit changed();
}

void MasterFileTab::openFile()
{
    const QString title =
        m_kind == Kind::Clubs ? QStringLiteral("Clubsdatei öffnen...") : QStringLiteral("Boote-Datei öffnen...");
    std::optional<QString> chosen;
    // A failing dialog names the file asked for and leaves the database closed.
    if (!m_report.guard(step(platform::errorstep::kChooseMasterFile), [&] {
            chosen = m_dialogs.openFile({title, fileFilter(), m_folder, QString()});
        })) {
        m_prompter.error(kindText(QStringLiteral("Fehler-Nr.:  %1\rBeim Öffnen der Clubsdatei\r\"%2\"\rist ein Fehler "
                                                 "aufgetreten!"))
                             .arg(step(platform::errorstep::kChooseMasterFile))
                             .arg(shown(currentFile())));
        closeDatabase();
        emit changed();
        return;
    }
    if (!chosen || chosen->isEmpty()) {
        emit changed();
        return;
    }
    const QString path = *chosen;
    // The warning appears only while the tab is shown (m_shown is set by enter and cleared by
    // leave).
    if (!QFileInfo::exists(path)) {
        // The previous file stays the current one.
        if (m_shown)
            m_prompter.warning(
                kindText(QStringLiteral("Die Clubsdatei\r\"%1\"\rwurde  n i c h t  gefunden!")).arg(shown(path)));
        emit changed();
        return;
    }
    setCurrentFile(path);
    m_folder = QFileInfo(path).absolutePath();
    // Closing runs as its own guarded step, and the open is attempted even when that step fails.
    m_report.guard(step(platform::errorstep::kCloseMasterFile), [&] {
        postPending();
        closeDatabase();
    });
    // Starts as Failed, so a guarded step that fails before openDatabase returns is reported as a
    // failed open.
    Opening opening = Opening::Failed;
    m_report.guard(step(platform::errorstep::kOpenMasterFile), [&] { opening = openDatabase(path); });
    if (opening == Opening::WrongFormat)
        m_prompter.error(kindText(QStringLiteral("Das Dateiformat von\r\"%1\"\rentspricht  n i c h t  dem Format "
                                                 "einer Clubsdatei !"))
                             .arg(shown(path)));
    else if (opening == Opening::Failed)
        m_prompter.error(
            kindText(QStringLiteral("Fehler-Nr.:  %1\rBeim Öffnen der Clubsdatei\r\"%2\"\rist ein Fehler "
                                    "aufgetreten!\rMöglicherweise hat diese Datei  n i c h t  das Format "
                                    "einer Clubsdatei.\rBitte öffnen Sie die gewünschte Clubsdatei mit dem "
                                    "Öffnen-Dialog."))
                .arg(step(platform::errorstep::kOpenMasterFile))
                .arg(shown(path)));
    // An empty database opens in Edit mode.
    if (isOpen() && view().isEmpty())
        m_mode = Mode::Edit;
    emit changed();
}

void MasterFileTab::saveAs()
{
    const auto chosen = m_dialogs.saveFile(
        {kindText(QStringLiteral("Clubsdatei speichern unter...")), fileFilter(), m_folder, QString()});
    if (!chosen || chosen->isEmpty()) {
        emit changed();
        return;
    }
    const QString path = *chosen;
    // The source is taken before closing: the open table's path, or else the configured file.
    const QString current = m_dm.table(tableId()).isOpen() ? m_dm.table(tableId()).path() : currentFile();
    if (!store::OutputWriter(m_prompter).check(path)) {
        emit changed();
        return;
    }
    if (QFileInfo::exists(path) &&
        m_prompter.ask(platform::MessageKind::Warning,
                       QStringLiteral("Die Datei  \"%1\"  existiert bereits!  \rÜberschreiben?").arg(shown(path)),
                       platform::Buttons::YesNo) != platform::Answer::Yes) {
        emit changed();
        return;
    }
    bool saved = m_report.guard(step(platform::errorstep::kCloseForSaveAs), [&] {
        postPending();
        closeDatabase();
    });
    // Copying happens only when the source exists and differs from the target; saving onto the
    // same path just reopens it.
    if (saved && QFileInfo::exists(current) && !samePath(current, path)) {
        saved = m_report.guard(step(platform::errorstep::kCopyMasterFile), [&] {
            // The target is removed first because QFile::copy does not overwrite an existing file.
            if (QFileInfo::exists(path) && !QFile::remove(path))
                throw store::StoreError(QStringLiteral("Die Datei %1 lässt sich nicht ersetzen").arg(path));
            if (!QFile::copy(current, path))
                throw store::StoreError(QStringLiteral("Die Datei %1 lässt sich nicht kopieren").arg(current));
        });
    }
    if (saved) {
        // The copy becomes the configured file before it is reopened.
        setCurrentFile(path);
        m_folder = QFileInfo(path).absolutePath();
        saved = m_report.guard(step(platform::errorstep::kOpenSavedCopy), [&] {
            if (openDatabase(path) != Opening::Opened)
                throw store::StoreError(QStringLiteral("Die Datei %1 lässt sich nicht öffnen").arg(path));
        });
    }
    // A failure at any step leaves the database closed.
    if (!saved) {
        m_prompter.warning(
            kindText(QStringLiteral("Beim Speichern unter.. der Clubsdatei\rist ein Fehler aufgetreten!")));
        closeDatabase();
    }
    emit changed();
}

void MasterFileTab::help()
{
    // The help key is shown as an information message.
    m_prompter.information(m_kind == Kind::Clubs ? QStringLiteral("Act_Club-Hilfe") : QStringLiteral("Act_Boot-Hilfe"));
}

void MasterFileTab::setMode(Mode mode)
{
    if (mode == Mode::Select && isOpen()) {
        // Searching and selecting work on stored rows only.
        if (!view().postIfEditing()) {
            emit changed();
            return;
        }
    }
    m_mode = mode;
    // An empty open database is always in Edit mode.
    if (isOpen() && view().isEmpty())
        m_mode = Mode::Edit;
    // Edit mode keeps at most the first selected row.
    if (m_mode == Mode::Edit && m_selection.size() > 1)
        // Erased, not resized: resize(1) makes an optimising GCC 12 warn of an append it cannot rule out.
        m_selection.erase(m_selection.begin() + 1, m_selection.end());
    emit changed();
}

void MasterFileTab::setSelection(std::vector<store::RowId> rows)
{
    m_selection = std::move(rows);
    emit changed();
}

void MasterFileTab::deleteSelected()
{
    const QString question = m_kind == Kind::Clubs ? QStringLiteral("Möchten Sie die markierten Clubs löschen ?")
                                                   : QStringLiteral("Möchten Sie die markierten Boote löschen ?");
    if (m_prompter.askWithDefault(platform::MessageKind::Confirmation, question, platform::Buttons::YesNo,
                                  platform::Answer::No) != platform::Answer::Yes)
        return;
    if (isOpen()) {
        store::View& v = view();
        const std::vector<store::RowId> rows = m_selection;
        // Rows that gotoRow can no longer reach are skipped without an error.
        for (const store::RowId id : rows)
            if (v.gotoRow(id))
                v.remove();
    }
    m_selection.clear();
    if (isOpen() && view().isEmpty())
        m_mode = Mode::Edit;
    emit changed();
}

bool MasterFileTab::moveTo(store::RowId row)
{
    if (!isOpen())
        return false;
    store::View& v = view();
    // A pending insert, or an edit of a different row, must post before moving; an edit of the
    // same row stays open. A refused post returns false.
    if (v.isEditing() && (v.state() == store::View::State::Insert || v.currentId() != row) && !v.post()) {
        emit changed();
        return false;
    }
    // A negative row means there is nothing to move to, and it counts as success once posting is
    // done.
    return row < 0 || v.gotoRow(row);
}

bool MasterFileTab::setCell(store::RowId row, const QString& field, const QVariant& value)
{
    if (!isOpen() || m_mode != Mode::Edit)
        return false;
    store::View& v = view();
    // A negative row addresses only the pending insert row.
    if (row < 0) {
        if (v.state() != store::View::State::Insert)
            return false;
    } else {
        if (!moveTo(row))
            return false;
        // A row in Browse state starts its edit here.
        if (v.state() == store::View::State::Browse && !v.edit())
            return false;
    }
    v.setValue(field, value);
    // The row is pending now: "Speichern" and "Abbrechen" are offered.
    emit changed();
    return true;
}

bool MasterFileTab::insertRow()
{
    if (!insertEnabled())
        return false;
    store::View& v = view();
    // A pending edit is posted first, and a refused post blocks the insert.
    if (!v.postIfEditing())
        return false;
    const bool inserted = v.insert();
    emit changed();
    return inserted;
}

bool MasterFileTab::postRow()
{
    if (!isOpen())
        return false;
    const bool stored = view().postIfEditing();
    emit changed();
    return stored;
}

void MasterFileTab::cancelRow()
{
    if (isOpen() && view().isEditing())
        view().cancel();
    emit changed();
}

bool MasterFileTab::leave()
{
    // Leaving is refused only when a pending row fails to post; otherwise the tab is marked as not
    // shown.
    if (isOpen() && view().isEditing() && !view().post())
        return false;
    m_shown = false;
    return true;
}

void MasterFileTab::enter()
{
    m_shown = true;
    // Entering opens the configured file for this kind only.
    if (m_kind == Kind::Clubs)
        m_masters.autoOpenClubs();
    else
        m_masters.autoOpenBoats();
    // The grid shows the rows as they are now: the look-ups of the entry editor may have added some.
    store::View& v = view();
    // The current row is found again by id; if there is none or it is gone, the first row becomes
    // current.
    if (isOpen() && !v.isEditing() && (v.currentId() < 0 || !v.gotoRow(v.currentId())))
        v.first();
    if (isOpen() && v.isEmpty())
        m_mode = Mode::Edit;
    emit changed();
}

} // namespace entry
