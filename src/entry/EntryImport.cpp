/*
 * Imports a semicolon-separated entry file into the Segler table inside one transaction, matching
 * each line to a stored entry by sail number, surname and first name. run() checks the group and
 * the file and reads every line first, then builds a Context of field positions and look-ups:
 * taken keys, identities, clubs by DSV number, and results by key. Each boat line then passes
 * through readKeyParts, findOrMakeEntry (with composeKey), writeFields (with checkValue) and
 * storeEntry. storeEntry keeps the Context's key set and identity map current, so later lines of
 * the same file see earlier ones. m_ctx points at run()'s local Context only while the loop runs;
 * note() marks a discrepancy, inform() only records.
 */
#include "EntryImport.h"

#include "DsvCheck.h"
#include "platform/DateText.h"
#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/Keys.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>

namespace entry {

namespace {

const QString kMissingFile = QStringLiteral("Die CSV-Datei mit den Meldedaten\r%1\rwurde nicht gefunden!");
const QString kFileError =
    QStringLiteral("Fehler-Nr.:  801\rIn der Luvora-Anwendung ist ein Fehler aufgetreten!\r\rEine mögliche Ursache "
                   "für diesen Fehler:\rWährend des Imports ist die CSV-Datei in Excel geöffnet.\rBitte schliessen Sie "
                   "die CSV-Datei in Excel, und starten Sie dann den Import erneut.");
const QString kNothingImported = QStringLiteral("\r\rEs wurde nichts importiert.");
const QString kStopped = QStringLiteral("Der Import wurde abgebrochen.\r\rEs wurde nichts importiert.");
const QString kMissingSail = QStringLiteral("SNr FEHLT");
const QString kMissingName = QStringLiteral("NAME FEHLT");
const QString kSummaryTail = QStringLiteral(
    "\r\rWenn die Nummer der Primärklasse  n i c h t  importiert wurde, dann müssen \rdie importierten Boote noch "
    "den Wertungsklassen zugeordnet werden.\rIn der Funktion Segler wählen Sie bitte \"A\" für \"Alle Klassen\" und "
    "ordnen Sie\rdie Boote in der Spalte \"P\" den entsprechenden Klassen zu.");

// An empty text is false, so a missing value never passes as valid. Only ASCII 0-9 count.
bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// "1".."9", "01".."09" and "10".."15" give the class number; anything else 0.
int classNumberOf(const QString& text)
{
    // Callers treat 0 as "no class": readKeyParts turns it into "00".
    return store::parseClassNumber(text, {.leadingZeros = true}).value_or(0);
}

// Sets a field of a row to a text as the table stores it (an empty text: an empty field).
void setField(store::Row& row, const store::TableDef& def, int field, const QString& text)
{
    row[static_cast<size_t>(field)] =
        store::normalizeValue(def.fields[static_cast<size_t>(field)], text.isEmpty() ? QVariant() : QVariant(text));
}

// A caption reduced to its letters, lower case and without accents: "Segel-Nr." and "segel nr"
// give the same.
QString captionKey(const QString& text)
{
    // Example: "Geb.-Datum" gives "gebdatum" and "Länder" gives "lander". Form D splits "ä" into
    // "a" plus a combining mark, and the mark is not a letter, so it is dropped.
    QString key;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.isLetter())
            key += c.toLower();
    return key;
}

// Words that column captions of entry lists are made of, in German and English, besides the
// mapping's labels and the entry fields' names.
const QSet<QString>& captionWords()
{
    // Built once, on the first call. Every word goes through captionKey, so a caption and a list
    // word are compared in the same reduced form.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const QString list = QStringLiteral(
            "land lan nation nat nationalität landeskenner länderkennung country segel segelnr segelnummer "
            "nr nummer no number sail sailno sailnumber name namen vorname nachname familienname firstname "
            "lastname surname givenname steuermann steuerfrau steuerleute stm skipper helm helmsman crew "
            "vorschoter vorschoterin vsch mannschaft verein club klub clubs vereinskürzel kürzel dsv dsvnr "
            "mitgliedsnummer geburtstag geburtsdatum geb gebdatum datum jahrgang jg alter birth born boot "
            "boote bootstyp bootsklasse bootsname boat typ type klasse kl klassen class primärklasse "
            "wertungsklasse yacht yachtname yardstick yst ys korrektur grund strasse straße str plz ort "
            "wohnort adresse anschrift telefon tel handy mobil phone email mail sonstiges bemerkung "
            "bemerkungen hinweis meldung meldedatum startgeld bezahlt gruppe und des der die of the and");
        for (const QString& word : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            set.insert(captionKey(word));
        // The mapping's labels and field names count too, so a first line that repeats them is
        // taken as a heading.
        for (const ImportLabel& label : ImportMapping::labels()) {
            set.insert(captionKey(label.label));
            set.insert(captionKey(label.field));
        }
        return set;
    }();
    return words;
}

