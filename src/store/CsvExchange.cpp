/*
 * Exports the open group's tables (regatta header, classes, entries, crew, race results, race
 * protocols) to a semicolon-separated text file and imports such a file back into the group.
 * Writer walks each view unfiltered and in key order, and turns each row into one line tagged
 * "#Reg", "#Kla", "#Seg", "#Crw", "#Er" or "#WfP", with the fields in the order of the column
 * tables; only a class note may span several lines. Importer reads the lines in file order, picks
 * the handler by tag, inserts or edits rows, and carries a class note over untagged lines until
 * the next tagged line. CsvExchange connects both to the file dialogs, the overwrite check,
 * progress, error steps and, on import, one transaction, with the views put back afterwards.
 */
#include "CsvExchange.h"

#include "DataModule.h"
#include "OutputWriter.h"
#include "StoreError.h"
#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/FileDialogs.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "platform/TextFile.h"

#include <QFileInfo>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace store {

namespace {

// Dialog titles, the file filter and the user messages; "\r" separates the lines of a message, and
// "%1" is filled with a path.
const QString kSaveTitle = QStringLiteral("CSV-Datei Speichern unter...");
const QString kOpenTitle = QStringLiteral("CSV-Datei mit Regatta-Daten öffnen...");
const QString kFilter = QStringLiteral("CSV-Datei (*.csv)|*.csv");
const QString kCannotCreate =
    QStringLiteral("Fehler beim Speichern der CSV-Datei!\rMöglicherweise enthält der Dateiname unerlaubte Zeichen");
const QString kExportFailed = QStringLiteral("Beim Export der Regattadaten in eine CSV-Datei ist ein Fehler "
                                             "aufgetreten!\rVorsicht beim Import dieser CSV-Datei, sie könnte "
                                             "fehlerhaft sein!!");
const QString kNotFound = QStringLiteral("Die CSV-Datei mit den Regattadaten\r%1\rwurde nicht gefunden!");
const QString kImported = QStringLiteral(
    "Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert.\rWICHTIG:\rVor der Verwendung dieser "
    "importierten Daten müssen Sie diese mit \"Speichern unter...\"\runter einem Dateinamen Ihrer Wahl "
    "speichern.\rDanach können Sie diese neue Dateigruppe öffnen und verarbeiten.\rAnmerkung:\rDurch das "
    "Speichern und wieder Öffnen erfolgt die notwendige Initialisierung der importierten Daten.");
const QString kNoRegattaData =
    QStringLiteral("Die Datei\r%1\renthält keine Regattadaten im CSV-Format!\rEs wurde nichts importiert.");
// Inserted before the ".csv" of every exported file name by versionedName.
const QString kVersion = QStringLiteral("_V4.6");
// Set as the error by exportTo and importFrom when groupOpen finds a view inactive.
const QString kNoGroup = QStringLiteral("Es ist keine Datei-Gruppe geöffnet.");

// How a field is written: T text, L logical ("J"/"N"), F float (comma), I integer.
enum class Kind { T, L, F, I };

// One field as carried in a line. The position in its array is the position in the line, which
// need not match the field's position in the table.
struct Column {
    const char* field;
    Kind kind;
};

using enum Kind;

// The header fields, in the order they follow "#Reg_V4.6;". Only "GrafikName" gets special
// handling, in both directions.
constexpr Column kRegColumns[] = {
    {"RegName", T},        {"RegDatum", T},       {"WfLeiter", T},     {"Schiedsrichter", L},
    {"SchiedsrName", T},   {"Land", L},           {"LastLK", T},       {"YachtNa_SNr", L},
    {"YNameListe", L},     {"IndYstK", L},        {"JGLang", L},       {"KombiWert", I},
    {"CheckIn", L},        {"MeldeKarte", L},     {"SegelAnw", L},     {"Wind", T},
    {"Bahn", T},           {"NamenStrukt", T},    {"NamenNeben", L},   {"MarginsErweit", L},
    {"TopMargin", F},      {"BottomMargin", F},   {"DSV", L},          {"Sprache", T},
    {"Grafik", L},         {"GrafikName", T},     {"GrafikForm", T},   {"GrupArt", I},
    {"GrupZahl", I},       {"GrupPaare", I},      {"GrupGoldZahl", I}, {"GrupGoldKlNr", I},
    {"GrupSilberKlNr", I}, {"GrupWfn", L},        {"ResB", L},         {"ResA1", T},
    {"ResA20", T},         {"HTM_KopfErweit", L}, {"HTM_Club", L},     {"HTM_ErgKl", L},
    {"HTM_Veranst", L},    {"HTM_WFLTR", L},      {"HTM_Jury", L},     {"HTM_PktSyst", L},
    {"HTM_WertArt", L},    {"ResB1", L},          {"ResB2", L},        {"ResB3", L},
    {"ResB4", L},          {"ResB5", L},          {"ResB6", L},        {"ReserveS", I},
    {"ResA5", T},
};
// Each static_assert pins a column count, so a column added to or dropped from an array fails to
// compile until the count is updated on purpose.
static_assert(std::size(kRegColumns) == 53);

// KlHinweis, the 28th field, takes the rest of the line and may run over several lines.
constexpr Column kKlaColumns[] = {
    {"KlNr", I},       {"KlName", T},   {"Wert_Art", T},  {"W_Art", T},      {"Erg_Art", T},     {"E_Art", T},
    {"Pkt_System", T}, {"RL_Wert", L},  {"Q_Fakt", F},    {"Msch_St", T},    {"Jahrgang", L},    {"Kl_Art", T},
    {"GR_Wert", L},    {"ReserveB", L}, {"Anz_Strei", I}, {"Anz_Segler", I}, {"ZtVersatz", T},   {"Gewert_Ok", T},
    {"Gewert_Wf", T},  {"PrimWert", L}, {"StartZeit", T}, {"Erg_Status", I}, {"DrProtokoll", I}, {"WeDetails", I},
    {"ReserveS", I},   {"ReserveF", F}, {"ReserveA5", T}, {"KlHinweis", T},
};
static_assert(std::size(kKlaColumns) == 28);
// Index of KlHinweis. The 27 columns before it are read as ordinary fields, and the note is taken
// from the rest of the line.
constexpr int kNoteColumn = 27;

// One line per entry. "Sort" is written empty, and a "ReserveS" of 0 is written as 1 (see
// entries).
constexpr Column kSegColumns[] = {
    {"SSNr", T},       {"LNr", I},        {"Nat", T},       {"SNr", T},       {"YachtName", T}, {"StmName", T},
    {"StmVName", T},   {"StmJG", T},      {"StmJGL", T},    {"StmClub", T},   {"StmDSV", T},    {"VschName", T},
    {"VschVName", T},  {"VschJG", T},     {"VschJGL", T},   {"VschClub", T},  {"VschDSV", T},   {"Vsch2Name", T},
    {"Vsch2VName", T}, {"Vsch2JG", T},    {"Vsch2JGL", T},  {"Vsch2Club", T}, {"Vsch2DSV", T},  {"Boot", T},
    {"Ystck", T},      {"YstckK", T},     {"YKGrund", T},   {"ILC", F},       {"GPH", F},       {"PLT", F},
    {"PLD", F},        {"PKl", T},        {"SavePKl", T},   {"SK1", T},       {"SK2", T},       {"SK3", T},
    {"SK4", T},        {"SK5", T},        {"QualRg", I},    {"Gruppe", T},    {"StGeld", F},    {"ZArt", T},
    {"MeldeKarte", L}, {"SegelAnw", L},   {"CheckIn", L},   {"Count", T},     {"BerechRg", T},  {"GesegRg", T},
    {"GestopZt", T},   {"GesegZt", T},    {"Tage", T},      {"StartZt", T},   {"ZielZt", T},    {"BerechZt", T},
    {"WfPk", T},       {"WiedGutPk", T},  {"DNF", T},       {"GesamtRg", I},  {"GesamtPk", T},  {"RLPk", T},
    {"Sort", T},       {"StmStrasse", T}, {"StmPLZOrt", T}, {"StmTel", T},    {"StmEMail", T},  {"Sonstiges", T},
    {"Reserve", T},    {"ReserveB", L},   {"ReserveS", I},
};
static_assert(std::size(kSegColumns) == 69);

// SSNr comes first because readCrew reads it on its own to find the crew row. The other 18 fields
// are six per crew member, for members 4 to 6.
constexpr Column kCrwColumns[] = {
    {"SSNr", T},      {"Crew4Name", T}, {"Crew4VName", T}, {"Crew4JG", T},    {"Crew4JGL", T},
    {"Crew4Club", T}, {"Crew4DSV", T},  {"Crew5Name", T},  {"Crew5VName", T}, {"Crew5JG", T},
    {"Crew5JGL", T},  {"Crew5Club", T}, {"Crew5DSV", T},   {"Crew6Name", T},  {"Crew6VName", T},
    {"Crew6JG", T},   {"Crew6JGL", T},  {"Crew6Club", T},  {"Crew6DSV", T},
};
static_assert(std::size(kCrwColumns) == 19);

// Results rows. On import, the codes in BerechRang and DNF go through currentCode.
constexpr Column kErColumns[] = {
    {"SSNr", T},      {"Wfx", I},        {"Wf", I},         {"SNr", T},       {"Nat", T},
    {"GesegRang", T}, {"BerechRang", T}, {"GestopZeit", T}, {"GesegZeit", T}, {"Tage", T},
    {"StartZeit", T}, {"ZielZeit", T},   {"BerechZeit", T}, {"WfPkt", T},     {"WiedgutPkt", T},
    {"DNF", T},       {"PKlGr", T},      {"ReserveS", I},   {"Reserve", T},
};
static_assert(std::size(kErColumns) == 19);

// MGeschw is carried 9th here although it is the 18th field of the table.
constexpr Column kWfPColumns[] = {
    {"KlWf", T},        {"KlNr", T},      {"WfNr", T},       {"WfArt", T},       {"StartDatum", T},
    {"WfStart", T},     {"EndeDatum", T}, {"ZielErster", T}, {"MGeschw", T},     {"WfEnde", T},
    {"WindStaerke", T}, {"WindSt", T},    {"WindStKmh", T},  {"WindStKn", T},    {"WindRichtung", T},
    {"BahnLaenge", T},  {"BahnL", T},     {"StromG", T},     {"SegGemeldet", T}, {"SegGestartet", T},
    {"SegGezeitet", T}, {"PkDnf", T},     {"PkDna", T},      {"PkDns", T},       {"Reserve", T},
};
static_assert(std::size(kWfPColumns) == 25);

// Column names are ASCII literals, so a Latin-1 conversion gives the exact field name.
QString fieldName(const Column& column)
{
    return QString::fromLatin1(column.field);
}

// Compares by content rather than by pointer, so it matches any literal with the same name.
bool isField(const Column& column, const char* name)
{
    return qstrcmp(column.field, name) == 0;
}

// Positions of the columns' fields in the table, looked up once per section rather than per value.
std::vector<int> fieldIndexes(const TableDef& def, std::span<const Column> columns)
{
    // One index per column, in column order, so at[i] belongs to columns[i].
    std::vector<int> out;
    out.reserve(columns.size());
    for (const Column& c : columns) {
        const int index = def.fieldIndex(fieldName(c));
        // A column that the table definition lacks stops the whole section before any value is
        // written or read.
        if (index < 0)
            throw StoreError(QStringLiteral("Die Tabelle %1 hat kein Feld %2").arg(def.name, fieldName(c)));
        out.push_back(index);
    }
    return out;
}

// Puts a view's controls back on when the scope is left, also by an exception.
class ControlsOff {
public:
    // Turns the view's controls off for the object's lifetime; copying is deleted so that exactly
    // one destructor turns them back on.
    explicit ControlsOff(View& view)
        : m_view(view)
    {
        m_view.disableControls();
    }
    ~ControlsOff() { m_view.enableControls(); }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    View& m_view;
};

// ---- writing ------------------------------------------------------------------------------------

// The format has no quoting: the reader ends a field at every ";" and a row at every line break.
// So that a value can never shift the fields after it, a ";" inside a text is written as "," and
// each line break (CR LF, CR or LF) as one blank. Only the class note keeps its line breaks.
QString flatText(QString text)
{
    // CR LF is replaced first, so a Windows line break becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char(';'), QLatin1Char(','));
    return text;
}

QString formatValue(const QVariant& value, Kind kind)
{
    switch (kind) {
    case T:
        // A null text is written as an empty field.
        return value.isValid() ? flatText(value.toString()) : QString();
    case L:
        // Any value whose toBool is false, null included, is written as "N".
        return value.toBool() ? QStringLiteral("J") : QStringLiteral("N");
    case F:
        // Null numbers are written as 0, so an empty numeric field comes back from an export and
        // re-import as 0 rather than as null.
        return platform::numbers::formatShortest(value.isValid() ? value.toDouble() : 0.0);
    case I:
        return QString::number(value.isValid() ? value.toInt() : 0);
    }
    return {};
}

// The logo and banner names ("," logo ";" banner) travel with a colon in place of the semicolon.
QString formatGraphicNames(const QVariant& value)
{
    // Only the first ";" is swapped, and readFields swaps the first ":" back. Example: "a;b"
    // travels as "a:b".
    QString text = value.toString();
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return QStringLiteral(",:");
    text[semicolon] = QLatin1Char(':');
    return flatText(text);
}

// The class note keeps its line breaks: each of its lines is a line of the file and only the last
// one ends with the field's ";". A ";" inside the note would be taken for that end, so it becomes
// ","; a note line starting with "#" gets a leading blank, or it would be read as a row of its own.
QStringList noteLines(const QVariant& value)
{
    QString note = value.toString();
    // CR LF and lone CR are turned into LF first, so that each line break gives exactly one line
    // after the split.
    note.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    note.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    note.replace(QLatin1Char(';'), QLatin1Char(','));
    QStringList lines = note.split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1Char('#')))
            lines[i].prepend(QLatin1Char(' '));
    return lines;
}

