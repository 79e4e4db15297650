/*
 * Tests the start list for kangaroo starts. A dialog takes the first class with that scoring type
 * and turns a planned race duration and each boat's yardstick into a start delay, then hands the
 * sheet to an output port that is recorded here. The fixture builds one class scored by places and
 * two kangaroo classes, fills class 3 with five boats and opens the dialog on them. A valid
 * duration enables Start, computing the list enables output, and changing the race or the header
 * clears or changes the lines. The last test renders a printed sheet into a page model and checks
 * its named text fields.
 */
#include "RunFixture.h"
#include "output/KangarooDialog.h"
#include "output/print/KangarooReport.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace output;
using scoring::test::RunFixture;

void ensureApplication()
{
    // QCoreApplication keeps argc and argv for its lifetime, so both are static; an application is
    // created only if none exists and is never deleted, so every test in the process shares it.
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

// Output port that stores sheets instead of showing them; failing makes preview throw so that the
// dialog's error reporting can be tested.
class RecordingSheets : public KangarooOutput {
public:
    void preview(const KangarooSheet& sheet) override
    {
        if (failing)
            throw std::runtime_error("no preview");
        previews.push_back(sheet);
    }
    void print(const KangarooSheet& sheet, int count) override
    {
        printed.push_back(sheet);
        copies << count;
    }
    std::vector<KangarooSheet> previews, printed;
    QList<int> copies;
    bool failing = false;
};

// Class 1 scored by places, classes 3 and 5 kangaroo classes (only the lower one is offered).
// Class 3: yardsticks 100 to 118, two boats of 110; a boat of class 1 names class 3 as its
// secondary class and is not listed.
class KangarooStart : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        ensureApplication();
        // With IndYstK off, the YstckK corrections are ignored; one test switches it on later
        // through setHeader.
        build.setHeader({{"RegDatum", s("27.09.2025")}, {"NamenStrukt", s("1")}, {"IndYstK", false}});
        build.addClass(1, s("Opti"));
        for (const int n : {3, 5})
            build.addClass(n, n == 3 ? s("Känguruh") : s("Noch eine"),
                           {{"W_Art", s("Känguruh-Start")}, {"Msch_St", s("2")}});
        // Yardsticks 100 to 118 with two boats at 110; the corrections +5 and -2 only count once
        // IndYstK is set.
        const struct {
            const char* sail;
            const char* yardstick;
            const char* correction;
            const char* boat;
        } boats[] = {
            {"G 4", "100", "+5", "470"},
            {"G 3", "105", "", "Contender"},
            {"G 12", "110", "", "Finn Dinghy mit Carbonmast"},
            {"G 2", "110", "", "Pirat"},
            {"G 1", "118", "-2", "Europe"},
        };
        for (const auto& b : boats)
            build.addEntry(s(b.sail), s("GER"), 3,
                           {{"Ystck", s(b.yardstick)},
                            {"YstckK", s(b.correction)},
                            {"Boot", s(b.boat)},
                            {"StmName", s("Haas")},
                            {"StmVName", s("Ida")}});
        // Entered in class 1 with class 3 as secondary class; the class 3 list must not contain
        // it.
        build.addEntry(s("7"), s("GER"), 1, {{"SK1", s("3")}, {"Ystck", s("90")}});
        loadClasses();
    }

    // Change and then exit, the pair that triggers the duration check.
    void type(const QString& duration)
    {
        dialog.EdUWfDauerChange(duration);
        dialog.EdUWfDauerExit();
    }

    RecordingSheets sheets;
    KangarooDialog dialog{dm, prompter, report, sheets};
};