// A caption: the whole text, or each of its words, is a caption word ("Name Vorname",
// "Segel-Nr", "1. Crew"); numbers count only as the ordinal of a crew member.
bool isCaption(const QString& text)
{
    const QString trimmed = text.trimmed();
    // First the whole text: "Segel-Nr." reduces to "segelnr", which is in the set. An empty key,
    // as from "12" or "---", never matches here.
    if (captionWords().contains(captionKey(trimmed)) && !captionKey(trimmed).isEmpty())
        return true;
    static const QRegularExpression separators(QStringLiteral("[\\s/,+&|]+"));
    // Allows "1." to "9." as a word, as in "1. Crew".
    static const QRegularExpression ordinal(QStringLiteral("^[1-9]\\.$"));
    const QStringList words = trimmed.split(separators, Qt::SkipEmptyParts);
    // A text made only of separators has no words, so it is no caption.
    if (words.isEmpty())
        return false;
    for (const QString& word : words) {
        if (ordinal.match(word).hasMatch())
            continue;
        const QString key = captionKey(word);
        // A word without letters fails if it holds a digit ("470"). Pure punctuation such as "-"
        // in "Segel - Nr" is passed over.
        if (key.isEmpty() ? std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); })
                          : !captionWords().contains(key))
            return false;
    }
    return true;
}

// A line of column captions: every field that is not empty is a caption, and at least the
// sail-number column or two fields are; so "Land;Segel-Nr;Name;Vorname" or the mapping's own
// labels, but no boat (whose sail number or class holds digits).
bool isHeading(const QStringList& fields, const ImportMapping& mapping)
{
    // Blank fields are skipped. The first field that is not a caption ends the test, so any boat
    // value with digits rules the line out.
    int captions = 0;
    for (const QString& field : fields) {
        if (field.trimmed().isEmpty())
            continue;
        if (!isCaption(field))
            return false;
        ++captions;
    }
    if (captions >= 2)
        return true;
    // A single caption counts only if it stands in the sail-number column (columns are 1-based).
    // Example: ";Segel-Nr;;" with SNr in column 2 is a heading. If no sail-number column is
    // mapped, the answer is false.
    for (const ImportMapping::Column& c : mapping.columns())
        if (ImportMapping::labels()[static_cast<size_t>(c.labelIndex)].field == QLatin1String("SNr"))
            return captions == 1 && c.column <= fields.size() && isCaption(fields[c.column - 1]);
    return false;
}

QString matchKey(const QString& sail, const QString& surname, const QString& firstName)
{
    // U+001F separates the parts, so "AB"+"C" and "A"+"BC" stay apart. Case folding makes "Müller"
    // and "MÜLLER" equal.
    return sail.toCaseFolded() + QChar(0x1f) + surname.toCaseFolded() + QChar(0x1f) + firstName.toCaseFolded();
}

} // namespace

// What one run keeps: the tables, the field positions and the look-ups built once.
struct EntryImport::Context {
    Context(store::Table& s, store::Table& e, const ImportMapping& m)
        : segler(s)
        , ergeb(e)
        , mapping(m)
    {}
    // References into run()'s tables and mapping; the Context lives only inside run().
    store::Table& segler;
    store::Table& ergeb;
    const ImportMapping& mapping;
    std::vector<int> fieldOf; // per label: the position in Segler
    // Segler field positions, -1 until run() fills them from the table definition.
    int keyField = -1;
    int snr = -1;
    int nat = -1;
    int name = -1;
    int firstName = -1;
    int pkl = -1;
    int ergKey = -1;
    // Whether the file has a class column; without one, an updated entry keeps its class and so
    // its key.
    bool pklMapped = false;
    // The Regatta header's DSV flag: when set, DSV numbers are not checked.
    bool dsvSuppressed = false;
    bool clubsOpen = false;
    // Filled in stored order; storeEntry adds each new entry, so a repeat line in the same file
    // updates it.
    QHash<QString, store::RowId> byIdentity; // sail number and names -> first entry
    QSet<QString> keys;                      // upper-cased SSNr of every entry
    QHash<QString, QString> clubOfDsv;       // upper-cased DSVNr -> club abbreviation
    // Ergeb SSNr exactly as stored (not upper-cased) -> result rows, so results can move with a
    // changed key.
    QHash<QString, std::vector<store::RowId>> resultsOf;
    // The step reached, shown by m_report when the run throws.
    int step = 0;
};

