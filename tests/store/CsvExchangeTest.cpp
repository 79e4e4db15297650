/*
 * Tests the CSV exchange of a regatta file group: export writes one tagged line per row
 * (#Reg_V4.6, #Kla, #Seg, #Crw, #Er, #WfP) in Windows-1252 with CRLF line ends and decimal commas,
 * and import reads such lines back into the tables of a group. A Group is a new group in a folder
 * of its own with a scripted prompter and file dialogs, so every message and dialog request can be
 * read back and compared. Helpers fill rows with generated values, build hand-made lines with
 * rowLine and its wrappers per tag, and dump tables as text, so an exported and reimported group
 * can be compared field by field.
 */
#include "store/CsvExchange.h"

#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "platform/TextFile.h"
#include "store/DataModule.h"
#include "store/Keys.h"
#include "store/RecordRules.h"
#include "store/SqliteDb.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace store;
using platform::Answer;
using platform::Buttons;
using platform::MessageKind;

namespace {

// Message texts are compared in full, including the \r that separates their lines.
const QString kExportFailed = QStringLiteral("Beim Export der Regattadaten in eine CSV-Datei ist ein Fehler "
                                             "aufgetreten!\rVorsicht beim Import dieser CSV-Datei, sie könnte "
                                             "fehlerhaft sein!!");
const QString kCannotCreate =
    QStringLiteral("Fehler beim Speichern der CSV-Datei!\rMöglicherweise enthält der Dateiname unerlaubte Zeichen");
const QString kOverwrite = QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?");
const QString kImported = QStringLiteral(
    "Die Regattadaten wurden erfolgreich aus der CSV-Datei importiert.\rWICHTIG:\rVor der Verwendung dieser "
    "importierten Daten müssen Sie diese mit \"Speichern unter...\"\runter einem Dateinamen Ihrer Wahl "
    "speichern.\rDanach können Sie diese neue Dateigruppe öffnen und verarbeiten.\rAnmerkung:\rDurch das "
    "Speichern und wieder Öffnen erfolgt die notwendige Initialisierung der importierten Daten.");

// Turns a UTF-8 literal into a QString for texts with letters beyond ASCII.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// A regatta file group as a new group leaves it: the tables in a folder of their own, every view
// open with the modified rules on it, and the header row.
class Group {
public:
    // Each group table gets its own file in the folder and its views opened; withCrew false leaves
    // the crew table unopened. The header row is posted with Sprache set, and the modified mark is
    // cleared last, so a test can tell whether an import changed the group.
    explicit Group(const QString& folder, bool withCrew = true)
        : m_folder(folder)
    {
        QDir().mkpath(folder);
        for (const TableId id : DataModule::groupTables()) {
            if (id == TableId::Crew && !withCrew)
                continue;
            dm.table(id).create(path(id));
            dm.openViews(id);
        }
        installModifiedRules(dm);
        dm.Regatta().insert();
        dm.Regatta().setValue(QStringLiteral("Sprache"), QStringLiteral("Deutsch"));
        dm.Regatta().post();
        dm.setModified(false);
    }

    // A table's file name is its suffix letter plus ".db".
    QString path(TableId id) const
    {
        return QDir(m_folder).filePath(DataModule::groupSuffixLetter(id) + QStringLiteral(".db"));
    }
    int rows(TableId id) { return dm.table(id).rowCount(); }
    // A field of the row with this key ("<fehlt>" when there is none).
    QVariant value(TableId id, const Row& key, const char* field)
    {
        Table& table = dm.table(id);
        const auto row = table.findKey(key);
        if (!row)
            return QStringLiteral("<fehlt>");
        return table.row(*row)->at(table.def().fieldIndex(QString::fromLatin1(field)));
    }
    // Reads the first row of the Regatta table, the header row the constructor inserted.
    QVariant header(const char* field)
    {
        Table& table = dm.table(TableId::Regatta);
        return table.rows().begin()->second.at(table.def().fieldIndex(QString::fromLatin1(field)));
    }
    // True if any view of the module is still editing; an import or export must leave none in that
    // state.
    bool anyViewEditing()
    {
        for (View* view : dm.views())
            if (view->isEditing())
                return true;
        return false;
    }

