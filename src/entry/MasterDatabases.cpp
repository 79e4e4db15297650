/*
 * Installs the shipped clubs and boat-types databases, and opens the configured ones into the data
 * module's Clubs and Boote tables. installDefaults builds each missing file from a bundled
 * ";"-separated resource list, writing to a ".part" file and renaming it afterwards, so a write
 * that throws never reaches the rename. autoOpenOne checks the configured path, posts pending view
 * edits, and keeps the table when it already holds the same file; otherwise it closes and reopens
 * the table and turns failures into warnings or errors. closeAll posts and closes the Clubs, Boote
 * and Stamm tables.
 */
#include "MasterDatabases.h"

#include "platform/ErrorReport.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/Keys.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

// Resources of a static library are registered by hand, outside any namespace.
static void initMasterResources()
{
    Q_INIT_RESOURCE(masters);
}

namespace entry {

namespace {

// Reads a ";"-separated list of the resources (header line first).
QList<QStringList> readList(const QString& resource)
{
    QFile file(resource);
    QList<QStringList> rows;
    // An unreadable resource gives an empty list, and writeTable then creates an empty table.
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Starts at index 1 to skip the header line; trimmed() also removes a trailing "\r", so CRLF
    // lists read the same way, and blank lines are skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty())
            rows << line.split(QLatin1Char(';'));
    }
    return rows;
}

// Writes rows into a new table file, each with the next free sequence number of its name.
template <typename Fill>
void writeTable(const store::TableDef& def, const QString& path, const QList<QStringList>& rows, Fill fill)
{
    store::Table table(def);
    table.create(path);
    QHash<QString, int> sequences;
    store::Transaction tx({&table});
    for (const QStringList& row : rows) {
        store::Row out(def.fieldCount());
        // Sequences count per upper-cased first column, so rows starting "abc", "ABC" and "xyz"
        // get 1, 2 and 1.
        const int sequence = ++sequences[row.value(0).toUpper()];
        fill(out, row, sequence);
        // Every insert goes into the single transaction that is committed after the loop; an
        // exception leaves before the commit and the close.
        table.insert(out);
    }
    tx.commit();
    table.close();
}

} // namespace