// Walks a view unfiltered in key order; its order, filter, position and master link are put back
// afterwards.
template <typename Fn> void walk(View& view, Fn&& perRow)
{
    // A pending edit is posted first so that the walk includes it. If the post fails, the section
    // fails.
    if (!view.postIfEditing())
        throw StoreError(
            QStringLiteral("Der offene Datensatz von %1 konnte nicht gespeichert werden").arg(view.name()));
    // The Keeper restores the view's order, filter, position and master link when the walk ends,
    // also when an exception is thrown.
    View::Keeper keep(view);
    ControlsOff off(view);
    view.setMasterLinkActive(false);
    view.setFiltered(false);
    view.setIndexName(QString());
    for (bool more = view.first(); more; more = view.next())
        perRow(view);
    // If next() stopped before eof, rows were skipped, so the section fails instead of leaving an
    // incomplete section.
    if (!view.eof())
        throw StoreError(QStringLiteral("%1 konnte nicht vollständig gelesen werden").arg(view.name()));
}

// Appends lines to the caller's list. exportTo calls the sections in the order header, classes,
// entries, crew, results, protocols.
class Writer {
public:
    Writer(DataModule& data, QStringList& lines)
        : m_data(data)
        , m_lines(lines)
    {}

    void header()
    {
        View& view = m_data.Regatta();
        // Moves to the first row only when nothing is current and nothing is being edited, so a
        // header row under edit is written as it is.
        if (!view.isEditing() && !view.hasCurrent())
            view.first();
        // With no header row, no "#Reg" line is written at all.
        if (view.currentRow().empty())
            return;
        const std::vector<int> at = fieldIndexes(view.def(), kRegColumns);
        // The reader takes only the three characters after "#" as the tag, and the fields start
        // after the first ";", so the version text is never read as a field.
        QString line = QStringLiteral("#Reg_V4.6;");
        for (size_t i = 0; i < at.size(); ++i) {
            const Column& c = kRegColumns[i];
            const QVariant value = view.value(at[i]);
            line += isField(c, "GrafikName") ? formatGraphicNames(value) : formatValue(value, c.kind);
            line += QLatin1Char(';');
        }
        m_lines << line;
    }

