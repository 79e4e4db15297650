/*
 * Checks the printed result lists by building a small regatta run and reading back the page models
 * that the list code produces. The fixture writes the header, class 1, three hand-made boats, any
 * number of filler boats and one protocol per race. It then loads the classes and pins the clock
 * and page settings, so `pages()` can ask `print::PrintedLists` for one list type. The tests find
 * texts by their name and group them into rows by their top edge. They also check pictures,
 * caption underlines, progress events and the Drucken tab's preview, print and PDF path through
 * `RecordingOutput`. `build()` must run before `pages()`, because it sets `m_races` and loads the
 * classes that the lists read.
 */
#include "output/print/PrintedLists.h"

#include "RecordingProgress.h"
#include "RunFixture.h"
#include "ScriptedFileDialogs.h"
#include "output/DruckenTab.h"
#include "output/print/PrintedReports.h"
#include "output/print/Publisher.h"
#include "output/print/ResultReport.h"
#include "output/report/PageRenderer.h"
#include "output/report/TextFitter.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace output;
using report::Page;
using report::PageModel;
using report::PageText;
using scoring::test::RunFixture;

// Creates one QGuiApplication per process if none exists yet, because Qt's font and image work
// needs an application object. argc and argv are static because Qt keeps references to them for
// the application's whole life.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "output_tests";
    static char* argv[] = {name, nullptr};
    // A static local is initialised only once, so later calls do nothing. If another test already
    // created an application, nothing new is made. The object is never deleted and lives until the
    // process ends.
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Class 1: three-person keelboats over six races with one discard, a DNF, a ZFP and an RDG; the
// third person is missing on one boat. `boats` more boats with plain places fill further pages.
class PrintedResultLists : public RunFixture {
protected:
    // races: how many races have results; races 7 on repeat the results of races 1 on.
    void build(int boats, const QString& statuses, int status, int raceCount = 6)
    {
        // Must be set before `addBoat` runs, because `addBoat` records results for races 1 to
        // `m_races`.
        m_races = raceCount;
        ensureApplication();
        // Header options for the whole run. "Land" true turns on the nationality column, which the
        // identity-column test switches off again per case.
        RunFixture::build.setHeader({{"RegName", QStringLiteral("Herbstpokal")},
                                     {"RegDatum", QStringLiteral("27.09.2025")},
                                     {"WfLeiter", QStringLiteral("Karl Sommer")},
                                     {"Land", true},
                                     {"NamenStrukt", QStringLiteral("1")},
                                     {"Sprache", QStringLiteral("Deutsch")},
                                     {"Wind", QStringLiteral("2")},
                                     {"Bahn", QStringLiteral("2")}});
        // Class 1 with the caller's scored-race flags and result status. With status 2 the first
        // page gets the full header, with status 1 every page gets the compact "tiKlein" header,
        // as the tests below expect. The remark text later appears as "su1LaDrHinweis".
        RunFixture::build.addClass(1, QStringLiteral("H-Boot"),
                                   {{"Msch_St", QStringLiteral("3")},
                                    {"Gewert_Wf", statuses},
                                    {"Anz_Strei", 1},
                                    {"Erg_Status", status},
                                    {"DrProtokoll", 7},
                                    {"KlHinweis", QStringLiteral("Siegerehrung um 17 Uhr im Clubhaus")}});
        // The three fixed boats. 1204 has a ZFP in race 3. 1311 has no third crew member and a DNF
        // in race 5. 977 has a helm name long enough to wrap and an RDG with 2,5 redress points in
        // race 4.
        const struct {
            const char* sail;
            const char* helm;
            const char* third;
            const char* races[6];
        } fixed[] = {
            {"1204", "Wiese", "Krause", {"1", "2", "ZFP 3", "1", "2", "1"}},
            {"1311", "Sommer", "", {"2", "1", "1", "3", "DNF", "2"}},
            {"977", "Bremer-Langenfeld-Oberhausen", "Funke", {"3", "3", "2", "RDG 2,5", "1", "3"}},
        };
        // Each fixed boat is added with its six race strings, which `addBoat` parses.
        for (const auto& b : fixed)
            addBoat(QString::fromLatin1(b.sail), QString::fromLatin1(b.helm), QString::fromLatin1(b.third), b.races);
        // Filler boat i gets place 4+i in every race and sail number 2000+i, so the fillers always
        // rank behind the fixed boats. For example, boats=60 gives 63 rows with filler places 4 to
        // 63.
        for (int i = 0; i < boats; ++i) {
            const QString place = QString::number(4 + i);
            const char* races[6];
            // `p` owns the Latin-1 bytes that every `races` pointer refers to. It stays alive
            // until the end of the loop body, which covers the `addBoat` call.
            const QByteArray p = place.toLatin1();
            for (auto& r : races)
                r = p.constData();
            addBoat(QString::number(2000 + i), QStringLiteral("Segler%1").arg(i), QStringLiteral("Dritte"), races);
        }
        // One protocol per scored race, all in wind direction SW with wind strength equal to the
        // race number. The four-race test looks for the "SW" wind row built from these.
        for (int r = 1; r <= raceCount; ++r)
            RunFixture::build.addProtocol(1, r, QStringLiteral("Gewertet"),
                                          {{"StartDatum", QStringLiteral("27.09.2025")},
                                           {"WfStart", QStringLiteral("10:0%1").arg(r)},
                                           {"WindRichtung", QStringLiteral("SW")},
                                           {"WindStaerke", QString::number(r)},
                                           {"BahnLaenge", QStringLiteral("3,5")}});
        // Loaded only after entries, results and protocols exist, so the classes see all of them.
        loadClasses();
        // A fixed clock keeps any printed creation time the same from run to run.
        producer.setClock([] { return QDateTime(QDate(2025, 9, 28), QTime(16, 45)); });
        // Page settings come from a callback. The abbreviation "SCN" is what the four-race test
        // finds in "tiLaClub".
        producer.setPageSettings([] {
            PageSettings page;
            page.organizer = QStringLiteral("Segelclub Nord");
            page.racingArea = QStringLiteral("Mustersee");
            page.abbreviation = QStringLiteral("SCN");
            return page;
        });
    }

