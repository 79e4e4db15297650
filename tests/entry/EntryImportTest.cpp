/*
 * Exercises EntryImport, which reads a semicolon-separated entry file through an ImportMapping of
 * column numbers, writes boats into the Segler and Crew tables, and reports problems line by line
 * in a tab-separated protocol. Before each test the fixture adds classes 1 to 3 and parses a
 * ten-column mapping. Helpers write files in Windows-1252, add clubs, and look up a stored field
 * or the protocol messages by sail number. Separate tests cover the mapping parser with its
 * shipped defaults, and check the shipped clubs database and sample regatta against DsvCheck.
 */
#include "entry/EntryImport.h"

#include "EntryFixture.h"
#include "PipeFeeder.h"
#include "RecordingProgress.h"
#include "ScriptedFileDialogs.h"
#include "entry/DsvCheck.h"
#include "entry/MasterDatabases.h"
#include "platform/Cp1252.h"
#include "platform/ErrorReport.h"
#include "store/CsvExchange.h"

#include <QFile>
#include <QLocale>

using namespace entry;

namespace {

// Columns: 1 country, 2 sail number, 3 class, 4 surname, 5 first name, 6 birth date, 7 club,
// 8 DSV number, 9 yardstick, 10 boat type.
const QStringList kMappingLines = {
    QStringLiteral("[Hinweis]"),
    QStringLiteral("Zum Schluß die Ini-Datei speichern.="),
    QStringLiteral("[MeldeDatenfelder in der CSV-Datei]"),
    QStringLiteral("Landeskenner=1"),
    QStringLiteral("Segel-Nr=2"),
    QStringLiteral("Primärklassen-Nr=3"),
    QStringLiteral("Steuermann-Name=4"),
    QStringLiteral("Steuermann-Vorname=5"),
    QStringLiteral("Steuermann-Geburtstag=6"),
    QStringLiteral("Steuermann-Club=7"),
    QStringLiteral("Steuermann-DSV-Nr=8"),
    QStringLiteral("Yardstick=9"),
    QStringLiteral("Boots-Typ=10"),
};

} // namespace

class EntryImportTest : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Classes 1 and 3 are of kind P and class 2 of kind S; the import later reports class 2 as
        // a missing primary class, so only the P classes count there.
        addClassRow(1, "P");
        addClassRow(2, "S");
        addClassRow(3, "P");
        // An ASSERT in SetUp ends the test at once if the mapping is refused.
        ASSERT_TRUE(mapping.parse(kMappingLines));
    }

    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("meldungen.csv"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString writeLines(const QStringList& lines, const QString& name = QStringLiteral("meldungen.csv"))
    {
        // The lines are joined with CRLF, a final CRLF is added, and the text is encoded as
        // Windows-1252, so each umlaut reaches the file as a single byte.
        return writeFile(platform::cp1252::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), name);
    }

    void addClub(const char* club, const char* dsv)
    {
        store::Table& clubs = dm.table(store::TableId::Clubs);
        // One empty value per field of the clubs table; only columns 0 to 2 (key, club and DSV
        // number) are filled.
        store::Row row(static_cast<size_t>(clubs.def().fieldCount()));
        row[0] = store::keys::buildClubIndex(QString::fromLatin1(club), 0);
        row[1] = QString::fromLatin1(club);
        row[2] = QString::fromLatin1(dsv);
        clubs.insert(row);
    }

    // The stored entry with this sail number, as field -> text.
    QString field(const QString& sail, const char* name)
    {
        // Scans every Segler row and returns the named field of the first row whose SNr equals the
        // sail number. "<keine Meldung>" comes back when no row matches, which tests use to show
        // that a line was not stored.
        const store::Table& t = dm.table(store::TableId::Segler);
        const int snr = t.def().fieldIndex(QStringLiteral("SNr"));
        for (const auto& [id, row] : t.rows())
            if (row[snr].toString() == sail)
                return row[t.def().fieldIndex(QString::fromLatin1(name))].toString();
        return QStringLiteral("<keine Meldung>");
    }

    QStringList protocolOf(const EntryImport& run, const QString& sail)
    {
        QStringList hits;
        // Protocol entries are tab-separated: the first section is the padded sail number, trimmed
        // before it is compared, and everything from the fifth section on is the message.
        for (const QString& entry : run.protocol())
            if (entry.section(QLatin1Char('\t'), 0, 0).trimmed() == sail)
                hits << entry.section(QLatin1Char('\t'), 4);
        return hits;
    }

    // The error report is built on the same scripted prompter, so its messages land where the
    // tests read them.
    platform::ErrorReport report{prompter};
    ImportMapping mapping;
};