    void classes()
    {
        const ClassSettings& settings = m_data.classSettings();
        const std::vector<int> at = fieldIndexes(m_data.Klassen().def(), kKlaColumns);
        walk(m_data.Klassen(), [&](View& view) {
            // Rows whose KlNr is not defined in the class settings are left out; isDefined is
            // false for any number outside 1 to 15.
            if (!settings.isDefined(view.integer(QStringLiteral("KlNr"))))
                return;
            QString line = QStringLiteral("#Kla;");
            for (int i = 0; i < kNoteColumn; ++i)
                line += formatValue(view.value(at[i]), kKlaColumns[i].kind) + QLatin1Char(';');
            const QStringList note = noteLines(view.value(at[kNoteColumn]));
            // The first note line shares the row line. Example: the note "A\r\nB" gives
            // "#Kla;...;A" and then the line "B;".
            m_lines << line + note.front();
            for (qsizetype i = 1; i < note.size(); ++i)
                m_lines << note[i];
            // The closing ";" goes on the last line written, which is the row line itself when the
            // note has one line.
            m_lines.last() += QLatin1Char(';');
        });
    }

    void entries()
    {
        // The crew rows would follow every step through the entries; they are read on their own.
        View::Keeper keepCrew(m_data.Crew());
        m_data.Crew().setMasterLinkActive(false);
        const std::vector<int> at = fieldIndexes(m_data.Segler().def(), kSegColumns);
        walk(m_data.Segler(), [&](View& view) {
            QString line = QStringLiteral("#Seg;");
            for (size_t i = 0; i < at.size(); ++i) {
                const Column& c = kSegColumns[i];
                const QVariant value = view.value(at[i]);
                // Writes an empty field here, so the fields after it stay in place.
                if (isField(c, "Sort")) {
                    // a scratch key of the lists, meaningless in another group
                } else if (isField(c, "ReserveS") && value.toInt() == 0) {
                    // A ReserveS of 0 is written as "1"; every other value is written as it is.
                    line += QLatin1Char('1');
                } else {
                    line += formatValue(value, c.kind);
                }
                line += QLatin1Char(';');
            }
            m_lines << line;
        });
    }