struct EntryImport::Line {
    int number = 0;
    QStringList values;
    QString country;
    QString sail;
    QString cls; // two digits, "00" without a class
    QString surname;
    QString firstName;
    QString key;
    // Set by composeKey when the class's key was taken and the class was dropped; checkValue then
    // clears PKl.
    bool classedDuplicate = false;

    // Columns are 1-based. A column past the end of a short line reads as empty.
    QString value(int column) const { return column <= values.size() ? values[column - 1] : QString(); }
};

EntryImport::EntryImport(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
{}

QString EntryImport::runTimeText() const
{
    return platform::shortDateText(m_time.date()) + QStringLiteral("  ") +
           m_time.time().toString(QStringLiteral("hh:mm"));
}

QStringList EntryImport::protocol() const
{
    // Sorts a copy. Each entry starts with the sail number right-aligned in 10 spaces, so shorter
    // numbers sort first: "    99" comes before "   100".
    QStringList sorted = m_protocol;
    sorted.sort(Qt::CaseInsensitive);
    return sorted;
}

void EntryImport::note(const Line& line, const QString& message)
{
    inform(line, message);
    // A discrepancy is what makes protocolWanted() true when checks are on.
    m_discrepancy = true;
}

void EntryImport::inform(const Line& line, const QString& message)
{
    // Line() from run() has number 0, so the line-number part stays empty.
    m_protocol << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                      .arg(line.sail, 10)
                      .arg(line.country, line.surname,
                           line.number > 0 ? QStringLiteral("Zeile %1").arg(line.number) : QString(), message);
}

QString EntryImport::summary() const
{
    const QString boats = platform::numbers::nounFor(m_boats, QStringLiteral("Boot"), QStringLiteral("Booten"));
    QString text;
    // protocolWanted() needs both checks on and a discrepancy. With checks off, the success text
    // shows even when discrepancies were noted.
    if (protocolWanted())
        text = QStringLiteral("Es wurden die Meldedaten von  %1  %2  importiert!\rEs wurden aber Unstimmigkeiten bei "
                              "den importierten Daten festgestellt (s. Fehlerprotokoll)!")
                   .arg(m_boats)
                   .arg(boats);
    else
        text = QStringLiteral("Es wurden die Meldedaten von  %1  %2  erfolgreich importiert!").arg(m_boats).arg(boats);
    // The tail about assigning classes is added to both texts.
    return text + kSummaryTail;
}

QStringList EntryImport::printout() const
{
    QStringList lines;
    // Title, then the run time after eight tabs, then the column captions and a blank line before
    // the sorted entries.
    lines << QStringLiteral("FEHLERPROTOKOLL - Meldedatenimport") << QString(8, QLatin1Char('\t')) + runTimeText()
          << QStringLiteral("  Seg-Nr\tLand\tSegler\t\tHinweis") << QStringLiteral(" ");
    lines << protocol();
    return lines;
}

EntryImport::Outcome EntryImport::run(const QString& path, const ImportMapping& mapping)
{
    // Reset first, so counters and protocol describe only this run, even one that returns early.
    m_protocol.clear();
    m_boats = m_added = m_updated = 0;
    m_discrepancy = false;
    m_time = QDateTime::currentDateTime();

    store::Table& segler = m_dm.table(store::TableId::Segler);
    // No message is shown here; the caller decides what NoGroup means.
    if (!segler.isOpen() || !m_dm.SeSta().isActive() || !m_dm.Seg().isActive())
        return Outcome::NoGroup;
    // The action label carries the file name; the scope lasts until run() returns.
    const store::ActionScope action(&m_dm.journal(), QStringLiteral("Import %1").arg(QFileInfo(path).fileName()));
    if (!QFileInfo::exists(path)) {
        m_prompter.warning(kMissingFile.arg(path));
        return Outcome::FileMissing;
    }

    // With no mapped column, no field could be read at all.
    if (mapping.columns().empty()) {
        m_prompter.error(QStringLiteral("Die Ini-Datei ordnet keinem Feld der Meldedaten eine Spalte der CSV-Datei zu."
                                        "\rBitte tragen Sie die Spalten-Nummern in die Ini-Datei ein.") +
                         kNothingImported);
        return Outcome::Refused;
    }

    // The whole file is read before anything is stored, so a file that cannot be read changes nothing.
    // A pipe or a device is refused before it is opened: opening it could wait without end.
    QString readError;
    if (!platform::textfile::checkInput(path, &readError)) {
        m_prompter.error(readError + kNothingImported);
        return Outcome::Refused;
    }
    QStringList lines;
    {
        // Opening is only a probe. A file held open by another program fails here and gets the
        // specific error 801 text. The probe is closed at the end of the block, before readLines.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) {
            m_prompter.error(kFileError);
            return Outcome::Refused;
        }
    }
    if (!platform::textfile::readLines(path, lines, &readError)) {
        m_prompter.error(readError + kNothingImported);
        return Outcome::Refused;
    }

    Context ctx(segler, m_dm.table(store::TableId::Ergeb), mapping);
    const store::TableDef& def = segler.def();
    // fieldOf runs parallel to labels(): a column's labelIndex gives its Segler field.
    for (const ImportLabel& label : ImportMapping::labels())
        ctx.fieldOf.push_back(def.fieldIndex(label.field));
    ctx.keyField = def.fieldIndex(QStringLiteral("SSNr"));
    ctx.snr = def.fieldIndex(QStringLiteral("SNr"));
    ctx.nat = def.fieldIndex(QStringLiteral("Nat"));
    ctx.name = def.fieldIndex(QStringLiteral("StmName"));
    ctx.firstName = def.fieldIndex(QStringLiteral("StmVName"));
    ctx.pkl = def.fieldIndex(QStringLiteral("PKl"));
    ctx.pklMapped = mapping.isMapped(QStringLiteral("PKl"));
    // Rows in the order they were stored: the first row of an identity is the one that is updated.
    for (const auto& [id, row] : segler.rows()) {
        // Keys are kept upper-cased, so a key that differs only in case counts as taken.
        ctx.keys.insert(row[ctx.keyField].toString().toUpper());
        const QString k = matchKey(row[ctx.snr].toString(), row[ctx.name].toString(), row[ctx.firstName].toString());
        if (!ctx.byIdentity.contains(k))
            ctx.byIdentity.insert(k, id);
    }
    // The DSV flag comes from the current Regatta row when the view has one, else from the table's
    // first row; with neither, it stays false.
    store::View& header = m_dm.Regatta();
    if (header.isActive() && header.hasCurrent())
        ctx.dsvSuppressed = header.boolean(QStringLiteral("DSV"));
    else if (!m_dm.table(store::TableId::Regatta).rows().empty()) {
        const store::Table& r = m_dm.table(store::TableId::Regatta);
        ctx.dsvSuppressed = r.rows().begin()->second[r.def().fieldIndex(QStringLiteral("DSV"))].toBool();
    }
    const store::Table& clubs = m_dm.table(store::TableId::Clubs);
    ctx.clubsOpen = clubs.isOpen();
    if (ctx.clubsOpen) {
        // Runs under the error step kLookUpClubs. For a DSV number listed more than once, the
        // first club in order wins; empty numbers are skipped.
        m_report.guard(platform::errorstep::kLookUpClubs, [&] {
            const int dsv = clubs.def().fieldIndex(QStringLiteral("DSVNr"));
            const int club = clubs.def().fieldIndex(QStringLiteral("Club"));
            for (const store::RowId id : clubs.order(QString())) {
                const store::Row& row = *clubs.row(id);
                const QString number = row[dsv].toString().toUpper();
                if (!number.isEmpty() && !ctx.clubOfDsv.contains(number))
                    ctx.clubOfDsv.insert(number, row[club].toString());
            }
        });
    }
    if (ctx.ergeb.isOpen()) {
        ctx.ergKey = ctx.ergeb.def().fieldIndex(QStringLiteral("SSNr"));
        for (const auto& [id, row] : ctx.ergeb.rows())
            ctx.resultsOf[row[ctx.ergKey].toString()].push_back(id);
    }

    // Only informs: on its own it does not make protocolWanted() true.
    if (m_checks && !ctx.dsvSuppressed && !ctx.clubsOpen &&
        (mapping.isMapped(QStringLiteral("StmDSV")) || mapping.isMapped(QStringLiteral("VschDSV")) ||
         mapping.isMapped(QStringLiteral("Vsch2DSV"))))
        inform(Line(), QStringLiteral("Keine Club-Datei geöffnet: die DSV-Nummern wurden nicht mit den Clubs "
                                      "verglichen"));

    // Every exit from the try below resets m_ctx, since ctx dies with run().
    m_ctx = &ctx;
    ctx.step = kStepFile;
    try {
        // The transaction covers all three tables the loop writes: Segler, Crew (moveCrew) and
        // Ergeb (moved results).
        store::Transaction tx({&segler, &m_dm.table(store::TableId::Crew), &ctx.ergeb});
        // The progress counts every line, headings included.
        platform::ProgressRun progress(*m_progress, QStringLiteral("Meldedaten werden importiert..."),
                                       static_cast<int>(lines.size()), platform::Progress::Stop::Allowed);
        bool boats = false;
        int number = 0;
        for (const QString& text : lines) {
            // False when the user stops; the loop ends and the stop is handled below.
            if (!progress.step())
                break;
            ++number;
            // "##" lines are skipped only before the first boat. A later one is read as a boat.
            if (!boats && text.startsWith(QStringLiteral("##")))
                continue;
            Line line;
            line.number = number;
            // Splitting keeps empty fields, so column positions hold. Quotes are not treated
            // specially.
            line.values = text.split(QLatin1Char(';'));
            // Spreadsheets and the online entry service put a line of column captions on top.
            if (!boats && isHeading(line.values, mapping)) {
                inform(line, QStringLiteral("Kopfzeile mit Spaltenüberschriften, nicht als Boot übernommen"));
                continue;
            }
            // Once a boat is read, no later line is tested as a heading.
            boats = true;
            ++m_boats;
            // m_boats ends up counting only lines that were stored.
            if (!processLine(line))
                --m_boats;
        }
        if (progress.stopped()) {
            // Leaving the transaction uncommitted puts every table back as it was.
            m_ctx = nullptr;
            // Everything is reset so the caller sees an empty run.
            m_boats = m_added = m_updated = 0;
            m_protocol.clear();
            m_discrepancy = false;
            m_prompter.information(kStopped);
            return Outcome::Stopped;
        }
        tx.commit();
    } catch (const std::exception&) {
        m_ctx = nullptr;
        // The transaction has put every table back as it was before the run.
        m_report.show(ctx.step);
        m_boats = 0;
        return Outcome::Failed;
    }
    m_ctx = nullptr;
    // The module is marked modified only when a row was added or updated.
    if (m_added + m_updated > 0)
        m_dm.markModified();
    return Outcome::Imported;
}