    DataModule dm;
    testsupport::ScriptedPrompter prompter;
    testsupport::ScriptedFileDialogs dialogs;
    platform::ErrorReport report{prompter};
    CsvExchange csv{dm, prompter, dialogs, report};

private:
    QString m_folder;
};

using Values = std::vector<std::pair<const char*, QVariant>>;

// Sets the fields by name without posting; the caller decides when the row is stored.
void setFields(View& view, const Values& values)
{
    for (const auto& [field, value] : values)
        view.setValue(QString::fromLatin1(field), value);
}

// An ASSERT inside this void helper returns only from the helper, so callers that go on must check
// HasFailure themselves.
void addRow(View& view, const Values& values)
{
    ASSERT_TRUE(view.insert());
    setFields(view, values);
    ASSERT_TRUE(view.post());
}

// first() places the view on the header row before it is edited.
void editHeader(DataModule& dm, const Values& values)
{
    View& header = dm.Regatta();
    header.first();
    ASSERT_TRUE(header.edit());
    setFields(header, values);
    ASSERT_TRUE(header.post());
}

// A value for every field that differs by row and field and fits it: text up to the field's
// width with letters beyond ASCII, negative and positive numbers, both truth values.
QVariant sampleValue(const FieldDef& field, int row, int index)
{
    // Example: for row 2, field 3 of a text field with width 5, "2ä3€Öß xyz" is cut to "2ä3€Ö".
    // Int16 gives row*40+index-200, so row 1 field 0 is -160; Bool alternates with row+index;
    // Float for row 2 field 1 is 63 * 0.37 = 23.31.
    switch (field.type) {
    case FieldType::Text:
        return (QString::number(row) + u("ä") + QString::number(index) + u("€Öß xyz")).left(field.width);
    case FieldType::Int16:
        return row * 40 + index - 200;
    case FieldType::Bool:
        return (row + index) % 2 == 0;
    case FieldType::Float:
        return (row * 31 + index) * 0.37;
    }
    return {};
}

// Every field is set by index, including the key fields, which the named values set afterwards
// replace.
void fillAll(View& view, int row)
{
    for (int i = 0; i < view.def().fieldCount(); ++i)
        view.setValue(i, sampleValue(view.def().fields[i], row, i));
}

// The named values come after the generated ones, so keys and links win over the sample values.
void addFilledRow(View& view, int row, const Values& values)
{
    ASSERT_TRUE(view.insert());
    fillAll(view, row);
    setFields(view, values);
    ASSERT_TRUE(view.post());
}

// What the file leaves out or changes on the way: the remarks of the regatta and the races, the
// scratch sort key, and an entry's ZFP count of 0, which is written as 1.
void adjustForFile(TableId id, const TableDef& def, Row& row)
{
    // A cleared field is an invalid QVariant, which dump then prints as empty text, 0 or false
    // according to its type.
    const auto clear = [&](const char* field) { row[def.fieldIndex(QString::fromLatin1(field))] = QVariant(); };
    if (id == TableId::Regatta)
        clear("RegBemerk");
    if (id == TableId::Wf)
        clear("WfBemerkung");
    if (id == TableId::Segler) {
        clear("Sort");
        // Only a count of 0 is changed; in buildFullRegatta ReserveS runs 0, 1, 2, so the expected
        // dump holds 1, 1, 2.
        QVariant& zfp = row[def.fieldIndex(QStringLiteral("ReserveS"))];
        if (zfp.toInt() == 0)
            zfp = 1;
    }
}

// Every row of a table in key order with each field as text. An empty number or truth value
// counts as 0 or false, the way the file writes it.
QStringList dump(const Table& table, const std::function<void(Row&)>& adjust = {})
{
    // An empty index name to order() walks the rows by key.
    const TableDef& def = table.def();
    QStringList out;
    for (const RowId id : table.order(QString())) {
        Row row = *table.row(id);
        if (adjust)
            adjust(row);
        QStringList cells;
        for (int i = 0; i < def.fieldCount(); ++i) {
            const FieldDef& field = def.fields[i];
            QVariant value = row[i];
            if (!value.isValid() && field.type == FieldType::Bool)
                value = false;
            else if (!value.isValid() && field.type != FieldType::Text)
                value = 0;
            // Each cell is "name=value" and the cells of a row are joined with '|', so a mismatch
            // names the field. Doubles are printed with 17 significant digits, so two different
            // values never print the same.
            cells << field.name + QLatin1Char('=') +
                         (field.type == FieldType::Float ? QString::number(value.toDouble(), 'g', 17)
                                                         : value.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// A row line of a hand-made file: the given number of fields, empty unless given (1-based).
QString rowLine(const char* tag, int fields, const std::map<int, QString>& values)
{
    // Each field is followed by ';'; for example rowLine("#Crw;", 3, {{2, "X"}}) gives
    // "#Crw;;X;;".
    QString line = QString::fromLatin1(tag);
    for (int i = 1; i <= fields; ++i) {
        const auto it = values.find(i);
        if (it != values.end())
            line += it->second;
        line += QLatin1Char(';');
    }
    return line;
}

// emplace leaves a key the caller already gave, so a caller's field 1 wins over the default name;
// the other wrappers keep the same rule for their defaults.
QString regLine(std::map<int, QString> values = {})
{
    values.emplace(1, u("Frühjahrsregatta"));
    return rowLine("#Reg_V4.6;", 53, values);
}
QString klaLine(const QString& number, std::map<int, QString> values = {})
{
    values.emplace(1, number);
    values.emplace(2, u("Klasse ") + number);
    return rowLine("#Kla;", 28, values);
}
// Field 4 is derived from part of the key (characters from index 2, up to ten, trimmed); fields 2
// and 32 default to "1".
QString segLine(const QString& key, std::map<int, QString> values = {})
{
    values.emplace(1, key);
    values.emplace(2, QStringLiteral("1"));
    values.emplace(4, key.mid(2, 10).trimmed());
    values.emplace(32, QStringLiteral("1"));
    return rowLine("#Seg;", 69, values);
}
QString crwLine(const QString& key, std::map<int, QString> values = {})
{
    values.emplace(1, key);
    return rowLine("#Crw;", 19, values);
}
QString erLine(const QString& key, const QString& race, std::map<int, QString> values = {})
{
    values.emplace(1, key);
    values.emplace(2, race);
    values.emplace(3, race);
    return rowLine("#Er;", 19, values);
}
// Fields 2 and 3 are the key's first two and next two characters; "0401G1" gives "04" and "01".
QString wfpLine(const QString& key, std::map<int, QString> values = {})
{
    values.emplace(1, key);
    values.emplace(2, key.left(2));
    values.emplace(3, key.mid(2, 2));
    values.emplace(4, u("Gültige Wf"));
    return rowLine("#WfP;", 25, values);
}

// Two entry keys in class 1, built the way the module builds them, for hand-made lines and rows.
const QString kKey1 = keys::buildSSNr(QStringLiteral("123"), QStringLiteral("GER"), 1);
const QString kKey2 = keys::buildSSNr(QStringLiteral("456"), QStringLiteral("GER"), 1);

// Gives an empty array when the file cannot be opened, so a missing file differs from any expected
// content.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates an existing file, so the bytes replace what was there.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void writeLines(const QString& path, const QStringList& lines)
{
    ASSERT_TRUE(platform::textfile::writeLines(path, lines));
}

// Counts the rows in the table file itself, to show what reached the disk and not only memory; -1
// when the query gives no row.
int rowsInFile(const QString& path, const char* table)
{
    SqliteDb db;
    db.open(path, false);
    auto count = db.prepare(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromLatin1(table)));
    return count.step() ? count.column(0).toInt() : -1;
}

// A regatta with every field of every table filled: fifteen classes with notes over several lines
// (also with an empty line inside), entries with crews of six, three races of results, valid and
// abandoned protocols, and one entry that has nothing but its key.
void buildFullRegatta(DataModule& dm)
{
    // One transaction spans all group tables and is committed at the end. GrafikName is then set
    // to a value containing both a comma and a semicolon, which the file rewrites.
    std::vector<Table*> tables;
    for (const TableId id : DataModule::groupTables())
        tables.push_back(&dm.table(id));
    Transaction transaction(tables);
    View& header = dm.Regatta();
    header.first();
    ASSERT_TRUE(header.edit());
    fillAll(header, 1);
    header.setValue(QStringLiteral("GrafikName"), QStringLiteral(",Wappen;Fahne"));
    ASSERT_TRUE(header.post());

    // n % 4 for n = 1 to 15 runs 1, 2, 3, 0, ...: classes 1, 5, 9 and 13 get no note, classes 2,
    // 6, 10 and 14 the note with an empty line inside.
    const QString notes[] = {u("Ein Hinweis"), QString(), u("Erste Zeile\r\n\r\nDritte Zeile nach einer leeren"),
                             u("Ausschreibung Nr. 7\r\nBahn 2\r\n")};
    for (int n = 1; n <= 15; ++n)
        addFilledRow(dm.Klassen(), n, {{"KlNr", n}, {"KlHinweis", notes[n % 4]}});
    // The class settings are reloaded before any entry is added, the same order the import keeps.
    dm.classSettings().load(dm.Klass());

    // Thirty entries with sail numbers 100, 107 up to 303 and classes 1 to 15 twice over (i = 0 is
    // class 1, i = 15 class 1 again), each with a crew row and results for races 1 to 3; ReserveS
    // runs 0, 1, 2.
    for (int i = 0; i < 30; ++i) {
        const QString sail = QString::number(100 + i * 7);
        const int pkl = i % 15 + 1;
        const QString key = keys::buildSSNr(sail, QStringLiteral("GER"), pkl);
        addFilledRow(
            dm.Segler(), i + 1,
            {{"SSNr", key}, {"SNr", sail}, {"Nat", u("GER")}, {"PKl", QString::number(pkl)}, {"ReserveS", i % 3}});
        addFilledRow(dm.Crew(), i + 1, {{"SSNr", key}});
        for (int race = 1; race <= 3; ++race)
            addFilledRow(dm.Ergeb(), i * 3 + race, {{"SSNr", key}, {"Wfx", race}, {"Wf", race}});
    }
    // The entry that has nothing but its key, in class 1.
    addRow(dm.Segler(), {{"SSNr", keys::buildSSNr(QStringLiteral("9"), QStringLiteral("DEN"), 1)}});

    int row = 0;
    // Three valid protocols for each of the fifteen classes, 45 in all, then two abandoned ones
    // for class 1, race 2, with digits 1 and 2.
    for (int n = 1; n <= 15; ++n) {
        for (int race = 1; race <= 3; ++race) {
            const QString nr = QString::number(race);
            addFilledRow(dm.Wf(), ++row,
                         {{"KlWf", keys::buildKlWf(n, nr, QLatin1Char('G'), 1)},
                          {"KlNr", QString::number(n)},
                          {"WfNr", nr},
                          {"WfArt", u("Gültige Wf")}});
        }
    }
    for (int digit : {1, 2})
        addFilledRow(dm.Wf(), ++row,
                     {{"KlWf", keys::buildKlWf(1, QStringLiteral("2"), QLatin1Char('A'), digit)},
                      {"KlNr", QStringLiteral("1")},
                      {"WfNr", QStringLiteral("2")},
                      {"WfArt", u("Abgebrochen")}});
    transaction.commit();
}

class CsvExchangeTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    QString file(const char* name) const { return file(QString::fromLatin1(name)); }
    std::unique_ptr<Group> group(const char* name, bool withCrew = true)
    {
        return std::make_unique<Group>(file(name), withCrew);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CsvExchangeTest, RoundTripKeepsEveryRowOfEveryTable)
{
    // A filter, an index and a position are set before the export, to check afterwards that it
    // restores all three.
    auto a = group("a");
    buildFullRegatta(a->dm);
    ASSERT_FALSE(HasFailure());
    a->dm.Segler().applyFilter(QStringLiteral("PKl = 1"));
    const int filteredEntries = a->dm.Segler().recordCount();
    a->dm.Ergeb().setIndexName(QStringLiteral("Wf"));
    a->dm.Wf().last();
    const QString lastProtocol = a->dm.Wf().text(QStringLiteral("KlWf"));

    ASSERT_TRUE(a->csv.exportTo(file("Regatta.csv")));
    EXPECT_TRUE(a->prompter.messages().isEmpty());
    // The views are where they were.
    EXPECT_TRUE(a->dm.Segler().isFiltered());
    EXPECT_EQ(a->dm.Segler().recordCount(), filteredEntries);
    EXPECT_EQ(a->dm.Ergeb().indexName(), QStringLiteral("Wf"));
    EXPECT_EQ(a->dm.Wf().text(QStringLiteral("KlWf")), lastProtocol);
    EXPECT_TRUE(a->dm.Crew().masterLinkActive());

    // b's entry index must survive the import unchanged.
    auto b = group("b");
    b->dm.Segler().setIndexName(QStringLiteral("YACHTNAME"));
    ASSERT_TRUE(b->csv.importFrom(file("Regatta.csv")));
    EXPECT_TRUE(b->prompter.messages().isEmpty()) << b->prompter.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(b->dm.isModified());
    EXPECT_FALSE(b->dm.marks().importing);
    EXPECT_FALSE(b->anyViewEditing());
    EXPECT_EQ(b->dm.Segler().indexName(), QStringLiteral("YACHTNAME"));
    EXPECT_TRUE(b->dm.Crew().masterLinkActive());
    // Class 15 being defined shows that the import reloaded the class settings.
    EXPECT_TRUE(b->dm.classSettings().isDefined(15));

    for (const TableId id : DataModule::groupTables()) {
        SCOPED_TRACE(DataModule::groupSuffixLetter(id).toStdString());
        const TableDef& def = a->dm.table(id).def();
        // Expected is a's dump after the changes the file makes; b's plain dump must match it row
        // by row.
        const QStringList expected = dump(a->dm.table(id), [&](Row& row) { adjustForFile(id, def, row); });
        const QStringList actual = dump(b->dm.table(id));
        ASSERT_EQ(actual.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            EXPECT_EQ(actual[i], expected[i]);
    }
}

TEST_F(CsvExchangeTest, ExportWritesTagsFieldOrderAndValueForms)
{
    auto a = group("a");
    DataModule& dm = a->dm;
    editHeader(dm, {{"RegName", u("Herbstpokal")},
                    {"Schiedsrichter", true},
                    {"Land", false},
                    {"TopMargin", 12.5},
                    {"GrafikName", u(",Wappen;")},
                    {"ReserveS", 3},
                    {"ResA5", u("abc")},
                    {"RegBemerk", u("Interne Bemerkung")}});
    addRow(dm.Klassen(), {{"KlNr", 1}, {"Q_Fakt", 1.25}, {"Anz_Segler", 7}, {"KlHinweis", u("Hinweis")}});
    addRow(dm.Klassen(), {{"KlNr", 2}, {"KlName", u("Nicht übernommen")}});
    dm.classSettings().load(dm.Klass());
    // The expected tags hold a single #Kla line, so the class the settings do not define is not
    // written.
    dm.classSettings()[2].defined = false; // in the table, but not (yet) in the class settings
    addRow(dm.Segler(), {{"SSNr", kKey1},
                         {"SNr", u("123")},
                         {"YachtName", u("Möwe")},
                         {"ILC", 1.0234},
                         {"Count", 1003},
                         {"Sort", u("0001")},
                         {"ReserveS", 0},
                         {"Sonstiges", u("€-Rumpf")}});
    addRow(dm.Crew(), {{"SSNr", kKey1}, {"Crew4Name", u("Meier")}});
    addRow(dm.Ergeb(), {{"SSNr", kKey1},
                        {"Wfx", 1},
                        {"Wf", 1},
                        {"Nat", u("GER")},
                        {"SNr", u("123")},
                        {"Reserve", u("R")},
                        {"ReserveS", 2}});
    addRow(dm.Wf(), {{"KlWf", u("0101G1")},
                     {"WfEnde", u("11:30")},
                     {"MGeschw", u("5,3")},
                     {"Reserve", u("r")},
                     {"WfBemerkung", u("Interne Wf-Bemerkung")}});

    // The decimal comma does not depend on the machine's locale.
    const QLocale saved;
    // The default locale is set to US English only around the export and restored before the
    // assert; "12,5" below shows the comma is written regardless.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const bool written = a->csv.exportTo(file("Regatta.csv"));
    QLocale::setDefault(saved);
    ASSERT_TRUE(written);

    const QByteArray bytes = readBytes(file("Regatta.csv"));
    // Equal counts of "\r\n" and '\n' mean that no line ends in a bare LF.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    EXPECT_TRUE(bytes.contains("M\xF6we;"));     // Windows-1252
    EXPECT_TRUE(bytes.contains(";\x80-Rumpf;")); // the euro sign of the code page
    // Neither remark, RegBemerk nor WfBemerkung, reaches the file.
    EXPECT_FALSE(bytes.contains("Interne"));

    QStringList lines;
    ASSERT_TRUE(platform::textfile::readLines(file("Regatta.csv"), lines));
    std::map<QString, QStringList> byTag;
    QStringList tags;
    // Since every field ends with ';', the last piece of a split line must be empty; the first is
    // the tag and the rest are the fields. A later line with the same tag replaces an earlier one
    // in byTag.
    for (const QString& line : lines) {
        QStringList fields = line.split(QLatin1Char(';'));
        ASSERT_EQ(fields.takeLast(), QString()) << "every line ends with ;";
        const QString tag = fields.takeFirst();
        tags << tag;
        byTag[tag] = fields;
    }
    EXPECT_EQ(tags, (QStringList{u("#Reg_V4.6"), u("#Kla"), u("#Seg"), u("#Crw"), u("#Er"), u("#WfP")}));

    // The number of fields per tag, the same numbers the rowLine wrappers use.
    const std::map<QString, int> counts = {{u("#Reg_V4.6"), 53}, {u("#Kla"), 28}, {u("#Seg"), 69},
                                           {u("#Crw"), 19},      {u("#Er"), 19},  {u("#WfP"), 25}};
    for (const auto& [tag, count] : counts)
        EXPECT_EQ(byTag[tag].size(), count) << tag.toStdString();

    struct Case {
        const char* tag;
        int field; // 1-based
        QString expected;
    };
    const Case cases[] = {
        {"#Reg_V4.6", 1, u("Herbstpokal")},
        {"#Reg_V4.6", 4, u("J")},         // Schiedsrichter
        {"#Reg_V4.6", 6, u("N")},         // Land
        {"#Reg_V4.6", 12, u("0")},        // KombiWert, empty
        {"#Reg_V4.6", 21, u("12,5")},     // TopMargin
        {"#Reg_V4.6", 22, u("0")},        // BottomMargin, empty
        {"#Reg_V4.6", 24, u("Deutsch")},  // Sprache
        {"#Reg_V4.6", 26, u(",Wappen:")}, // GrafikName
        {"#Reg_V4.6", 52, u("3")},        // ReserveS as it is
        {"#Reg_V4.6", 53, u("abc")},      // ResA5
        {"#Kla", 1, u("1")},              //
        {"#Kla", 9, u("1,25")},           // Q_Fakt
        {"#Kla", 16, u("7")},             // Anz_Segler
        {"#Kla", 28, u("Hinweis")},       // KlHinweis
        {"#Seg", 1, kKey1},               //
        {"#Seg", 5, u("Möwe")},           // YachtName
        {"#Seg", 28, u("1,0234")},        // ILC
        {"#Seg", 43, u("N")},             // MeldeKarte, empty
        {"#Seg", 46, u("1003")},          // Count
        {"#Seg", 61, QString()},          // Sort
        {"#Seg", 66, u("€-Rumpf")},       // Sonstiges
        {"#Seg", 69, u("1")},             // ReserveS 0
        {"#Crw", 2, u("Meier")},          //
        {"#Er", 4, u("123")},             // SNr before Nat
        {"#Er", 5, u("GER")},             //
        {"#Er", 18, u("2")},              // ReserveS before Reserve
        {"#Er", 19, u("R")},              //
        {"#WfP", 9, u("5,3")},            // MGeschw
        {"#WfP", 10, u("11:30")},         // WfEnde
        {"#WfP", 25, u("r")},             // Reserve, the last field
    };
    // The cases number fields from 1, hence the index field - 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " field " + std::to_string(c.field));
        const QStringList& fields = byTag[QString::fromLatin1(c.tag)];
        ASSERT_GE(fields.size(), c.field);
        EXPECT_EQ(fields[c.field - 1], c.expected);
    }
}

// Going by the cases: the first ';' is written as ':' and any later ';' as ','; a value without
// ';', or none at all, is written as ",:". Reading turns ':' back into ';'.
TEST_F(CsvExchangeTest, GraphicNamesTravelWithAColon)
{
    struct Case {
        QString stored;
        QString written;
        QString readBack;
    };
    const Case cases[] = {
        {u(",Club;"), u(",Club:"), u(",Club;")},
        {u(",Logo;Banner"), u(",Logo:Banner"), u(",Logo;Banner")},
        {u(",;"), u(",:"), u(",;")},
        {QString(), u(",:"), u(",;")},
        {u(",Logo"), u(",:"), u(",;")},
        {u(",Logo;Ban;ner"), u(",Logo:Ban,ner"), u(",Logo;Ban,ner")},
    };
    auto a = group("a");
    auto b = group("b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        editHeader(a->dm, {{"GrafikName", c.stored}});
        ASSERT_TRUE(a->csv.exportTo(file("Kopf.csv")));
        QStringList lines;
        ASSERT_TRUE(platform::textfile::readLines(file("Kopf.csv"), lines));
        // Index 26 of the split line is field 26, because index 0 holds the tag.
        EXPECT_EQ(lines.front().split(QLatin1Char(';')).at(26), c.written);
        ASSERT_TRUE(b->csv.importFrom(file("Kopf.csv")));
        EXPECT_EQ(b->header("GrafikName").toString(), c.readBack);
    }
}

// Semicolons in a text are written as commas and CR, LF or CRLF as one blank, so no field after
// the changed one moves.
TEST_F(CsvExchangeTest, SeparatorsAndLineBreaksInTextsDoNotShiftFields)
{
    struct Case {
        TableId table;
        const char* field;
        QString stored;
        QString readBack;
    };
    const Case cases[] = {
        {TableId::Regatta, "RegName", u("Pokal; zweiter Lauf"), u("Pokal, zweiter Lauf")},
        {TableId::Klassen, "KlName", u("Jollen;Kiel"), u("Jollen,Kiel")},
        {TableId::Segler, "YachtName", u("Wind;Welle;"), u("Wind,Welle,")},
        {TableId::Segler, "StmName", u("Zeile\r\nZwei"), u("Zeile Zwei")},
        {TableId::Segler, "StmVName", u("Nur\rCR"), u("Nur CR")},
        {TableId::Crew, "Crew4Name", u("Nur\nLF"), u("Nur LF")},
        {TableId::Ergeb, "WfPkt", u("1,0;"), u("1,0,")},
        {TableId::Wf, "WindRichtung", u("W;NW"), u("W,NW")},
    };
    auto a = group("a");
    buildFullRegatta(a->dm);
    ASSERT_FALSE(HasFailure());
    const QString entry = keys::buildSSNr(u("100"), u("GER"), 1);
    // The row each case edits: class 3, the entry's result for race 2, protocol "0302G1", and
    // otherwise the entry itself; the header has only one row.
    const auto rowOf = [&](TableId id) -> Row {
        switch (id) {
        case TableId::Klassen:
            return {3};
        case TableId::Ergeb:
            return {entry, 2};
        case TableId::Wf:
            return {u("0302G1")};
        default:
            return {entry};
        }
    };
    for (const Case& c : cases) {
        Table& table = a->dm.table(c.table);
        const RowId id = c.table == TableId::Regatta ? table.rows().begin()->first : *table.findKey(rowOf(c.table));
        Row row = *table.row(id);
        row[table.def().fieldIndex(QString::fromLatin1(c.field))] = c.stored;
        table.update(id, row);
    }

    ASSERT_TRUE(a->csv.exportTo(file("Regatta.csv")));
    auto b = group("b");
    ASSERT_TRUE(b->csv.importFrom(file("Regatta.csv")));

    // Everything else of these rows, the fields after the changed ones too, arrives unchanged.
    for (const TableId id : DataModule::groupTables()) {
        SCOPED_TRACE(DataModule::groupSuffixLetter(id).toStdString());
        const TableDef& def = a->dm.table(id).def();
        const QStringList expected = dump(a->dm.table(id), [&](Row& row) {
            adjustForFile(id, def, row);
            for (const Case& c : cases) {
                QVariant& value = row[def.fieldIndex(QString::fromLatin1(c.field))];
                // Only a value equal to c.stored is replaced, so other rows of the same table keep
                // their own expected values.
                if (c.table == id && value.toString() == c.stored)
                    value = c.readBack;
            }
        });
        EXPECT_EQ(dump(b->dm.table(id)), expected);
    }
}

// CRLF breaks in a class note survive, empty lines too. A bare LF comes back as CRLF, ';' as ',',
// and a line inside a note that starts with '#' comes back with a blank in front.
TEST_F(CsvExchangeTest, ClassNotesKeepTheirLines)
{
    struct Case {
        QString note;
        QString readBack;
    };
    const Case cases[] = {
        {u("Eine Zeile"), u("Eine Zeile")},
        {QString(), QString()},
        {u("Erste\r\n\r\nDritte"), u("Erste\r\n\r\nDritte")},
        {u("Erste\r\n\r\n\r\nVierte\r\n"), u("Erste\r\n\r\n\r\nVierte\r\n")},
        {u("\r\nNach leerer erster Zeile"), u("\r\nNach leerer erster Zeile")},
        {u("A\r\nB"), u("A\r\nB")},
        {u("Nur LF\nzweite"), u("Nur LF\r\nzweite")},
        {u("Mit; Semikolon\r\nund;mehr"), u("Mit, Semikolon\r\nund,mehr")},
        {u("Liste:\r\n#1 Start\r\n#2 Ziel"), u("Liste:\r\n #1 Start\r\n #2 Ziel")},
        {u("Zuletzt"), u("Zuletzt")},
    };
    auto a = group("a");
    int n = 0;
    for (const Case& c : cases)
        addRow(a->dm.Klassen(), {{"KlNr", ++n}, {"KlName", u("K") + QString::number(n)}, {"KlHinweis", c.note}});
    a->dm.classSettings().load(a->dm.Klass());
    // One entry after the classes: b must end with exactly one, so no note line swallowed or split
    // the following line.
    addRow(a->dm.Segler(), {{"SSNr", kKey1}, {"PKl", u("1")}});
    ASSERT_TRUE(a->csv.exportTo(file("Hinweise.csv")));

    auto b = group("b");
    ASSERT_TRUE(b->csv.importFrom(file("Hinweise.csv")));
    n = 0;
    for (const Case& c : cases) {
        ++n;
        SCOPED_TRACE(n);
        EXPECT_EQ(b->value(TableId::Klassen, {n}, "KlHinweis").toString(), c.readBack);
        // KlName is checked as well, so the fields beside a note stay where they were.
        EXPECT_EQ(b->value(TableId::Klassen, {n}, "KlName").toString(), u("K") + QString::number(n));
    }
    EXPECT_EQ(b->rows(TableId::Segler), 1);
}

TEST_F(CsvExchangeTest, ImportAcceptsOtherVersionsAndSkipsForeignLines)
{
    // The header tag is accepted with another version or with none.
    const QString headerTags[] = {u("#Reg_V4.6;"), u("#Reg_V4.5;"), u("#Reg;"), u("#Reg_V5.0_beta;")};
    auto b = group("b");
    int n = 0;
    for (const QString& tag : headerTags) {
        SCOPED_TRACE(tag.toStdString());
        ++n;
        const QString number = QString::number(n);
        // Each round writes a file with the n-th class and entry into the same group b, so the row
        // counts grow by one per round. Blank lines, tags that only start like known ones, a bare
        // tag and a line without fields are passed over.
        writeLines(file("Alt.csv"), {
                                        u("Kopfzeile eines Tabellenprogramms"),
                                        tag + u("Alte Regatta ") + number + u(";01.05.2009;"),
                                        QString(),
                                        u("#K;1;"),
                                        u("#Xla;9;"),
                                        u("#Sxx;9;"),
                                        u("#Kla"),
                                        u("x"),
                                        klaLine(number, {{28, u("Hinweis")}}),
                                        u("#"),
                                        QString(),
                                        segLine(keys::buildSSNr(number, u("GER"), n)),
                                    });
        ASSERT_TRUE(b->csv.importFrom(file("Alt.csv")));
        EXPECT_TRUE(b->prompter.messages().isEmpty());
        EXPECT_EQ(b->header("RegName").toString(), u("Alte Regatta ") + number);
        EXPECT_EQ(b->header("RegDatum").toString(), u("01.05.2009"));
        // The header line gives only fields 1 and 2; Sprache keeps the value the group had.
        EXPECT_EQ(b->header("Sprache").toString(), u("Deutsch")); // fields the line lacks stay
        EXPECT_EQ(b->rows(TableId::Klassen), n);
        EXPECT_EQ(b->value(TableId::Klassen, {n}, "KlHinweis").toString(), u("Hinweis"));
        EXPECT_EQ(b->rows(TableId::Segler), n);
    }
}

TEST_F(CsvExchangeTest, ImportReadsWindows1252AndUtf8AndRefusesWhatItCannotRead)
{
    const QStringList lines = {regLine(), klaLine(u("1"), {{2, u("Jüngstenklasse")}}),
                               segLine(kKey1, {{6, u("Größe")}, {10, u("Müritz")}})};
    QByteArray cp1252;
    QByteArray utf8;
    for (const QString& line : lines) {
        cp1252 += platform::cp1252::encode(line) + "\r\n";
        utf8 += line.toUtf8() + "\r\n";
    }
    // UTF-16 little-endian: a byte-order mark, then each character's low byte followed by its high
    // byte.
    QByteArray utf16 = "\xff\xfe";
    for (const QChar c : lines.join(u("\r\n")))
        utf16 +=
            QByteArray(1, static_cast<char>(c.unicode() & 0xff)) + QByteArray(1, static_cast<char>(c.unicode() >> 8));

    const struct {
        const char* name;
        QByteArray bytes;
        bool read;
    } cases[] = {
        {"Windows-1252", cp1252, true},
        {"UTF-8", utf8, true},
        {"UTF-8 with byte-order mark", "\xef\xbb\xbf" + utf8, true},
        {"UTF-16", utf16, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new group for each case, so a refused file can be shown to leave a group with no rows
        // and no modified mark.
        auto g = group(QStringLiteral("g%1").arg(++n).toLatin1().constData());
        writeBytes(file("Regatta.csv"), c.bytes);
        EXPECT_EQ(g->csv.importFrom(file("Regatta.csv")), c.read);
        if (c.read) {
            EXPECT_TRUE(g->prompter.messages().isEmpty()) << g->prompter.texts().join(u("\n")).toStdString();
            EXPECT_EQ(g->header("RegName").toString(), u("Frühjahrsregatta"));
            EXPECT_EQ(g->value(TableId::Klassen, {1}, "KlName").toString(), u("Jüngstenklasse"));
            EXPECT_EQ(g->value(TableId::Segler, {kKey1}, "StmName").toString(), u("Größe"));
            EXPECT_EQ(g->value(TableId::Segler, {kKey1}, "StmClub").toString(), u("Müritz"));
        } else {
            ASSERT_EQ(g->prompter.messages().size(), 1);
            EXPECT_TRUE(g->prompter.messages()[0].text.contains(u("kann nicht gelesen werden!")));
            EXPECT_EQ(g->rows(TableId::Klassen), 0);
            EXPECT_FALSE(g->dm.isModified());
        }
    }

#ifdef Q_OS_UNIX
    // A pipe in place of the file is refused at once; reading it would wait for a writer.
    auto g = group("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("Rohr.csv")).constData(), 0600), 0);
    // Export to the pipe is refused as well, with exactly one message.
    EXPECT_FALSE(g->csv.importFrom(file("Rohr.csv")));
    EXPECT_TRUE(g->prompter.saw(u("ist keine gewöhnliche Datei und kann nicht gelesen werden!")));
    g->prompter.clear();
    EXPECT_FALSE(g->csv.exportTo(file("Rohr.csv")));
    ASSERT_EQ(g->prompter.texts().size(), 1);
    EXPECT_TRUE(g->prompter.saw(u("ist keine gewöhnliche Datei und wird nicht überschrieben!")));
#endif
}

// Only "J" reads as true; a decimal point is read like a comma; a Q_Fakt of "0" stays unset;
// blanks around an integer such as " 7 " are passed over. Old codes in results are renamed ("DPI"
// to "DPL", "RET" to "RAF"), while the entry's DNF keeps "RET".
TEST_F(CsvExchangeTest, ImportReadsValueForms)
{
    const QString key = kKey1;
    writeLines(file("Werte.csv"),
               {
                   regLine({{4, u("J")}, {6, u("j")}, {8, u("x")}, {21, u("2.5")}, {26, u(",Logo:Fahne")}}),
                   klaLine(u("1"), {{9, u("0")}, {28, u("A")}}),
                   klaLine(u("2"), {{9, u("1.5")}}),
                   segLine(key, {{2, u(" 7 ")},
                                 {28, u("1,5")},
                                 {29, u("2.25")},
                                 {30, QString()},
                                 {43, u("J")},
                                 {44, u("N")},
                                 {46, u("1003")},
                                 {57, u("RET")},
                                 {69, u("-3")}}),
                   erLine(key, u("1"), {{7, u("DPI")}, {16, u("RET")}}),
                   erLine(key, u("2"), {{7, u("RET")}, {16, u("DNF")}}),
               });
    auto b = group("b");
    ASSERT_TRUE(b->csv.importFrom(file("Werte.csv")));
    EXPECT_TRUE(b->prompter.messages().isEmpty());

    struct Case {
        TableId table;
        Row key;
        const char* field;
        QVariant expected;
    };
    const Case cases[] = {
        {TableId::Regatta, {}, "Schiedsrichter", true},
        {TableId::Regatta, {}, "Land", false}, // only "J" is true
        {TableId::Regatta, {}, "YachtNa_SNr", false},
        {TableId::Regatta, {}, "TopMargin", 2.5}, // a point is read as well
        {TableId::Regatta, {}, "GrafikName", u(",Logo;Fahne")},
        {TableId::Klassen, {1}, "Q_Fakt", QVariant()}, // "0" is not set
        {TableId::Klassen, {1}, "KlHinweis", u("A")},
        {TableId::Klassen, {2}, "Q_Fakt", 1.5},
        {TableId::Klassen, {2}, "KlHinweis", QVariant()},
        {TableId::Segler, {key}, "LNr", 7},
        {TableId::Segler, {key}, "ILC", 1.5},
        {TableId::Segler, {key}, "GPH", 2.25},
        {TableId::Segler, {key}, "PLT", QVariant()},
        {TableId::Segler, {key}, "MeldeKarte", true},
        {TableId::Segler, {key}, "SegelAnw", false},
        {TableId::Segler, {key}, "Count", 1003},
        {TableId::Segler, {key}, "DNF", u("RET")}, // old codes are renamed in the results only
        {TableId::Segler, {key}, "ReserveS", -3},
        {TableId::Ergeb, {key, 1}, "BerechRang", u("DPL")},
        {TableId::Ergeb, {key, 1}, "DNF", u("RAF")},
        {TableId::Ergeb, {key, 2}, "BerechRang", u("RAF")},
        {TableId::Ergeb, {key, 2}, "DNF", u("DNF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const QVariant actual = c.table == TableId::Regatta ? b->header(c.field) : b->value(c.table, c.key, c.field);
        // Validity is compared first, so an unset value is not taken for empty text; doubles are
        // compared as numbers, everything else as text.
        EXPECT_EQ(actual.isValid(), c.expected.isValid());
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(actual.toDouble(), c.expected.toDouble());
        else
            EXPECT_EQ(actual.toString(), c.expected.toString());
    }
}

TEST_F(CsvExchangeTest, ImportSetsTheImportMarkAndReloadsTheClassSettingsBeforeTheEntries)
{
    auto b = group("b");
    struct Seen {
        bool importing = false;
        bool classKnown = false;
    };
    std::vector<Seen> entries;
    std::vector<bool> protocols;
    // The beforePost hooks record the import mark, and whether class 4 is known, at the moment
    // each entry and protocol is posted.
    b->dm.Segler().events().beforePost.push_back([&](View&) {
        entries.push_back({b->dm.marks().importing, b->dm.classSettings().isDefined(4)});
        return true;
    });
    b->dm.Wf().events().beforePost.push_back([&](View&) {
        protocols.push_back(b->dm.marks().importing);
        return true;
    });
    writeLines(file("Regatta.csv"), {regLine(), klaLine(u("4")), segLine(kKey1), wfpLine(u("0401G1"))});
    ASSERT_TRUE(b->csv.importFrom(file("Regatta.csv")));

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].importing);
    EXPECT_TRUE(entries[0].classKnown);
    EXPECT_EQ(protocols, std::vector<bool>{true});
    EXPECT_FALSE(b->dm.marks().importing);
}

TEST_F(CsvExchangeTest, CrewLinesFillOrCreateTheCrewRow)
{
    const QStringList lines = {regLine(),
                               klaLine(u("1")),
                               segLine(kKey1),
                               segLine(kKey2),
                               crwLine(kKey1, {{2, u("Neu")}, {19, u("Z99")}}),
                               crwLine(kKey2, {{14, u("Sechs")}})};
    writeLines(file("Crew.csv"), lines);

    // The entry's crew row exists already: it is filled.
    auto b = group("b");
    // The existing crew row is filled from the line, so every field the line has, empty ones too,
    // replaces the old value: "Bleibt" becomes unset.
    addRow(b->dm.Crew(), {{"SSNr", kKey1}, {"Crew4Name", u("Alt")}, {"Crew5Name", u("Bleibt")}});
    ASSERT_TRUE(b->csv.importFrom(file("Crew.csv")));
    EXPECT_EQ(b->rows(TableId::Crew), 2);
    EXPECT_EQ(b->value(TableId::Crew, {kKey1}, "Crew4Name").toString(), u("Neu"));
    EXPECT_EQ(b->value(TableId::Crew, {kKey1}, "Crew5Name"), QVariant()); // the line's empty field
    EXPECT_EQ(b->value(TableId::Crew, {kKey1}, "Crew6DSV").toString(), u("Z99"));
    // It is missing: it is created.
    EXPECT_EQ(b->value(TableId::Crew, {kKey2}, "Crew6Name").toString(), u("Sechs"));

    // A group without a crew table skips the lines.
    auto c = group("c", false);
    // Without a crew table the crew lines are passed over without a message, the entries are still
    // read, and the table stays closed.
    ASSERT_TRUE(c->csv.importFrom(file("Crew.csv")));
    EXPECT_TRUE(c->prompter.messages().isEmpty());
    EXPECT_EQ(c->rows(TableId::Segler), 2);
    EXPECT_FALSE(c->dm.table(TableId::Crew).isOpen());
}

// The step number names the section that failed: 852 header, 853 classes, 854 entries, 855 crew,
// 856 results, 857 protocols. The counts show that rows read before the faulty line stay.
TEST_F(CsvExchangeTest, MalformedLineStopsTheImportWithItsSectionNumber)
{
    struct Case {
        const char* name;
        QStringList lines;
        int step;
        bool headerRead;
        int classes;
        int entries;
        int results;
    };
    const QString reg = regLine();
    const QString kla = klaLine(u("1"));
    const QString seg = segLine(kKey1);
    QString cut = segLine(kKey2, {{5, u("Seeadler")}});
    // The entry line ends inside field 5, so it has fewer than its 69 fields.
    cut.truncate(cut.indexOf(u("adler")));
    const Case cases[] = {
        {"word in a number of the header", {regLine({{12, u("zwei")}}), kla}, 852, false, 0, 0, 0},
        {"word as class number", {reg, klaLine(u("eins")), seg}, 853, true, 0, 0, 0},
        {"class without number", {reg, rowLine("#Kla;", 28, {{2, u("Laser")}}), seg}, 853, true, 0, 0, 0},
        {"class twice", {reg, kla, kla, seg}, 853, true, 1, 0, 0},
        {"number out of range", {reg, kla, segLine(kKey1, {{2, u("40000")}}), segLine(kKey2)}, 854, true, 1, 0, 0},
        {"broken decimal", {reg, kla, segLine(kKey1, {{28, u("1,2,3")}})}, 854, true, 1, 0, 0},
        {"binary data in a row", {reg, kla, u("#Seg;\x01\xC3\xBF;\x7F\xE2\x82\xAC;")}, 854, true, 1, 0, 0},
        {"entry twice", {reg, kla, seg, seg}, 854, true, 1, 1, 0},
        {"entry line cut off", {reg, kla, seg, cut}, 854, true, 1, 1, 0},
        {"crew line without key", {reg, kla, seg, crwLine(QString(), {{2, u("Meier")}})}, 855, true, 1, 1, 0},
        {"result line cut off", {reg, kla, seg, u("#Er;") + kKey1 + u(";1;1;12")}, 856, true, 1, 1, 0},
        {"letter as race number", {reg, kla, seg, erLine(kKey1, u("x"))}, 856, true, 1, 1, 0},
        {"protocol without key", {reg, kla, seg, erLine(kKey1, u("1")), wfpLine(QString())}, 857, true, 1, 1, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("g%1").arg(++n);
        Group g(file(folder));
        // A valid protocol after the faulty line shows that the rest of the file is skipped.
        writeLines(file("Fehler.csv"), QStringList(c.lines) << wfpLine(u("0101G1")));

        // A failed import gives one error message, and errorString is set for the caller.
        EXPECT_FALSE(g.csv.importFrom(file("Fehler.csv")));
        ASSERT_EQ(g.prompter.messages().size(), 1) << g.prompter.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(g.prompter.messages()[0].kind, MessageKind::Error);
        EXPECT_EQ(g.prompter.messages()[0].text, platform::ErrorReport::message(c.step));
        EXPECT_FALSE(g.csv.errorString().isEmpty());

        EXPECT_EQ(g.header("RegName").toString(), c.headerRead ? u("Frühjahrsregatta") : QString());
        EXPECT_EQ(g.rows(TableId::Klassen), c.classes);
        EXPECT_EQ(g.rows(TableId::Segler), c.entries);
        EXPECT_EQ(g.rows(TableId::Ergeb), c.results);
        EXPECT_EQ(g.rows(TableId::Wf), 0);
        EXPECT_EQ(g.rows(TableId::Crew), 0);
        // What was read before stays, in the working files too, and the group is modified.
        EXPECT_EQ(rowsInFile(g.path(TableId::Segler), "Segler"), c.entries);
        // The group is modified only if the header line was read; a fault in the header leaves it
        // unmodified.
        EXPECT_EQ(g.dm.isModified(), c.headerRead);
        EXPECT_FALSE(g.dm.marks().importing);
        EXPECT_FALSE(g.anyViewEditing());
    }
}

TEST_F(CsvExchangeTest, ImportingTheSameFileTwiceStopsAtTheFirstClass)
{
    writeLines(file("Regatta.csv"),
               {regLine(), klaLine(u("1")), klaLine(u("2")), segLine(kKey1), erLine(kKey1, u("1"))});
    auto b = group("b");
    ASSERT_TRUE(b->csv.importFrom(file("Regatta.csv")));
    // Class 1 is already there, so the second import stops at 853 and reads nothing after it; the
    // counts stay those of the first import.
    EXPECT_FALSE(b->csv.importFrom(file("Regatta.csv")));
    EXPECT_EQ(b->prompter.texts(), QStringList{platform::ErrorReport::message(853)});
    EXPECT_EQ(b->rows(TableId::Klassen), 2);
    EXPECT_EQ(b->rows(TableId::Segler), 1);
    EXPECT_EQ(b->rows(TableId::Ergeb), 1);
}

TEST_F(CsvExchangeTest, ImportDialogReadsTheChosenFileOrSaysWhyNot)
{
    QDir().mkpath(file("gut"));
    writeLines(file("gut/Regatta_V4.6.csv"), {regLine(), klaLine(u("1")), segLine(kKey1)});
    QByteArray binary;
    // (i * 37) % 256 fills 1024 bytes; since 37 is odd, every run of 256 takes each byte value
    // once.
    for (int i = 0; i < 1024; ++i)
        binary.append(static_cast<char>((i * 37) % 256));
    writeBytes(file("bild.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + binary);
    writeBytes(file("leer.csv"), QByteArray());
    writeLines(file("tabelle.csv"), {u("Name;Vorname;Verein"), u("Meier;Anna;SCM")});

    const QString notFound = u("Die CSV-Datei mit den Regattadaten\r%1\rwurde nicht gefunden!");
    const QString noData = u("Die Datei\r%1\renthält keine Regattadaten im CSV-Format!\rEs wurde nichts importiert.");
    const QString notText =
        u("Die Datei  \"%1\"  ist keine Textdatei in Windows-1252 (ANSI) oder UTF-8\r(vielleicht "
          "UTF-16 oder eine Binärdatei) und kann nicht gelesen werden!\rBitte speichern Sie sie als "
          "ANSI- oder UTF-8-Textdatei.\rEs wurde nichts importiert.");
    struct Case {
        const char* name;
        std::optional<QString> chosen;
        bool imported;
        QStringList messages;
        QString folderAfter;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false, {}, file("ordner")},
        {"missing file", file("fehlt.csv"), false, {notFound.arg(file("fehlt.csv"))}, file("ordner")},
        {"binary file", file("bild.png"), false, {notText.arg(file("bild.png"))}, dir.path()},
        {"empty file", file("leer.csv"), false, {noData.arg(file("leer.csv"))}, dir.path()},
        {"other CSV file", file("tabelle.csv"), false, {noData.arg(file("tabelle.csv"))}, dir.path()},
        {"regatta file", file("gut/Regatta_V4.6.csv"), true, {kImported}, file("gut")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Group g(file(QStringLiteral("g%1").arg(++n)));
        g.csv.setImportFolder(file("ordner"));
        // An empty optional answers the dialog as cancelled.
        g.dialogs.queue(c.chosen);
        EXPECT_EQ(g.csv.importGroup(), c.imported);

        ASSERT_EQ(g.dialogs.requests().size(), 1);
        EXPECT_EQ(g.dialogs.requests()[0].title, u("CSV-Datei mit Regatta-Daten öffnen..."));
        EXPECT_EQ(g.dialogs.requests()[0].filter, u("CSV-Datei (*.csv)|*.csv"));
        EXPECT_EQ(g.dialogs.requests()[0].folder, file("ordner"));
        EXPECT_EQ(g.prompter.texts(), c.messages);
        for (const auto& message : g.prompter.messages())
            EXPECT_EQ(message.kind, MessageKind::Warning);
        EXPECT_EQ(g.rows(TableId::Segler), c.imported ? 1 : 0);
        EXPECT_EQ(g.dm.isModified(), c.imported);
        // The import folder moves to the folder of a chosen file that exists; a cancelled dialog
        // or a missing file keeps "ordner".
        EXPECT_EQ(g.csv.importFolder(), c.folderAfter);
    }
}

TEST_F(CsvExchangeTest, ExportDialogNamesTheFileAndAsksBeforeOverwriting)
{
    auto a = group("a");
    editHeader(a->dm, {{"RegName", u("Herbstpokal")}});
    const QString groupFile = file("gruppen/Herbst.R04");
    const QString target = file("Herbst_V4.6.csv");

    // Cancelled: nothing is written; the dialog starts in the group's folder with the group's name.
    a->csv.exportGroup(groupFile);
    // With no answer queued the dialog counts as cancelled; the request shows the proposed name
    // (the group's name with .csv) and the group's folder, and the export folder stays empty.
    ASSERT_EQ(a->dialogs.requests().size(), 1);
    EXPECT_EQ(a->dialogs.requests()[0].title, u("CSV-Datei Speichern unter..."));
    EXPECT_EQ(a->dialogs.requests()[0].filter, u("CSV-Datei (*.csv)|*.csv"));
    EXPECT_EQ(a->dialogs.requests()[0].fileName, u("Herbst.csv"));
    EXPECT_EQ(a->dialogs.requests()[0].folder, file("gruppen"));
    EXPECT_TRUE(a->csv.exportFolder().isEmpty());

    // The version goes into the chosen name; the folder is remembered.
    a->dialogs.queue(file("Herbst.csv"));
    // The chosen "Herbst.csv" is written as "Herbst_V4.6.csv", and its folder becomes the export
    // folder.
    a->csv.exportGroup(groupFile);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(file("Herbst.csv")));
    EXPECT_EQ(a->csv.exportFolder(), dir.path());
    EXPECT_TRUE(a->prompter.messages().isEmpty());

    struct Case {
        const char* name;
        Answer answer;
        bool overwritten;
    };
    const Case cases[] = {{"answered No", Answer::No, false}, {"answered Yes", Answer::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(target, "alt");
        a->prompter.clear();
        a->prompter.queue(c.answer);
        a->dialogs.queue(file("Herbst.csv"));
        a->csv.exportGroup(groupFile);
        ASSERT_EQ(a->prompter.messages().size(), 1);
        EXPECT_EQ(a->prompter.messages()[0].kind, MessageKind::Warning);
        EXPECT_EQ(a->prompter.messages()[0].buttons, Buttons::YesNo);
        EXPECT_EQ(a->prompter.messages()[0].text, kOverwrite);
        // The target starts with the header line only when it was overwritten, after Yes.
        EXPECT_EQ(readBytes(target).startsWith("#Reg_V4.6;Herbstpokal;"), c.overwritten);
    }

    // A file that cannot be created.
    a->prompter.clear();
    a->dialogs.queue(file("gibt-es-nicht/Herbst.csv"));
    a->csv.exportGroup(groupFile);
    // The message of the program, then why.
    ASSERT_EQ(a->prompter.texts().size(), 1);
    // The folder does not exist, so the file cannot be created: one error whose text is
    // kCannotCreate, then '\r', then the reason.
    EXPECT_TRUE(a->prompter.texts()[0].startsWith(kCannotCreate + QLatin1Char('\r')));
    EXPECT_EQ(a->prompter.messages()[0].kind, MessageKind::Error);
}

TEST(CsvExchangeName, VersionGoesBeforeTheExtension)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"/daten/Regatta.csv", "/daten/Regatta_V4.6.csv"},
        {"/daten/Regatta.CSV", "/daten/Regatta_V4.6.CSV"},
        {"/daten/Kieler.Woche.csv", "/daten/Kieler.Woche_V4.6.csv"},
        {"/daten/Regatta", "/daten/Regatta_V4.6.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // "_V4.6" goes before the last extension, whose case is kept; a name without an extension
        // gets ".csv" added.
        EXPECT_EQ(CsvExchange::versionedName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.written));
    }
}

TEST_F(CsvExchangeTest, ExportFailureNamesTheSectionAndLeavesNoFile)
{
    auto a = group("a");
    addRow(a->dm.Klassen(), {{"KlNr", 1}});
    a->dm.classSettings().load(a->dm.Klass());
    addRow(a->dm.Segler(), {{"SSNr", kKey1}});
    // An entry being edited that its rules refuse to store.
    a->dm.Segler().events().beforePost.push_back([](View&) { return false; });
    // The beforePost hook refuses every post, so the entry being edited cannot be stored.
    ASSERT_TRUE(a->dm.Segler().edit());
    a->dm.Segler().setValue(QStringLiteral("StmName"), u("Halb"));
    writeBytes(file("Regatta.csv"), "alt");

    // The export stops with the message for 844 followed by the export warning as an error; the
    // old file keeps its bytes and the entry stays in edit mode.
    EXPECT_FALSE(a->csv.exportTo(file("Regatta.csv")));
    EXPECT_EQ(a->prompter.texts(), (QStringList{platform::ErrorReport::message(844), kExportFailed}));
    EXPECT_EQ(a->prompter.messages()[1].kind, MessageKind::Error);
    EXPECT_EQ(readBytes(file("Regatta.csv")), QByteArray("alt"));
    EXPECT_TRUE(a->dm.Segler().isEditing());
}

TEST_F(CsvExchangeTest, SampleRegattaImportsCleanlyAndExportsUnchanged)
{
    const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv");
    ASSERT_TRUE(QFile::exists(sample)) << sample.toStdString();
    auto b = group("b");
    ASSERT_TRUE(b->csv.importFrom(sample));
    EXPECT_TRUE(b->prompter.messages().isEmpty());
    EXPECT_EQ(b->rows(TableId::Klassen), 14);
    EXPECT_EQ(b->rows(TableId::Segler), 190);
    EXPECT_EQ(b->rows(TableId::Ergeb), 980);
    EXPECT_EQ(b->rows(TableId::Wf), 69);

    ASSERT_TRUE(b->csv.exportTo(file("Wieder.csv")));
    // The sample is read from LUVORA_SOURCE_DIR; exporting it again must give the same bytes, line
    // ends and encoding included.
    EXPECT_EQ(readBytes(file("Wieder.csv")), readBytes(sample));
}