    // Registers one boat with a helm, a second person and an optional third. The yardstick is 110,
    // with an individual correction of +2 for 1204, -1 for 1311 and none otherwise. The yardstick
    // test sees these as "110+2", "110-1" and "110".
    void addBoat(const QString& sail, const QString& helm, const QString& third, const char* const (&races)[6])
    {
        const QString key =
            RunFixture::build.addEntry(sail, QStringLiteral("GER"), 1,
                                       {{"StmName", helm},
                                        {"StmVName", QStringLiteral("Piet")},
                                        {"StmClub", QStringLiteral("SCN")},
                                        {"StmDSV", QStringLiteral("N001")},
                                        {"VschName", QStringLiteral("Zweite")},
                                        {"VschVName", QStringLiteral("Paula")},
                                        {"Vsch2Name", third},
                                        {"Vsch2VName", third.isEmpty() ? QString() : QStringLiteral("Jonas")},
                                        {"Boot", QStringLiteral("H-Boot")},
                                        {"YachtName", QStringLiteral("Möwe ") + sail},
                                        {"Ystck", QStringLiteral("110")},
                                        {"YstckK", sail == QLatin1String("1204")   ? QStringLiteral("2")
                                                   : sail == QLatin1String("1311") ? QStringLiteral("-1")
                                                                                   : QString()}});
        // Maps the sail number to the entry key, so tests can compare the printed rank and total
        // with the run's own values.
        keys.insert(sail, key);
        // Race r uses `races[(r - 1) % 6]`, so races 7 and later repeat races 1 to 6. For example,
        // race 13 takes index 0 and race 14 takes index 1.
        for (int r = 1; r <= m_races; ++r) {
            // Splits code and number on the space. "ZFP 3" becomes ["ZFP", "3"] and "RDG 2,5"
            // becomes ["RDG", "2,5"]. A plain place such as "4" stays one part.
            const QStringList parts = QString::fromLatin1(races[(r - 1) % 6]).split(QLatin1Char(' '));
            // A leading digit means a finishing place. ZFP stores its code with the finishing
            // place and "ReserveS" 1. RDG stores the redress points instead of a place. Any other
            // code, such as DNF, is stored alone.
            if (parts[0].at(0).isDigit())
                RunFixture::build.addResult(key, r, {{"GesegRang", parts[0]}});
            else if (parts[0] == QLatin1String("ZFP"))
                RunFixture::build.addResult(key, r, {{"DNF", parts[0]}, {"GesegRang", parts[1]}, {"ReserveS", 1}});
            else if (parts[0] == QLatin1String("RDG"))
                RunFixture::build.addResult(key, r, {{"DNF", parts[0]}, {"WiedgutPkt", parts[1]}});
            else
                RunFixture::build.addResult(key, r, {{"DNF", parts[0]}});
        }
    }

    // Builds one list of the given type for class 1 alone and fails the test if that class was
    // skipped.
    PageModel pages(int type)
    {
        ListRequest request;
        request.listType = type;
        print::PrintedLists lists(producer, dm);
        int skipped = 0;
        // The skipped count is written through the pointer. The multi-class test shows it counting
        // a class number that does not exist.
        PageModel model = lists.pages({1}, request, std::nullopt, &skipped);
        EXPECT_EQ(skipped, 0);
        return model;
    }

    // The texts of one row: those whose top lies within 2 units of the given one.
    static QStringList rowAt(const Page& page, double top)
    {
        // The texts come back in the page's own order, so callers can rely on positions such as
        // `row.at(2)` being the sail number. The 2-unit tolerance keeps together texts of one row
        // whose boxes start at slightly different heights.
        QStringList row;
        for (const PageText& t : page.texts)
            if (std::abs(t.rect.top() - top) < 2)
                row << t.text;
        return row;
    }

    // The producer shares the fixture's data, prompter and error report, so messages from list
    // building show up in `prompter.texts()`.
    ListProducer producer{dm, prompter, report};
    QHash<QString, QString> keys; // sail number -> entry key
    // Defaults to six races until `build()` overrides it.
    int m_races = 6;
};

// Every text lies inside the paper's margins and inside its own box, and none was cut.
void expectTidy(const PageModel& model)
{
    // Checks every text of every page. The trace names the text and its page, so a failure points
    // straight at the text that broke the layout.
    for (size_t p = 0; p < model.pages.size(); ++p) {
        for (const PageText& t : model.pages[p].texts) {
            SCOPED_TRACE(t.name.toStdString() + " on page " + std::to_string(p + 1) + ": " + t.text.toStdString());
            EXPECT_FALSE(t.elided);
            // The measured width of the text in its own font must fit its box. The 0.01 allows for
            // rounding.
            EXPECT_LE(report::TextFitter::width(t.text, t.font), t.rect.width() + 0.01);
            EXPECT_GE(t.rect.left(), report::Report::mm(10) - 0.01);
            // 794 by 1123 is the portrait paper size of these models, and the landscape tests
            // expect 1123 by 794. The right edge must stay inside the right margin, with half a
            // unit of slack.
            EXPECT_LE(t.rect.right(), 794 - report::Report::mm(10) + 0.5);
            // The bottom of every text must stay at least 6 mm above the paper's lower edge.
            EXPECT_LE(t.rect.bottom(), 1123 - report::Report::mm(6));
        }
    }
}