// The crew row follows the entry's key: a new key gets an empty row, a changed one takes the row
// along. Straight on the table, since the crew view's master link is of no use within the run.
void EntryImport::moveCrew(const QString& newKey, const QString& oldKey)
{
    store::Table& crew = m_dm.table(store::TableId::Crew);
    if (!crew.isOpen())
        return;
    // A crew row already carrying the new key is removed first, so exactly one crew row carries
    // it.
    if (const auto taken = crew.findKey({newKey}))
        crew.remove(*taken);
    // New entries pass an empty oldKey and get a blank row with the table's field count.
    const auto old = oldKey.isEmpty() ? std::nullopt : crew.findKey({oldKey});
    store::Row row = old ? *crew.row(*old) : store::Row(static_cast<size_t>(crew.def().fieldCount()));
    // Field 0 holds the entry key.
    row[0] = newKey;
    if (old)
        crew.update(*old, row);
    else
        crew.insert(row);
}

// The row a line is written into: a copy of the entry it updates, or a new row.
struct EntryImport::Target {
    store::Row row;
    bool existing = false;
    // Used only when existing is true.
    store::RowId id = 0; // of the entry updated
    QString oldKey;      // its key before the line
};

bool EntryImport::processLine(Line& line)
{
    Context& ctx = *m_ctx;
    // The step is set before each phase, so a throw reports where it happened.
    ctx.step = kStepKeys;
    readKeyParts(line);
    Target target;
    // Only a failed composeKey stops the line; the protocol already holds the reason.
    if (!findOrMakeEntry(line, target))
        return false;
    ctx.step = kStepFields;
    writeFields(line, target);
    storeEntry(line, target);
    return true;
}

