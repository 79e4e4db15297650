/*
 * Exercises the team results list. A fixture builds classes marked for team scoring whose boats
 * take fixed places, so every total is known in advance. The tests then request the list through
 * PrintedLists or drive the DruckenTab print tab from class choice to export. The page model is
 * read back through named text items, the prompter collects every warning shown, and Pages stands
 * in for preview and printer, so a test can tell whether a list was produced. Results are checked
 * in the page model, in a tab-separated text file and in an HTML file.
 */
#include "output/TeamList.h"

#include "RunFixture.h"
#include "ScriptedFileDialogs.h"
#include "output/DruckenTab.h"
#include "output/print/PrintedLists.h"
#include "output/print/PrintedReports.h"

#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using namespace output;
using report::Page;
using report::PageModel;
using scoring::test::RunFixture;

// Same one-time QGuiApplication setup as in the protocol tests. addClass calls it, so every test
// has an application before it builds a list.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "output_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Records each page model handed to preview or print, and each preview title, instead of showing
// them, so a test can count the lists produced and check their names.
class Pages : public print::PageOutput {
public:
    void preview(const PageModel& pages, const QString& title) override
    {
        previews.push_back(pages);
        titles << title;
    }
    void print(const PageModel& pages, int) override { printed.push_back(pages); }
    std::vector<PageModel> previews, printed;
    QStringList titles;
};

// Classes marked for team scoring: the boats have the same place in both races, so that the series
// order is the order of the boats given; their teams as given (the Segler tab's `Tage`). The first
// class is called "Opti".
class TeamLists : public RunFixture {
protected:
    // Sail numbers are 100 * number + 1 + i, so the third boat of class 3 is 303. Boat i takes
    // place i + 1 in both races, so its total is 2 * (i + 1): 2, 4, 6 and so on. The regatta
    // header is set only when class 1 is added.
    void addClass(int number, const QStringList& teams)
    {
        ensureApplication();
        if (number == 1)
            RunFixture::build.setHeader({{"RegName", QStringLiteral("Herbstpokal")},
                                         {"Land", true},
                                         {"NamenStrukt", QStringLiteral("1")},
                                         {"Sprache", QStringLiteral("Deutsch")}});
        RunFixture::build.addClass(
            number, number == 1 ? QStringLiteral("Opti") : QStringLiteral("Opti %1").arg(number),
            {{"Gewert_Wf", QStringLiteral("110000000000000")}, {"ReserveS", 1}, {"Erg_Status", 2}});
        for (int i = 0; i < teams.size(); ++i) {
            const QString key =
                RunFixture::build.addEntry(QString::number(100 * number + 1 + i), QStringLiteral("GER"), number,
                                           {{"StmName", QStringLiteral("Segler%1").arg(i + 1)},
                                            {"StmVName", QStringLiteral("Ida")},
                                            {"StmClub", QStringLiteral("SCN")},
                                            {"Tage", teams[i]}});
            for (int r = 1; r <= 2; ++r)
                RunFixture::build.addResult(key, r, {{"GesegRang", QString::number(i + 1)}});
        }
    }
    // The clock is fixed so that any date or time printed in the list is the same on every run.
    void build(const QStringList& teams)
    {
        addClass(1, teams);
        loadClasses();
        producer.setClock([] { return QDateTime(QDate(2025, 9, 28), QTime(16, 45)); });
    }

    // Requests the team results list of one class with the given number of team discards, after
    // loading that class's stored print settings into the request. An empty optional means the
    // list was refused.
    std::optional<PageModel> printed(int discards, int classNumber = 1)
    {
        ListRequest request;
        request.listType = listtype::kTeamResults;
        request.teamDiscards = discards;
        loadClassPrintSettings(dm, classNumber, request);
        print::PrintedLists lists(producer, dm);
        return lists.classPages(classNumber, request);
    }

    static QStringList texts(const Page& page, const QString& name)
    {
        QStringList out;
        for (const report::PageText* t : page.textsOf(name))
            out << t->text;
        return out;
    }

    ListProducer producer{dm, prompter, report};
};