    void crew()
    {
        // No crew lines are written when the crew table is closed or the view is inactive;
        // readCrew skips crew lines in the same case.
        if (!m_data.table(TableId::Crew).isOpen() || !m_data.Crew().isActive())
            return;
        rows(m_data.Crew(), QStringLiteral("#Crw;"), kCrwColumns);
    }

    void results() { rows(m_data.Ergeb(), QStringLiteral("#Er;"), kErColumns); }
    void protocols() { rows(m_data.Wf(), QStringLiteral("#WfP;"), kWfPColumns); }

private:
    // The generic row writer for tables without special fields: the tag, then each column
    // formatted and closed with ";".
    void rows(View& view, const QString& tag, std::span<const Column> columns)
    {
        const std::vector<int> at = fieldIndexes(view.def(), columns);
        walk(view, [&](View& v) {
            QString line = tag;
            for (size_t i = 0; i < at.size(); ++i)
                line += formatValue(v.value(at[i]), columns[i].kind) + QLatin1Char(';');
            m_lines << line;
        });
    }

    DataModule& m_data;
    QStringList& m_lines;
};

// ---- reading ------------------------------------------------------------------------------------

// The fields of a row line: each one ends at the next ";"; text after the last ";" is no field.
class FieldList {
public:
    explicit FieldList(QString text)
        : m_text(std::move(text))
    {}

    // Returns the text up to the next ";" and moves past it. Example: "a;b;c" gives "a", then "b",
    // then nullopt, with rest() equal to "c".
    std::optional<QString> next()
    {
        const qsizetype end = m_text.indexOf(QLatin1Char(';'), m_pos);
        if (end < 0)
            return std::nullopt;
        QString field = m_text.mid(m_pos, end - m_pos);
        m_pos = end + 1;
        return field;
    }
    // Everything not yet taken as a field; readClass uses it for the note.
    QString rest() const { return m_text.mid(m_pos); }
    // Every line we write ends with ";"; a row line that does not was cut off.
    bool complete() const { return m_text.isEmpty() || m_text.endsWith(QLatin1Char(';')); }

private:
    QString m_text;
    qsizetype m_pos = 0;
};

// Used for note text. Any ";" inside a note was written as ",", so the first ";" left is the one
// closing the field.
QString withoutFirstSemicolon(QString text)
{
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        text.remove(semicolon, 1);
    return text;
}

QVariant parseValue(const QString& text, Kind kind, const QString& field)
{
    switch (kind) {
    case T:
        // Text is stored as read; noteCut reports any text longer than its field.
        return text;
    case L:
        // Only the exact "J" is true; "N", blanks and anything else are false.
        return text == QLatin1String("J");
    case F: {
        // A blank number field gives a null value rather than 0.
        if (text.trimmed().isEmpty())
            return {};
        const auto number = platform::numbers::parseDecimal(text);
        if (!number)
            throw StoreError(QStringLiteral("\"%1\" ist keine Zahl (Feld %2)").arg(text, field));
        return *number;
    }
    case I: {
        if (text.trimmed().isEmpty())
            return {};
        const auto number = platform::numbers::parseInteger(text);
        if (!number)
            throw StoreError(QStringLiteral("\"%1\" ist keine ganze Zahl (Feld %2)").arg(text, field));
        // The range of a 16-bit signed integer; a value outside it is rejected rather than
        // wrapped.
        if (*number < -32768 || *number > 32767)
            throw StoreError(QStringLiteral("%1 liegt außerhalb des Wertebereichs von Feld %2").arg(text, field));
        return static_cast<int>(*number);
    }
    }
    return {};
}