void EntryImport::readKeyParts(Line& line)
{
    Context& ctx = *m_ctx;
    const auto& labels = ImportMapping::labels();
    // 0 means no column is mapped. If a field is mapped twice, the last column wins.
    int natColumn = 0, sailColumn = 0, classColumn = 0, nameColumn = 0, firstColumn = 0;
    for (const ImportMapping::Column& c : ctx.mapping.columns()) {
        const QString& field = labels[static_cast<size_t>(c.labelIndex)].field;
        if (field == QLatin1String("Nat"))
            natColumn = c.column;
        else if (field == QLatin1String("SNr"))
            sailColumn = c.column;
        else if (field == QLatin1String("PKl"))
            classColumn = c.column;
        else if (field == QLatin1String("StmName"))
            nameColumn = c.column;
        else if (field == QLatin1String("StmVName"))
            firstColumn = c.column;
    }
    // Length limits: country 3, sail 10, class text 2, surname 20, first name 15.
    line.country = natColumn ? line.value(natColumn).left(3) : QString();
    line.sail = sailColumn ? line.value(sailColumn) : QString();
    // A single blank counts as missing, as does an empty field.
    const bool sailMissing = line.sail.isEmpty() || line.sail == QLatin1String(" ");
    if (sailMissing)
        line.sail = kMissingSail;
    // The limit is applied after substitution, so a missing sail number is stored as "SNr FEHLT".
    line.sail = line.sail.left(10);
    const QString classText = classColumn ? line.value(classColumn).left(2) : QString();
    const int classNumber = classNumberOf(classText);
    const store::ClassSettings& classes = m_dm.classSettings();
    // Only a defined class of kind 'P' is used. Example: "3" defined as P gives "03"; an undefined
    // class gives "00".
    const bool classAccepted = classes.isDefined(classNumber) && classes[classNumber].kind == u'P';
    line.cls = classAccepted ? store::keys::twoDigits(classNumber) : QStringLiteral("00");
    line.surname = nameColumn ? line.value(nameColumn).left(20) : QString();
    if (line.surname.isEmpty())
        line.surname = kMissingName;
    line.firstName = firstColumn ? line.value(firstColumn).left(15) : QString();
    // Noted only after the names are read, so the protocol entry shows the surname.
    if (sailMissing)
        note(line, QStringLiteral("Segel-Nr fehlt: als \"%1\" übernommen").arg(kMissingSail));

    // Short lines are still imported, with their missing fields read as empty.
    if (ctx.mapping.highestColumn() > line.values.size())
        note(line,
             QStringLiteral("Die Zeile hat nur %1, die Ini-Datei erwartet %2")
                 .arg(platform::numbers::counted(line.values.size(), QStringLiteral("Feld"), QStringLiteral("Felder")))
                 .arg(ctx.mapping.highestColumn()));
}