TEST_F(PrintedResultLists, FourRaceListShowsRanksPointsCrewsAndTheEndBlocks)
{
    // Four scored races and status 2: the full header, and the three fixed boats only.
    build(0, QStringLiteral("111100000000000"), 2);
    const PageModel model = pages(listtype::kFourRaces);
    // Three boats fit on one page.
    ASSERT_EQ(model.pages.size(), 1u);
    expectTidy(model);
    const Page& page = model.pages[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("tiLaTitel")).front()->text, QStringLiteral("Ergebnis:  H-Boot"));
    EXPECT_EQ(page.textsOf(QStringLiteral("tiLaClub")).front()->text, QStringLiteral("SCN"));
    EXPECT_EQ(page.textsOf(QStringLiteral("tiSysSeite")).front()->text, QStringLiteral("Seite: 1"));
    // Status 2 leaves out the compact header on the first page.
    EXPECT_TRUE(page.textsOf(QStringLiteral("tiKlein")).empty()) << "the full header on the first page";

    // Each boat's row: rank, sail number, helmsman, the four races and the total as the run has them.
    const auto ranks = page.textsOf(QStringLiteral("dtDBGes"));
    // One rank text per boat.
    ASSERT_EQ(ranks.size(), 3u);
    for (const PageText* rank : ranks) {
        const QStringList row = rowAt(page, rank->rect.top());
        // The row runs rank, nationality, sail number, name, as the check of the first row below
        // shows, so index 2 is the sail number.
        const QString sail = row.at(2);
        SCOPED_TRACE(row.join(QLatin1Char('|')).toStdString());
        const QString key = keys.value(sail);
        ASSERT_FALSE(key.isEmpty());
        // Rank and total are taken from the run's entry fields, not hard-coded, so the list must
        // print exactly what scoring stored.
        EXPECT_EQ(rank->text, entryText(key, "GesamtRg"));
        EXPECT_EQ(row.last(), entryText(key, "GesamtPk"));
    }
    // The first rank row belongs to 1204, the overall winner with places 1, 2, 3 (ZFP), 1.
    const QStringList first = rowAt(page, ranks[0]->rect.top());
    EXPECT_EQ(first.mid(0, 4), (QStringList{QStringLiteral("1"), QStringLiteral("GER"), QStringLiteral("1204"),
                                            QStringLiteral("Piet Wiese")}));
    // Race 3 of boat 1204: ZFP with a mark; one race discarded in parentheses.
    EXPECT_TRUE(first.contains(QStringLiteral("z")));
    // At least one race in the first row is printed in parentheses, which is the discard.
    EXPECT_TRUE(
        std::any_of(first.begin(), first.end(), [](const QString& t) { return t.startsWith(QLatin1Char('(')); }));

    // Crews: the second person under every helmsman, the third only where recorded.
    QStringList persons;
    // Every boat has the second person "Paula Zweite", so three texts appear. Only 1204 and 977
    // have a third person, giving two "dtLaCrew" texts.
    for (const PageText* t : page.textsOf(QStringLiteral("dtLaVsch")))
        persons << t->text;
    EXPECT_EQ(persons.size(), 3);
    EXPECT_EQ(page.textsOf(QStringLiteral("dtLaCrew")).size(), 2u);
    // A name too long for its column wraps into a second line instead of running into the next.
    EXPECT_EQ(page.textsOf(QStringLiteral("dtLaStm")).size(), 4u);

    // End blocks: legend, race data, remark and banner, in that order below the rows.
    ASSERT_FALSE(page.textsOf(QStringLiteral("suLaFootNote")).empty());
    // `mid(1)` drops the row's first text. The rest must be the race-data captions for races 1 to
    // 4.
    EXPECT_EQ(rowAt(page, page.textsOf(QStringLiteral("suCaption0")).front()->rect.top()).mid(1),
              (QStringList{QStringLiteral("Wettfahrt"), QStringLiteral("W 1"), QStringLiteral("W 2"),
                           QStringLiteral("W 3"), QStringLiteral("W 4")}));
    // Finds the "Windrichtung" label and checks that its row holds "SW" four times, once per race
    // protocol. If the label occurred twice, the last one would decide.
    bool windRow = false;
    for (const PageText& t : page.texts)
        if (t.text == QStringLiteral("Windrichtung"))
            windRow = rowAt(page, t.rect.top()).count(QStringLiteral("SW")) == 4;
    EXPECT_TRUE(windRow);
    const auto remark = page.textsOf(QStringLiteral("su1LaDrHinweis"));
    ASSERT_EQ(remark.size(), 1u);
    EXPECT_EQ(remark.front()->text, QStringLiteral("Siegerehrung um 17 Uhr im Clubhaus"));
    const auto banner = page.textsOf(QStringLiteral("suLaBanner"));
    ASSERT_EQ(banner.size(), 1u);
    // The banner lies below the remark, so the end blocks keep their order.
    EXPECT_GT(banner.front()->rect.top(), remark.front()->rect.top());
    // Building the list must not have prompted the user. Any message is printed with the failure.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrintedResultLists, SixRaceListOverSeveralPagesWithTheCompactHeaderAfterTheFirst)
{
    // 60 fillers and status 1: 63 boats over several pages, with the compact header on every page.
    build(60, QStringLiteral("111111000000000"), 1);
    const PageModel model = pages(listtype::kSixRaces);
    ASSERT_GE(model.pages.size(), 3u);
    expectTidy(model);
    int rows = 0;
    for (size_t p = 0; p < model.pages.size(); ++p) {
        const Page& page = model.pages[p];
        rows += static_cast<int>(page.textsOf(QStringLiteral("dtDBGes")).size());
        // Page numbers count from 1 on each page.
        EXPECT_EQ(page.textsOf(QStringLiteral("tiSysSeite")).front()->text, QStringLiteral("Seite: %1").arg(p + 1));
        ASSERT_EQ(page.textsOf(QStringLiteral("tiKlein")).size(), 1u) << "intermediate results: compact header";
        EXPECT_EQ(page.textsOf(QStringLiteral("chLaW6")).size(), 1u) << "column captions on every page";
        // Only the last page carries the banner.
        EXPECT_EQ(page.textsOf(QStringLiteral("suLaBanner")).size(), p + 1 == model.pages.size() ? 1u : 0u);
    }
    // 3 fixed boats plus 60 fillers; every boat appears exactly once across all pages.
    EXPECT_EQ(rows, 63);
    EXPECT_TRUE(
        model.pages[0].textsOf(QStringLiteral("tiKlein")).front()->text.contains(QStringLiteral("Karl Sommer")));
    EXPECT_FALSE(model.pages[1].textsOf(QStringLiteral("tiKlein")).front()->text.contains(QStringLiteral("Wf-Ltr")));
    // The DNF of boat 1311 is its discard: the code in parentheses in the points column.
    const Page& first = model.pages[0];
    bool discardedCode = false;
    // Boat 1311 has 2, 1, 1, 3, DNF, 2. The DNF is its worst race, so it is discarded and printed
    // as "(DNF)" in the race 5 column.
    for (const PageText* t : first.textsOf(QStringLiteral("dtLaPk5")))
        discardedCode = discardedCode || t->text == QStringLiteral("(DNF)");
    EXPECT_TRUE(discardedCode);
    // Ranking-list points appear only with a final result status, and this run has status 1.
    EXPECT_TRUE(first.textsOf(QStringLiteral("dtDBRLPkt")).empty()) << "no ranking-list points before the end result";
}