TEST(ImportMappingTest, MissingAndExtraLabelsAndRefusedValues)
{
    ImportMapping m;
    // Keys in any case; an unknown key is listed and ignored; a missing or empty key is not imported.
    ASSERT_TRUE(
        m.parse({QStringLiteral("[meldedatenfelder in der csv-datei]"), QStringLiteral("LANDESKENNER=3"),
                 QStringLiteral("Segel-Nr = 1"), QStringLiteral("Steuermann-Name="), QStringLiteral("Lieblingsfarbe=2"),
                 QStringLiteral("[Andere]"), QStringLiteral("Yardstick=4")}));
    // Each mapped key is listed as a two-digit column, a tab and the key as spelled in the
    // mapping's own table (LandesKenner), whatever case the file used. Spaces around the value are
    // accepted, and here the list is ordered by column: Segel-Nr = 1 gives "01\tSegel-Nr" ahead of
    // column 03.
    EXPECT_EQ(m.fieldList(), QStringList({QStringLiteral("01\tSegel-Nr"), QStringLiteral("03\tLandesKenner")}));
    EXPECT_EQ(m.unknownKeys(), QStringList{QStringLiteral("Lieblingsfarbe")});
    // Nat is the field behind Landeskenner and StmName the one behind Steuermann-Name, which has
    // no value here. Yardstick stands in another section, so Ystck stays unmapped.
    EXPECT_TRUE(m.isMapped(QStringLiteral("Nat")));
    EXPECT_FALSE(m.isMapped(QStringLiteral("StmName")));
    EXPECT_FALSE(m.isMapped(QStringLiteral("Ystck")));

    struct Bad {
        const char* line;
        const char* message;
    };
    // Each bad line follows Segel-Nr=1. The values 0, 100 and a letter are refused as column
    // numbers, and a second key on column 1 is refused as a duplicate.
    const Bad bad[] = {
        {"Yardstick=0", "keine gültige Spalten-Nr"},
        {"Yardstick=100", "keine gültige Spalten-Nr"},
        {"Yardstick=x", "keine gültige Spalten-Nr"},
        {"Yardstick=1", "mehreren Feldern zugeordnet"},
    };
    for (const Bad& b : bad) {
        QString error;
        EXPECT_FALSE(m.parse({QStringLiteral("[MeldeDatenfelder in der CSV-Datei]"), QStringLiteral("Segel-Nr=1"),
                              QString::fromUtf8(b.line)},
                             &error))
            << b.line;
        EXPECT_TRUE(error.contains(QString::fromUtf8(b.message))) << error.toStdString();
        // A refused parse leaves no columns behind, even though Segel-Nr=1 was read before the bad
        // line.
        EXPECT_TRUE(m.columns().empty());
    }

    // The default file maps nothing, names the country "Landeskenner" and puts each birth year
    // before the birth date.
    const QStringList defaults = ImportMapping::defaultFileLines();
    ASSERT_TRUE(m.parse(defaults));
    EXPECT_TRUE(m.columns().empty());
    EXPECT_TRUE(m.unknownKeys().isEmpty());
    EXPECT_TRUE(defaults.contains(QStringLiteral("Landeskenner=")));
    EXPECT_LT(defaults.indexOf(QStringLiteral("Vorschoter-Jahrgang=")),
              defaults.indexOf(QStringLiteral("Vorschoter-Geburtstag=")));
    EXPECT_EQ(defaults.filter(QStringLiteral("=")).size(), 31 + 3);

    // The shipped service mapping is readable and maps the identity of an entry.
    QTemporaryDir folder;
    // installDefaults writes the service backup but not the general mapping file, as the last
    // check shows.
    ASSERT_TRUE(ImportMapping::installDefaults(folder.path()));
    ASSERT_TRUE(m.read(folder.filePath(ImportMapping::kServiceBackup)));
    EXPECT_TRUE(m.isMapped(QStringLiteral("SNr")) && m.isMapped(QStringLiteral("StmName")) &&
                m.isMapped(QStringLiteral("PKl")));
    EXPECT_FALSE(QFile::exists(folder.filePath(ImportMapping::kGeneralFile)));
}