bool EntryImport::composeKey(Line& line)
{
    line.classedDuplicate = false;
    int counter = 0;
    QString candidate;
    for (;;) {
        // Layout: "00", sail right-aligned in 10, country padded with '#' to 3 (or "###"), "&&&",
        // class, counter. Example: sail "123", "GER", class "03", counter 0 gives "00
        // 123GER&&&0300".
        candidate = QStringLiteral("00") + line.sail.rightJustified(10, QLatin1Char(' ')) +
                    (line.country.isEmpty() ? QStringLiteral("###") : line.country.leftJustified(3, QLatin1Char('#'))) +
                    QStringLiteral("&&&") + line.cls + store::keys::twoDigits(counter);
        if (!m_ctx->keys.contains(candidate.toUpper())) {
            line.key = candidate;
            return true;
        }
        // Unclassed keys count 00 to 99. A taken classed key is noted and drops to "00" at counter
        // 0, so a classed key only ever tries counter 00.
        if (line.cls == QLatin1String("00")) {
            if (++counter > 99)
                break;
        } else {
            note(line,
                 QStringLiteral("Segel-Nr und Landeskenner in der Klasse \"%1\" bereits vorhanden").arg(line.cls));
            line.classedDuplicate = true;
            line.cls = QStringLiteral("00");
            counter = 0;
        }
    }
    note(line, QStringLiteral("Segel-Nr und Landeskenner sind ohne Klasse schon 100-mal vergeben (Zähler 00 bis "
                              "99): die Zeile wurde nicht übernommen"));
    return false;
}

