#pragma once

#include "output/OutputLabels.h"
#include "store/ClassSettings.h"
#include "store/Table.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace store {
class DataModule;
}

namespace output {

// The list types of the Drucken tab that have a file form.
namespace listtype {
inline constexpr int kEntryList = 12;
inline constexpr int kSingleRace = 131;
inline constexpr int kThreeRaces = 233;
inline constexpr int kFourRaces = 235;
inline constexpr int kFourRacesYardstick = 238;
inline constexpr int kTeamResults = 240;
inline constexpr int kSixRaces = 245;
inline constexpr int kFifteenRaces = 246;
inline constexpr int kCertificates = 248;
inline constexpr int kPrizeGiving = 249;
inline constexpr int kPress = 250;
} // namespace listtype

// Result status of a list ("&Ergebnis", stored per class in `Erg_Status`).
enum class ResultStatus { Preliminary = 0, Intermediate = 1, Final = 2 };
// "Drucken von ..." of the entry list.
enum class EntryColumns { ClubNames, BoatAndClasses, YardstickReason, OrcFactors };
// "Drucken ..." of the prize-giving and press lists.
enum class BoatSelection { All, FirstThird, FirstN };

// "Segler dr&ucken" of the check-in and entry lists.
enum class CheckInFilter { All = 0, WithCheckIn = 1, WithoutCheckIn = 2 };

// End blocks of a results list (`DrProtokoll`, the sum of the chosen ones).
enum EndBlock { WindAndCourse = 1, RaceTimes = 2, Remark = 4 };

// What the Drucken tab (or the batch tool) asks a writer for.
struct ListRequest {
    int listType = listtype::kFourRaces;
    int race = 0; // single-race list
    ResultStatus status = ResultStatus::Preliminary;
    int endBlocks = WindAndCourse;
    EntryColumns entryColumns = EntryColumns::ClubNames;
    BoatSelection boats = BoatSelection::All;
    int firstBoats = 1;
    bool withoutClubs = false;        // prize-giving list without club and DSV columns
    bool homeTown = false;            // press list with the helmsman's home town
    std::optional<Language> language; // instead of the regatta's `Sprache`
    int teamDiscards = 0;             // team list: "Streicher für Teamwertung", 0 to 3
    // The lists of the registration desk and the race committee.
    CheckInFilter checkIn = CheckInFilter::All;
    int pageColumns = 0;        // "&Spalten": 0 "Auto", else 1 to 3
    int emptyLines = 0;         // "&Leerzeilen"
    int finishRows = 0;         // "Max. Anzahl Boote für Zieleinlauf"
    QStringList receiptEntries; // the entries (keys) of the receipts
    // The result lists' line of the class's latest publication ("Veröffentlichung 2, vorläufig,
    // 13.12.2026 14:05", "nicht veröffentlicht"); filled by the list producer.
    QString publication;
};

// The print settings stored with a class: result status (`Erg_Status`, other values than 1 and 2
// are the preliminary status) and end blocks (`DrProtokoll`).
ResultStatus storedResultStatus(int value);
void loadClassPrintSettings(store::DataModule& dm, int classNumber, ListRequest& request);

// True for the list types that need a scoring run first.
constexpr bool isResultList(int listType)
{
    return listType >= 100;
}
// List types with a text form / an HTML form.
bool hasTextForm(int listType);
bool hasHtmlForm(int listType);

// One row of a table, read by field name.
struct Record {
    const store::TableDef* def = nullptr;
    store::Row row;

    bool isEmpty() const { return def == nullptr; }
    QString text(const char* field) const;
    double real(const char* field) const;
    int integer(const char* field) const;
    bool flag(const char* field) const;
};

// One person of a boat: helmsman (1), crew members 2 and 3 from the entry, 4 to 6 from `Crew`.
struct Person {
    QString lastName;
    QString firstName;
    QString birthYear;
    QString club;
    QString dsv;
};

// Which identity columns a list shows.
enum class IdColumn { Nationality, SailNumber, Name };

// Everything a writer reads of the open regatta, gathered once per class: the header, the class,
// its entries, crews, clubs and race protocols. The lists never move the editing views.
class ListContext {
public:
    ListContext(store::DataModule& dm, int classNumber, std::optional<Language> language = std::nullopt);

