/*
 * Drives a print tab through its event handlers, the way a user would click and type, and checks
 * what the tab shows, stores and asks. The fixture builds four classes with entries and race
 * results, loads them and resets the tab. A list is chosen by group and list type, the class and
 * race fields are checked when they are left, and settings per class are written back to the class
 * rows. Save dialogs answer from one scripted queue and the prompter from another; a dialog left
 * without a queued answer is treated as cancelled. Printing itself only reports that it is not
 * available yet.
 */
#include "output/DruckenTab.h"

#include "RunFixture.h"
#include "ScriptedFileDialogs.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace output;
using platform::Answer;
using scoring::test::RunFixture;

// Class 1 "420er" with five scored races, class 2 "Pirat" with two, class 12 a secondary class of
// class 1, class 3 without results; check-in is not in use.
class DruckenTabTest : public RunFixture {
protected:
    // Gewert_Wf holds one flag per race, up to fifteen: "111110000000000" marks races 1 to 5 as
    // scored and "110000000000000" races 1 and 2; Kl_Art "S" makes class 12 secondary.
    void SetUp() override
    {
        RunFixture::SetUp();
        build.addClass(1, QStringLiteral("420er"),
                       {{"Gewert_Wf", QStringLiteral("111110000000000")}, {"Erg_Status", 5}});
        build.addClass(2, QStringLiteral("Pirat"), {{"Gewert_Wf", QStringLiteral("110000000000000")}});
        build.addClass(3, QStringLiteral("Leer"));
        build.addClass(12, QStringLiteral("420er Jugend"),
                       {{"Kl_Art", QStringLiteral("S")}, {"Gewert_Wf", QStringLiteral("111110000000000")}});
        // Three boats per class; the class 1 boats name class 12 through SK1, and their ranks
        // cycle through (b + r) % 3 + 1, so boat 1 is third in race 1 and first in race 2.
        for (int b = 1; b <= 3; ++b) {
            const QString k =
                build.addEntry(QString::number(100 + b), QStringLiteral("GER"), 1,
                               {{"StmName", QStringLiteral("Boot%1").arg(b)}, {"SK1", QStringLiteral("12")}});
            const QString p = build.addEntry(QString::number(200 + b), QStringLiteral("GER"), 2,
                                             {{"StmName", QStringLiteral("Pirat%1").arg(b)}});
            for (int r = 1; r <= 5; ++r)
                build.addResult(k, r, {{"GesegRang", QString::number((b + r) % 3 + 1)}});
            for (int r = 1; r <= 2; ++r)
                build.addResult(p, r, {{"GesegRang", QString::number(b)}});
        }
        // The tab is reset after loading so that its first state is computed from the classes
        // built here.
        loadClasses();
        tab.reset();
    }

    // Change and then exit, in the order the field receives them when a user types and leaves it;
    // the checks and their messages come from this pair.
    void typeClass(const QString& text)
    {
        tab.EdDrKlNrChange(text);
        tab.EdDrKlNrExit();
    }
    void typeRace(const QString& text)
    {
        tab.EdDrWfNrChange(text);
        tab.EdDrWfNrExit();
    }
    // Group and list by their captions' position.
    void chooseList(int group, int type)
    {
        tab.RBtnDrGruppeClick(group);
        // The list's position in the group is found by its type; a failed assert fails the test
        // but only returns from this helper.
        const auto& lists = DruckenTab::lists(group);
        for (int i = 0; i < lists.size(); ++i)
            if (lists[i].type == type)
                tab.RBtnDrListeClick(i);
        ASSERT_EQ(tab.listType(), type);
    }

    // Declared before tab so it is already constructed when tab is given it.
    testsupport::ScriptedFileDialogs dialogs;
    DruckenTab tab{dm, prompter, report, dialogs};
};

TEST_F(DruckenTabTest, startsWithTheFourRaceListAndItsControls)
{
    // The tab starts in group 3 on list 235 with status and end blocks visible and WindAndCourse
    // checked; with no class chosen, preview and text output stay disabled.
    EXPECT_EQ(tab.group(), 3);
    EXPECT_EQ(tab.listType(), 235);
    EXPECT_TRUE(tab.visible().status);
    EXPECT_TRUE(tab.visible().endBlocks);
    EXPECT_FALSE(tab.visible().race);
    EXPECT_TRUE(tab.endBlock(WindAndCourse));
    EXPECT_FALSE(tab.previewEnabled()); // no class yet
    EXPECT_FALSE(tab.textEnabled());
}