bool EntryImport::findOrMakeEntry(Line& line, Target& target)
{
    Context& ctx = *m_ctx;
    // Uses the sail and surname after substitution, so lines without a sail number share "SNr
    // FEHLT" in their identity.
    const auto found = ctx.byIdentity.constFind(matchKey(line.sail, line.surname, line.firstName));
    target.existing = found != ctx.byIdentity.constEnd();
    store::Row& row = target.row;
    if (target.existing) {
        target.id = *found;
        // A copy: the stored row changes only in storeEntry's update.
        row = *ctx.segler.row(target.id);
        target.oldKey = row[ctx.keyField].toString();
        // The entry keeps its country code, so its key and the DSV check go by the stored one.
        line.country = row[ctx.nat].toString();
        // The stored class in two digits; an empty class gives "00".
        const QString entryClass = store::keys::twoDigits(classNumberOf(row[ctx.pkl].toString().trimmed()));
        // Without a class column the entry keeps its class, and with it its key.
        if (!ctx.pklMapped)
            line.cls = entryClass;
        line.key = target.oldKey;
        // Example: stored "03", file "05" (a P class) builds a key with class 05. An empty class
        // column gives "00", so the key is rebuilt without a class. If the classed key is taken,
        // PKl is cleared too.
        if (line.cls != entryClass) {
            if (!composeKey(line))
                return false;
            if (line.classedDuplicate)
                row[ctx.pkl] = QVariant();
        }
        return true;
    }
    if (!composeKey(line))
        return false;
    // New entries start with their three check marks false rather than empty.
    row.resize(static_cast<size_t>(ctx.segler.def().fieldCount()));
    for (const char* mark : {"CheckIn", "SegelAnw", "MeldeKarte"})
        row[static_cast<size_t>(ctx.segler.def().fieldIndex(QString::fromLatin1(mark)))] = false;
    // The parts of the identity are stored even where the file has no column for them, so that
    // the next import finds the entry again.
    row[ctx.snr] = line.sail;
    row[ctx.name] = line.surname;
    // An empty first name leaves the field null.
    if (!line.firstName.isEmpty())
        row[ctx.firstName] = line.firstName;
    return true;
}

void EntryImport::writeFields(Line& line, Target& target)
{
    Context& ctx = *m_ctx;
    const auto& labels = ImportMapping::labels();
    const store::TableDef& def = ctx.segler.def();
    for (const ImportMapping::Column& c : ctx.mapping.columns()) {
        const ImportLabel& label = labels[static_cast<size_t>(c.labelIndex)];
        const QString& field = label.field;
        // An updated entry keeps its identity and country, which its key and the match were built
        // from.
        if (target.existing && (field == QLatin1String("Nat") || field == QLatin1String("SNr") ||
                                field == QLatin1String("StmName") || field == QLatin1String("StmVName")))
            continue;
        // The file's text is first cut to the label's length.
        QString value = line.value(c.column).left(label.kept);
        const int at = ctx.fieldOf[static_cast<size_t>(c.labelIndex)];
        // Sail number and surname come from the Line, so field, key and identity agree, including
        // the "FEHLT" markers.
        if (field == QLatin1String("SNr")) {
            value = line.sail;
        } else if (field == QLatin1String("StmName")) {
            value = line.surname;
        } else if (field.endsWith(QLatin1String("JGL"))) {
            // A birth date fills the birth year beside it too.
            const QString read = value;
            // Four-digit years are shortened: "05.03.1987" loses "19" and becomes "05.03.87".
            if (value.size() > 8) {
                const QString century = value.mid(value.size() - 4, 2);
                if (century == QLatin1String("19") || century == QLatin1String("20"))
                    value.remove(value.size() - 4, 2);
            }
            // Only the shape is checked: two digits, a dot, two digits, a dot, two digits.
            const bool valid = value.size() == 8 && value[2] == u'.' && value[5] == u'.' &&
                               allDigits(value.left(2) + value.mid(3, 2) + value.mid(6, 2));
            if (valid) {
                // Also fills the field named as this one without its final letter with the year
                // digits, e.g. "87". If both columns are mapped, the one written later in mapping
                // order stands.
                setField(target.row, def, def.fieldIndex(field.left(field.size() - 1)), value.right(2));
            } else {
                if (!read.trimmed().isEmpty())
                    note(line, QStringLiteral("Geburtsdatum \"%1\" ist ungültig und wurde nicht übernommen").arg(read));
                value.clear();
            }
        } else {
            checkValue(line, target, field, value);
        }
        // Written even when cleared, so an update replaces a stored value with empty when the
        // file's value is empty or invalid.
        setField(target.row, def, at, value);
    }
}