    const Record& header() const { return m_header; }
    const Record& klass() const { return m_class; }
    const store::ClassSetting& setting() const { return m_setting; }
    int classNumber() const { return m_classNumber; }
    const OutputLabels& labels() const { return m_labels; }
    QString label(int number) const { return m_labels.label(number); }
    bool english() const { return m_labels.english(); }

    // The entry and crew rows of a key (empty records when missing).
    const Record& entry(const QString& key) const;
    const Record& crew(const QString& key) const;
    // The entries of the class (primary or secondary), in the order of the entry lists.
    std::vector<const Record*> classEntries() const;
    // Full club name by club code (upper-cased) and DSV number; empty when none matches.
    QString clubName(const QString& code, const QString& dsv) const;
    // The race protocol of a race ("G1" row), empty when missing.
    const Record& protocol(int race) const;

    // Header options.
    bool option(const char* field) const { return m_header.flag(field); }
    bool extraName() const { return option("YachtNa_SNr") || option("ResB5"); }
    bool nameOnly() const { return option("YNameListe") || option("ResB6"); }
    std::vector<IdColumn> idColumns() const;
    QString idCaption(IdColumn column) const; // label 2, label 59, label 5 or "Rumpf-Nr"
    QString idValue(const Record& entry, IdColumn column) const;
    bool dsvShown() const { return !option("DSV"); }

    // Class settings.
    char scoringType() const; // Wert_Art
    bool kangaroo() const { return m_setting.kangaroo; }
    bool boatColumns() const { return scoringType() != 'K' || kangaroo(); }
    int persons() const { return std::clamp(m_setting.crewSize, 1, 6); }
    bool birthYear() const { return m_setting.birthYear; }
    bool groupScoring() const { return m_setting.groupScoring; }
    bool finalSeries() const { return m_setting.championshipFinal; }
    bool bonusPoints() const { return m_setting.pointsSystem.trimmed().toUpper() == QLatin1String("BPS"); }

    // Person n (1 to 6) of an entry; members 4 to 6 come from its crew row.
    Person person(const Record& entry, int n) const;
    // The name by the regatta's name rule (`NamenStrukt`).
    QString personName(const Person& person) const;

    // "Wertung: Klassen-Wertung", with the ranking-list prefix and factor suffix; the course length
    // of a time-on-distance race for the single-race list. words: "Yardstick" instead of label 31 and
    // "Yardstick/Strom" instead of label 32 (the HTML pages). finalKind: a final-series class says
    // "MO-Finale" (the lists that show the final series as such), else the kind of its scoring.
    QString scoringLine(int listType, int race, bool htmlWords, bool finalKind) const;
    QString pointsSystemLine() const;

private:
    int m_classNumber;
    store::ClassSetting m_setting;
    OutputLabels m_labels;
    Record m_header;
    Record m_class;
    QHash<QString, Record> m_entries;
    QHash<QString, Record> m_crews;
    std::map<int, Record> m_protocols;
    QHash<QString, QString> m_clubs; // "CODE\tDSV" -> name
    Record m_none;
};

// The name rule: 1 first name and last name, 2 last name and first name, 3 "last, first"; leading
// blanks removed; a single blank becomes empty.
QString personNameByRule(const QString& firstName, const QString& lastName, int rule);

// Control characters (also DEL and C1) and the characters that turn the direction of a text
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069): they do not show as what they do.
bool isHiddenCharacter(QChar c);

// "Erg_" / "Mel_" / "Urk_" + class name + extension; the characters a file name may not hold
// (" * / : < > ? \ |) become blanks, and so do the hidden characters above, so that a class name
// never names another folder nor shows a name other than the file's.
QString listFileName(int listType, const QString& className, const QString& extension);

// Fixed-point text with a comma; -1 stays "-1".
QString fixedText(double value, int decimals);
// Seconds as "hh:mm:ss"; empty for 0.
QString timeText(int seconds);

// The product banner line of the lists.
QString bannerLine();

} // namespace output
