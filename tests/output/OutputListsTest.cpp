/*
 * Checks the text and HTML lists that a ListProducer writes for a small regatta, and the helpers
 * for list file names, person names and label tables. The OutputLists fixture fills the store with
 * three classes, their entries, results and race protocols in SetUp, and then calls loadClasses.
 * Its list() builds a ListRequest from one class's print settings and asks the producer for bytes.
 * Most tests decode those bytes from Windows-1252 and either compare them with stored files or
 * look for given rows and cells. The writeFile tests queue answers on the fixture's prompter and
 * check which files it replaces and what it reports.
 */
#include "RunFixture.h"
#include "output/ListProducer.h"
#include "output/OutputLabels.h"
#include "platform/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace output;
using scoring::test::RunFixture;

// The golden files are UTF-8 with LF line ends, so that a reviewer reads them as they are; the
// written bytes are Windows-1252 with CR LF. LUVORA_UPDATE_GOLDEN=1 writes them anew.
void expectGolden(const QByteArray& bytes, const QString& name)
{
    // With no bytes there is nothing to compare, so the test stops here and names the list instead
    // of reporting a mismatch on every line.
    ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
    const QString text = platform::cp1252::decode(bytes);
    // The pattern matches an LF that has some character other than CR before it, so any bare line
    // end in the written text fails this check.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n")))) << "every line ends with CR LF";
    QString plain = text;
    // Once the CR LF ends are checked, they become LF so the text lines up with the stored file's
    // LF ends; "a\r\nb" becomes "a\nb" and splits into two lines.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The stored file is found under LUVORA_TEST_DATA plus "/output/" plus the given name, e.g.
    // ".../output/crews-de/235.txt".
    const QString path = qEnvironmentVariable("LUVORA_TEST_DATA") + QStringLiteral("/output/") + name;
    QFile file(path);
    // In update mode the decoded text is written as UTF-8 and nothing is compared, so the test
    // passes whatever the producer wrote.
    if (qEnvironmentVariableIsSet("LUVORA_UPDATE_GOLDEN")) {
        // Creates the subfolder, such as crews-de, when it does not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(plain.toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString golden = QString::fromUtf8(file.readAll());
    // Both texts are split the same way, so a trailing LF gives an empty last element in each and
    // the two must agree on it.
    const QStringList want = golden.split(QLatin1Char('\n'));
    const QStringList got = plain.split(QLatin1Char('\n'));
    // The comparison runs up to the shorter length, so the first differing line is the one
    // reported, counted from 1.
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << name.toStdString() << " line " << i + 1;
    // The counts are checked after the loop: with 40 stored lines and 38 written, all 38 can match
    // and only this check fails.
    EXPECT_EQ(got.size(), want.size()) << name.toStdString();
}

// A small regatta with what the lists must show:
//   class 1 "420er": two-person crews with birth years, one discard, the codes DNF, SCP and DPL with
//     entered points, ZFP and RDG; results list status End-Ergebnis, wind and course data and
//     race times at the end, a remark;
//   class 2 "420er Jugend": a secondary class of three of those boats;
//   class 3 "Yardstick": one-person yardstick class with stop-watch times and a DNF.
class OutputLists : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // The header keys are the store's field names; the lists take the regatta name, date,
        // officials and page-head values from these fields.
        build.setHeader({{"RegName", QStringLiteral("Herbstpokal")},
                         {"RegDatum", QStringLiteral("27.09.2025")},
                         {"WfLeiter", QStringLiteral("Karl Sommer")},
                         {"Schiedsrichter", true},
                         {"SchiedsrName", QStringLiteral("Ute Winter")},
                         {"Land", true},
                         {"NamenStrukt", QStringLiteral("1")},
                         {"Sprache", QStringLiteral("Deutsch")},
                         {"Wind", QStringLiteral("2")},
                         {"Bahn", QStringLiteral("2")}});
        // Class 1 has '1' in the first four of the fifteen places of Gewert_Wf, the same number as
        // the races given results and protocols below, and one discard.
        build.addClass(1, QStringLiteral("420er"),
                       {{"Msch_St", QStringLiteral("2")},
                        {"Jahrgang", true},
                        {"Gewert_Wf", QStringLiteral("111100000000000")},
                        {"Anz_Strei", 1},
                        {"Erg_Status", 2},
                        {"DrProtokoll", 7},
                        {"KlHinweis", QStringLiteral("Siegerehrung um 17 Uhr & Grillen")}});
        // The three boats marked youth below are the ones given SK1 "2", which is this class's
        // number.
        build.addClass(2, QStringLiteral("420er Jugend"),
                       {{"Kl_Art", QStringLiteral("S")},
                        {"Msch_St", QStringLiteral("2")},
                        {"Gewert_Wf", QStringLiteral("111100000000000")}});
        build.addClass(3, QStringLiteral("Yardstick"),
                       {{"Wert_Art", QStringLiteral("Y")},
                        {"W_Art", QStringLiteral("Yardstick-Wertung")},
                        {"Erg_Art", QStringLiteral("Z")},
                        {"Gewert_Wf", QStringLiteral("110000000000000")}});
        // Each races text is one of the forms that the loop below parses: a place, a code alone,
        // or a code followed by one or two numbers.
        struct Boat {
            const char* sail;
            const char* helm;
            const char* first;
            const char* crew;
            const char* crewFirst;
            const char* club;
            const char* races[4];
            bool youth;
        };
        const Boat boats[] = {
            {"53184", "Wiese", "Piet", "Herzog", "Paula", "SCN", {"1", "2", "ZFP 3", "1"}, true},
            {"53482", "Sommer", "Malte", "Sommer", "Jakob", "SVH", {"2", "1", "SCP 4 5", "3"}, false},
            {"53297", "Maurer", "Fiete", "", "", "SVH", {"3", "DNF", "1", "2"}, true},
            {"53414", "Bremer", "Romy", "Funke", "Jonas", "SCMS", {"4", "3", "2", "RDG 2,5"}, false},
            {"53562", "Reimers", "Jule", "Köhler", "Emma", "SVS", {"5", "4", "DPL 3 4", "4"}, true},
        };
        // The crew name is read with fromUtf8 because one of them holds an umlaut. The other
        // fields are ASCII, and fromLatin1 reads them unchanged.
        for (const Boat& b : boats) {
            const QString key = build.addEntry(QString::fromLatin1(b.sail), QStringLiteral("GER"), 1,
                                               {{"StmName", QString::fromLatin1(b.helm)},
                                                {"StmVName", QString::fromLatin1(b.first)},
                                                {"StmJG", QStringLiteral("07")},
                                                {"StmClub", QString::fromLatin1(b.club)},
                                                {"StmDSV", QStringLiteral("N001")},
                                                {"VschName", QString::fromUtf8(b.crew)},
                                                {"VschVName", QString::fromLatin1(b.crewFirst)},
                                                {"VschJG", QStringLiteral("09")},
                                                {"VschClub", QString::fromLatin1(b.club)},
                                                {"VschDSV", QStringLiteral("N001")},
                                                {"SK1", b.youth ? QStringLiteral("2") : QString()}});
            // Parsing for race r: "2" stores GesegRang 2. "ZFP 3" stores the code with place 3 and
            // ReserveS 1. "RDG 2,5" stores the code with WiedgutPkt "2,5". "SCP 4 5" stores the
            // code, place 4 and points 5. "DNF" stores only the code.
            for (int r = 1; r <= 4; ++r) {
                const QStringList parts = QString::fromLatin1(b.races[r - 1]).split(QLatin1Char(' '));
                // ZFP and RDG are tested before the three-part case, since each of them has
                // exactly two parts.
                if (parts.size() == 1 && parts[0].at(0).isDigit())
                    build.addResult(key, r, {{"GesegRang", parts[0]}});
                else if (parts[0] == QLatin1String("ZFP"))
                    build.addResult(key, r, {{"DNF", parts[0]}, {"GesegRang", parts[1]}, {"ReserveS", 1}});
                else if (parts[0] == QLatin1String("RDG"))
                    build.addResult(key, r, {{"DNF", parts[0]}, {"WiedgutPkt", parts[1]}});
                else if (parts.size() == 3)
                    build.addResult(key, r, {{"DNF", parts[0]}, {"GesegRang", parts[1]}, {"WiedgutPkt", parts[2]}});
                else
                    build.addResult(key, r, {{"DNF", parts[0]}});
            }
        }
        const struct {
            const char* sail;
            const char* helm;
            const char* boat;
            const char* yardstick;
            const char* times[2];
        } dinghies[] = {
            {"4467", "Seidel", "Pirat", "110", {"01:02:10", "00:58:40"}},
            {"972", "Pohl", "Finn Dinghy", "110", {"01:01:00", "DNF"}},
            {"237", "Lampe", "Flying Dutchman", "96", {"00:55:30", "00:52:05"}},
            {"1404", "Knudsen", "Europe", "118", {"01:05:45", "01:01:10"}},
        };
        for (const auto& d : dinghies) {
            const QString key = build.addEntry(QString::fromLatin1(d.sail), QStringLiteral("GER"), 3,
                                               {{"StmName", QString::fromLatin1(d.helm)},
                                                {"StmVName", QStringLiteral("Uwe")},
                                                {"StmClub", QStringLiteral("SCN")},
                                                {"Boot", QString::fromLatin1(d.boat)},
                                                {"Ystck", QString::fromLatin1(d.yardstick)}});
            for (int r = 1; r <= 2; ++r) {
                const QString t = QString::fromLatin1(d.times[r - 1]);
                // A time starts with a digit and goes into GestopZeit; otherwise the text, here
                // "DNF", is stored as the code and no time is stored.
                if (t.at(0).isDigit())
                    build.addResult(key, r, {{"GestopZeit", t}});
                else
                    build.addResult(key, r, {{"DNF", t}});
            }
        }
        // Protocols are written only for class 1. With arg(r), race 3 gets start "10:03", first
        // finish "11:13", end "11:33" and wind strength 4.
        for (int r = 1; r <= 4; ++r)
            build.addProtocol(1, r, QStringLiteral("Gewertet"),
                              {{"StartDatum", QStringLiteral("27.09.2025")},
                               {"WfStart", QStringLiteral("10:0%1").arg(r)},
                               {"ZielErster", QStringLiteral("11:1%1").arg(r)},
                               {"WfEnde", QStringLiteral("11:3%1").arg(r)},
                               {"WindRichtung", QStringLiteral("SW")},
                               {"WindStaerke", QString::number(r + 1)},
                               {"BahnLaenge", QStringLiteral("3,5")}});
        // The producer reads the classes loaded here; a test that changes class rows afterwards
        // calls loadClasses again before producing.
        loadClasses();
        // With a fixed clock, any date or time the lists print is the same in every run, so the
        // stored files can match.
        producer.setClock([] { return QDateTime(QDate(2025, 9, 28), QTime(16, 45, 12)); });
        producer.setPageSettings([] {
            PageSettings page;
            page.organizer = QStringLiteral("Segelclub Nord");
            page.racingArea = QStringLiteral("Mustersee");
            return page;
        });
    }

    QByteArray list(int classNumber, int type, FileKind kind, int race = 0, std::optional<Language> language = {})
    {
        ListRequest request;
        request.listType = type;
        request.race = race;
        // The class's stored print settings fill the request first; the language is assigned after
        // them.
        loadClassPrintSettings(dm, classNumber, request);
        // Assigning an empty optional also clears any language the settings put there, so a list
        // without a given language never keeps one from the class.
        request.language = language;
        const auto produced = producer.produce(classNumber, request, kind);
        // A failed produce gives empty bytes, which expectGolden's first check and the no-results
        // test both rely on.
        return produced ? produced->bytes : QByteArray();
    }

    ListProducer producer{dm, prompter, report};
};