// Codes of older versions, stored under their current names.
QString currentCode(const QString& code)
{
    // Old codes are mapped to their current names so that results from older files use today's
    // codes.
    if (code == QLatin1String("DPI"))
        return QStringLiteral("DPL");
    if (code == QLatin1String("RET"))
        return QStringLiteral("RAF");
    return code;
}

void setField(View& view, const QString& field, const QVariant& value)
{
    // Each helper here throws a StoreError, which step prefixes with the line number.
    if (!view.setValue(field, value))
        throw StoreError(QStringLiteral("Der Wert von %1 wurde nicht angenommen").arg(field));
}

void post(View& view)
{
    if (!view.post())
        throw StoreError(QStringLiteral("Der Datensatz wurde von %1 nicht angenommen").arg(view.name()));
}

void requireKey(const View& view, const char* field)
{
    // A key of blanks only counts as empty.
    if (view.text(QString::fromLatin1(field)).trimmed().isEmpty())
        throw StoreError(QStringLiteral("Das Schlüsselfeld %1 ist leer").arg(QString::fromLatin1(field)));
}

// A row that could not be stored is dropped, so that nothing half-read is posted later.
template <typename Fn> void inRow(View& view, Fn&& f)
{
    // On any exception the open insert or edit is cancelled, and the exception is rethrown so the
    // step still reports it.
    try {
        f();
    } catch (...) {
        view.cancel();
        throw;
    }
}

// Holds what must persist from line to line: the current line number, an open class note, the
// counters, the cached field indexes and the cut texts.
class Importer {
public:
    Importer(DataModule& data, platform::ErrorReport& report, platform::Progress& progress)
        : m_data(data)
        , m_report(report)
        , m_progress(progress)
    {}