// The lists of several classes count the classes, their PDF the pages; a stop between the classes
// leaves no half document.
TEST_F(PrintedResultLists, ManyClassesShowTheirProgressAndAStopGivesNoPages)
{
    // 63 boats over several pages, with progress recorded.
    build(60, QStringLiteral("111111000000000"), 1);
    testsupport::RecordingProgress progress;
    producer.setProgress(progress);
    ListRequest request;
    request.listType = listtype::kSixRaces;
    print::PrintedLists lists(producer, dm);
    int skipped = 0;
    // Class 2 does not exist: a step all the same.
    const PageModel model = lists.pages({1, 2}, request, std::nullopt, &skipped);
    ASSERT_GE(model.pages.size(), 3u);
    EXPECT_EQ(skipped, 1);
    // The progress shows a begin with its title and step count 2, one event per class number, then
    // end. It is begun once, as stoppable.
    EXPECT_EQ(progress.events, (QStringList{QStringLiteral("begin Listen werden erstellt... 2"), QStringLiteral("1"),
                                            QStringLiteral("2"), QStringLiteral("end")}));
    EXPECT_EQ(progress.stoppable, QList<bool>{true});

    progress.events.clear();
    // Rendering the PDF also reports progress: a begin with the page count, one event per page and
    // an end, hence pages + 2 events.
    ASSERT_FALSE(report::PageRenderer::pdf(model, QStringLiteral("Ergebnisliste"), &progress).isEmpty());
    ASSERT_EQ(progress.events.size(), static_cast<qsizetype>(model.pages.size()) + 2);
    EXPECT_EQ(progress.events.front(), QStringLiteral("begin Seiten werden ausgegeben... %1").arg(model.pages.size()));
    EXPECT_EQ(progress.events.back(), QStringLiteral("end"));

    // With a stop requested at step 1, a second build returns no pages at all rather than part of
    // the classes. The depth is back at zero afterwards.
    progress.stopAt = 1;
    EXPECT_TRUE(lists.pages({1, 2}, request).pages.empty());
    EXPECT_EQ(progress.depth, 0);
}

// Publishing counts its classes in the progress box like the printed lists do.
TEST_F(PrintedResultLists, PublishingShowsItsProgress)
{
    // 33 boats. Publishing writes only into a temporary folder.
    build(30, QStringLiteral("111111000000000"), 1);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The publication record file is also pointed into the temporary folder.
    producer.setPublicationRecord([&folder] { return folder.filePath(QStringLiteral("G.P04")); });
    testsupport::RecordingProgress progress;
    producer.setProgress(progress);
    print::Publisher publisher(producer, dm);
    // Publishes class 1 as provisional results into the "web" subfolder. It must succeed for the
    // progress checks to mean anything.
    ASSERT_TRUE(publisher.publish({1}, folder.filePath(QStringLiteral("web")), PublicationState::Provisional));
    ASSERT_FALSE(progress.events.isEmpty());
    // The begin event carries the publishing title and a count of one class.
    EXPECT_EQ(progress.events.front(), QStringLiteral("begin Ergebnisse werden veröffentlicht... 1"));
    EXPECT_TRUE(progress.events.contains(QStringLiteral("1")));
    EXPECT_EQ(progress.events.back(), QStringLiteral("end"));
    EXPECT_EQ(progress.depth, 0);
}