TEST_F(OutputLists, germanListsOfACrewClassMatchTheirGoldenFiles)
{
    expectGolden(list(1, 235, FileKind::Text), QStringLiteral("crews-de/235.txt"));
    expectGolden(list(1, 233, FileKind::Text), QStringLiteral("crews-de/233.txt"));
    expectGolden(list(1, 245, FileKind::Text), QStringLiteral("crews-de/245.txt"));
    expectGolden(list(1, 131, FileKind::Text, 3), QStringLiteral("crews-de/131-3.txt"));
    expectGolden(list(1, 12, FileKind::Text), QStringLiteral("crews-de/12.txt"));
    expectGolden(list(1, 248, FileKind::Text), QStringLiteral("crews-de/248.txt"));
    expectGolden(list(1, 235, FileKind::Html), QStringLiteral("crews-de/235.htm"));
    expectGolden(list(1, 245, FileKind::Html), QStringLiteral("crews-de/245.htm"));
    expectGolden(list(2, 235, FileKind::Text), QStringLiteral("crews-de/secondary-235.txt"));
    // No list above may have raised a message; any that did are shown joined with " | ".
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(OutputLists, englishYardstickListsMatchTheirGoldenFiles)
{
    const Language en = Language::English;
    // The English comes from the request, while the header's "Sprache" stays "Deutsch".
    expectGolden(list(3, 238, FileKind::Text, 0, en), QStringLiteral("yardstick-en/238.txt"));
    expectGolden(list(3, 131, FileKind::Text, 2, en), QStringLiteral("yardstick-en/131-2.txt"));
    expectGolden(list(3, 238, FileKind::Html, 0, en), QStringLiteral("yardstick-en/238.htm"));
    expectGolden(list(3, 12, FileKind::Html, 0, en), QStringLiteral("yardstick-en/12.htm"));
}

TEST_F(OutputLists, crewSideBySideGivesEveryPersonItsColumns)
{
    // DSV is switched on here so the check below shows that the side-by-side header still carries
    // no DSV-Nr column.
    build.setHeader({{"NamenNeben", true}, {"DSV", true}});
    // A crew size of 3 adds the third person's columns, even though no boat has a third person.
    build.updateClass(1, {{"Msch_St", QStringLiteral("3")}, {"Jahrgang", false}});
    loadClasses();
    for (const int type : {12, 235}) {
        const QStringList lines = platform::cp1252::decode(list(1, type, FileKind::Text)).split(QStringLiteral("\r\n"));
        SCOPED_TRACE(type);
        // The eleventh line of the text list is taken as the column header and the thirteenth as
        // the first boat row, so this depends on the length of the list's head.
        const QString header = lines.value(10);
        EXPECT_TRUE(header.contains(QStringLiteral("Steuermann/frau\tClub\tVorschoter\tClub\t3.Mann/Frau\tClub\t")))
            << header.toStdString();
        EXPECT_FALSE(header.contains(QStringLiteral("DSV-Nr")));
        // No crew lines of their own: every line after the header is a boat.
        const QString first = lines.value(12);
        // After the helm, the second person's name and club follow, then empty fields for the
        // absent third person.
        EXPECT_TRUE(first.contains(QStringLiteral("\tPaula Herzog\tSCN\t\t\t"))) << first.toStdString();
        // A digit at the start of the next line shows that another boat row follows directly, with
        // no separate crew line in between.
        EXPECT_TRUE(lines.value(13).at(0).isDigit()) << lines.value(13).toStdString();
    }
}

TEST_F(OutputLists, singleRaceListWritesNothingBack)
{
    // The whole-series list is produced first, so the snapshot holds the rows as they stand after
    // it.
    list(1, 235, FileKind::Text); // the series as stored
    auto snapshot = [this] {
        std::vector<store::Row> rows;
        for (const store::TableId id : {store::TableId::Klassen, store::TableId::Segler, store::TableId::Ergeb})
            for (const auto& [rowId, row] : dm.table(id).rows())
                rows.push_back(row);
        return rows;
    };
    const auto before = snapshot();
    const QString single = platform::cp1252::decode(list(1, 131, FileKind::Text, 2));
    // Race 2 alone puts boat 53482 first, because it has place 1 there; the row starts with place
    // 1, GER and the sail number.
    EXPECT_TRUE(single.contains(QStringLiteral("\r\n1\tGER\t53482\t"))) << "ranked by race 2 alone";
    // Every row of the Klassen, Segler and Ergeb tables must be unchanged after the single-race
    // list.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OutputLists, regattaTextIsEscapedInEveryHtmlList)
{
    const QString evil = QStringLiteral("<script>alert('x')</script> & \"Söhne\"");
    // Every entry gets the markup text as its helm's name, "<b>" as its club and "A&B" as its
    // boat; the header and class 1's note get the markup text too.
    store::Table& t = dm.table(store::TableId::Segler);
    for (const auto& [id, row] : t.rows()) {
        store::Row changed = row;
        changed[static_cast<size_t>(t.def().fieldIndex(QStringLiteral("StmName")))] = evil;
        changed[static_cast<size_t>(t.def().fieldIndex(QStringLiteral("StmClub")))] = QStringLiteral("<b>");
        changed[static_cast<size_t>(t.def().fieldIndex(QStringLiteral("Boot")))] = QStringLiteral("A&B");
        t.update(id, changed);
    }
    build.setHeader({{"RegName", evil}});
    build.updateClass(1, {{"KlHinweis", evil}});
    // The expected form has each <, >, ', & and " as an entity and the ö as &ouml;.
    const QString escaped =
        QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;S&ouml;hne&quot;");
    // Nine list types for both the crew class and the yardstick class give 18 pages, each built
    // with race 2.
    for (const int type : {12, 131, 233, 235, 238, 245, 246, 249, 250}) {
        for (const int klass : {1, 3}) {
            const QString page = platform::cp1252::decode(list(klass, type, FileKind::Html, 2));
            SCOPED_TRACE(type);
            SCOPED_TRACE(klass);
            ASSERT_FALSE(page.isEmpty());
            EXPECT_FALSE(page.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
            EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
            EXPECT_TRUE(page.contains(escaped));
            // The page must also declare the charset, since its bytes are Windows-1252.
            EXPECT_TRUE(page.contains(QStringLiteral("charset=windows-1252")));
        }
    }
}

TEST_F(OutputLists, prizeGivingListTakesTheChosenBoats)
{
    struct Case {
        BoatSelection boats;
        int first;
        int rows;
        int firstAfter;
        const char* title;
    };
    // Five boats give 2 rows for the first third. Asking for the first 30 gives all 5 rows, and
    // the title names 5 of 5.
    const Case cases[] = {
        {BoatSelection::All, 1, 5, 1, " - alle Boote"},
        {BoatSelection::FirstThird, 1, 2, 1, " - das erste Drittel der Boote"},
        {BoatSelection::FirstN, 3, 3, 3, " - die ersten 3 von 5 Booten"},
        {BoatSelection::FirstN, 30, 5, 5, " - die ersten 5 von 5 Booten"},
    };
    for (const Case& c : cases) {
        ListRequest request;
        request.listType = 249;
        request.boats = c.boats;
        request.firstBoats = c.first;
        // produce takes the request and can change it; the expected firstBoats afterwards is
        // checked below.
        const auto produced = producer.produce(1, request, FileKind::Html);
        ASSERT_TRUE(produced);
        const QString page = platform::cp1252::decode(produced->bytes);
        // Each boat row opens with this exact TR tag, so the count is the number of boats printed.
        EXPECT_EQ(page.count(QStringLiteral("<TR valign=Top>")), c.rows) << c.title;
        EXPECT_TRUE(page.contains(QStringLiteral("420er") + QString::fromLatin1(c.title))) << c.title;
        // A first count above the five boats comes back as 5; the other counts are left as they
        // were.
        EXPECT_EQ(request.firstBoats, c.firstAfter) << c.title;
    }
}

// In a class of the final series the 6-race page has a place row under its race captions, and
// the places stand under it; the prize-giving page does not show the class as a final series.
TEST_F(OutputLists, finalSeriesPagesShowPlacesUnderTheirPlaceCaptions)
{
    // The ReserveB change only reaches the producer after the classes are loaded again.
    build.updateClass(1, {{"ReserveB", true}});
    loadClasses();
    const QString six = platform::cp1252::decode(list(1, 245, FileKind::Html));
    EXPECT_TRUE(six.contains(QStringLiteral("Wertung: MO-Finale"))) << six.toStdString();
    EXPECT_TRUE(six.contains(QStringLiteral("  <TH width=37 align=center>W 1</TH>\r\n")));
    // Four place captions, one under each of the four races with results.
    EXPECT_EQ(six.count(QStringLiteral("  <TH width=37 align=center>Pl</TH>")), 4);
    // Boat 53184: places 1 and 2, the discarded ZFP's points, place 1.
    const qsizetype row = six.indexOf(QStringLiteral("<TD>53184</TD>"));
    ASSERT_GT(row, 0);
    EXPECT_TRUE(six.mid(row).contains(QStringLiteral("<TD align=center>1</TD>\r\n  <TD align=center>2</TD>\r\n  "
                                                     "<TD align=center>(4,0)z</TD>\r\n  <TD align=center>1</TD>")))
        << six.mid(row, 600).toStdString();

    // The prize-giving list is built from a bare request, not through list(), and must show
    // neither the final-series label nor the place captions.
    ListRequest request;
    request.listType = 249;
    const auto prize = producer.produce(1, request, FileKind::Html);
    ASSERT_TRUE(prize);
    const QString page = platform::cp1252::decode(prize->bytes);
    EXPECT_FALSE(page.contains(QStringLiteral("MO-Finale")));
    EXPECT_FALSE(page.contains(QStringLiteral(">Pl<")));
}

TEST_F(OutputLists, classWithoutResultsIsSkippedWithItsWarning)
{
    // Class 4 has no entries or results; it was added after SetUp, so the classes are loaded
    // again.
    build.addClass(4, QStringLiteral("Leer"));
    loadClasses();
    // The series list gives no bytes, and the outcome and the single warning tell why.
    EXPECT_FALSE(list(4, 235, FileKind::Text).size());
    EXPECT_EQ(producer.lastOutcome(), scoring::ClassRun::Outcome::NoResults);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Für die Klassen-Nr. 4  wurden bisher keine Ergebnisse eingegeben!")});
    // The entry list needs no results.
    EXPECT_TRUE(list(4, 12, FileKind::Text).startsWith("M E L D E L I S T E"));
}

TEST_F(OutputLists, writingAsksBeforeReplacingAFile)
{
    const QString path = dir.filePath(QStringLiteral("Erg_420er.txt"));
    // The first write goes to a new path, so no question is asked and it succeeds.
    ASSERT_TRUE(producer.writeFile(path, "first", FileKind::Text));
    prompter.queue(platform::Answer::No);
    // Answering No leaves "first" in place and makes writeFile return false.
    EXPECT_FALSE(producer.writeFile(path, "second", FileKind::Text));
    prompter.queue(platform::Answer::Yes);
    EXPECT_TRUE(producer.writeFile(path, "third", FileKind::Text));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("third"));
    // Two overwrite questions so far; the failed open below adds a third message.
    EXPECT_EQ(prompter.texts().size(), 2);
    EXPECT_EQ(prompter.texts().first(),
              QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?"));

    // The folder does not exist, so the open fails, and the message names the HTML file because
    // the kind is Html.
    EXPECT_FALSE(producer.writeFile(dir.filePath(QStringLiteral("no/such/folder/x.htm")), "x", FileKind::Html));
    EXPECT_TRUE(prompter.texts().last().startsWith(QStringLiteral("Fehler beim Öffnen der HTML-Datei! \r")));
}

TEST_F(OutputLists, writingNeverReplacesAFileOfAnOpenGroup)
{
    // A group that some program holds has its lock file beside it: none of its files, nor the lock
    // file itself, is ever replaced by a list, whatever the answer to the overwrite question.
    const auto put = [this](const QString& name, const QByteArray& bytes) {
        // put writes without any question and is true only when the whole buffer was written.
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(put(QStringLiteral("Regatta.lck"), "4711"));
    // Around the lock's stem the names vary in letter case, extension and trailing suffixes, and
    // the lock file itself is one of them.
    for (const char* name : {"Regatta.K04", "regatta.s04", "RegattaE.db", "RegattaW.db-wal", "Regatta.lck",
                             "Regatta.sav~", "Regatta.R04.tmp~"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        // Each file gets known bytes; the lock keeps "4711" throughout, so it stays in place for
        // every name.
        const QByteArray before = file.endsWith(QStringLiteral(".lck")) ? QByteArray("4711") : QByteArray("Tabelle");
        ASSERT_TRUE(put(file, before));
        prompter.clear();
        // Yes is queued each time, so a refused write cannot come from a No to the overwrite
        // question.
        prompter.queue(platform::Answer::Yes);
        // The Text, Html and Pdf kinds must each be refused for the same file.
        for (const FileKind kind : {FileKind::Text, FileKind::Html, FileKind::Pdf})
            EXPECT_FALSE(producer.writeFile(dir.filePath(file), "%PDF-1.4", kind));
        QFile f(dir.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_TRUE(
            prompter.saw(QStringLiteral("gehört zu einer geöffneten Datei-Gruppe und wird nicht überschrieben!")));
    }
    // The same names without a lock beside them are files like any other.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Regatta.lck"))));
    prompter.clear();
    prompter.queue(platform::Answer::Yes);
    // With the lock removed, the queued Yes lets the write replace the file.
    EXPECT_TRUE(producer.writeFile(dir.filePath(QStringLiteral("Regatta.K04")), "neu", FileKind::Text));
}

TEST(OutputFileNames, classNamesCannotNameAnotherFolder)
{
    const struct {
        int type;
        const char* name;
        const char* extension;
        const char* file;
    } cases[] = {
        {235, "A/B:C**", ".txt", "Erg_A B C  .txt"},
        {12, "..\\..\\boot", ".htm", "Mel_.. .. boot.htm"},
        {248, "Pirat", ".txt", "Urk_Pirat.txt"},
        {131, "Jüngste <\"Opti\"> |?", ".htm", "Erg_Jüngste   Opti     .htm"},
        {249, "..", ".htm", "Erg_...htm"},
        // DEL and the characters that turn the text round would hide what the name really is.
        {245, "Opti\x7f\xE2\x80\xAEtxt.exe", ".htm", "Erg_Opti  txt.exe.htm"},
        {245, "A\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9Z",
         ".txt", "Erg_A        Z.txt"},
    };
    // Each character that cannot stand in a file name becomes one space, and the type picks the
    // prefix: "Jüngste <\"Opti\"> |?" keeps the ü, while <, the quotes, > and | ? each turn into a
    // space.
    for (const auto& c : cases)
        EXPECT_EQ(listFileName(c.type, QString::fromUtf8(c.name), QString::fromLatin1(c.extension)),
                  QString::fromUtf8(c.file))
            << c.name;
}

TEST_F(OutputLists, storedLineBreaksTabsAndEmojiKeepTheirRowsAndCharacters)
{
    build.addClass(4, QStringLiteral("Kontrolle"), {{"Gewert_Wf", QStringLiteral("100000000000000")}});
    // The stored name holds CR LF and a tab; the first name ends in an emoji written as UTF-8.
    const QString key = build.addEntry(
        QStringLiteral("777"), QStringLiteral("GER"), 4,
        {{"StmName", QStringLiteral("Wie\r\nse\tX")}, {"StmVName", QString::fromUtf8("Piet \xF0\x9F\x98\x80")}});
    build.addResult(key, 1, {{"GesegRang", QStringLiteral("1")}});
    loadClasses();
    for (const int type : {12, 245}) {
        SCOPED_TRACE(type);
        const QStringList lines = platform::cp1252::decode(list(4, type, FileKind::Text)).split(QStringLiteral("\r\n"));
        qsizetype rows = 0;
        for (const QString& line : lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) << line.toStdString();
            EXPECT_FALSE(line.startsWith(QStringLiteral("se"))) << "the name went on in a row of its own";
            if (line.contains(QStringLiteral("777"))) {
                ++rows;
                // CR, LF and the tab each become one space, so "Wie\r\nse\tX" is printed as "Wie
                // se X" in a single row.
                EXPECT_TRUE(line.contains(QStringLiteral("Wie  se X\t"))) << line.toStdString();
            }
        }
        EXPECT_EQ(rows, 1);
        // One reference of the emoji's own code point, not two of its halves.
        const QByteArray page = list(4, type, FileKind::Html);
        // With name rule 1, the first name comes before the last, so the emoji's reference is
        // followed by " Wie".
        EXPECT_TRUE(page.contains("Piet &#128512; Wie")) << page.toStdString();
        EXPECT_FALSE(page.contains("&#55357;"));
    }
}

TEST(OutputPersonNames, followTheNameRule)
{
    const struct {
        const char* first;
        const char* last;
        int rule;
        const char* name;
    } cases[] = {
        {"Hans", "Mustermann", 1, "Hans Mustermann"},
        {"Hans", "Mustermann", 2, "Mustermann Hans"},
        {"Hans", "Mustermann", 3, "Mustermann, Hans"},
        {"", "Mustermann", 3, "Mustermann"},
        {"Hans", "", 3, "Hans"},
        {"  Hans", " Mustermann", 1, "Hans Mustermann"},
        {"", "", 1, ""},
        {"", "Mustermann", 1, " Mustermann"},
    };
    // Rule 1 gives first then last, rule 2 last then first, and rule 3 "last, first", where an
    // empty part drops the comma; leading spaces are trimmed away.
    for (const auto& c : cases)
        EXPECT_EQ(personNameByRule(QString::fromLatin1(c.first), QString::fromLatin1(c.last), c.rule),
                  QString::fromLatin1(c.name))
            << c.first << "/" << c.last << "/" << c.rule;
}

TEST(OutputLabelTable, languagesAndUnits)
{
    const OutputLabels german;
    EXPECT_EQ(german.label(0), QStringLiteral("Ges"));
    EXPECT_EQ(german.label(118), QStringLiteral("Team-Ergebnis:  "));
    // A label number past the German table's last entry gives an empty text.
    EXPECT_EQ(german.label(119), QString());
    EXPECT_EQ(german.label(44), QStringLiteral("Windstärke (Bft)"));
    EXPECT_EQ(german.label(45), QStringLiteral("Bahnlänge (sm)"));
    // Captions 93 and 94 are two halves that are printed together.
    EXPECT_EQ(german.label(93) + german.label(94), QStringLiteral("Lfd Nr"));
    const OutputLabels english(Language::English);
    EXPECT_EQ(english.label(0), QString());
    EXPECT_EQ(english.label(27), english.label(28));
    EXPECT_EQ(english.label(93) + english.label(94), QStringLiteral("No"));
    EXPECT_EQ(english.label(110), QStringLiteral("Helmsman`s Signature"));

    const struct {
        const char* wind;
        const char* course;
        const char* windDe;
        const char* windEn;
        const char* courseEn;
    } units[] = {
        {"", "", "Windstärke (Kn)", "Wind force (Kn)", "Course length (nm)"},
        {"3", "2", "Windstärke (Kn)", "Wind force (Kn)", "Course length (nm)"},
        {"2", "1", "Windstärke (Bft)", "Wind force (Bft)", "Course length (km)"},
        {"1", "x", "Windstärke (m/s)", "Wind force (m/s)", "Course length (km)"},
    };
    for (const auto& u : units) {
        // Wind "" or "3" gives Kn, "2" gives Bft, and "1" gives m/s. Course "" or "2" gives nm,
        // while "1" and "x" give km. Asking for German keeps the same wind unit.
        const OutputLabels l = OutputLabels::forRegatta(QStringLiteral("Englisch"), QString::fromLatin1(u.wind),
                                                        QString::fromLatin1(u.course));
        EXPECT_TRUE(l.english());
        EXPECT_EQ(l.label(44), QString::fromUtf8(u.windEn));
        EXPECT_EQ(l.label(44, Language::German), QString::fromUtf8(u.windDe));
        EXPECT_EQ(l.label(45), QString::fromUtf8(u.courseEn));
        EXPECT_EQ(l.label(61), QStringLiteral(" nm")); // does not follow the course unit
    }
    // Only "Englisch" selects English here; an empty language and "Deutsch" both stay German.
    EXPECT_FALSE(OutputLabels::forRegatta(QString(), QString(), QString()).english());
    EXPECT_FALSE(OutputLabels::forRegatta(QStringLiteral("Deutsch"), QString(), QString()).english());
}

} // namespace