TEST_F(DruckenTabTest, eachListShowsItsControls)
{
    // Each row gives the optional controls one list shows; all rows run through the same tab, so
    // visibility must be recomputed on every list change.
    const struct {
        int group;
        int type;
        bool race, status, endBlocks, boats, withoutClubs, homeTown, entryColumns, checkIn, copies;
    } cases[] = {
        {1, 12, false, false, false, false, false, false, true, true, true},
        {1, 248, false, false, false, false, false, false, false, false, false},
        {2, 25, true, false, false, false, false, false, false, false, true},
        {2, 249, false, false, false, true, true, false, false, false, true},
        {2, 250, false, false, false, true, false, true, false, false, true},
        {3, 131, true, false, true, false, false, false, false, false, true},
        {4, 246, false, true, true, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        chooseList(c.group, c.type);
        const auto& v = tab.visible();
        SCOPED_TRACE(c.type);
        EXPECT_EQ(v.race, c.race);
        EXPECT_EQ(v.status, c.status);
        EXPECT_EQ(v.endBlocks, c.endBlocks);
        EXPECT_EQ(v.boats, c.boats);
        EXPECT_EQ(v.withoutClubs, c.withoutClubs);
        EXPECT_EQ(v.homeTown, c.homeTown);
        EXPECT_EQ(v.entryColumns, c.entryColumns);
        EXPECT_EQ(v.checkIn, c.checkIn);
        EXPECT_EQ(v.copies, c.copies);
    }
    // List 240 disables the wind option and shows team discards instead.
    chooseList(3, 240);
    EXPECT_FALSE(tab.visible().windEnabled);
    EXPECT_TRUE(tab.visible().teamDiscards);
}

TEST_F(DruckenTabTest, classNumbersAreCheckedAsTyped)
{
    // field is the class number field afterwards: refused input clears it, and valid numbers are
    // right-aligned to three characters, so " 1" becomes "  1" and "12" becomes " 12".
    const struct {
        int group;
        int type;
        const char* typed;
        const char* field;
        const char* message;
    } cases[] = {
        {3, 235, "16", "", "Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15! "},
        {3, 235, "A", "", "Eine ungültige Klassen-Nr. wurde eingegeben! \rGültige Klassennummern sind 1 bis 15! "},
        {3, 235, "7", "", "Die Klassen-Nr. 7 existiert nicht!"},
        {3, 235, " 1", "  1", nullptr},
        {3, 235, "12", " 12", nullptr},
        {2, 21, "12", "",
         "Die Klassen-Nr. 12 gehört zu einer Sekundär-Klasse!\rFür den gewählten Listentyp sind nur Primär-Klassen "
         "zulässig."},
        {3, 240, "1", "",
         "Diese Klasse ist nicht als \"Teamwertung\" gekennzeichnet!\rBitte setzen Sie dieses "
         "Kennzeichen in der Funktion \"Klassen\"."},
        {3, 240, "M", "",
         "Zum Druck der Ergebnisliste für \"Teamwertung\" geben Sie bitte die Klassennummer ein!\r\"M\" für "
         "\"Mehrere Klassen ist hier nicht zulässig!."},
    };
    // The prompter is cleared and the list chosen first, so the single message, or none, comes
    // from the typed number.
    for (const auto& c : cases) {
        prompter.clear();
        chooseList(c.group, c.type);
        typeClass(QString::fromLatin1(c.typed));
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(tab.classNumberText(), QString::fromLatin1(c.field));
        if (c.message)
            EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8(c.message)});
        else
            EXPECT_TRUE(prompter.texts().isEmpty());
    }
    // List 13 names the selection "Alle Klassen" although only class 2 is chosen.
    chooseList(1, 13);
    typeClass(QStringLiteral("2"));
    EXPECT_EQ(tab.className(), QStringLiteral("Alle Klassen"));
    EXPECT_EQ(tab.chosenClasses(), QList<int>{2});
}