TEST_F(EntryImportTest, MalformedLinesEnterTheProtocolWithTheirLineAndReason)
{
    // The masters are opened so that DSV numbers are compared against the clubs table. SCA gets
    // B123 and YCB gets N456.
    openMasters();
    addClub("SCA", "B123");
    addClub("YCB", "N456");
    struct Case {
        const char* line;
        const char* message; // "" for none
        const char* field;
        const char* stored;
    };
    // Each line has its own sail number from 101 up, so field and protocolOf can find it. Class 16
    // keeps no class and its key ends in 0000, while class 03 ends in 0300: two class digits, then
    // a two-digit counter. A lower-case b123 is upper-cased, then found under SCA rather than YCB.
    // ZZZZZZZ is reported and stored cut to ZZZZZ. A foreign boat without a number gets its
    // country code FRA as its DSV number. A line of four fields is still stored.
    const Case cases[] = {
        {"GER;101;1;Kurz", "Die Zeile hat nur 4 Felder, die Ini-Datei erwartet 10", "StmName", "Kurz"},
        {"GER;102;1;Datum;Eva;3.7.88;;;;", "Geburtsdatum \"3.7.88\" ist ungültig", "StmJGL", ""},
        {"GER;103;1;Datum;Eva;03.07.1988;;;;", "", "StmJG", "88"},
        {"GER;104;7;Klasse;Eva;;;;;", "Primär-Klasse 7 existiert nicht!", "PKl", ""},
        {"GER;105;2;Klasse;Eva;;;;;", "Primär-Klasse 2 existiert nicht!", "PKl", ""},
        {"GER;106;A;Klasse;Eva;;;;;", "Primär-Klasse A ist ungültig!", "PKl", ""},
        {"GER;107;16;Klasse;Eva;;;;;", "Primär-Klasse 16 ist ungültig!", "SSNr", "00       107GER&&&0000"},
        {"GER;108;03;Klasse;Eva;;;;;", "", "SSNr", "00       108GER&&&0300"},
        {"GER;109;1;Yard;Eva;;;;1a5;", "Yardstick \"1a5\" ist ungültig", "Ystck", ""},
        {"GER;110;1;Yard;Eva;;;;7;", "Yardstick \"7\" ist ungültig", "Ystck", ""},
        {"GER;111;1;Dsv;Eva;;SCA;B999;;", "DSV-Nr \"B999\" wurde in Club-Datei nicht gefunden", "StmDSV", "B999"},
        {"GER;112;1;Dsv;Eva;;YCB;b123;;", "Club-Abkürzung \"YCB\" und DSV-Nr \"B123\" stimmen nicht überein", "StmDSV",
         "B123"},
        {"GER;113;1;Dsv;Eva;;SCA;Q12;;", "DSV-Nr \"Q12\" ist falsch.", "StmDSV", "Q12"},
        {"GER;114;1;Dsv;Eva;;SCA;ZZZZZZZ;;", "DSV-Nr \"ZZZZZ\" hat ungültiges Format", "StmDSV", "ZZZZZ"},
        {"GER;115;1;Dsv;Eva;;SCA;;;", "DSV-Nr fehlt", "StmDSV", ""},
        {"FRA;116;1;Dsv;Eva;;CNB;;;", "", "StmDSV", "FRA"},
        {"FRA;117;1;Dsv;Eva;;CNB;FRA;;", "", "StmDSV", "FRA"},
        {"GER;118;1;Gut;Eva;01.02.03;SCA;b123;105;Pirat", "", "Ystck", "105"},
    };
    QStringList lines{QStringLiteral("## Meldeliste"), QStringLiteral("##Land;Segel-Nr;...")};
    for (const Case& c : cases)
        lines << QString::fromUtf8(c.line);
    EntryImport run(dm, prompter, report);
    // Lines with problems are still imported, with one Segler row and one Crew row per case.
    ASSERT_EQ(run.run(writeLines(lines), mapping), EntryImport::Outcome::Imported);
    EXPECT_EQ(run.boatCount(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(countRows(store::TableId::Segler), static_cast<int>(std::size(cases)));
    EXPECT_EQ(countRows(store::TableId::Crew), static_cast<int>(std::size(cases)));
    int number = 2;
    for (const Case& c : cases) {
        ++number;
        const QString sail = QString::fromUtf8(c.line).section(QLatin1Char(';'), 1, 1);
        const QStringList hits = protocolOf(run, sail);
        // An empty message means the line must leave nothing in the protocol.
        if (*c.message == 0) {
            EXPECT_TRUE(hits.isEmpty()) << c.line << ": " << hits.join(QLatin1Char('|')).toStdString();
        } else {
            ASSERT_EQ(hits.size(), 1) << c.line << ": " << hits.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(hits[0].startsWith(QString::fromUtf8(c.message))) << hits[0].toStdString();
            // Sail numbers are right-aligned to ten characters in the protocol, so seven spaces, a
            // three-digit number and a tab find this line's entry. Its fourth section names the
            // file line.
            const QString entry = run.protocol().filter(QStringLiteral("       %1\t").arg(sail)).value(0);
            EXPECT_EQ(entry.section(QLatin1Char('\t'), 3, 3), QStringLiteral("Zeile %1").arg(number)) << c.line;
        }
        EXPECT_EQ(field(sail, c.field), QString::fromUtf8(c.stored)) << c.line;
    }
    // Years are stored with two digits: 03.07.1988 gives StmJG 88 and StmJGL 03.07.88, and
    // 01.02.03 gives 03.
    EXPECT_EQ(field(QStringLiteral("103"), "StmJGL"), QStringLiteral("03.07.88"));
    EXPECT_EQ(field(QStringLiteral("118"), "StmJG"), QStringLiteral("03"));
    EXPECT_TRUE(dm.isModified());
    EXPECT_TRUE(run.protocolWanted());
    // The count is framed by two spaces and uses the plural Booten. After a carriage return the
    // summary goes on to the discrepancies instead of calling the run a success.
    EXPECT_TRUE(run.summary().startsWith(QStringLiteral("Es wurden die Meldedaten von  18  Booten  importiert!\rEs "
                                                        "wurden aber Unstimmigkeiten")));
    // Per-line problems go only to the protocol, never to the prompter.
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();

    // Without the checks no DSV number is looked at; the other problems still enter the protocol,
    // but the summary calls the run a success.
    EntryImport quiet(dm, prompter, report);
    // With the checks off, class 9 is still reported but the bad number Q12 is not. protocolWanted
    // stays false, so the summary uses the singular Boot and says erfolgreich.
    quiet.setChecks(false);
    ASSERT_EQ(
        quiet.run(writeLines({QStringLiteral("GER;201;9;Ohne;Eva;;SCA;Q12;;")}, QStringLiteral("b.csv")), mapping),
        EntryImport::Outcome::Imported);
    EXPECT_EQ(protocolOf(quiet, QStringLiteral("201")),
              QStringList{QStringLiteral("Primär-Klasse 9 existiert nicht!")});
    EXPECT_FALSE(quiet.protocolWanted());
    EXPECT_TRUE(
        quiet.summary().startsWith(QStringLiteral("Es wurden die Meldedaten von  1  Boot  erfolgreich importiert!")));
}

TEST_F(EntryImportTest, ReimportUpdatesEntriesInsteadOfAddingThemAgain)
{
    // Four entries: boats 123 and 124, an empty line, and a ## line that follows the first boat
    // and so counts as a boat. Its first column is stored as the country cut to three characters,
    // "## ".
    const QString first =
        writeLines({QStringLiteral("GER;123;1;Meier;Hans;;;;;Pirat"), QStringLiteral("GER;124;1;Schulz;Eva;;;;;Pirat"),
                    QString(), QStringLiteral("## kein Kopf;55;1;Kopf")});
    EntryImport run(dm, prompter, report);
    ASSERT_EQ(run.run(first, mapping), EntryImport::Outcome::Imported);
    EXPECT_EQ(run.addedCount(), 4);
    // The empty line is an entry without sail number and name, which the protocol names; a "##"
    // line after the first boat is a boat.
    EXPECT_EQ(field(QStringLiteral("SNr FEHLT"), "StmName"), QStringLiteral("NAME FEHLT"));
    // The empty line gets SNr FEHLT and NAME FEHLT in place of a sail number and name, padded like
    // any sail number.
    EXPECT_EQ(run.protocol().filter(QStringLiteral("Segel-Nr fehlt")),
              QStringList{QStringLiteral(" SNr FEHLT\t\tNAME FEHLT\tZeile 3\tSegel-Nr fehlt: als \"SNr FEHLT\" "
                                         "übernommen")});
    EXPECT_TRUE(run.discrepancies());
    EXPECT_EQ(field(QStringLiteral("55"), "Nat"), QStringLiteral("## "));

    // A result of the first entry, to follow its key when its class changes.
    const QString oldKey = QStringLiteral("00       123GER&&&0100");
    store::Table& ergeb = dm.table(store::TableId::Ergeb);
    store::Row result(static_cast<size_t>(ergeb.def().fieldCount()));
    result[0] = oldKey;
    result[ergeb.def().fieldIndex(QStringLiteral("Wf"))] = 1;
    ergeb.insert(result);
    // Cleared so that only the reimport can set the modified flag.
    dm.setModified(false);

    // The same people in other letter case, another country code, another class and boat type.
    const QString second = writeLines(
        {QStringLiteral("DEN;123;3;MEIER;hans;;;;;Laser"), QStringLiteral("GER;124;1;schulz;EVA;;;;;Laser"), QString()},
        QStringLiteral("zwei.csv"));
    // Despite the changed letter case and the other country code, all three lines match stored
    // entries, the empty one included. Nothing is added and three entries are updated.
    ASSERT_EQ(run.run(second, mapping), EntryImport::Outcome::Imported);
    EXPECT_EQ(run.addedCount(), 0);
    EXPECT_EQ(run.updatedCount(), 3);
    EXPECT_EQ(countRows(store::TableId::Segler), 4);
    EXPECT_EQ(countRows(store::TableId::Crew), 4);
    EXPECT_TRUE(dm.isModified());
    // The country and names stay; the class, key and boat type follow the file.
    const QString newKey = QStringLiteral("00       123GER&&&0300");
    EXPECT_EQ(field(QStringLiteral("123"), "Nat"), QStringLiteral("GER"));
    EXPECT_EQ(field(QStringLiteral("123"), "StmName"), QStringLiteral("Meier"));
    EXPECT_EQ(field(QStringLiteral("123"), "PKl"), QStringLiteral("3"));
    // The move to class 3 changes the class digits of the key from 01 to 03. The Crew row and the
    // Ergeb result follow the new key, and no row keeps the old one.
    EXPECT_EQ(field(QStringLiteral("123"), "SSNr"), newKey);
    EXPECT_EQ(field(QStringLiteral("124"), "Boot"), QStringLiteral("Laser"));
    EXPECT_TRUE(dm.table(store::TableId::Crew).findKey({newKey}));
    EXPECT_FALSE(dm.table(store::TableId::Crew).findKey({oldKey}));
    EXPECT_EQ(ergeb.rows().begin()->second[0].toString(), newKey);
}

TEST_F(EntryImportTest, SameSailNumberInOneClassUnderAnotherNameLosesItsClass)
{
    EntryImport run(dm, prompter, report);
    ASSERT_EQ(
        run.run(writeLines({QStringLiteral("GER;123;1;Meier;Hans;;;;;"), QStringLiteral("GER;123;1;Otto;Udo;;;;;"),
                            QStringLiteral("GER;123;;Kunz;Ina;;;;;"), QStringLiteral("GER;123;;Lenz;Ute;;;;;")}),
                mapping),
        EntryImport::Outcome::Imported);
    const store::Table& t = dm.table(store::TableId::Segler);
    QStringList keys;
    for (const auto& [id, row] : t.rows())
        keys << row[0].toString() + QLatin1Char('/') + row[t.def().fieldIndex(QStringLiteral("PKl"))].toString();
    // The second boat 123 in class 1 under another name keeps a row but loses its class, taking
    // class 00 and counter 00. The two class-less boats then take counters 01 and 02, so every key
    // stays unique.
    EXPECT_EQ(keys,
              QStringList({QStringLiteral("00       123GER&&&0100/1"), QStringLiteral("00       123GER&&&0000/"),
                           QStringLiteral("00       123GER&&&0001/"), QStringLiteral("00       123GER&&&0002/")}));
    // Only the class clash enters the protocol with a line number.
    const QStringList protocol = run.protocol().filter(QStringLiteral("Zeile"));
    ASSERT_EQ(protocol.size(), 1);
    EXPECT_EQ(protocol[0], QStringLiteral("       123\tGER\tOtto\tZeile 2\tSegel-Nr und Landeskenner in der Klasse "
                                          "\"01\" bereits vorhanden"));
}

TEST_F(EntryImportTest, Utf8AndWindows1252FilesKeepTheirUmlauts)
{
    // The same line is stored under sail numbers 1 to 3: UTF-8 with a byte order mark, UTF-8
    // without a mark or line end, and Windows-1252. All three must read back with their umlauts.
    const QString line = QStringLiteral("GER;%1;1;Müller;Jürgen;;;;;Jollenkreuzer Ä");
    const QByteArray utf8 = line.arg(1).toUtf8() + "\r\n";
    EntryImport run(dm, prompter, report);
    ASSERT_EQ(run.run(writeFile("\xEF\xBB\xBF" + utf8, QStringLiteral("bom.csv")), mapping),
              EntryImport::Outcome::Imported);
    ASSERT_EQ(run.run(writeFile(line.arg(2).toUtf8(), QStringLiteral("utf8.csv")), mapping),
              EntryImport::Outcome::Imported);
    ASSERT_EQ(run.run(writeFile(platform::cp1252::encode(line.arg(3)), QStringLiteral("ansi.csv")), mapping),
              EntryImport::Outcome::Imported);
    for (const char* sail : {"1", "2", "3"}) {
        EXPECT_EQ(field(QString::fromLatin1(sail), "StmName"), QStringLiteral("Müller"));
        EXPECT_EQ(field(QString::fromLatin1(sail), "Boot"), QStringLiteral("Jollenkreuzer Ä"));
    }
}

TEST_F(EntryImportTest, ARefusedOrFailedFileStoresNothingAndKeepsWhatWasStored)
{
    EntryImport run(dm, prompter, report);
    ASSERT_EQ(run.run(writeLines({QStringLiteral("GER;1;1;Alt;Anna;;;;;")}), mapping), EntryImport::Outcome::Imported);
    dm.setModified(false);

    // A file in UTF-16 is refused before anything is read.
    QByteArray utf16("\xFF\xFE");
    // Builds UTF-16 little endian by hand: the FF FE mark, then each character as its low byte
    // followed by its high byte.
    for (const QChar c : QStringLiteral("GER;2;1;Neu;Nina\r\n"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    EXPECT_EQ(run.run(writeFile(utf16, QStringLiteral("utf16.csv")), mapping), EntryImport::Outcome::Refused);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Es wurde nichts importiert.")));
    // A path that does not exist gives FileMissing with its own message, not Refused.
    EXPECT_EQ(run.run(dir.filePath(QStringLiteral("fehlt.csv")), mapping), EntryImport::Outcome::FileMissing);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Die CSV-Datei mit den Meldedaten\r")));

    // All 100 keys of sail number 9 without class are taken: that line is not stored, and the
    // protocol names it; the lines around it are imported.
    store::Table& segler = dm.table(store::TableId::Segler);
    // Fills counters 0 to 99 for sail number 9, GER, class 0, so a class-less boat 9 has no free
    // key left.
    for (int i = 0; i < 100; ++i) {
        store::Row row(static_cast<size_t>(segler.def().fieldCount()));
        row[0] = store::keys::buildSSNr(QStringLiteral("9"), QStringLiteral("GER"), 0, i);
        row[segler.def().fieldIndex(QStringLiteral("SNr"))] = QStringLiteral("9");
        row[segler.def().fieldIndex(QStringLiteral("StmName"))] = QStringLiteral("N%1").arg(i);
        segler.insert(row);
    }
    const int before = segler.rowCount();
    prompter.clear();
    ASSERT_EQ(run.run(writeLines({QStringLiteral("GER;1;1;Alt;Anna;;;;;Geändert"),
                                  QStringLiteral("GER;9;;Zuviel;Zoe;;;;;"), QStringLiteral("GER;3;1;Neu;Nina;;;;;")},
                                 QStringLiteral("voll.csv")),
                      mapping),
              EntryImport::Outcome::Imported);
    // The full key space is a protocol entry, not a prompter message, and the run still ends as
    // Imported.
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        run.protocol().filter(QStringLiteral("Zuviel")),
        QStringList{QStringLiteral("         9\tGER\tZuviel\tZeile 2\tSegel-Nr und Landeskenner sind ohne Klasse "
                                   "schon 100-mal vergeben (Zähler 00 bis 99): die Zeile wurde nicht übernommen")});
    EXPECT_TRUE(run.discrepancies());
    // boatCount counts only stored boats. Boat 1 is updated in place and only boat 3 adds a row.
    EXPECT_EQ(run.boatCount(), 2);
    EXPECT_EQ(segler.rowCount(), before + 1);
    EXPECT_EQ(field(QStringLiteral("1"), "Boot"), QStringLiteral("Geändert"));
    EXPECT_EQ(field(QStringLiteral("3"), "StmName"), QStringLiteral("Neu"));
}

TEST_F(EntryImportTest, AStoppedRunStoresNothingAndAFinishedOneCountsEveryLine)
{
    EntryImport run(dm, prompter, report);
    ASSERT_EQ(run.run(writeLines({QStringLiteral("GER;1;1;Alt;Anna;;;;;Erstes")}), mapping),
              EntryImport::Outcome::Imported);
    dm.setModified(false);
    const QStringList lines = {QStringLiteral("GER;1;1;Alt;Anna;;;;;Geändert"), QStringLiteral("GER;2;1;Neu;Nina;;;;;"),
                               QStringLiteral("GER;3;1;Dritt;Dora;;;;;")};
    store::Table& segler = dm.table(store::TableId::Segler);
    const int before = segler.rowCount();

    // "Abbrechen" after two of the three lines: the update and the new entry are taken back.
    testsupport::RecordingProgress stopping;
    // The recording progress asks to stop at step 2 of the three lines.
    stopping.stopAt = 2;
    run.setProgress(stopping);
    prompter.clear();
    // Stopping takes back both the update of boat 1 and the new boat 2. The row count, the old
    // Boot text and the cleared modified flag all stay as they were, and boatCount is 0.
    EXPECT_EQ(run.run(writeLines(lines), mapping), EntryImport::Outcome::Stopped);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Der Import wurde abgebrochen.")));
    EXPECT_EQ(segler.rowCount(), before);
    EXPECT_EQ(field(QStringLiteral("1"), "Boot"), QStringLiteral("Erstes"));
    EXPECT_FALSE(dm.isModified());
    EXPECT_EQ(run.boatCount(), 0);
    // The progress was begun once as stoppable and closed again, even though the run stopped.
    EXPECT_EQ(stopping.depth, 0);
    EXPECT_EQ(stopping.stoppable, QList<bool>{true});

    testsupport::RecordingProgress watching;
    run.setProgress(watching);
    EXPECT_EQ(run.run(writeLines(lines), mapping), EntryImport::Outcome::Imported);
    // One begin with the caption and the line count 3, one step per line, then end.
    EXPECT_EQ(watching.events,
              (QStringList{QStringLiteral("begin Meldedaten werden importiert... 3"), QStringLiteral("1"),
                           QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("end")}));
    EXPECT_EQ(segler.rowCount(), before + 2);
    EXPECT_EQ(field(QStringLiteral("1"), "Boot"), QStringLiteral("Geändert"));
}

TEST_F(EntryImportTest, ProtocolPrintoutAndNoGroup)
{
    // The batch tool runs in the machine's locale: the protocol's date is the window's all the same.
    struct EnglishLocale {
        QLocale before;
        // before is built as the current default before the body changes it, so the destructor
        // restores the earlier locale even when an assertion leaves the test early.
        EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
        ~EnglishLocale() { QLocale::setDefault(before); }
    } english;
    EntryImport run(dm, prompter, report);
    // Both short lines name class 9, which does not exist, and the masters are not opened in this
    // test, so no clubs database is there.
    ASSERT_EQ(run.run(writeLines({QStringLiteral("GER;5;9;Zett;Zoe"), QStringLiteral("GER;4;9;Ahr;Ali")}), mapping),
              EntryImport::Outcome::Imported);
    const QStringList printout = run.printout();
    ASSERT_EQ(printout.size(), 4 + 5);
    EXPECT_EQ(printout[0], QStringLiteral("FEHLERPROTOKOLL - Meldedatenimport"));
    // The run time follows eight tabs and is formatted as dd.MM.yy hh:mm whatever the English
    // default locale.
    EXPECT_EQ(printout[1], QString(8, QLatin1Char('\t')) + run.runTimeText());
    EXPECT_EQ(run.runTimeText(), run.runTime().toString(QStringLiteral("dd.MM.yy  hh:mm")));
    EXPECT_EQ(printout[2], QStringLiteral("  Seg-Nr\tLand\tSegler\t\tHinweis"));
    EXPECT_EQ(printout[3], QStringLiteral(" "));
    // Sorted: what concerns the whole run first (here: no clubs database is open to look the DSV
    // numbers up in), then sail number 4 before 5.
    EXPECT_EQ(printout[4], QStringLiteral("          \t\t\t\tKeine Club-Datei geöffnet: die DSV-Nummern wurden "
                                          "nicht mit den Clubs verglichen"));
    EXPECT_TRUE(printout[5].startsWith(QStringLiteral("         4\tGER\tAhr\tZeile 2\t")));
    EXPECT_TRUE(printout[8].startsWith(QStringLiteral("         5\tGER\tZett\tZeile 1\t")));

    // A mapping without any column imports nothing.
    prompter.clear();
    // An empty mapping is refused before any boat is written, so the two stored rows stay.
    EXPECT_EQ(run.run(dir.filePath(QStringLiteral("meldungen.csv")), ImportMapping()), EntryImport::Outcome::Refused);
    EXPECT_TRUE(prompter.saw(QStringLiteral("Es wurde nichts importiert.")));
    EXPECT_EQ(countRows(store::TableId::Segler), 2);

    // With the Segler views closed the run ends as NoGroup.
    dm.closeViews(store::TableId::Segler);
    EXPECT_EQ(run.run(dir.filePath(QStringLiteral("meldungen.csv")), mapping), EntryImport::Outcome::NoGroup);
}

// Spreadsheets and the online entry service put a line of column captions on top of the boats:
// it is no boat, and the protocol says it was skipped. Lines that only look alike are boats.
TEST_F(EntryImportTest, AHeadingLineIsSkippedWithAProtocolLine)
{
    struct Case {
        const char* name;
        QStringList lines;
        int boats;
        int heading; // line number of the skipped heading, 0 for none
    };
    // A heading is skipped only before the first boat, and both German and English captions are
    // recognised, as are the mapping's own labels. A boat whose name fields hold caption words, a
    // boat without a sail number, and captions below a boat are all stored.
    const Case cases[] = {
        {"spreadsheet captions",
         {QStringLiteral("Land;Segel-Nr;Klasse;Name;Vorname;Geb.-Datum;Verein;DSV-Nr.;Yardstick;Bootstyp"),
          QStringLiteral("GER;12;1;Meier;Hans;;;;;")},
         1,
         1},
        {"the mapping's own labels after a ## line",
         {QStringLiteral("## Meldeliste"),
          QStringLiteral("Landeskenner;Segel-Nr;Primärklassen-Nr;Steuermann-Name;Steuermann-Vorname"),
          QStringLiteral("GER;12;1;Meier;Hans;;;;;")},
         1,
         2},
        {"compound and English captions",
         {QStringLiteral("Nation;Sail No;Class;Name, Vorname;;1. Crew;Club;E-Mail"), QStringLiteral("GER;12;1;Meier")},
         1,
         1},
        {"a boat whose names are caption words", {QStringLiteral("GER;12;1;Klasse;Name;;;;;")}, 1, 0},
        {"a boat without sail number", {QStringLiteral("GER;;1;Meier;Hans;;;;;")}, 1, 0},
        {"captions below the first boat",
         {QStringLiteral("GER;12;1;Meier;Hans"), QStringLiteral("Land;Segel-Nr")},
         2,
         0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryImport run(dm, prompter, report);
        const int before = countRows(store::TableId::Segler);
        ASSERT_EQ(run.run(writeLines(c.lines, QStringLiteral("k%1.csv").arg(++n)), mapping),
                  EntryImport::Outcome::Imported);
        EXPECT_EQ(run.boatCount(), c.boats);
        const QStringList skipped = run.protocol().filter(QStringLiteral("Kopfzeile"));
        if (c.heading) {
            EXPECT_EQ(skipped, QStringList{QStringLiteral("          \t\t\tZeile %1\tKopfzeile mit "
                                                          "Spaltenüberschriften, nicht als Boot übernommen")
                                               .arg(c.heading)});
            // A heading stored as a boat would have the sail number Segel-Nr, so field must find
            // no entry for it.
            EXPECT_EQ(field(QStringLiteral("Segel-Nr"), "SSNr"), QStringLiteral("<keine Meldung>"));
        } else {
            EXPECT_TRUE(skipped.isEmpty()) << skipped.join(QLatin1Char('|')).toStdString();
        }
        // At most c.boats rows are added, because a line may update an entry stored by an earlier
        // case.
        EXPECT_LE(countRows(store::TableId::Segler), before + c.boats);
    }
    // The skipped heading alone is no discrepancy.
    EntryImport run(dm, prompter, report);
    ASSERT_EQ(run.run(writeLines({QStringLiteral("Land;Segel-Nr;Name"), QStringLiteral("GER;77;1;Ohne;Fehl;;;;;")},
                                 QStringLiteral("ruhig.csv")),
                      mapping),
              EntryImport::Outcome::Imported);
    EXPECT_EQ(run.protocol().filter(QStringLiteral("Kopfzeile")).size(), 1);
    // The skipped heading is only a note: protocolWanted stays false.
    EXPECT_FALSE(run.protocolWanted());
}

#ifdef Q_OS_UNIX
// A named pipe or a device chosen as the entry file is refused before it is opened: opening a
// pipe waits for a writer, a device may never end. Nothing is stored.
TEST_F(EntryImportTest, APipeOrDeviceIsRefusedBeforeItIsOpened)
{
    testsupport::PipeFeeder pipe(dir.filePath(QStringLiteral("rohr.csv")), "GER;66;1;Rohr;Rita;;;;;\n");
    ASSERT_TRUE(pipe.made());
    dm.setModified(false);
    // A named pipe, a device and a directory are each refused as not an ordinary file.
    for (const QString& path : {dir.filePath(QStringLiteral("rohr.csv")), QStringLiteral("/dev/null"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        prompter.clear();
        EntryImport run(dm, prompter, report);
        EXPECT_EQ(run.run(path, mapping), EntryImport::Outcome::Refused);
        EXPECT_TRUE(prompter.saw(QStringLiteral("ist keine gewöhnliche Datei")))
            << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompter.saw(QStringLiteral("Es wurde nichts importiert.")));
    }
    // The test expects the pipe never to be opened.
    EXPECT_FALSE(pipe.opened());
    EXPECT_EQ(countRows(store::TableId::Segler), 0);
    EXPECT_FALSE(dm.isModified());
}
#endif

// The shipped clubs database and the shipped sample regatta pass the import's DSV check: every
// club number has a valid form and occurs once, and every sailor's number of the sample is found
// in the clubs database with the sailor's club.
TEST(ShippedData, ClubsAndSampleRegattaPassTheDsvCheck)
{
    QTemporaryDir dir;
    // Installs the shipped master databases into a fresh folder and opens only the clubs table,
    // without views.
    ASSERT_TRUE(MasterDatabases::installDefaults(dir.path()));
    store::DataModule dm;
    store::Table& clubs = dm.table(store::TableId::Clubs);
    clubs.open(dir.filePath(MasterDatabases::defaultClubsFile()));
    const int clubField = clubs.def().fieldIndex(QStringLiteral("Club"));
    const int dsvField = clubs.def().fieldIndex(QStringLiteral("DSVNr"));
    QHash<QString, QString> clubOfDsv;
    for (const auto& [id, row] : clubs.rows()) {
        // Numbers are compared upper-cased, so two numbers that differ only in letter case count
        // as a duplicate.
        const QString number = row[dsvField].toString().toUpper();
        SCOPED_TRACE(number.toStdString());
        // A foreign club gives its country code in place of a number.
        EXPECT_NE(DsvCheck::form(number, number.size() == 3 ? number : QStringLiteral("GER")), DsvCheck::Form::Invalid);
        EXPECT_FALSE(row[clubField].toString().isEmpty());
        EXPECT_FALSE(clubOfDsv.contains(number));
        clubOfDsv.insert(number, row[clubField].toString());
    }
    EXPECT_GE(clubOfDsv.size(), 5);

    // The group tables are created as in the fixture, so the sample regatta can be imported
    // through CsvExchange.
    for (const store::TableId id : store::DataModule::groupTables()) {
        dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
        dm.openViews(id);
    }
    testsupport::ScriptedPrompter prompter;
    testsupport::ScriptedFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    store::CsvExchange csv(dm, prompter, dialogs, report);
    ASSERT_TRUE(
        csv.importFrom(qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv")));
    const store::Table& entries = dm.table(store::TableId::Segler);
    const auto field = [&entries](const QString& name) { return entries.def().fieldIndex(name); };
    int checked = 0;
    for (const auto& [id, row] : entries.rows()) {
        const QString nat = row[field(QStringLiteral("Nat"))].toString();
        // For the helmsman and both crew fields, a person with neither club nor number is skipped.
        // Every other person must pass DsvCheck::discrepancy against the clubs read above, checked
        // with the boat's country.
        for (const char* person : {"Stm", "Vsch", "Vsch2"}) {
            const QString club = row[field(QString::fromLatin1(person) + QStringLiteral("Club"))].toString();
            const QString number = row[field(QString::fromLatin1(person) + QStringLiteral("DSV"))].toString().toUpper();
            if (club.isEmpty() && number.isEmpty())
                continue;
            SCOPED_TRACE((row[field(QStringLiteral("SNr"))].toString() + QLatin1Char(' ') + club).toStdString());
            const QString problem = DsvCheck::discrepancy(number, nat, club, &clubOfDsv);
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
            ++checked;
        }
    }
    // Requiring more than 100 checked people keeps the test from passing on an empty or failed
    // import.
    EXPECT_GT(checked, 100);
}