// A class of the final series is named "MO-Finale" in the header of the 4- and the 6-race list
// only; the other layouts name the kind of its scoring.
TEST_F(PrintedResultLists, OnlyTheFourAndSixRaceListsNameTheFinalSeries)
{
    // Three fillers and four scored races. "ReserveB" is then set on the class, and the classes
    // are loaded again so the change takes effect.
    build(3, QStringLiteral("111100000000000"), 2, 4);
    RunFixture::build.updateClass(1, {{"ReserveB", true}});
    loadClasses();
    const struct {
        int type;
        const char* kind;
    } cases[] = {
        {listtype::kThreeRaces, "Klassen-Wertung"},         {listtype::kFourRaces, "MO-Finale"},
        {listtype::kFourRacesYardstick, "Klassen-Wertung"}, {listtype::kSixRaces, "MO-Finale"},
        {listtype::kFifteenRaces, "Klassen-Wertung"},
    };
    // Builds each layout in turn and reads its scoring kind from the first page's header. Only the
    // four- and six-race lists print "MO-Finale".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const PageModel model = pages(c.type);
        ASSERT_FALSE(model.pages.empty());
        const auto kind = model.pages[0].textsOf(QStringLiteral("tiLaWertArt"));
        ASSERT_EQ(kind.size(), 1u);
        EXPECT_EQ(kind.front()->text, QString::fromLatin1(c.kind));
    }
    // None of the five builds may have prompted the user.
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrintedResultLists, LogoFooterPictureAndWiderMarginsFromTheRegattaOptions)
{
    // 63 boats, so the list runs over more than one page and the footer can be checked on every
    // page.
    build(60, QStringLiteral("111111000000000"), 1);
    // Extended margins and graphics options. The tests below treat "Wappen" as the logo and
    // "Sponsor" as the footer picture.
    RunFixture::build.setHeader({{"MarginsErweit", true},
                                 {"TopMargin", 10.0},
                                 {"BottomMargin", 4.0},
                                 {"Grafik", true},
                                 {"GrafikForm", QStringLiteral("2")},
                                 {"GrafikName", QStringLiteral(",Wappen;Sponsor")},
                                 {"ResB", true}});
    QTemporaryDir graphics;
    // A 40 by 20 picture saved as the logo only. It is later placed in a 90 by 55 box, so the box
    // size does not follow the picture's size.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(graphics.filePath(QStringLiteral("Wappen.bmp"))));
    // Page settings now only point to the graphics folder. The organizer and abbreviation from
    // `build()` are replaced.
    producer.setPageSettings([&graphics] {
        PageSettings page;
        page.graphicsFolder = graphics.path();
        return page;
    });
    // With these margins, every text must lie between 18 mm from the top and 10 mm above the
    // paper's lower edge.
    const double top = report::Report::mm(18);
    const double bottom = 1123 - report::Report::mm(10);

    // The footer picture is missing: said once for the run, and no footer is printed.
    PageModel model = pages(listtype::kSixRaces);
    ASSERT_GE(model.pages.size(), 2u);
    EXPECT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().value(0).startsWith(QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r")));
    EXPECT_TRUE(prompter.texts().value(0).contains(QStringLiteral("Sponsor.bmp\rwurde nicht gefunden!")));
    // The logo sits at the left margin on page 1 only.
    ASSERT_EQ(model.pages[0].pictures.size(), 1u) << "the logo, on the first page only";
    EXPECT_EQ(model.pages[0].pictures[0].rect, QRectF(report::Report::mm(10), top, 90, 55));
    EXPECT_TRUE(model.pages[1].pictures.empty());
    for (const Page& p : model.pages)
        for (const PageText& t : p.texts) {
            EXPECT_GE(t.rect.top(), top - 0.01);
            EXPECT_LE(t.rect.bottom(), bottom + 0.01);
        }

    // With the footer picture: 50 high at the bottom of every page, and the rows keep clear of it.
    prompter.clear();
    // With Sponsor.bmp saved, the rebuild must place the footer without any message.
    ASSERT_TRUE(picture.save(graphics.filePath(QStringLiteral("Sponsor.bmp"))));
    model = pages(listtype::kSixRaces);
    EXPECT_TRUE(prompter.texts().isEmpty());
    for (size_t i = 0; i < model.pages.size(); ++i) {
        const Page& p = model.pages[i];
        // The footer is the last picture of each page, 50 high and ending at the bottom margin. No
        // text may reach below its top.
        const QRectF footer = p.pictures.back().rect;
        EXPECT_EQ(footer, QRectF(report::Report::mm(10), bottom - 50, 718, 50)) << "page " << i + 1;
        for (const PageText& t : p.texts)
            EXPECT_LE(t.rect.bottom(), footer.top() + 0.01) << t.text.toStdString();
    }
}

TEST_F(PrintedResultLists, IdentityColumnsFollowTheRegattaOptions)
{
    // Three fixed boats. Each case below changes only the header's identity options and rebuilds
    // the four-race list.
    build(0, QStringLiteral("111100000000000"), 2);
    struct Case {
        bool land;
        bool yachtName;
        bool nameOnly;
        double rankLeft;
        double sailLeft; // -1: no sail number
        bool nameInFirstLine;
    } cases[] = {
        {true, false, false, 0, 60, false},
        {false, false, false, 30, 60, false}, // the rank moves into the room of the nationality
        {false, true, false, 0, 27, false},   // the sail number over the yacht name
        {true, true, true, 0, -1, true},      // the yacht name alone, in the first line
    };
    // For each case the rank and sail number start at the expected offset from the 10 mm margin.
    // The nationality and the first-line yacht name appear only under the stated options.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.land << c.yachtName << c.nameOnly);
        // Only these three header fields change per case. The rest of the header from `build()`
        // stays as it was.
        RunFixture::build.setHeader({{"Land", c.land}, {"YachtNa_SNr", c.yachtName}, {"YNameListe", c.nameOnly}});
        const PageModel model = pages(listtype::kFourRaces);
        const Page& page = model.pages[0];
        const double left = report::Report::mm(10);
        EXPECT_DOUBLE_EQ(page.textsOf(QStringLiteral("dtDBGes")).front()->rect.left() - left, c.rankLeft);
        const auto sails = page.textsOf(QStringLiteral("dtDBSNr"));
        if (c.sailLeft < 0)
            EXPECT_TRUE(sails.empty());
        else
            EXPECT_DOUBLE_EQ(sails.front()->rect.left() - left, c.sailLeft);
        // Nationality is printed only when "Land" is on and the yacht name is not shown alone.
        EXPECT_EQ(page.textsOf(QStringLiteral("dtDBNat")).empty(), !c.land || c.nameOnly);
        EXPECT_EQ(!page.textsOf(QStringLiteral("dtDBYachtN2")).empty(), c.nameInFirstLine && c.yachtName);
        // Nothing overlaps in the first row of a boat.
        std::vector<const PageText*> row;
        // The row is the first boat's rank line. Texts whose tops match within 0.5 are sorted by
        // left edge, and each must end before the next begins, with 0.5 of slack.
        const double top = page.textsOf(QStringLiteral("dtDBGes")).front()->rect.top();
        for (const PageText& t : page.texts)
            if (std::abs(t.rect.top() - top) < 0.5)
                row.push_back(&t);
        std::sort(row.begin(), row.end(), [](auto a, auto b) { return a->rect.left() < b->rect.left(); });
        for (size_t i = 1; i < row.size(); ++i)
            EXPECT_LE(row[i - 1]->rect.right(), row[i]->rect.left() + 0.5)
                << row[i - 1]->name.toStdString() << " / " << row[i]->name.toStdString();
    }
}