TEST_F(DruckenTabTest, severalClassesComeFromTheDialog)
{
    // The lower-case "m" also counts as the multi-class marker; the request signal fires once and
    // the name changes before any box is checked.
    int requested = 0;
    QObject::connect(&tab, &DruckenTab::multiClassRequested, [&requested] { ++requested; });
    chooseList(2, 21);
    typeClass(QStringLiteral("m"));
    EXPECT_EQ(requested, 1);
    EXPECT_EQ(tab.className(), QStringLiteral(" >> Mehrere Klassen <<"));
    // boxes() counts from zero, so entry 11 is class 12, disabled here because it is secondary;
    // setChecked takes class numbers, as the chosen classes 1 and 2 show.
    EXPECT_FALSE(tab.multiClass().boxes()[11].enabled); // a secondary class for a start list
    tab.multiClass().setChecked(1, true);
    tab.multiClass().setChecked(2, true);
    tab.multiClassAccepted();
    EXPECT_EQ(tab.chosenClasses(), (QList<int>{1, 2}));
    // After acceptance the pick list begins with the multi-class entry and leaves out the
    // secondary class.
    EXPECT_EQ(tab.pickList().first(), QStringLiteral(" M\t>> Mehrere Klassen <<"));
    EXPECT_FALSE(tab.pickList().join(QLatin1Char('|')).contains(QStringLiteral("Jugend")));
}

TEST_F(DruckenTabTest, raceNumbersAreChecked)
{
    // Class 2 scores races 1 and 2: 16 is out of range and 4 is unscored, each clears the field
    // with its own message, and " 2" is trimmed and kept.
    chooseList(3, 131);
    typeClass(QStringLiteral("2"));
    typeRace(QStringLiteral("16"));
    EXPECT_EQ(tab.raceText(), QString());
    typeRace(QStringLiteral("4"));
    EXPECT_EQ(tab.raceText(), QString());
    typeRace(QStringLiteral(" 2"));
    EXPECT_EQ(tab.raceText(), QStringLiteral("2"));
    EXPECT_EQ(prompter.texts(),
              (QStringList{QStringLiteral("Eine ungültige Wettfahrt-Nr. wurde eingegeben! \rGültige Wettfahrt-Nrn. "
                                          "sind 1 bis 15 !"),
                           QStringLiteral("WARNUNG !\rDie Wettfahrt 4 wurde in der Funktion \"Wertung\" nicht "
                                          "gewertet.\rDie Wettfahrt, die für diese Ergebnisliste ausgewählt wird, "
                                          "muß auch in der Funktion \"Wertung\" markiert sein.")}));
}

TEST_F(DruckenTabTest, statusEndBlocksAndRemarkAreStoredWithTheClass)
{
    // Class 1 was built with Erg_Status 5, which the combo shows as index 0; combo and end-block
    // changes are written to the class row at once and mark the data as modified.
    typeClass(QStringLiteral("1"));
    EXPECT_EQ(tab.resultStatus(), 0); // stored 5 reads as "Vorl. Zwischen-Ergebnis"
    tab.ComboDrErgebnisChange(2);
    tab.ChBDrEndeClick(RaceTimes, true);
    tab.ChBDrEndeClick(Remark, true);
    EXPECT_EQ(classText(1, "Erg_Status"), QStringLiteral("2"));
    // DrProtokoll stores the checked end blocks of the class, here RaceTimes and Remark together
    // with WindAndCourse, which was checked from the start.
    EXPECT_EQ(classText(1, "DrProtokoll"), QStringLiteral("7"));
    EXPECT_TRUE(dm.isModified());

    // Switching classes loads the other class's settings, and switching back restores what was
    // stored for class 1.
    typeClass(QStringLiteral("2"));
    EXPECT_EQ(tab.resultStatus(), 0);
    EXPECT_FALSE(tab.endBlock(RaceTimes));
    typeClass(QStringLiteral("1"));
    EXPECT_EQ(tab.resultStatus(), 2);
    EXPECT_TRUE(tab.endBlock(Remark));

    // The remark: a warning when the 250th character is typed; stored with Übernehmen.
    ASSERT_TRUE(tab.visible().remark);
    // 249 characters pass silently and enable the remark buttons; the 250th character triggers the
    // limit message.
    tab.MemoDrHinweisChange(QString(249, QLatin1Char('x')));
    EXPECT_TRUE(tab.remarkButtonsEnabled());
    EXPECT_TRUE(prompter.texts().isEmpty());
    tab.MemoDrHinweisChange(QString(250, QLatin1Char('x')));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Sie haben für diesen Hinweis 250 Zeichen eingegeben.\r"
                                                           "Dies ist leider die maximal mögliche Anzahl!")});
    // Übernehmen writes the remark to KlHinweis and disables both buttons; Abbrechen after a new
    // edit restores the stored text.
    tab.BtnDrUebernehmenClick();
    EXPECT_FALSE(tab.remarkButtonsEnabled());
    EXPECT_EQ(classText(1, "KlHinweis"), QString(250, QLatin1Char('x')));
    tab.MemoDrHinweisChange(QStringLiteral("anders"));
    tab.BtnDrAbbrechenClick();
    EXPECT_EQ(tab.remark(), QString(250, QLatin1Char('x')));
}