TEST_F(TeamLists, PrintedListShowsEachTotalInItsTeamColumnWithTheDiscardsInParentheses)
{
    // Places 1 to 6 (totals 2, 4, ... 12): team 3 has places 1, 4 and 6, team 1 places 2 and 5.
    build({QStringLiteral("3"), QStringLiteral("1"), QString(), QStringLiteral("3"), QStringLiteral("1"),
           QStringLiteral("3")});
    // Boat 3 has no team. With one discard, team 3 (2, 8, 12) drops 12 and team 1 (4, 10) drops
    // 10, and the list shows these in parentheses.
    const auto model = printed(1);
    ASSERT_TRUE(model);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(model->pages.size(), 1u);
    const Page& page = model->pages.front();
    EXPECT_EQ(texts(page, QStringLiteral("tiLaTitel")), QStringList{QStringLiteral("Team-Ergebnis:  Opti")});
    EXPECT_EQ(texts(page, QStringLiteral("chLaTeams")), QStringList{QStringLiteral("Gesamtpunkte pro Boot und Team")});
    // A column for team 8 is printed although no boat is in it, so the team columns run up to 8
    // whichever teams are used.
    EXPECT_EQ(texts(page, QStringLiteral("chLaT8")), QStringList{QStringLiteral("T 8")});
    EXPECT_EQ(texts(page, QStringLiteral("dtLaTeam3")),
              (QStringList{QStringLiteral("2,0"), QStringLiteral("8,0"), QStringLiteral("(12,0)")}));
    EXPECT_EQ(texts(page, QStringLiteral("dtLaTeam1")), (QStringList{QStringLiteral("4,0"), QStringLiteral("(10,0)")}));
    EXPECT_TRUE(texts(page, QStringLiteral("dtDBGesPk")).isEmpty()) << "the totals stand in the team columns";
    // Totals, averages and ranks under the columns: team 1 (4 / 1 = 4,0) before team 3 (10 / 2 = 5,0).
    EXPECT_EQ(texts(page, QStringLiteral("suTeam0_3")), QStringList{QStringLiteral("10,0")});
    EXPECT_EQ(texts(page, QStringLiteral("suTeam1_3")), QStringList{QStringLiteral("5,0")});
    EXPECT_EQ(texts(page, QStringLiteral("suTeam2_3")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(texts(page, QStringLiteral("suTeam1_1")), QStringList{QStringLiteral("4,0")});
    EXPECT_EQ(texts(page, QStringLiteral("suTeam2_1")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(texts(page, QStringLiteral("suTeam0_2")).isEmpty());
    EXPECT_EQ(texts(page, QStringLiteral("suLaTeamRow1")), QStringList{QStringLiteral("Punktedurchschnitt pro Team")});
    EXPECT_EQ(texts(page, QStringLiteral("suLaTeamNote")), QStringList{QStringLiteral("() = Team-Streicher")});

    // Without team discards every member counts and the note is left out.
    const auto all = printed(0);
    ASSERT_TRUE(all);
    // With no team discards, team 3's 12,0 stands without parentheses.
    EXPECT_EQ(texts(all->pages.front(), QStringLiteral("dtLaTeam3")),
              (QStringList{QStringLiteral("2,0"), QStringLiteral("8,0"), QStringLiteral("12,0")}));
    EXPECT_TRUE(texts(all->pages.front(), QStringLiteral("suLaTeamNote")).isEmpty());
}

TEST_F(TeamLists, WarningsAndTheRefusalBeforeTheList)
{
    // Each expected prompt uses \r between its lines and names its class: class 2 has no boat in
    // any team, class 3 has a boat of team 9.
    const QString noTeams = QStringLiteral("Die Klasse Opti 2 ist als Teamwertung gekennzeichnet.\r"
                                           "Den Teams wurden aber keine Boote zugeordnet!\r"
                                           "Bitte nehmen Sie in der Funktion \"Segler\" Teamzuordnungen vor.");
    const QString outside = QStringLiteral("Die Teamwertung kennt nur die Teams 1 bis 8.\r"
                                           "Diese Boote der Klasse Opti 3 werden in der Teamwertung nicht "
                                           "berücksichtigt:\r303 (Team \"9\")\r"
                                           "Bitte ordnen Sie sie in der Funktion \"Segler\" einem der Teams 1 bis 8 "
                                           "zu.");
    // Each case becomes a class of its own, numbered in table order, so the team-9 boat of case 3
    // gets sail number 303.
    const struct {
        const char* name;
        QStringList teams;
        int discards;
        bool printed;
        QStringList messages;
    } cases[] = {
        {"discards equal to the smallest team",
         {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("2")},
         2,
         false,
         {tooFewBoatsMessage()}},
        {"no boat in a team: the list without team results", {QString(), QString()}, 1, true, {noTeams}},
        {"a boat of team 9 is named, the others are scored",
         {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("9")},
         1,
         true,
         {outside}},
    };
    // All classes are added before a single loadClasses call and are then printed in the same
    // order. Clearing the prompter for each case keeps each class's messages apart.
    int number = 0;
    for (const auto& c : cases)
        addClass(++number, c.teams);
    loadClasses();
    number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        // Only the first case is refused: two discards equal the two boats of team 1. The other
        // two cases print, each after one warning.
        EXPECT_EQ(printed(c.discards, ++number).has_value(), c.printed);
        EXPECT_EQ(prompter.texts(), c.messages);
    }
}

TEST_F(TeamLists, DruckenTabChecksTheTeamsBeforeTheListAndWritesItAsTextAndHtml)
{
    // Two teams of two boats, alternating, so every team has exactly two members.
    build({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")});
    testsupport::ScriptedFileDialogs dialogs;
    DruckenTab tab(dm, prompter, report, dialogs);
    Pages pages;
    print::PrintedReports reports(tab.producer(), dm, prompter, report, dialogs, pages);
    tab.setReports(&reports);
    // The calls follow a user: pick the list group and the list, then type the class number and
    // leave the field, which enables preview, text and HTML.
    tab.reset();
    tab.RBtnDrGruppeClick(3);
    tab.RBtnDrListeClick(4); // "Teamwertung, 1 bis 8 Teams..."
    ASSERT_EQ(tab.listType(), listtype::kTeamResults);
    EXPECT_TRUE(tab.visible().teamDiscards);
    tab.EdDrKlNrChange(QStringLiteral("1"));
    tab.EdDrKlNrExit();
    EXPECT_TRUE(tab.previewEnabled() && tab.textEnabled() && tab.htmlEnabled());

    // Two boats per team and two discards: refused before the class is scored.
    tab.setTeamDiscards(2);
    tab.BtnDrVorschauClick();
    EXPECT_EQ(prompter.texts(), QStringList{tooFewBoatsMessage()});
    EXPECT_TRUE(pages.previews.empty());

    prompter.clear();
    tab.setTeamDiscards(1);
    // With one discard, each team keeps one counted boat and the preview goes ahead under the
    // title Team_Opti.pdf.
    tab.BtnDrVorschauClick();
    ASSERT_EQ(pages.previews.size(), 1u);
    EXPECT_EQ(pages.titles.front(), QStringLiteral("Team_Opti.pdf"));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();

    const QString text = dir.filePath(QStringLiteral("team.txt"));
    // Queuing the path answers the next save dialog. The dialog's request, with its suggested
    // name, is still recorded for the check below.
    dialogs.queue(text);
    tab.BtnDrTextClick();
    EXPECT_EQ(dialogs.requests().back().fileName, QStringLiteral("Team_Opti.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is read as Latin-1 and split on CRLF line ends.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.front(), QStringLiteral("Team-Ergebnis:  Opti"));
    // Team 1 has places 1 and 3 (totals 2 and 6), team 2 places 2 and 4: one discard each.
    EXPECT_TRUE(lines.contains(QStringLiteral("3\tGER\t103\tIda Segler3\tSCN\t(6,0)\t\t\t\t\t\t\t\t")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // The rank row: team 1 counts 2,0 and ranks 1, team 2 counts 4,0 and ranks 2.
    EXPECT_TRUE(lines.contains(QStringLiteral("\t\t\t\tRangfolge\t1\t2\t\t\t\t\t\t\t")));

    const QString html = dir.filePath(QStringLiteral("team.htm"));
    dialogs.queue(html);
    tab.BtnDrHtmlClick();
    QFile page(html);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString body = QString::fromLatin1(page.readAll());
    // The HTML table also shows the discarded total of boat 3 in parentheses, centred in its cell.
    EXPECT_TRUE(body.contains(QStringLiteral("<TD align=center>(6,0)</TD>")));
    EXPECT_TRUE(body.contains(QStringLiteral("Punktedurchschnitt pro Team")));
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}

} // namespace