TEST_F(PrintedResultLists, ThreeRaceListPrintsOneLinePerBoatWithHelmsmanAndCrewSideBySide)
{
    // Three fixed boats with four scored races, printed on the three-race layout.
    build(0, QStringLiteral("111100000000000"), 2);
    const PageModel model = pages(listtype::kThreeRaces);
    ASSERT_EQ(model.pages.size(), 1u);
    const Page& page = model.pages[0];
    // This layout uses a 6 mm left and an 8 mm right margin instead of the default margins checked
    // by `expectTidy`.
    for (const PageText& t : page.texts) {
        SCOPED_TRACE(t.name.toStdString() + ": " + t.text.toStdString());
        EXPECT_FALSE(t.elided);
        EXPECT_LE(report::TextFitter::width(t.text, t.font), t.rect.width() + 0.01);
        EXPECT_GE(t.rect.left(), report::Report::mm(6) - 0.01);
        EXPECT_LE(t.rect.right(), 794 - report::Report::mm(8) + 0.5);
    }
    const auto helmsmen = page.textsOf(QStringLiteral("dtLaStm"));
    const auto crews = page.textsOf(QStringLiteral("dtLaVsch"));
    // The long helm name of 977 is set in a smaller font to stay on one line, so there are exactly
    // three helm texts.
    ASSERT_EQ(helmsmen.size(), 3u) << "one line each: the long name is set smaller instead of wrapped";
    ASSERT_EQ(crews.size(), 3u);
    // Helm and crew stand side by side, so the tops of each pair match.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(helmsmen[i]->rect.top(), crews[i]->rect.top());
    EXPECT_TRUE(page.textsOf(QStringLiteral("dtLaCrew")).empty());
    // The layout has a race 3 column but none for race 4, even though four races are scored.
    EXPECT_EQ(page.textsOf(QStringLiteral("chLaWf3")).size(), 1u);
    EXPECT_TRUE(page.textsOf(QStringLiteral("chLaWf4")).empty());
    EXPECT_EQ(page.textsOf(QStringLiteral("dtLaPk3")).size(), 3u);
    EXPECT_EQ(page.textsOf(QStringLiteral("dtStmClub")).front()->text, QStringLiteral("SCN"));
}

TEST_F(PrintedResultLists, YardstickListShowsBoatHandicapAndTimesOnLandscape)
{
    build(0, QStringLiteral("111100000000000"), 2);
    // Individual yardsticks are turned on, so the correction appears next to the yardstick.
    RunFixture::build.setHeader({{"IndYstK", true}});
    const PageModel model = pages(listtype::kFourRacesYardstick);
    ASSERT_EQ(model.pages.size(), 1u);
    // The yardstick list is printed landscape.
    EXPECT_EQ(model.paper, QSizeF(1123, 794));
    const Page& page = model.pages[0];
    for (const PageText& t : page.texts) {
        SCOPED_TRACE(t.name.toStdString() + ": " + t.text.toStdString());
        EXPECT_FALSE(t.elided);
        EXPECT_LE(report::TextFitter::width(t.text, t.font), t.rect.width() + 0.01);
        // Only the right edge is checked here, against a 13 mm margin.
        EXPECT_LE(t.rect.right(), 1123 - report::Report::mm(13) + 0.5);
    }
    // The handicap under the boat type: the yardstick with its individual correction.
    QStringList handicaps;
    for (const PageText* t : page.textsOf(QStringLiteral("dtDBYst")))
        handicaps << t->text;
    // Sorted so the check does not depend on row order. "110" comes before "110+2", which comes
    // before "110-1", because '+' sorts before '-'.
    handicaps.sort();
    EXPECT_EQ(handicaps, (QStringList{QStringLiteral("110"), QStringLiteral("110+2"), QStringLiteral("110-1")}));
    EXPECT_EQ(page.textsOf(QStringLiteral("dtDBBoot")).front()->text, QStringLiteral("H-Boot"));
    // Four race blocks and no ranking-list column.
    EXPECT_EQ(page.textsOf(QStringLiteral("chLaWf4")).size(), 1u);
    EXPECT_TRUE(page.textsOf(QStringLiteral("chLaWf5")).empty());
    EXPECT_EQ(page.textsOf(QStringLiteral("dtLaPk4")).size(), 3u);
    // The yardstick list has no ranking-list column.
    EXPECT_TRUE(page.textsOf(QStringLiteral("chLaRL")).empty());
    // The club column: the helmsman's club over his DSV number.
    EXPECT_EQ(page.textsOf(QStringLiteral("dtStmClub")).front()->text, QStringLiteral("SCN"));
    EXPECT_EQ(page.textsOf(QStringLiteral("dtVschClub")).front()->text, QStringLiteral("N001"));
}