TEST_F(DruckenTabTest, checkInFilterNeedsTheOption)
{
    // While the header option is off, the filter is refused and set back to 0; the header is read
    // on each change, so after CheckIn is set, value 2 is taken.
    chooseList(1, 12);
    tab.ComboDrCheckInChange(1);
    EXPECT_EQ(tab.checkInFilter(), 0);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Diese Auswahl von \"Segler drucken\" ist nur wirksam,\r"
                                                           "wenn unter Optionen das \"CheckIn-Kennzeichen\" "
                                                           "aktiviert wird!")});
    build.setHeader({{"CheckIn", true}});
    tab.ComboDrCheckInChange(2);
    EXPECT_EQ(tab.checkInFilter(), 2);
}

TEST_F(DruckenTabTest, receiptsAreOnTheEntriesTab)
{
    // Button 4 of group 1 prints nothing here: the tab stays on list 12 and shows one message
    // pointing elsewhere.
    tab.RBtnDrGruppeClick(1);
    tab.RBtnDrListeClick(4);
    EXPECT_EQ(tab.listType(), 12);
    ASSERT_EQ(prompter.texts().size(), 1);
    EXPECT_TRUE(prompter.texts().first().startsWith(QStringLiteral("Zum Drucken von Quittungen")));
}

TEST_F(DruckenTabTest, fileButtonsWriteEachChosenClassAfterItsSaveDialog)
{
    // Classes 1 and 2 come through the multi-class dialog, so each file button runs once per
    // class.
    typeClass(QStringLiteral("M"));
    tab.multiClass().setChecked(1, true);
    tab.multiClass().setChecked(2, true);
    tab.multiClassAccepted();
    ASSERT_TRUE(tab.textEnabled());
    ASSERT_TRUE(tab.htmlEnabled());
    // One save dialog per class, in class order, each proposing Erg_<class name>.txt; cancelling
    // the first skips only class 1, and the second name gets ".txt" appended.
    dialogs.queue(std::nullopt); // class 1: cancelled
    dialogs.queue(dir.filePath(QStringLiteral("Pirat-Ergebnis")));
    tab.BtnDrTextClick();
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Text-Datei Speichern unter..."));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("Text-Datei (*.txt)|*.txt"));
    EXPECT_EQ(dialogs.requests()[0].fileName, QStringLiteral("Erg_420er.txt"));
    EXPECT_EQ(dialogs.requests()[1].fileName, QStringLiteral("Erg_Pirat.txt"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Erg_420er.txt"))));
    QFile written(dir.filePath(QStringLiteral("Pirat-Ergebnis.txt")));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Pirat1"));

    // HTML: the folder of the last file is offered again, an existing file is asked about.
    dialogs.queue(dir.filePath(QStringLiteral("a.htm")));
    // The second dialog starts in the folder of the first file, the same name triggers the
    // overwrite question, and No keeps the page written for 420er.
    dialogs.queue(dir.filePath(QStringLiteral("a.htm")));
    prompter.queue(Answer::No);
    tab.BtnDrHtmlClick();
    EXPECT_EQ(dialogs.requests()[2].title, QStringLiteral("HTML-Datei Speichern unter..."));
    EXPECT_EQ(dialogs.requests()[3].folder, dir.path());
    EXPECT_EQ(prompter.texts().last(),
              QStringLiteral("Eine Datei mit diesem Namen existiert bereits!  Überschreiben?"));
    QFile page(dir.filePath(QStringLiteral("a.htm")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("420er")); // the first class's page stayed
}

TEST_F(DruckenTabTest, singleRaceListNeedsItsRace)
{
    // List 131 needs a race number: text and preview both stop with the same message before any
    // save dialog opens.
    chooseList(3, 131);
    typeClass(QStringLiteral("1"));
    tab.BtnDrTextClick();
    tab.BtnDrVorschauClick();
    EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!"),
                                             QStringLiteral("Bitte eine Wettfahrt-Nr. eingegeben!")}));
    EXPECT_TRUE(dialogs.requests().isEmpty());
}