    // Reads the lines; false when a section failed (its report has been shown then).
    bool run(const QStringList& lines)
    {
        // The progress advances by one step per line of the file.
        platform::ProgressRun progress(m_progress, QStringLiteral("CSV-Datei wird importiert..."),
                                       static_cast<int>(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            progress.step();
            const QString& line = lines[i];
            // Line numbers are 1-based, as shown in the messages.
            m_line = static_cast<int>(i) + 1;
            const bool hash = line.startsWith(QLatin1Char('#'));
            // An untagged line while a note is open continues the note. Example: "#Kla;...;A"
            // followed by "B;" gives the note "A\r\nB".
            if (m_noteOpen && !hash) {
                m_note += QStringLiteral("\r\n") + withoutFirstSemicolon(line);
                continue;
            }
            // A tagged line ends an open note, and finishNote stores it before that line is
            // handled.
            if (m_noteOpen && !step(platform::errorstep::kReadExchangeClass, [&] { finishNote(); }))
                return false;
            // Lines that do not start with "#" and one of the first letters of the known tags are
            // ignored.
            if (!hash || line.size() < 2 || !QStringLiteral("CEKRSW").contains(line[1]))
                continue;
            const qsizetype semicolon = line.indexOf(QLatin1Char(';'));
            // A tag needs at least three characters before its ";"; "#Er;" has its ";" at index 3.
            if (semicolon < 3)
                continue;
            // Three characters after "#", so the two-letter results tag is seen as "Er;".
            const QString tag = line.mid(1, 3);
            // Fields start after the first ";", so the "_V4.6" in "#Reg_V4.6;" is skipped.
            FieldList fields(line.mid(semicolon + 1));
            bool ok = true;
            if (tag == QLatin1String("Reg")) {
                ok = step(platform::errorstep::kReadExchangeHeader, [&] { readHeader(fields); });
            } else if (tag == QLatin1String("Kla")) {
                ok = step(platform::errorstep::kReadExchangeClass, [&] { readClass(fields); });
            } else if (tag == QLatin1String("Seg")) {
                // The class settings are loaded once, before the first entry line is read.
                if (!m_classesLoaded) {
                    m_data.classSettings().load(m_data.Klass());
                    m_classesLoaded = true;
                }
                ok = step(platform::errorstep::kReadExchangeEntry, [&] { readEntry(fields); });
            } else if (tag == QLatin1String("Crw")) {
                ok = step(platform::errorstep::kReadExchangeCrew, [&] { readCrew(fields); });
            } else if (tag == QLatin1String("Er;")) {
                ok = step(platform::errorstep::kReadExchangeResult, [&] { readResult(fields); });
            } else if (tag == QLatin1String("WfP")) {
                ok = step(platform::errorstep::kReadExchangeProtocol, [&] { readProtocol(fields); });
            } else {
                // Unknown tags are skipped and not counted as row lines.
                continue;
            }
            // Counted whether or not the line succeeded. The first failure ends the run, and rows
            // stored before it stay in the transaction.
            ++m_rowLines;
            if (!ok)
                return false;
        }
        // A note still open at the end of the file is stored too.
        if (m_noteOpen && !step(platform::errorstep::kReadExchangeClass, [&] { finishNote(); }))
            return false;
        return true;
    }

    int rowLines() const { return m_rowLines; }
    bool storedAny() const { return m_stored > 0; }
    // The texts longer than their field, which the store cuts: line, field, the text as read.
    const QStringList& cutTexts() const { return m_cut; }

private:
    // Reports only text fields with a positive width. The entry holds the line number, the field
    // name, the full text, its length and the part that is kept.
    void noteCut(const View& view, int field, const QString& value)
    {
        const FieldDef& def = view.def().fields[static_cast<size_t>(field)];
        if (def.type == FieldType::Text && def.width > 0 && value.size() > def.width)
            m_cut << QStringLiteral("Zeile %1, %2 \"%3\" (%4 Zeichen, gespeichert: \"%5\")")
                         .arg(m_line)
                         .arg(def.name, value)
                         .arg(value.size())
                         .arg(value.left(def.width));
    }
    void noteCut(const View& view, const QString& field, const QString& value)
    {
        noteCut(view, view.def().fieldIndex(field), value);
    }

    // Runs one line under the given error step. Only StoreError messages get the "Zeile n:"
    // prefix; the result is the guard's.
    template <typename Fn> bool step(int number, Fn&& f)
    {
        return m_report.guard(number, [&] {
            try {
                f();
            } catch (const StoreError& e) {
                throw StoreError(QStringLiteral("Zeile %1: %2").arg(m_line).arg(e.message()));
            }
        });
    }

    // Sets the fields present; a field without its closing ";" is not set.
    int readFields(View& view, FieldList& fields, std::span<const Column> columns)
    {
        // The cache is keyed by the address of the first column. The classes section always passes
        // the same 27-column span, and the crew section its subspan from column 1.
        auto& at = m_indexes[columns.data()];
        if (at.empty())
            at = fieldIndexes(view.def(), columns);
        int count = 0;
        for (const Column& c : columns) {
            const auto text = fields.next();
            // Reading stops at the first missing field, and later columns keep whatever the insert
            // or edit left in them.
            if (!text)
                break;
            const int field = at[count++];
            // A Q_Fakt of exactly "0" is not set, although it still uses up its column.
            if (isField(c, "Q_Fakt") && *text == QLatin1String("0"))
                continue;
            QString value = *text;
            if (isField(c, "GrafikName")) {
                const qsizetype colon = value.indexOf(QLatin1Char(':'));
                if (colon >= 0)
                    value[colon] = QLatin1Char(';');
            } else if (&view == &m_data.Ergeb() && (isField(c, "BerechRang") || isField(c, "DNF"))) {
                value = currentCode(value);
            }
            if (c.kind == T)
                noteCut(view, field, value);
            if (!view.setValue(field, parseValue(value, c.kind, fieldName(c))))
                throw StoreError(QStringLiteral("Der Wert von %1 wurde nicht angenommen").arg(fieldName(c)));
        }
        // Fewer fields than columns are accepted only if the line ends with ";". For
        // "#Er;a;1;2;b;c", the text "c" has no closing ";", so the line is rejected.
        if (count < static_cast<int>(columns.size()) && !fields.complete())
            throw StoreError(QStringLiteral("Die Zeile ist unvollständig"));
        return count;
    }

    void stored() { ++m_stored; }

    // Edits the first header row, or inserts one if there is none, so each further "#Reg" line
    // overwrites that same row.
    void readHeader(FieldList& fields)
    {
        View& view = m_data.Regatta();
        if (!view.isEditing()) {
            view.first();
            const bool ready = view.hasCurrent() ? view.edit() : view.insert();
            if (!ready)
                throw StoreError(QStringLiteral("Der Kopfsatz kann nicht bearbeitet werden"));
        }
        inRow(view, [&] {
            readFields(view, fields, kRegColumns);
            post(view);
        });
        stored();
    }

    void readClass(FieldList& fields)
    {
        View& view = m_data.Klassen();
        // Each "#Kla" line inserts a new class row.
        if (!view.insert())
            throw StoreError(QStringLiteral("Es kann keine Klasse angelegt werden"));
        inRow(view, [&] {
            const std::span<const Column> columns(kKlaColumns, kNoteColumn);
            // The note is set only when all 27 fields before it were present; it is the rest of
            // the row line, without its closing ";".
            if (readFields(view, fields, columns) == kNoteColumn) {
                const QString note = withoutFirstSemicolon(fields.rest());
                noteCut(view, QStringLiteral("KlHinweis"), note);
                setField(view, QStringLiteral("KlHinweis"), note);
            }
            requireKey(view, "KlNr");
            post(view);
        });
        stored();
        // Lines up to the next row line continue the note.
        m_noteOpen = true;
        // The row id and the stored note are kept so that continuation lines can be added and
        // written back by finishNote.
        m_noteRow = view.currentId();
        m_note = view.text(QStringLiteral("KlHinweis"));
    }

    void finishNote()
    {
        // Cleared first, so a note that fails to store is not finished again by the next line.
        m_noteOpen = false;
        View& view = m_data.Klassen();
        // Compares against the stored row directly, without moving the view; when no continuation
        // lines were added, nothing is edited.
        if (m_note == view.table().row(m_noteRow)->at(view.fieldIndex(QStringLiteral("KlHinweis"))).toString())
            return;
        if (!view.gotoRow(m_noteRow) || !view.edit())
            throw StoreError(QStringLiteral("Der Klassenhinweis kann nicht gespeichert werden"));
        inRow(view, [&] {
            noteCut(view, QStringLiteral("KlHinweis"), m_note);
            setField(view, QStringLiteral("KlHinweis"), m_note);
            post(view);
        });
    }

    void readEntry(FieldList& fields) { insertRow(m_data.Segler(), fields, kSegColumns, {"SSNr"}); }
    void readResult(FieldList& fields) { insertRow(m_data.Ergeb(), fields, kErColumns, {"SSNr", "Wfx"}); }
    void readProtocol(FieldList& fields) { insertRow(m_data.Wf(), fields, kWfPColumns, {"KlWf"}); }

    void insertRow(View& view, FieldList& fields, std::span<const Column> columns,
                   std::initializer_list<const char*> keyFields)
    {
        // Keys are checked after the fields are set and before the post, so a row with an empty
        // key is cancelled by inRow.
        if (!view.insert())
            throw StoreError(QStringLiteral("In %1 kann kein Datensatz angelegt werden").arg(view.name()));
        inRow(view, [&] {
            readFields(view, fields, columns);
            for (const char* key : keyFields)
                requireKey(view, key);
            post(view);
        });
        stored();
    }

    // Crew members 4 to 6 go into the entry's crew row, which is created when it is missing.
    void readCrew(FieldList& fields)
    {
        Table& table = m_data.table(TableId::Crew);
        View& view = m_data.Crew();
        // Crew lines are skipped without error when the crew table is not open. They still count
        // as row lines but store nothing.
        if (!table.isOpen() || !view.isActive())
            return;
        // The key is read on its own, before the other fields, to find an existing crew row.
        const auto key = fields.next();
        if (!key || key->trimmed().isEmpty())
            throw StoreError(QStringLiteral("Das Schlüsselfeld SSNr ist leer"));
        const auto existing = table.findKey({*key});
        // An existing crew row is edited; otherwise a new one is inserted and gets the key.
        const bool ready = existing ? view.gotoRow(*existing) && view.edit() : view.insert();
        if (!ready)
            throw StoreError(QStringLiteral("Der Crew-Datensatz kann nicht bearbeitet werden"));
        inRow(view, [&] {
            if (!existing)
                setField(view, QStringLiteral("SSNr"), *key);
            // Reads the remaining 18 columns, since the key has already been taken.
            readFields(view, fields, std::span<const Column>(kCrwColumns).subspan(1));
            post(view);
        });
        stored();
    }

    DataModule& m_data;
    platform::ErrorReport& m_report;
    platform::Progress& m_progress;
    int m_line = 0;
    int m_rowLines = 0;
    int m_stored = 0;
    bool m_classesLoaded = false;
    bool m_noteOpen = false;
    // -1 until the first class line is read.
    RowId m_noteRow = -1;
    QString m_note;
    // The field indexes for each column array, computed the first time a line of that section is
    // read.
    std::map<const Column*, std::vector<int>> m_indexes;
    QStringList m_cut;
};

} // namespace