MasterDatabases::MasterDatabases(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
{}

bool MasterDatabases::installDefaults(const QString& folder, QString* error)
{
    // The resources must be registered before the ":/masters" paths below can be read.
    initMasterResources();
    const QDir dir(folder);
    try {
        const QString clubs = dir.filePath(defaultClubsFile());
        // An existing file is never replaced; only missing ones are written.
        if (!QFileInfo::exists(clubs)) {
            const store::TableDef& def = store::schema::clubs();
            writeTable(def, clubs + QStringLiteral(".part"), readList(QStringLiteral(":/masters/clubs.csv")),
                       [](store::Row& out, const QStringList& in, int sequence) {
                           // Field 0 is the index built from the first column and its sequence;
                           // columns 0 to 3 go into fields 1 to 4, with empty or absent columns
                           // stored as null.
                           out[0] = store::keys::buildClubIndex(in.value(0), sequence);
                           for (int i = 0; i < 4; ++i)
                               out[i + 1] = in.value(i).isEmpty() ? QVariant() : QVariant(in.value(i));
                       });
            QFile::rename(clubs + QStringLiteral(".part"), clubs);
        }
        const QString boats = dir.filePath(defaultBoatsFile());
        if (!QFileInfo::exists(boats)) {
            writeTable(store::schema::boote(), boats + QStringLiteral(".part"),
                       readList(QStringLiteral(":/masters/boote.csv")),
                       [](store::Row& out, const QStringList& in, int sequence) {
                           const auto text = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
                           out[0] = store::keys::buildBootIndex(in.value(0), sequence);
                           // Every shipped boat row gets the same value "x" in field 1.
                           out[1] = QStringLiteral("x");
                           out[2] = in.value(0);
                           out[3] = in.value(1);
                           // Field 4 holds column 1 as a number; non-numeric text gives 0.
                           out[4] = in.value(1).toInt();
                           out[5] = text(in.value(2));
                           out[6] = text(in.value(3));
                           out[7] = text(in.value(4));
                           out[8] = text(in.value(5));
                       });
            QFile::rename(boats + QStringLiteral(".part"), boats);
        }
    } catch (const store::StoreError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

bool MasterDatabases::autoOpenOne(bool clubs)
{
    const QString kind = clubs ? QStringLiteral("Clubsdatei") : QStringLiteral("Bootedatei");
    const QString& path = clubs ? m_clubsFile : m_boatsFile;
    const store::TableId id = clubs ? store::TableId::Clubs : store::TableId::Boote;
    store::Table& table = m_dm.table(id);
    // An empty configured path warns and opens nothing.
    if (path.isEmpty()) {
        m_prompter.warning(QStringLiteral("Das automatische Öffnen der %1 ist fehlgeschlagen!\rBitte öffnen Sie die "
                                          "gewünschte %1 mit dem Öffnen-Dialog.")
                               .arg(kind));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        m_prompter.warning(QStringLiteral("Die %1\r\"%2\"\rwurde  n i c h t  gefunden!\rBitte öffnen Sie die "
                                          "gewünschte %1 mit dem Öffnen-Dialog.")
                               .arg(kind, QDir::toNativeSeparators(path)));
        return false;
    }
    // A pipe or a device in its place could keep the program waiting.
    if (!QFileInfo(path).isFile()) {
        m_prompter.warning(QStringLiteral("Die %1\r\"%2\"\rist keine gewöhnliche Datei und kann nicht geöffnet "
                                          "werden!\rBitte öffnen Sie die gewünschte %1 mit dem Öffnen-Dialog.")
                               .arg(kind, QDir::toNativeSeparators(path)));
        return false;
    }
    bool same = false;
    // The first guarded step posts pending edits of every view on the table. If a different file
    // is open, its views and the table are closed; if it is the same file (by absolute path), it
    // is kept.
    m_report.guard(clubs ? 525 : 575, [&] {
        for (store::View* v : m_dm.viewsOf(id))
            v->postIfEditing();
        if (table.isOpen()) {
            same = QFileInfo(table.path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
            if (!same) {
                m_dm.closeViews(id);
                table.close();
            }
        }
    });
    // The same file stays open without a reopen.
    if (same)
        return true;
    const int step = clubs ? 526 : 576;
    bool opened = false;
    bool foreign = false;
    bool failed = false;
    // Opening runs as its own guarded step. FormatError marks the file as foreign, and any other
    // std::exception marks the open as failed.
    m_report.guard(step, [&] {
        try {
            table.open(path);
            m_dm.openViews(id);
            opened = true;
        } catch (const store::FormatError&) {
            foreign = true;
        } catch (const std::exception&) {
            failed = true;
        }
    });
    // After any failure the views and the table are closed; errors from the close are swallowed so
    // the message below still appears.
    if (!opened) {
        m_dm.closeViews(id);
        try {
            table.close();
        } catch (const store::StoreError&) {
        }
    }
    if (foreign)
        m_prompter.error(QStringLiteral("Das Dateiformat von\r\"%1\"\rentspricht  n i c h t  dem Format einer %2 "
                                        "!\rBitte öffnen Sie die gewünschte %2 mit dem Öffnen-Dialog.")
                             .arg(QDir::toNativeSeparators(path), kind));
    else if (failed)
        m_prompter.error(QStringLiteral("Fehler-Nr.:  %1\rBeim automatischen Öffnen der %2\r\"%3\"\rist ein Fehler "
                                        "aufgetreten!\rMöglicherweise hat diese Datei  n i c h t  das Format einer "
                                        "%4.\rBitte öffnen Sie die gewünschte %2 mit dem Öffnen-Dialog.")
                             .arg(step)
                             .arg(kind, QDir::toNativeSeparators(path),
                                  clubs ? QStringLiteral("ClubsDatei") : QStringLiteral("Bootedatei")));
    // True only when this call opened the file.
    return opened;
}

void MasterDatabases::autoOpen()
{
    autoOpenClubs();
    autoOpenBoats();
}

void MasterDatabases::autoOpenClubs()
{
    autoOpenOne(true);
}

void MasterDatabases::autoOpenBoats()
{
    autoOpenOne(false);
}

void MasterDatabases::closeAll()
{
    // Stamm is closed here as well, even though autoOpen never opens it.
    for (store::TableId id : {store::TableId::Clubs, store::TableId::Boote, store::TableId::Stamm}) {
        // Pending edits are posted before the views close, and close errors are ignored so the
        // remaining tables are still closed.
        for (store::View* v : m_dm.viewsOf(id))
            v->postIfEditing();
        m_dm.closeViews(id);
        try {
            m_dm.table(id).close();
        } catch (const store::StoreError&) {
        }
    }
}

} // namespace entry