void EntryImport::checkValue(Line& line, const Target& target, const QString& field, QString& value)
{
    const Context& ctx = *m_ctx;
    if (field.endsWith(QLatin1String("JG"))) {
        const QString read = value;
        // Example: "1987" becomes "87"; "7" is invalid.
        if (value.size() > 2)
            value = value.right(2);
        if (value.size() != 2 || !allDigits(value)) {
            if (!read.trimmed().isEmpty())
                note(line, QStringLiteral("Jahrgang \"%1\" ist ungültig und wurde nicht übernommen").arg(read));
            value.clear();
        }
    } else if (field == QLatin1String("Ystck")) {
        // Two or three digits, e.g. "95" or "105".
        if ((value.size() != 2 && value.size() != 3) || !allDigits(value)) {
            if (!value.trimmed().isEmpty())
                note(line, QStringLiteral("Yardstick \"%1\" ist ungültig und wurde nicht übernommen").arg(value));
            value.clear();
        }
    } else if (field == QLatin1String("PKl")) {
        if (line.classedDuplicate) {
            // Set by composeKey: the class whose key was taken is not stored.
            value.clear();
        } else if (!value.isEmpty()) {
            const store::ClassSettings& classes = m_dm.classSettings();
            const int n = classNumberOf(value);
            // An accepted class is stored without a leading zero: "05" becomes "5". An undefined
            // number of 1 or more is "not existing"; 0 is "invalid". An empty value passes without
            // a note.
            if (classes.isDefined(n) && classes[n].kind == u'P') {
                value = QString::number(n);
            } else {
                note(line, n >= 1 ? QStringLiteral("Primär-Klasse %1 existiert nicht!").arg(value)
                                  : QStringLiteral("Primär-Klasse %1 ist ungültig!").arg(value));
                value.clear();
            }
        }
    } else if (field.endsWith(QLatin1String("DSV"))) {
        // Always upper-cased; the checks below run only with m_checks on and the Regatta flag off.
        value = value.toUpper();
        if (m_checks && !ctx.dsvSuppressed) {
            const store::TableDef& def = ctx.segler.def();
            // The club field is this field's name with "DSV" replaced by "Club", read from the row
            // being written. The file's club is therefore seen only if its column comes earlier in
            // the mapping; otherwise the stored value is used.
            const QString club =
                target.row[static_cast<size_t>(def.fieldIndex(field.left(field.size() - 3) + QStringLiteral("Club")))]
                    .toString();
            const QString nat = QString(line.country).remove(QLatin1Char('#'));
            // Without an open club table, no club map is passed.
            const QString problem = DsvCheck::discrepancy(value, nat, club, ctx.clubsOpen ? &ctx.clubOfDsv : nullptr);
            if (!problem.isEmpty())
                note(line, problem);
            // A DSV value under 3 characters, for a non-German country and with a club, is
            // replaced by the country code.
            if (!club.isEmpty() && value.size() < 3 && !DsvCheck::isGerman(nat))
                value = nat;
        }
    }
}

void EntryImport::storeEntry(const Line& line, Target& target)
{
    Context& ctx = *m_ctx;
    target.row[ctx.keyField] = line.key;
    const QString upperKey = line.key.toUpper();
    if (!target.existing) {
        // The new key and identity are registered at once, so later lines in the file see them. A
        // blank crew row is created for the key.
        const store::RowId id = ctx.segler.insert(target.row);
        ctx.keys.insert(upperKey);
        ctx.byIdentity.insert(matchKey(line.sail, line.surname, line.firstName), id);
        moveCrew(line.key, QString());
        ++m_added;
        return;
    }
    const QString& oldKey = target.oldKey;
    // The key set changes only when the key did.
    if (line.key != oldKey) {
        ctx.keys.remove(oldKey.toUpper());
        ctx.keys.insert(upperKey);
    }
    ctx.segler.update(target.id, target.row);
    if (line.key != oldKey) {
        moveCrew(line.key, oldKey);
        // The entry's results follow its key, as with every other key change.
        const auto results = ctx.resultsOf.take(oldKey);
        for (const store::RowId id : results) {
            store::Row result = *ctx.ergeb.row(id);
            result[static_cast<size_t>(ctx.ergKey)] = line.key;
            ctx.ergeb.update(id, result);
        }
        if (!results.empty())
            ctx.resultsOf.insert(line.key, results);
    }
    ++m_updated;
}

} // namespace entry