TEST_F(KangarooStart, ComputesTheListOfTheFirstKangarooClass)
{
    // open chooses class 3, the lower kangaroo class, and race 1; Start stays disabled until a
    // duration is entered, and output until the list is computed.
    ASSERT_TRUE(dialog.open({}));
    EXPECT_EQ(dialog.classNumber(), 3);
    EXPECT_EQ(dialog.className(), s("Känguruh"));
    EXPECT_EQ(dialog.race(), 1);
    EXPECT_FALSE(dialog.startEnabled());
    type(s("01:30"));
    ASSERT_TRUE(dialog.startEnabled());
    EXPECT_FALSE(dialog.outputEnabled());
    // Each line holds the yardstick, start time, sail number, an empty column, the boat type cut
    // to 21 characters, and the first name before the surname; delays round to whole seconds, so
    // 594.9 s shows as 00:09:55 and 823.7 s as 00:13:44.
    dialog.BtnStartClick();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(s(" | ")).toStdString();
    // Ymax 118: 8 x 5400 / 118 = 366.1, 13 x 5400 / 118 = 594.9, 18 x 5400 / 118 = 823.7.
    EXPECT_EQ(
        dialog.lines(),
        (QStringList{s("\t118\t00:00:00\tG 1\t\tEurope\tIda Haas"), s("\t110\t00:06:06\tG 2\t\tPirat\tIda Haas"),
                     s("\t110\t00:06:06\tG 12\t\tFinn Dinghy mit Carbo\tIda Haas"),
                     s("\t105\t00:09:55\tG 3\t\tContender\tIda Haas"), s("\t100\t00:13:44\tG 4\t\t470\tIda Haas")}));
    EXPECT_TRUE(dialog.zeroBoatNoteShown());
    EXPECT_TRUE(dialog.outputEnabled());

    // A new race number clears the list until it is computed again.
    dialog.SpinUWfNrChange(2);
    // Changing the race number empties the list and disables output; Start computes it again
    // without retyping the duration.
    EXPECT_TRUE(dialog.lines().isEmpty());
    EXPECT_FALSE(dialog.outputEnabled());
    EXPECT_FALSE(dialog.zeroBoatNoteShown());
    dialog.BtnStartClick();
    EXPECT_TRUE(dialog.outputEnabled());

    // With the individual corrections 118-2 = 116 and 100+5 = 105: 11 x 5400 / 116 = 512.1.
    build.setHeader({{"RegDatum", s("27.09.2025")}, {"NamenStrukt", s("1")}, {"IndYstK", true}});
    dialog.BtnStartClick();
    ASSERT_EQ(dialog.lines().size(), 5);
    EXPECT_EQ(dialog.lines().first(), s("\t116\t00:00:00\tG 1\t\tEurope\tIda Haas"));
    EXPECT_EQ(dialog.lines().mid(3), (QStringList{s("\t105\t00:08:32\tG 3\t\tContender\tIda Haas"),
                                                  s("\t105\t00:08:32\tG 4\t\t470\tIda Haas")}));

    // close returns what the dialog keeps for its next opening: the typed duration, the last race
    // and the validity flag as 1.
    const KangarooSettings kept = dialog.close();
    EXPECT_EQ(kept.duration, s("01:30"));
    EXPECT_EQ(kept.race, 2);
    EXPECT_EQ(kept.durationValid, 1);
}