TEST_F(DruckenTabTest, printingSaysItIsNotAvailableYetAfterTheRaceCountQuestion)
{
    // Class 1 has five scored races: the 4-race list asks, the 6-race list does not.
    typeClass(QStringLiteral("1"));
    // After the answer No to the race count question, the not-available message still follows.
    prompter.queue(Answer::No);
    tab.BtnDrVorschauClick();
    ASSERT_EQ(prompter.texts().size(), 2);
    EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("Der gewählte Listentyp ist für die Anzahl")));
    EXPECT_EQ(prompter.texts()[1], UnavailableReports::message());

    prompter.clear();
    // List 245 asks no race count question for class 1, and the copy count goes back to 1 after
    // printing.
    chooseList(4, 245);
    typeClass(QStringLiteral("1"));
    tab.setCopies(3);
    tab.BtnDrDruckenClick();
    EXPECT_EQ(prompter.texts(), QStringList{UnavailableReports::message()});
    EXPECT_EQ(tab.copies(), 1);
}

// "Ergebnisse veröffentlichen...": the chosen class, or every class when none is chosen, goes to
// the publisher with the folder picked (starting where the last publication went); a cancelled
// folder dialog publishes nothing.
TEST_F(DruckenTabTest, publishingHandsTheClassesAndFolderToThePublisher)
{
    // Test double that records each publish call and reports success.
    struct Recorder : PublishPort {
        bool publishInto(const QList<int>& classes, const QString& folder) override
        {
            calls.push_back({classes, folder});
            return true;
        }
        std::vector<std::pair<QList<int>, QString>> calls;
    } publisher;
    // Publishing needs a publisher; publishFolder is assignable, and the test uses it to set the
    // folder of the last publication.
    EXPECT_FALSE(tab.publishEnabled());
    tab.setPublisher(&publisher);
    EXPECT_TRUE(tab.publishEnabled());
    tab.publishFolder() = QStringLiteral("/web/alt");

    typeClass(QStringLiteral("2"));
    dialogs.queue(QStringLiteral("/web/neu"));
    tab.BtnDrVeroeffentlichenClick();
    ASSERT_EQ(publisher.calls.size(), 1u);
    EXPECT_EQ(publisher.calls[0].first, QList<int>{2});
    EXPECT_EQ(publisher.calls[0].second, QStringLiteral("/web/neu"));
    // The folder dialog opened in the old folder, and the chosen folder replaces it for next time.
    EXPECT_EQ(dialogs.requests().back().folder, QStringLiteral("/web/alt"));
    EXPECT_EQ(tab.publishFolder(), QStringLiteral("/web/neu"));

    // reset clears the chosen class, so the next publication covers every class in ascending
    // order, including class 3 without results and the secondary class 12.
    tab.reset();
    tab.BtnDrVeroeffentlichenClick(); // the dialog is cancelled
    EXPECT_EQ(publisher.calls.size(), 1u);
    dialogs.queue(QStringLiteral("/web/neu"));
    tab.BtnDrVeroeffentlichenClick();
    ASSERT_EQ(publisher.calls.size(), 2u);
    EXPECT_EQ(publisher.calls[1].first, (QList<int>{1, 2, 3, 12}));
}

} // namespace
