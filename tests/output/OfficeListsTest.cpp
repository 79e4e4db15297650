// The printed lists of the registration desk, the race committee and the prize-giving, checked on
// their page model.
#include "output/print/OfficeLists.h"

#include "RunFixture.h"
#include "ScriptedFileDialogs.h"
#include "output/DruckenTab.h"
#include "output/print/OfficeSheets.h"
#include "output/print/PrintedReports.h"
#include "output/print/SheetReport.h"
#include "scoring/ClassRun.h"
#include "store/Keys.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using namespace output;
using report::PageModel;
using scoring::test::Fields;
using scoring::test::RunFixture;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "output_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The texts of a control over all pages, in order.
QStringList texts(const PageModel& model, const QString& name)
{
    QStringList found;
    for (const report::Page& page : model.pages)
        for (const report::PageText* t : page.textsOf(name))
            found << t->text;
    return found;
}

class OfficeLists : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        ensureApplication();
        build.setHeader({{"RegName", s("Frühjahrspokal")},
                         {"RegDatum", s("12.04.2025")},
                         {"Land", true},
                         {"NamenStrukt", s("1")},
                         {"Sprache", s("Deutsch")}});
        producer.setClock([] { return QDateTime(QDate(2025, 4, 12), QTime(9, 30)); });
    }

    void addClass(int number, const QString& name, int entries, Fields fields = {})
    {
        build.addClass(number, name, fields);
        build.updateClass(number, {{"Anz_Segler", entries}});
    }

    QString boat(int klass, const QString& sail, Fields fields = {})
    {
        const QString key = build.addEntry(sail, s("GER"), klass, fields);
        build.updateEntry(key, {{"StmName", s("Helm") + sail}, {"StmVName", s("Hanna")}});
        return key;
    }

    PageModel pages(const ListRequest& request, const QList<int>& classes)
    {
        loadClasses();
        return print::officePages(producer, dm, classes, request);
    }

    ListProducer producer{dm, prompter, report};
};

// The start check list's page columns: one with a name column or a handicap class among the
// chosen, otherwise the choice, "Auto" by the entries of the chosen classes and the empty lines.
struct PageColumnCase {
    const char* name;
    int entries;
    int emptyLines;
    int choice;
    bool yardstickClass;
    bool yachtNames;
    int columns;
};

class StartCheckColumns : public OfficeLists, public testing::WithParamInterface<PageColumnCase> {};