TEST_F(KangarooStart, ChecksTheDurationWhenItsFieldIsLeft)
{
    // The settings passed are duration, race and validity; a kept valid duration enables Start
    // without typing.
    ASSERT_TRUE(dialog.open({s("01:30"), 3, 1}));
    EXPECT_TRUE(dialog.startEnabled()) << "a kept valid duration allows the computation at once";
    EXPECT_EQ(dialog.race(), 3);
    // Cases are typed one after another; each message comes with one focusDuration signal, 00:00
    // and an empty mask are refused silently, an unfinished mask keeps its text, and hours up to
    // 99 pass.
    const QString minutes = s("Ungültige Eingabe!\rDer Minutenwert darf 59 nicht übersteigen!");
    const struct {
        const char* typed;
        bool valid;
        const char* shown;
        QStringList messages;
    } cases[] = {
        {"00:59", true, "00:59", {}},
        {"99:59", true, "99:59", {}},
        {"00:60", false, "", {minutes}},
        {"00:00", false, "", {}},
        {"02:1_",
         false,
         "02:1_",
         {s("Ungültige Eingabe!\rBitte geben Sie die geplante Dauer der Wettfahrt vollständig mit Stunden und Minuten "
            "ein (hh:mm).")}},
        {"__:__", false, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        QSignalSpy focus(&dialog, &KangarooDialog::focusDuration);
        type(s(c.typed));
        EXPECT_EQ(dialog.startEnabled(), c.valid);
        EXPECT_EQ(dialog.duration(), s(c.shown));
        EXPECT_EQ(prompter.texts(), c.messages);
        EXPECT_EQ(focus.count(), c.messages.isEmpty() ? 0 : 1);
    }
    // Leaving the field unchanged checks nothing.
    prompter.clear();
    dialog.EdUWfDauerExit();
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(KangarooStart, BoatsWithoutAUsableYardstickKeepTheListFromBeingPrinted)
{
    // G 5 has no yardstick, and G 6 has 8 corrected by -9 under IndYstK; both are reported while
    // the five other boats stay listed.
    build.addEntry(s("G 5"), s("GER"), 3, {{"Ystck", QString()}, {"Boot", s("Jolle")}});
    build.addEntry(s("G 6"), s("GER"), 3, {{"Ystck", s("8")}, {"YstckK", s("-9")}, {"Boot", s("Jolle")}});
    build.setHeader({{"IndYstK", true}});
    ASSERT_TRUE(dialog.open({s("01:30"), 1, 1}));
    dialog.BtnStartClick();
    EXPECT_EQ(dialog.lines().size(), 5) << "the boats with a yardstick are still listed";
    EXPECT_FALSE(dialog.outputEnabled());
    EXPECT_FALSE(dialog.zeroBoatNoteShown());
    // One warning names the boats concerned, output stays disabled so preview produces nothing,
    // and the zero-boat note is hidden.
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages().front().kind, platform::MessageKind::Warning);
    EXPECT_TRUE(prompter.texts().front().startsWith(
        s("Mindestens ein Boot hat  k e i n e n  Yardstick!\r\rFür Boote ohne eingegebene Yardstick-Zahl kann keine\r"
          "Känguruh-Startzeit berechnet werden.")));
    EXPECT_TRUE(prompter.texts().front().contains(s("G 6 (Yardstick \"8 -9\")")));
    EXPECT_TRUE(prompter.texts().front().contains(s("erst mit dem geplanten Ende der Wettfahrt oder danach")));
    dialog.BtnVorschauClick();
    EXPECT_TRUE(sheets.previews.empty());
}

TEST_F(KangarooStart, PreviewAndPrintWithCopies)
{
    // 00:01 is 60 seconds on race 4; print receives the copy count, and the dialog then resets it
    // to 1.
    ASSERT_TRUE(dialog.open({s("00:01"), 4, 1}));
    dialog.BtnStartClick();
    dialog.BtnVorschauClick();
    ASSERT_EQ(sheets.previews.size(), 1u);
    dialog.setCopies(3);
    dialog.BtnDruckClick();
    EXPECT_EQ(sheets.copies, QList<int>{3});
    EXPECT_EQ(dialog.copies(), 1);

    // A failure of the preview is reported under its step.
    sheets.failing = true;
    // The exception does not escape the click; it becomes one message from the error report.
    dialog.BtnVorschauClick();
    EXPECT_EQ(prompter.texts(), QStringList{platform::ErrorReport::message(820)});

    // The printed list: the header and the lines, the first of each yardstick bold.
    const report::PageModel model =
        print::kangarooPages(sheets.printed.front(), s("SCN"), QDateTime(QDate(2025, 9, 28), QTime(9, 15)));
    ASSERT_EQ(model.pages.size(), 1u);
    const report::Page& page = model.pages.front();
    // Text of the first element with that name, or an empty string when the page has none.
    const auto one = [&page](const char* name) {
        const auto texts = page.textsOf(s(name));
        return texts.empty() ? QString() : texts.front()->text;
    };
    // The printing time is passed in, so tiSysTime is fixed; tiDatum comes from RegDatum in the
    // header, and tiNullboot shows the largest yardstick.
    EXPECT_EQ(one("tiLaTitel"), s("Känguruh-Startliste"));
    EXPECT_EQ(one("tiLaKlasse"), s("Wertungsklasse:  3 - Känguruh"));
    EXPECT_EQ(one("tiSysTime"), s("Gedruckt:  28.09.2025  09:15"));
    EXPECT_EQ(one("tiLaVeranstalter"), s("SCN"));
    EXPECT_EQ(one("tiDatum"), s("27.09.2025"));
    EXPECT_EQ(one("tiWf"), s("4"));
    EXPECT_EQ(one("tiNullboot"), s("118"));
    EXPECT_EQ(one("tiDauer"), s("00:01"));
    QStringList starts;
    QList<bool> bold;
    for (const report::PageText* t : page.textsOf(s("dtLaStartZt"))) {
        starts << t->text;
        bold << t->font.bold;
    }
    // 60 s: 8 x 60 / 118 = 4.07, 13 x 60 / 118 = 6.61, 18 x 60 / 118 = 9.15.
    EXPECT_EQ(starts, (QStringList{s("00:00:00"), s("00:00:04"), s("00:00:04"), s("00:00:07"), s("00:00:09")}));
    // The third line is the second boat at 110, so it alone is not bold.
    EXPECT_EQ(bold, (QList<bool>{true, true, false, true, true}));
}

// Plain fixture without the kangaroo setup, so a run with no kangaroo class can be built.
class KangarooWithoutClass : public RunFixture {};

TEST_F(KangarooWithoutClass, DoesNotOpen)
{
    build.addClass(1, s("Opti"));
    loadClasses();
    RecordingSheets sheets;
    KangarooDialog dialog(dm, prompter, report, sheets);
    // open refuses and shows noKangarooClassMessage when no class has that scoring type.
    EXPECT_FALSE(dialog.open({s("01:30"), 1, 1}));
    EXPECT_EQ(prompter.texts(), QStringList{noKangarooClassMessage()});
    EXPECT_TRUE(prompter.texts().front().startsWith(
        s("Es wurde keine Klasse mit der Wertungsart \"Känguruh-Start\" gefunden!\r")));
}

} // namespace