CsvExchange::CsvExchange(DataModule& data, platform::Prompter& prompter, platform::FileDialogs& dialogs,
                         platform::ErrorReport& report)
    : m_data(data)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_report(report)
{}

bool CsvExchange::groupOpen()
{
    // A group counts as open only when all five of these views are active; the crew view is not
    // needed.
    return m_data.Regatta().isActive() && m_data.Klassen().isActive() && m_data.Segler().isActive() &&
           m_data.Ergeb().isActive() && m_data.Wf().isActive();
}

QString CsvExchange::versionedName(const QString& path)
{
    // Example: "x" and "x.csv" both become "x_V4.6.csv", and "X.CSV" becomes "X_V4.6.CSV", since
    // the suffix is inserted four characters from the end.
    QString name = path;
    if (!name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        name += QStringLiteral(".csv");
    return name.insert(name.size() - 4, kVersion);
}

void CsvExchange::exportGroup(const QString& groupFile)
{
    if (!groupOpen())
        return;
    const QFileInfo group(groupFile);
    platform::FileDialogRequest request;
    request.title = kSaveTitle;
    request.filter = kFilter;
    // The dialog opens in the last export folder, or in the group's folder the first time, and
    // proposes the group's base name with ".csv".
    request.folder = m_exportFolder.isEmpty() ? group.absolutePath() : m_exportFolder;
    request.fileName = group.completeBaseName() + QStringLiteral(".csv");
    const auto chosen = m_dialogs.saveFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = versionedName(*chosen);
    // The export goes ahead only when mayWrite grants permission; the folder is remembered only
    // then.
    if (OutputWriter(m_prompter).mayWrite(path) != OutputWriter::Permission::Granted)
        return;
    m_exportFolder = QFileInfo(path).absolutePath();
    exportTo(path);
}

bool CsvExchange::exportTo(const QString& path)
{
    m_error.clear();
    if (!groupOpen()) {
        m_error = kNoGroup;
        return false;
    }
    // Never a file of an open group, nor a pipe or device, which would take the text without end
    // or block the program.
    OutputWriter writer(m_prompter);
    // The path is checked before any work is done, so that a rejected target costs no export.
    if (!writer.check(path)) {
        m_error = writer.lastError();
        return false;
    }
    QByteArray bytes;
    bool sectionsWritten = false;
    // The whole file is built in memory first. The outer guard covers failures outside the six
    // sections, such as encoding.
    const bool ok = m_report.guard(platform::errorstep::kWriteExchangeFile, [&] {
        QStringList lines;
        Writer csv(m_data, lines);
        platform::ProgressRun progress(*m_progress, QStringLiteral("CSV-Datei wird exportiert..."), 6);
        // Each section runs under its own error step, and the progress moves on even when the
        // section fails.
        const auto section = [&](int step, auto write) {
            const bool done = m_report.guard(step, write);
            progress.step();
            return done;
        };
        // The && stops at the first section that fails, so no later section is written.
        sectionsWritten = section(platform::errorstep::kWriteExchangeHeader, [&] { csv.header(); }) &&
                          section(platform::errorstep::kWriteExchangeClasses, [&] { csv.classes(); }) &&
                          section(platform::errorstep::kWriteExchangeEntries, [&] { csv.entries(); }) &&
                          section(platform::errorstep::kWriteExchangeCrew, [&] { csv.crew(); }) &&
                          section(platform::errorstep::kWriteExchangeResults, [&] { csv.results(); }) &&
                          section(platform::errorstep::kWriteExchangeProtocols, [&] { csv.protocols(); });
        for (const QString& line : lines) {
            // Each line is encoded as CP1252 and ended with CR LF.
            bytes += platform::cp1252::encode(line);
            bytes += "\r\n";
        }
    });
    // On failure no file is written, and the report's last error becomes the error.
    if (!ok || !sectionsWritten) {
        m_error = m_report.lastError();
        m_prompter.error(kExportFailed);
        return false;
    }
    // Nothing half-written is left behind: an earlier file of that name stays as it was.
    if (!writer.write(path, bytes, kCannotCreate)) {
        m_error = writer.lastError();
        return false;
    }
    return true;
}

// Asks for the file and runs importFrom. The folder is remembered once the file exists, and the
// message about saving the imported data is shown only after a successful import.
bool CsvExchange::importGroup()
{
    if (!groupOpen())
        return false;
    platform::FileDialogRequest request;
    request.title = kOpenTitle;
    request.filter = kFilter;
    request.folder = m_importFolder;
    const auto chosen = m_dialogs.openFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    if (!QFileInfo::exists(*chosen)) {
        m_prompter.warning(kNotFound.arg(*chosen));
        return false;
    }
    m_importFolder = QFileInfo(*chosen).absolutePath();
    if (!importFrom(*chosen))
        return false;
    m_prompter.warning(kImported);
    return true;
}

bool CsvExchange::importFrom(const QString& path)
{
    m_error.clear();
    m_cutTexts.clear();
    if (!groupOpen()) {
        m_error = kNoGroup;
        return false;
    }
    if (!QFileInfo::exists(path)) {
        m_error = kNotFound.arg(path);
        m_prompter.warning(m_error);
        return false;
    }
    // Read whole before anything is stored: a file that cannot be read as text adds nothing.
    QStringList lines;
    // The whole file is read before anything is stored, so a file that cannot be read changes
    // nothing.
    if (!platform::textfile::readLines(path, lines, &m_error)) {
        m_error += QStringLiteral("\rEs wurde nichts importiert.");
        m_prompter.warning(m_error);
        return false;
    }

    // The destructor clears the importing mark on every exit from this function, including
    // exceptions.
    struct ImportMark {
        GroupMarks& marks;
        ~ImportMark() { marks.importing = false; }
    } mark{m_data.marks()};
    m_data.marks().importing = true;
    // The whole import is one action in the journal, named after the file.
    const ActionScope action(&m_data.journal(), QStringLiteral("Import %1").arg(QFileInfo(path).fileName()));

    Importer importer(m_data, m_report, *m_progress);
    bool read = false;
    const bool ok = m_report.guard(platform::errorstep::kReadExchangeFile, [&] {
        std::vector<Table*> tables;
        for (const TableId id : DataModule::groupTables())
            tables.push_back(&m_data.table(id));
        std::vector<std::unique_ptr<View::Keeper>> keepers;
        std::vector<std::unique_ptr<ControlsOff>> controls;
        // Each active view is prepared like a walk: pending edits posted, its state kept, controls
        // off, unlinked, unfiltered and in key order. The keepers and controls restore them when
        // the guarded block ends.
        for (View* view :
             {&m_data.Regatta(), &m_data.Klassen(), &m_data.Segler(), &m_data.Ergeb(), &m_data.Wf(), &m_data.Crew()}) {
            if (!view->isActive())
                continue;
            view->postIfEditing();
            keepers.push_back(std::make_unique<View::Keeper>(*view));
            controls.push_back(std::make_unique<ControlsOff>(*view));
            view->setMasterLinkActive(false);
            view->setFiltered(false);
            view->setIndexName(QString());
        }

        // One transaction for the whole file; rows read before a failing line are kept.
        Transaction transaction(tables);
        read = importer.run(lines);
        // Posts a class row still under edit before the commit.
        m_data.Klassen().postIfEditing();
        transaction.commit();
        // The class settings are rebuilt only when at least one row line was recognised.
        if (importer.rowLines() > 0)
            m_data.classSettings().load(m_data.Klass());
    });
    // The group is marked modified whenever any row was stored, also when the import failed after
    // it.
    if (importer.storedAny())
        m_data.markModified();
    m_cutTexts = importer.cutTexts();
    if (!m_cutTexts.isEmpty()) {
        // Each cut text by its line and field; a long list is shortened on screen.
        constexpr qsizetype kShown = 20;
        // At most 20 cut texts are listed. Example: 25 give 20 lines plus "... und 5 weitere".
        QStringList shown = m_cutTexts.mid(0, kShown);
        if (m_cutTexts.size() > kShown)
            shown << QStringLiteral("... und %1 weitere").arg(m_cutTexts.size() - kShown);
        m_prompter.warning(QStringLiteral("%1 Texte der CSV-Datei sind länger als ihr Feld und wurden gekürzt "
                                          "gespeichert:\r%2")
                               .arg(m_cutTexts.size())
                               .arg(shown.join(QLatin1Char('\r'))));
    }
    // The checks come in order: a failure outside the lines, then a failed line, then a file
    // without any row line.
    if (!ok) {
        m_error = m_report.lastError();
        return false;
    }
    if (!read) {
        m_error = m_report.lastError();
        return false;
    }
    if (importer.rowLines() == 0) {
        m_error = kNoRegattaData.arg(path);
        m_prompter.warning(m_error);
        return false;
    }
    return true;
}

} // namespace store