TEST_P(StartCheckColumns, TakesOneToThreePageColumns)
{
    const PageColumnCase& c = GetParam();
    build.setHeader({{"YachtNa_SNr", c.yachtNames}});
    addClass(1, s("Optimist"), c.entries);
    for (int i = 0; i < c.entries; ++i)
        boat(1, QString::number(100 + i));
    QList<int> classes{1};
    if (c.yardstickClass) {
        addClass(2, s("Jollen"), 1, {{"Wert_Art", s("Y")}});
        boat(2, s("900"));
        classes << 2;
    }
    ListRequest request;
    request.listType = 21;
    request.emptyLines = c.emptyLines;
    request.pageColumns = c.choice;
    const PageModel model = pages(request, classes);
    ASSERT_FALSE(model.pages.empty());
    const report::Page& first = model.pages.front();
    EXPECT_EQ(!first.textsOf(s("chSNr_2")).empty(), c.columns >= 2);
    EXPECT_EQ(!first.textsOf(s("chSNr_3")).empty(), c.columns == 3);
    // Every entry is printed once, whatever the columns.
    const QStringList sails = texts(model, s("dtSNr")) + texts(model, s("dtSNr_2")) + texts(model, s("dtSNr_3"));
    EXPECT_EQ(sails.size(), c.entries + (c.yardstickClass ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, StartCheckColumns,
                         testing::Values(PageColumnCase{"auto_30_and_5", 30, 5, 0, false, false, 2},
                                         PageColumnCase{"yardstick_class", 30, 5, 0, true, false, 1},
                                         PageColumnCase{"yacht_names", 30, 5, 0, false, true, 1},
                                         PageColumnCase{"auto_33_rows", 30, 3, 0, false, false, 1},
                                         PageColumnCase{"auto_67_rows", 30, 37, 0, false, false, 3},
                                         PageColumnCase{"choice_3", 4, 0, 3, false, false, 3}),
                         [](const auto& test) { return std::string(test.param.name); });

// The rows run down the first page column and then down the second; the last page shares them out.
TEST_F(OfficeLists, PageColumnsAreFilledDownThenAcross)
{
    addClass(1, s("Optimist"), 30);
    for (int i = 0; i < 30; ++i)
        boat(1, QString::number(100 + i));
    ListRequest request;
    request.listType = 21;
    request.emptyLines = 5;
    const PageModel model = pages(request, {1});
    ASSERT_EQ(model.pages.size(), 1u);
    const QStringList left = texts(model, s("dtSNr"));
    const QStringList right = texts(model, s("dtSNr_2"));
    ASSERT_EQ(left.size(), 18); // 35 rows: 18 in the first column, 17 (12 entries, 5 empty) in the second
    EXPECT_EQ(left.front(), s("100"));
    EXPECT_EQ(left.back(), s("117"));
    ASSERT_EQ(right.size(), 12);
    EXPECT_EQ(right.front(), s("118"));
}

// "Segler dr&ucken" on the check-in list and the entry list; the filter has no effect while the
// regatta does not use the check-in mark.
struct CheckInCase {
    const char* name;
    bool regattaCheckIn;
    CheckInFilter filter;
    const char* sails;
};

class CheckInFilterTest : public OfficeLists, public testing::WithParamInterface<CheckInCase> {};

TEST_P(CheckInFilterTest, ChoosesTheEntries)
{
    const CheckInCase& c = GetParam();
    build.setHeader({{"CheckIn", c.regattaCheckIn}, {"MeldeKarte", true}});
    addClass(1, s("Pirat"), 2);
    boat(1, s("11"), {{"CheckIn", true}, {"MeldeKarte", true}});
    boat(1, s("12"));
    for (const int type : {11, 12}) {
        ListRequest request;
        request.listType = type;
        request.checkIn = c.filter;
        request.entryColumns = EntryColumns::BoatAndClasses;
        const PageModel model = pages(request, {1});
        EXPECT_EQ(texts(model, s("dtSNr")).join(QLatin1Char(' ')), QLatin1String(c.sails)) << type;
        // The marks only while the regatta uses the check-in mark.
        const bool marked = c.regattaCheckIn && c.filter != CheckInFilter::WithoutCheckIn;
        EXPECT_EQ(texts(model, s("dtCheckIn")).contains(s("Ja")), marked) << type;
        if (type == 11) {
            EXPECT_EQ(texts(model, s("dtKarte")).contains(s("Ja")), marked);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckInFilterTest,
                         testing::Values(CheckInCase{"all", true, CheckInFilter::All, "11 12"},
                                         CheckInCase{"with", true, CheckInFilter::WithCheckIn, "11"},
                                         CheckInCase{"without", true, CheckInFilter::WithoutCheckIn, "12"},
                                         CheckInCase{"with_unused_mark", false, CheckInFilter::WithCheckIn, "11 12"},
                                         CheckInCase{"without_unused_mark", false, CheckInFilter::WithoutCheckIn,
                                                     "11 12"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Lists that show the hull number alone are in hull-number order, numbers first and by value.
TEST_F(OfficeLists, HullNumbersAreOrderedNumbersFirst)
{
    build.setHeader({{"ResB5", true}, {"ResB6", true}});
    addClass(1, s("Folkeboot"), 3);
    boat(1, s("501"), {{"Sonstiges", s("A3")}});
    boat(1, s("502"), {{"Sonstiges", s("12")}});
    boat(1, s("503"), {{"Sonstiges", s("7")}});
    for (const int type : {11, 12, 21}) {
        ListRequest request;
        request.listType = type;
        EXPECT_EQ(texts(pages(request, {1}), s("dtSNr")), (QStringList{s("7"), s("12"), s("A3")})) << type;
    }
    EXPECT_EQ(print::hullSortKey(s("7")), s("           7"));
    EXPECT_EQ(print::hullSortKey(s("A3")), s("A3"));
}

// The fee on the check-in list and the entry fee list's counts and sums by way of payment.
TEST_F(OfficeLists, FeesByWayOfPayment)
{
    addClass(1, s("Pirat"), 6);
    addClass(2, s("Korsar"), 2);
    const struct {
        const char* sail;
        double fee;
        const char* way;
        const char* shown;
    } boats[] = {
        {"1", 30, "B", "30,00  B"}, {"2", 20, "S", "20,00  S"}, {"3", 10, "U", "10,00  U"},
        {"4", 0, "F", "0,00  F"},   {"5", 0, "", ""},           {"6", 0, "U", ""},
    };
    for (const auto& b : boats)
        boat(1, QLatin1String(b.sail), {{"StGeld", b.fee}, {"ZArt", QLatin1String(b.way)}});
    boat(2, s("21"), {{"StGeld", 40.0}, {"ZArt", s("B")}});
    boat(2, s("22"), {{"StGeld", 40.0}, {"ZArt", s("B")}});

    ListRequest request;
    request.listType = 11;
    const QStringList fees = texts(pages(request, {1}), s("dtGeld"));
    ASSERT_EQ(fees.size(), 4); // the empty cells print nothing
    EXPECT_EQ(fees, (QStringList{s("30,00  B"), s("20,00  S"), s("10,00  U"), s("0,00  F")}));

    request.listType = 14;
    const PageModel model = pages(request, {1});
    auto row = [&model](int i) {
        QStringList cells;
        for (const char* key : {"Nr", "Boote", "Offen", "Frei", "Bar", "Scheck", "Ueberw", "Summe"})
            cells << texts(model, QStringLiteral("dt") + QLatin1String(key)).value(i);
        return cells.join(QLatin1Char(' '));
    };
    EXPECT_EQ(row(0), s("1 6 1 1 30,00 20,00 10,00 60,00"));
    // A class whose every entry paid cash has nothing open and nothing exempt.
    EXPECT_EQ(row(1), s("2 2 0 0 80,00 0,00 0,00 80,00"));
    EXPECT_EQ(texts(model, s("dtName")).last(), s("Gesamtsumme"));
    EXPECT_EQ(row(2), s(" 8 1 1 110,00 20,00 10,00 140,00"));
}

TEST(OfficeListRules, PrizeGivingBoats)
{
    const struct {
        BoatSelection selection;
        int first, scoring, entries, boats;
        bool capped;
    } cases[] = {
        {BoatSelection::All, 1, 10, 10, 10, false},     {BoatSelection::FirstThird, 1, 10, 10, 4, false},
        {BoatSelection::FirstThird, 1, 9, 9, 3, false}, {BoatSelection::FirstN, 20, 12, 12, 12, true},
        {BoatSelection::FirstN, 5, 12, 12, 5, false},
    };
    for (const auto& c : cases) {
        const auto b = print::prizeBoats(c.selection, c.first, c.scoring, c.entries);
        EXPECT_EQ(b.boats, c.boats) << c.scoring;
        EXPECT_EQ(b.capped, c.capped) << c.scoring;
    }
}

TEST(OfficeListRules, ReceiptTownLosesPostcode)
{
    const struct {
        const char* town;
        const char* shown;
    } cases[] = {{"12345 Musterstadt", "Musterstadt"},
                 {"Musterstadt", "Musterstadt"},
                 {"  24103 Kiel-Holtenau ", "Kiel-Holtenau"},
                 {"12345", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(print::receiptTown(QString::fromUtf8(c.town)), QString::fromUtf8(c.shown)) << c.town;
}

TEST(OfficeListRules, FinishSheetPageColumns)
{
    const struct {
        int type, rows;
        bool twoLines;
        int columns;
    } cases[] = {{22, 25, false, 1}, {22, 26, false, 2}, {22, 50, false, 2}, {22, 51, false, 3},
                 {22, 25, true, 2},  {22, 48, true, 2},  {22, 49, true, 3},  {24, 33, false, 1},
                 {24, 34, false, 2}, {24, 66, false, 2}, {24, 67, false, 3}, {24, 33, true, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(print::finishPageColumns(c.type, false, 0, c.rows, c.twoLines), c.columns) << c.type << " " << c.rows;
    EXPECT_EQ(print::finishPageColumns(22, true, 3, 200, false), 1); // a name column keeps one column
}

// One row per club code and DSV number; the club's name from the clubs database, found without
// regard to case, or what is wrong with the pair.
TEST_F(OfficeLists, ClubListHasEachPairOnce)
{
    store::Table& clubs = dm.table(store::TableId::Clubs);
    clubs.create(dir.filePath(s("Clubs.db")));
    dm.openViews(store::TableId::Clubs);
    const char* rows[][3] = {{"SCN", "N001", "Segelclub Nord"}, {"YCW", "W042", "Yachtclub West"}};
    for (int i = 0; i < 2; ++i) {
        store::Row row(static_cast<size_t>(clubs.def().fieldCount()));
        row[0] = store::keys::buildClubIndex(QLatin1String(rows[i][0]), 1);
        row[1] = QLatin1String(rows[i][0]);
        row[2] = QLatin1String(rows[i][1]);
        row[3] = QLatin1String(rows[i][2]);
        clubs.insert(row);
    }
    addClass(1, s("Pirat"), 4, {{"Msch_St", s("2")}});
    boat(1, s("1"), {{"StmClub", s("SCN")}, {"StmDSV", s("N001")}, {"VschClub", s("ycw")}, {"VschDSV", s("W042")}});
    boat(1, s("2"), {{"StmClub", s("SCN")}, {"StmDSV", s("N001")}});
    boat(1, s("3"), {{"StmClub", s("YCW")}, {"StmDSV", s("W999")}});
    boat(1, s("4"), {{"StmClub", s("XYZ")}});
    ListRequest request;
    request.listType = 13;
    const PageModel model = pages(request, {1});
    EXPECT_EQ(texts(model, s("dtClub")), (QStringList{s("SCN"), s("XYZ"), s("YCW"), s("ycw")}));
    EXPECT_EQ(texts(model, s("dtClubName")),
              (QStringList{s("Segelclub Nord"), s("***   Unbekannter Club!"),
                           s("***   Keine Übereinstimmung zwischen Club-Abkürzung und DSV-Nr!"), s("Yachtclub West")}));
}

// The finishing order of a rank class: a row without rank and code first, then the places, then
// the codes; a race without results says so.
TEST_F(OfficeLists, FinishingOrderOfARace)
{
    addClass(1, s("Pirat"), 4);
    const QString a = boat(1, s("1"));
    const QString b = boat(1, s("2"));
    const QString c = boat(1, s("3"));
    const QString d = boat(1, s("4"));
    build.addResult(a, 2, {{"GesegRang", s("10")}});
    build.addResult(b, 2, {{"GesegRang", s("9")}});
    build.addResult(c, 2, {});
    build.addResult(d, 2, {{"DNF", s("DNF")}});
    ListRequest request;
    request.listType = 25;
    request.race = 2;
    const PageModel model = pages(request, {1});
    EXPECT_EQ(texts(model, s("dtSNr")), (QStringList{s("3"), s("2"), s("1"), s("4")}));
    EXPECT_EQ(texts(model, s("dtWert")), (QStringList{s("9"), s("10"), s("DNF")}));
    request.race = 3;
    EXPECT_EQ(texts(pages(request, {1}), s("suEmpty")),
              QStringList{s("Für die Wettfahrt 3 keine Ergebnisse gefunden!")});
}

// The entry list prints the second and third person under the helmsman, the lines of an entry
// kept close together and a gap after its last.
TEST_F(OfficeLists, EntryListHasCrewLines)
{
    addClass(1, s("Drachen"), 2, {{"Msch_St", s("3")}});
    boat(1, s("1"),
         {{"VschName", s("Zweite")}, {"VschVName", s("Zoe")}, {"Vsch2Name", s("Dritte")}, {"Vsch2VName", s("Dora")}});
    boat(1, s("2"));
    ListRequest request;
    request.listType = 12;
    const PageModel model = pages(request, {1});
    EXPECT_EQ(texts(model, s("dtName")), (QStringList{s("Helm1"), s("Zweite"), s("Dritte"), s("Helm2")}));
    EXPECT_EQ(texts(model, s("dtLfd")), (QStringList{s("1"), s("2")}));
    std::vector<double> tops;
    for (const report::PageText* t : model.pages.front().textsOf(s("dtName")))
        tops.push_back(t->rect.top());
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_DOUBLE_EQ(tops[1] - tops[0], 16);
    EXPECT_DOUBLE_EQ(tops[2] - tops[1], 16);
    EXPECT_DOUBLE_EQ(tops[3] - tops[2], 21);
}

// The texts of a control on one page, in order.
QStringList pageTexts(const report::Page& page, const QString& name)
{
    QStringList found;
    for (const report::PageText* t : page.textsOf(name))
        found << t->text;
    return found;
}

// The receipts: one page per entry in the order asked for, the crew as far as the class's crew
// size goes (a person without a name left out), the sail number with the nationality, the fee as
// stored whatever the way of payment, the organiser and its town without the postcode.
TEST_F(OfficeLists, ReceiptsOnePagePerEntry)
{
    addClass(1, s("Pirat"), 4, {{"Msch_St", s("2")}});
    const QString paid = boat(1, s("11"),
                              {{"StGeld", 30.0},
                               {"ZArt", s("B")},
                               {"StmClub", s("SCN")},
                               {"VschVName", s("Zoe")},
                               {"VschName", s("Zweite")},
                               {"VschClub", s("YCW")},
                               {"Vsch2VName", s("Dora")},
                               {"Vsch2Name", s("Dritte")}});
    const QString transfer = boat(1, s("12"), {{"StGeld", 12.5}, {"ZArt", s("U")}});
    const QString exempt = boat(1, s("13"), {{"ZArt", s("F")}});
    const QString unpaid = boat(1, s("14"), {{"StGeld", 25.0}});
    producer.setPageSettings([] {
        PageSettings page;
        page.organizer = s("Segelclub Nord e.V. am schönen Fördeufer und Hafen");
        page.abbreviation = s("SCN");
        page.town = s("24103 Kiel");
        return page;
    });
    ListRequest request;
    request.listType = 15;
    request.receiptEntries = {transfer, paid, exempt, unpaid};
    const PageModel model = pages(request, {});
    ASSERT_EQ(model.pages.size(), 4u);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(s("|")).toStdString();

    const report::Page& second = model.pages[1];
    EXPECT_EQ(pageTexts(second, s("tiTitel")), QStringList{s("Bestätigung  /  Quittung")});
    EXPECT_EQ(
        pageTexts(second, s("dtText")),
        (QStringList{s("Die Mannschaft"), s("mit der Segel-Nr."), s("hat am"), s("an der Regatta"),
                     s("in der Wertungsklasse"), s("teilgenommen."), s("An Meldegeld wurden"), s("Veranstalter :")}));
    EXPECT_EQ(pageTexts(second, s("dtWert")),
              (QStringList{s("Hanna Helm11"), s("Zoe Zweite"), s("GER 11"), s("12.04.2025"), s("Frühjahrspokal"),
                           s("Pirat"), s("30,00 Euro  bezahlt."), s("Segelclub Nord e.V. am schönen Fördeufer / SCN"),
                           s("Kiel, den 12.04.2025"), s(".................................................."),
                           s("Unterschrift  /  Stempel")}));
    EXPECT_EQ(pageTexts(second, s("dtNeben")), (QStringList{s("SCN"), s("YCW")}));
    // The amount on each receipt, in the order of the keys: transfer, cash, exempt, unpaid.
    QStringList amounts;
    for (const report::Page& page : model.pages)
        amounts << pageTexts(page, s("dtWert")).filter(s("Euro")).join(QLatin1Char('|'));
    EXPECT_EQ(amounts, (QStringList{s("12,50 Euro  bezahlt."), s("30,00 Euro  bezahlt."), s("0,00 Euro  bezahlt."),
                                    s("25,00 Euro  bezahlt.")}));
}

// The boat on the receipt: the sail number, with the yacht name beside it, or the yacht name alone
// when the lists show it alone.
TEST_F(OfficeLists, ReceiptNamesTheBoat)
{
    const struct {
        bool yachtNames, nameOnly, land;
        const char* text;
        const char* value;
        const char* beside;
    } cases[] = {{false, false, false, "mit der Segel-Nr.", "7", ""},
                 {false, false, true, "mit der Segel-Nr.", "GER 7", ""},
                 {true, false, true, "mit der Segel-Nr.", "GER 7", "Yachtname:  Aurora"},
                 {true, true, true, "mit der Yacht", "Aurora", ""}};
    addClass(1, s("Folkeboot"), 1);
    const QString key = boat(1, s("7"), {{"YachtName", s("Aurora")}});
    for (const auto& c : cases) {
        build.setHeader({{"YachtNa_SNr", c.yachtNames}, {"YNameListe", c.nameOnly}, {"Land", c.land}});
        ListRequest request;
        request.listType = 15;
        request.receiptEntries = {key};
        const PageModel model = pages(request, {});
        ASSERT_EQ(model.pages.size(), 1u);
        const report::Page& page = model.pages.front();
        const QStringList texts = pageTexts(page, s("dtText"));
        const auto line = texts.indexOf(QString::fromUtf8(c.text));
        ASSERT_EQ(line, 1) << c.text;
        // The crew line comes first in the value column.
        EXPECT_EQ(pageTexts(page, s("dtWert")).value(1), QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(pageTexts(page, s("dtNeben")).join(QString()), QString::fromUtf8(c.beside)) << c.text;
    }
}

// An organiser's town without letters: the warning, once, and the receipts without a place; a key
// that names no entry is reported and counted, the others are printed.
TEST_F(OfficeLists, ReceiptWithoutTownAndUnknownKey)
{
    addClass(1, s("Pirat"), 2);
    const QString a = boat(1, s("1"));
    const QString b = boat(1, s("2"));
    producer.setPageSettings([] {
        PageSettings page;
        page.town = s("24103");
        return page;
    });
    ListRequest request;
    request.listType = 15;
    request.receiptEntries = {a, s("00        99GER&&&0100"), b};
    loadClasses();
    int skipped = 0;
    const PageModel model = print::officePages(producer, dm, {}, request, &skipped);
    ASSERT_EQ(model.pages.size(), 2u);
    EXPECT_EQ(skipped, 1);
    for (const report::Page& page : model.pages)
        EXPECT_TRUE(pageTexts(page, s("dtWert")).contains(s(", den 12.04.2025")));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(prompter.texts()[0].contains(s("00        99GER&&&0100"))) << prompter.texts()[0].toStdString();
    EXPECT_EQ(prompter.messages()[1].kind, platform::MessageKind::Warning);
    EXPECT_EQ(prompter.texts()[1], s("Der Ort des Veranstalters fehlt!\rBitte geben Sie unter \"Optionen - "
                                     "Veranstalter\" den Ort des veranstaltenden Clubs ein."));
}

// A page model that the preview was given.
class CapturedOutput : public print::PageOutput {
public:
    void preview(const report::PageModel& pages, const QString&) override { shown.push_back(pages); }
    void print(const report::PageModel& pages, int) override { shown.push_back(pages); }
    std::vector<report::PageModel> shown;
};

// Every printed list of the Drucken tab's first two groups comes to the preview as pages (the
// receipts as the entries grid asks for them), none says it is not there yet.
TEST_F(OfficeLists, EveryListOfTheTabReachesThePreview)
{
    addClass(1, s("Pirat"), 3, {{"Gewert_Wf", s("100000000000000")}});
    QStringList keys;
    for (const char* sail : {"1", "2", "3"}) {
        keys << boat(1, QLatin1String(sail));
        build.addResult(keys.back(), 1, {{"GesegRang", QLatin1String(sail)}});
    }
    loadClasses();
    testsupport::ScriptedFileDialogs dialogs;
    CapturedOutput output;
    print::PrintedReports reports(producer, dm, prompter, report, dialogs, output);
    for (int group = 1; group <= 2; ++group) {
        for (const DruckenTab::ListChoice& choice : DruckenTab::lists(group)) {
            if (choice.type == listtype::kCertificates)
                continue; // the certificate data is a file
            SCOPED_TRACE(choice.type);
            ReportJob job;
            job.request.listType = choice.type;
            job.request.race = 1;
            job.request.finishRows = 3;
            // The receipts come from the entries grid with the keys of the marked entries.
            job.request.receiptEntries = {keys.front(), keys.back()};
            job.classes = {1};
            const auto before = output.shown.size();
            reports.preview(job);
            ASSERT_EQ(output.shown.size(), before + 1);
            EXPECT_FALSE(output.shown.back().pages.empty());
            if (choice.type == 15) {
                EXPECT_EQ(output.shown.back().pages.size(), 2u) << "one page per receipt";
            }
        }
    }
    for (const QString& text : prompter.texts())
        EXPECT_FALSE(text.contains(s("noch nicht verfügbar"))) << text.toStdString();
}

} // namespace