TEST_F(PrintedResultLists, SingleRaceRankLayoutPlacesNonFinishersBehindTheFinishers)
{
    // Seven fillers, six races and status 0. The lambda builds the single-race list for the race
    // it is given.
    build(7, QStringLiteral("111111000000000"), 0);
    auto race = [this](int r) {
        ListRequest request;
        request.listType = listtype::kSingleRace;
        request.race = r;
        print::PrintedLists lists(producer, dm);
        return lists.pages({1}, request);
    };
    // Race 5: nine boats finished, 1311 did not: it is placed tenth, its code in the redress column.
    PageModel model = race(5);
    ASSERT_EQ(model.pages.size(), 1u);
    const Page& page = model.pages[0];
    EXPECT_EQ(page.textsOf(QStringLiteral("tiLaTitel")).front()->text, QStringLiteral("Ergebnis Wettfahrt 5:  H-Boot"));
    // The single-race list always shows the full header.
    EXPECT_TRUE(page.textsOf(QStringLiteral("tiKlein")).empty()) << "the full header whatever the status";
    const auto places = page.textsOf(QStringLiteral("dtDBGes"));
    ASSERT_EQ(places.size(), 10u);
    QStringList last = rowAt(page, places.back()->rect.top());
    EXPECT_EQ(last.value(0), QStringLiteral("10"));
    EXPECT_TRUE(last.contains(QStringLiteral("1311")));
    EXPECT_TRUE(last.contains(QStringLiteral("DNF")));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(places[static_cast<size_t>(i)]->text, QString::number(i + 1));
    // A single-race list shows no series total.
    EXPECT_TRUE(page.textsOf(QStringLiteral("dtDBGesPk")).empty()) << "no series total";

    // Race 3: the Z-flag penalty with its percentage and mark.
    model = race(3);
    bool zfp = false;
    for (const PageText* t : model.pages[0].textsOf(QStringLiteral("dtLaWgut")))
        if (t->text == QStringLiteral("ZFP  20%"))
            zfp = rowAt(model.pages[0], t->rect.top()).contains(QStringLiteral("z"));
    EXPECT_TRUE(zfp);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(PrintedResultLists, TwelveRaceListIsLandscapeWithRacesThirteenOnInTheSecondLine)
{
    // Fourteen of fifteen races are scored, so races 13 and 14 go into each boat's second line.
    build(0, QStringLiteral("111111111111110"), 2, 14);
    const PageModel model = pages(listtype::kFifteenRaces);
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(model.paper, QSizeF(1123, 794));
    // The landscape layout keeps a 12 mm right margin.
    for (const PageText& t : model.pages[0].texts) {
        SCOPED_TRACE(t.name.toStdString() + ": " + t.text.toStdString());
        EXPECT_FALSE(t.elided);
        EXPECT_LE(report::TextFitter::width(t.text, t.font), t.rect.width() + 0.01);
        EXPECT_LE(t.rect.right(), 1123 - report::Report::mm(12) + 0.5);
    }
    const Page& page = model.pages[0];
    // Captions "W 1" to "W 12" above, "W 13" and on below under races 1 to 3.
    ASSERT_EQ(page.textsOf(QStringLiteral("chLaW12")).size(), 1u);
    ASSERT_EQ(page.textsOf(QStringLiteral("chLaW13")).size(), 1u);
    EXPECT_LT(page.textsOf(QStringLiteral("chLaW12")).front()->rect.top(),
              page.textsOf(QStringLiteral("chLaW13")).front()->rect.top());
    // The race 13 caption stands under race 1's caption, left-aligned with it.
    EXPECT_EQ(page.textsOf(QStringLiteral("chLaW13")).front()->rect.left(),
              page.textsOf(QStringLiteral("chLaW1")).front()->rect.left());
    // With more than twelve races the spanning caption is left out, unlike the six-race case
    // below.
    EXPECT_TRUE(page.textsOf(QStringLiteral("chLaPktWf")).empty());
    // Every boat has races 13 and 14 in its second line, race 15 (not scored) stays empty.
    EXPECT_EQ(page.textsOf(QStringLiteral("dtLaPk13")).size(), 3u);
    EXPECT_EQ(page.textsOf(QStringLiteral("dtLaPk14")).size(), 3u);
    EXPECT_TRUE(page.textsOf(QStringLiteral("dtLaPk15")).empty());
    const PageText* rank = page.textsOf(QStringLiteral("dtDBGes")).front();
    const PageText* race13 = page.textsOf(QStringLiteral("dtLaPk13")).front();
    // Race 13 of the first boat lies below its rank line but above the second boat's rank, so it
    // is in the first boat's second line.
    EXPECT_GT(race13->rect.top(), rank->rect.top());
    EXPECT_LT(race13->rect.top(), page.textsOf(QStringLiteral("dtDBGes"))[1]->rect.top());
}

// The lines drawn under a caption: horizontal lines that start at its left edge, below its top.
static std::vector<double> linesUnder(const Page& page, const PageText& caption)
{
    // Collects the y of each line whose ends match the caption's left and right edges within 0.01
    // and that starts below the caption's top. Only lines spanning exactly this caption count.
    std::vector<double> ys;
    for (const report::PageLine& l : page.lines)
        if (std::abs(l.from.x() - caption.rect.left()) < 0.01 && std::abs(l.to.x() - caption.rect.right()) < 0.01 &&
            l.from.y() > caption.rect.top())
            ys.push_back(l.from.y());
    return ys;
}

static const PageText& raceCaption(const Page& page, int race)
{
    // Race captions are named "chLaW" plus the race number, for example "chLaW13".
    const auto found = page.textsOf(QStringLiteral("chLaW%1").arg(race));
    EXPECT_EQ(found.size(), 1u) << race;
    return *found.front();
}

// Nationality and sail number sit in the lower caption row with a line under each.
static void expectIdentityCaptionsUnderlined(const Page& page)
{
    // Each of the two identity captions must have exactly one line spanning it.
    for (const char* name : {"chLaNat", "chLaSNr"})
        EXPECT_EQ(linesUnder(page, *page.textsOf(QLatin1String(name)).front()).size(), 1u) << name;
}

TEST_F(PrintedResultLists, TwelveRaceCaptionsAreUnderlinedUnderTheSpanningCaption)
{
    // Only six races on the fifteen-race layout: one caption row under the spanning caption.
    build(0, QStringLiteral("111111000000000"), 2, 6);
    const PageModel model = pages(listtype::kFifteenRaces);
    const Page& page = model.pages[0];
    expectIdentityCaptionsUnderlined(page);
    // One row of race captions under the spanning caption, each underlined at its foot.
    EXPECT_EQ(page.textsOf(QStringLiteral("chLaPktWf")).size(), 1u);
    for (int race = 1; race <= 12; ++race) {
        const PageText& t = raceCaption(page, race);
        // Each of the twelve race captions has a single line spanning it, at its own bottom edge.
        EXPECT_EQ(linesUnder(page, t), std::vector<double>{t.rect.bottom()}) << race;
    }
}

TEST_F(PrintedResultLists, TwelveRaceCaptionsStandTwoRowsHighOverTheSecondLineRaces)
{
    // Fourteen races: races 13 to 15 take the lower caption row.
    build(0, QStringLiteral("111111111111110"), 2, 14);
    const PageModel model = pages(listtype::kFifteenRaces);
    const Page& page = model.pages[0];
    expectIdentityCaptionsUnderlined(page);
    // Races 13 to 15 in the lower row, underlined; races 1 to 3 above them without a line of
    // their own (the only line at their place is the one under races 13 to 15).
    const double foot = raceCaption(page, 13).rect.bottom();
    for (int race = 1; race <= 3; ++race) {
        // Race r (1 to 3) ends above race r+12 starts, and both share the single line at the foot.
        EXPECT_LT(raceCaption(page, race).rect.bottom(), raceCaption(page, race + 12).rect.top() + 0.01) << race;
        EXPECT_EQ(linesUnder(page, raceCaption(page, race)), std::vector<double>{foot}) << race;
        EXPECT_EQ(linesUnder(page, raceCaption(page, race + 12)), std::vector<double>{foot}) << race;
    }
    // Races 4 to 12 start in the upper row and reach down to the same foot line.
    for (int race = 4; race <= 12; ++race) {
        const PageText& t = raceCaption(page, race);
        // Races 4 to 12 start at the top of race 1's caption and reach down to the foot, so they
        // stand two rows high.
        EXPECT_DOUBLE_EQ(t.rect.top(), raceCaption(page, 1).rect.top()) << race;
        EXPECT_DOUBLE_EQ(t.rect.bottom(), foot) << race;
        EXPECT_EQ(linesUnder(page, t), std::vector<double>{foot}) << race;
    }
}

// Records what the Drucken tab's buttons hand to the preview window and the printer.
class RecordingOutput : public print::PageOutput {
public:
    // Throws when `failing` is set, so the test can check how the tab reports a broken preview.
    // Nothing is recorded in that case.
    void preview(const PageModel& pages, const QString& title) override
    {
        if (failing)
            throw std::runtime_error("preview failed");
        previews.push_back(pages);
        titles << title;
    }
    // Records the pages and the copy count that the print button hands over.
    void print(const PageModel& pages, int count) override
    {
        printed.push_back(pages);
        copies << count;
    }
    std::vector<PageModel> previews, printed;
    QStringList titles;
    // Switched on and off by the test around a single preview click.
    bool failing = false;
    QList<int> copies;
};

TEST_F(PrintedResultLists, DruckenTabPreviewsAndPrintsTheBuiltListsAndSavesThemAsPdf)
{
    // Two fillers, six races: five boats, all on one page.
    build(2, QStringLiteral("111111000000000"), 2);
    testsupport::ScriptedFileDialogs dialogs;
    DruckenTab tab(dm, prompter, report, dialogs);
    RecordingOutput output;
    // The reports object is built on the tab's own producer, so preview, print and PDF use the
    // same list settings as the tab.
    print::PrintedReports reports(tab.producer(), dm, prompter, report, dialogs, output);
    tab.setReports(&reports);
    tab.reset();
    // Group 4 preselects the six-race list, which the next line confirms before a class is
    // entered.
    tab.RBtnDrGruppeClick(4); // "Ergebnis-Listen, 1 bis 15 Wettfahrten ...", the 6-race list first
    ASSERT_EQ(tab.listType(), listtype::kSixRaces);
    // Typing the class number and leaving the field both happen before the preview, because the
    // preview uses the entered class.
    tab.EdDrKlNrChange(QStringLiteral("1"));
    tab.EdDrKlNrExit();
    tab.BtnDrVorschauClick();
    ASSERT_EQ(output.previews.size(), 1u);
    // The preview title is also the file name that saving as PDF later suggests.
    EXPECT_EQ(output.titles.front(), QStringLiteral("Erg_H-Boot.pdf"));
    // Five rank texts: the three fixed boats plus two fillers.
    EXPECT_EQ(output.previews.front().pages.front().textsOf(QStringLiteral("dtDBGes")).size(), 5u);
    tab.setCopies(3);
    tab.BtnDrDruckenClick();
    // The print button passes the copy count set on the tab.
    EXPECT_EQ(output.copies, QList<int>{3});
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();

    // A failure while the preview is made is reported under the step of the result lists.
    prompter.clear();
    // A throwing preview must yield exactly one message, `ErrorReport::message(403)`, and no new
    // recorded preview.
    output.failing = true;
    tab.BtnDrVorschauClick();
    output.failing = false;
    EXPECT_EQ(prompter.texts(), QStringList{platform::ErrorReport::message(403)});
    EXPECT_EQ(output.previews.size(), 1u);

    // "PDF speichern...": the file dialog, then the overwrite question for an existing file.
    const QString path = dir.filePath(QStringLiteral("Aushang"));
    // The dialog answers a path without an extension. The file checked next is that path with
    // ".pdf" appended, and it starts with the PDF signature.
    dialogs.queue(path);
    ASSERT_TRUE(reports.savePdf(output.previews.front(), output.titles.front()));
    EXPECT_EQ(dialogs.requests().back().fileName, QStringLiteral("Erg_H-Boot.pdf"));
    EXPECT_EQ(dialogs.requests().back().filter, QStringLiteral("PDF-Datei (*.pdf)|*.pdf"));
    QFile pdf(path + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4).startsWith("%PDF"));
    // This time the dialog returns the existing file, and the overwrite question is answered No.
    // Saving then fails, and the dialog started in the folder of the earlier save.
    dialogs.queue(path + QStringLiteral(".pdf"));
    prompter.queue(platform::Answer::No);
    EXPECT_FALSE(reports.savePdf(output.previews.front(), output.titles.front()));
    EXPECT_EQ(dialogs.requests().back().folder, dir.path());

    // The entry list of the registration desk comes to the preview too, without a message.
    prompter.clear();
    // Group 1 preselects the entry list of the registration desk. Its preview must build pages
    // without any message.
    tab.RBtnDrGruppeClick(1); // "Listen für Meldebüro ...", the entry list first
    ASSERT_EQ(tab.listType(), listtype::kEntryList);
    tab.EdDrKlNrChange(QStringLiteral("1"));
    tab.EdDrKlNrExit();
    tab.BtnDrVorschauClick();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(output.previews.size(), 2u);
    EXPECT_FALSE(output.previews.back().pages.empty());
    // The team results list is not built yet and says so.
    EXPECT_TRUE(print::PrintedReports::notAvailable(240).startsWith(
        QStringLiteral("Die gedruckte Liste \"Teamwertung, 1 bis 8 Teams\" ist in dieser Version noch nicht")));
}

} // namespace
