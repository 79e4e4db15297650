// Builds the shipped sample regatta "Herbstpokal am Mustersee" in a scratch group, scores every
// class as the batch tool does and writes the group as a CSV exchange file:
//
//   cmake --build BUILD --target sample_regatta
//   BUILD/tools/sample_regatta data/sample/Beispiel.csv
//
// Every person, club and result is invented. The chance comes from a fixed seed and only from the
// raw numbers of the Mersenne twister (the standard distributions differ between libraries), so
// every run on every platform writes the same file.
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/ErrorReport.h"
#include "platform/Numbers.h"
#include "scoring/SeriesRun.h"
#include "scoring/core/GroupAssignment.h"
#include "scoring/core/TimeText.h"
#include "store/CsvExchange.h"
#include "store/DataModule.h"
#include "store/FinalSeriesSettings.h"
#include "store/Keys.h"

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

namespace {

using store::Row;
using store::Table;
using store::TableId;

// Every name table holds UTF-8 text with umlauts; a Latin-1 conversion would garble it.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// All chance of the sample comes from this one engine. Every call advances it, so the order of
// calls in build fixes every later value: an extra draw anywhere shifts all names, strengths and
// places after it.
class Dice {
public:
    explicit Dice(unsigned seed)
        : m_engine(seed)
    {}
    // Reduces the raw 32-bit output by modulo, giving 0 to n-1; e.g. below(3) yields 0, 1 or 2. n
    // must be positive.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<unsigned>(n)); }
    // Dividing by 2^32 keeps the result in [0, 1), never reaching 1.
    double unit() { return static_cast<double>(m_engine()) / 4294967296.0; }
    // Roughly normal around 0, standard deviation 0.5.
    double noise() { return unit() + unit() + unit() - 1.5; }
    // Walks from the back and swaps each position i-1 with a random index below i; e.g. for three
    // items, index 2 is swapped first with below(3). Empty and one-item vectors stay as they are.
    template <class T> void shuffle(std::vector<T>& items)
    {
        for (size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<size_t>(below(static_cast<int>(i)))]);
    }

private:
    std::mt19937 m_engine;
};

// One row of a table, every value normalised as the table stores it.
class RowBuilder {
public:
    // Starts with one default value per field; fields never set stay so in the inserted row.
    explicit RowBuilder(Table& table)
        : m_table(table)
        , m_row(static_cast<size_t>(table.def().fieldCount()))
    {}
    // An unknown field name throws logic_error with that name, so a misspelt column stops the tool
    // instead of writing nothing. Returns itself so that calls chain.
    RowBuilder& set(const char* field, const QVariant& value)
    {
        const int i = m_table.def().fieldIndex(QString::fromLatin1(field));
        if (i < 0)
            throw std::logic_error(field);
        m_row[static_cast<size_t>(i)] = store::normalizeValue(m_table.def().fields[static_cast<size_t>(i)], value);
        return *this;
    }
    void insert() { m_table.insert(m_row); }

private:
    Table& m_table;
    Row m_row;
};

QString clock(int seconds)
{
    return QString::fromStdString(scoring::timeTextOfSeconds(seconds));
}
// Keeps the first five characters of the time text, the hours and minutes of an hh:mm:ss value, as
// the protocol fields take them.
QString hoursMinutes(int seconds)
{
    return clock(seconds).left(5);
}
int secondsOf(const char* text)
{
    return scoring::secondsOfTimeText(text);
}

// ---- people and clubs ---------------------------------------------------------------------------

struct Club {
    // The abbreviation goes into StmClub/VschClub, dsv into StmDSV/VschDSV and town into
    // StmPLZOrt.
    const char* abbreviation;
    const char* dsv;
    const char* town;
};
// People::club draws among all six; the Opti B teams use only the first five, by i % 5.
constexpr Club kClubs[] = {
    {"SCMS", "T011", "12345 Musterstadt"}, {"SCN", "N001", "12389 Nordufer"},  {"YCW", "N042", "23456 Westhafen"},
    {"SVS", "S103", "34567 Stauseedorf"},  {"BSC", "B008", "45678 Binnensee"}, {"SVH", "H023", "56789 Hafenstedt"},
};
// Used only for the Danish Optimist entries, which also take nat "DEN".
constexpr Club kDanishClub = {"DEN", "DEN", "6000 Fjordby"};

// Shuffled once by People and handed out in order, so no surname repeats until all of them are
// used.
constexpr const char* kSurnames[] = {
    "Albers",    "Behrens",  "Bergmann",   "Böhm",    "Brandt",     "Busch",   "Claasen", "Dietrich", "Ebert",
    "Engel",     "Falk",     "Fischer",    "Franke",  "Gebhardt",   "Graf",    "Haas",    "Hahn",     "Hartmann",
    "Herzog",    "Jäger",    "Jansen",     "Kaiser",  "Keller",     "Kluge",   "Köhler",  "Kramer",   "Kühn",
    "Lange",     "Lindner",  "Lorenz",     "Maurer",  "Meyer",      "Möller",  "Naumann", "Otto",     "Peters",
    "Pfeiffer",  "Pohl",     "Reuter",     "Ritter",  "Roth",       "Sander",  "Schäfer", "Schmitt",  "Scholz",
    "Schreiber", "Seidel",   "Sommer",     "Stark",   "Stein",      "Thiele",  "Ulrich",  "Vogt",     "Vollmer",
    "Voß",       "Wagner",   "Weber",      "Wendt",   "Winkler",    "Witt",    "Wolff",   "Ziegler",  "Zimmermann",
    "Brückner",  "Dörr",     "Fröhlich",   "Gärtner", "Hübner",     "Krüger",  "Lüdtke",  "Martens",  "Nissen",
    "Oltmanns",  "Petersen", "Rademacher", "Sievers", "Tönnies",    "Uhlig",   "Wiese",   "Carstens", "Arndt",
    "Baumann",   "Bode",     "Dreyer",     "Eggers",  "Feldmann",   "Funke",   "Grote",   "Harms",    "Heinemann",
    "Iversen",   "Jacobs",   "Kruse",      "Lampe",   "Matthiesen", "Nagel",   "Ohlsen",  "Paulsen",  "Quast",
    "Rohde",     "Schulte",  "Steffens",   "Thomsen", "Unger",      "Vetter",  "Wulf",    "Bremer",   "Dammann",
    "Ehlers",    "Fuchs",    "Gerdes",     "Hansen",  "Janßen",     "Knudsen", "Lohmann", "Mertens",  "Neumann",
    "Prange",    "Reimers",  "Stolte",
};
constexpr const char* kYoungFirstNames[] = {
    "Anna",  "Ben",   "Clara",  "David",  "Emil",  "Finn",  "Greta", "Hannes", "Ida",   "Jakob", "Jonas",  "Karla",
    "Lea",   "Lukas", "Mara",   "Mats",   "Nele",  "Noah",  "Ole",   "Paula",  "Piet",  "Romy",  "Sophie", "Theo",
    "Tilda", "Tom",   "Wiebke", "Emma",   "Lina",  "Leon",  "Henri", "Frieda", "Malte", "Jette", "Moritz", "Marie",
    "Jan",   "Pia",   "Ronja",  "Smilla", "Bosse", "Merle", "Till",  "Lotta",  "Jule",  "Mika",  "Hanna",  "Fiete",
};
constexpr const char* kAdultFirstNames[] = {
    "Andreas", "Birgit", "Christian", "Dirk",   "Frank",  "Heike",  "Jens",     "Katrin", "Martin",  "Michael",
    "Petra",   "Ralf",   "Sabine",    "Stefan", "Thomas", "Ulrike", "Wolfgang", "Sven",   "Kerstin", "Holger",
    "Anja",    "Bernd",  "Claudia",   "Detlef", "Gesine", "Jörg",   "Maren",    "Olaf",   "Silke",   "Uwe",
};
// Indexed by i / 13 for the Optimist entries with i % 13 == 7, i.e. i = 7, 20 and 33 give rows 0,
// 1 and 2.
constexpr const char* kDanishNames[][2] = {{"Nielsen", "Mads"}, {"Jensen", "Freja"}, {"Madsen", "Asger"}};
// Drawn by chance for each entry, so a yacht name may repeat.
constexpr const char* kYachtNames[] = {
    "Flitzer",    "Seepferdchen",  "Libelle",     "Möwe",          "Nordwind",      "Seeadler",         "Wellenreiter",
    "Pirat",      "Blauer Blitz",  "Kleine Hexe", "Sturmvogel",    "Delphin",       "Krabbe",           "Schwalbe",
    "Kormoran",   "Flaute",        "Kaperfahrt",  "Luvgierig",     "Frische Brise", "Seestern",         "Hummel",
    "Wirbelwind", "Albatros",      "Sprotte",     "Butt",          "Qualle",        "Küstenkind",       "Regenbogen",
    "Tümmler",    "Meerkatze",     "Windspiel",   "Klabautermann", "Lütte Deern",   "Seebär",           "Robbe",
    "Wasserfloh", "Sausewind",     "Ankerlicht",  "Böenläufer",    "Schaumkrone",   "Fliegender Fisch", "Leuchtturm",
    "Brandung",   "Haubentaucher", "Zander",      "Brassen",       "Hecht",         "Wolkenjäger",
};

// year holds two digits; club points into the static club tables and is set by every People
// method.
struct Person {
    QString surname;
    QString firstName;
    QString year;
    const Club* club = nullptr;
};

// Hands out people without repeating a surname, first names and years by chance.
class People {
public:
    // The shuffle draws from the dice, so constructing People consumes numbers before any row is
    // built.
    explicit People(Dice& dice)
        : m_dice(dice)
    {
        for (const char* name : kSurnames)
            m_surnames << u(name);
        std::vector<QString> shuffled(m_surnames.begin(), m_surnames.end());
        m_dice.shuffle(shuffled);
        m_surnames = QStringList(shuffled.begin(), shuffled.end());
    }

    // Birth years from fromYear to toYear, both included.
    Person young(int fromYear, int toYear, const Club* club = nullptr)
    {
        return make(kYoungFirstNames, fromYear, toYear, club);
    }
    // Adults get birth years 58 to 99 of the last century.
    Person adult(const Club* club = nullptr) { return make(kAdultFirstNames, 58, 99, club); }
    // A younger crew member of the same family now and then.
    Person sibling(const Person& of, int fromYear, int toYear)
    {
        // young() still takes the next surname from the list before it is replaced, so a sibling
        // moves the surname counter like any other person.
        Person p = young(fromYear, toYear, of.club);
        p.surname = of.surname;
        return p;
    }
    // Consumes one draw each time it is called.
    const Club* club() { return &kClubs[m_dice.below(static_cast<int>(std::size(kClubs)))]; }

private:
    template <size_t N> Person make(const char* const (&firstNames)[N], int fromYear, int toYear, const Club* club)
    {
        Person p;
        // Wraps around with the modulo once every surname has been handed out.
        p.surname = m_surnames.at(m_next++ % m_surnames.size());
        p.firstName = u(firstNames[m_dice.below(static_cast<int>(N))]);
        // E.g. 2012 to 2015: below(4) gives 0 to 3, so the year is 2012 to 2015, kept as its last
        // two digits via % 100.
        p.year = store::keys::twoDigits((fromYear + m_dice.below(toYear - fromYear + 1)) % 100);
        // A random club is drawn, and a number consumed, only when no club is given.
        p.club = club ? club : this->club();
        return p;
    }

    Dice& m_dice;
    QStringList m_surnames;
    qsizetype m_next = 0;
};

// ---- classes, entries, results, protocols ---------------------------------------------------------

struct ClassDef {
    // The class number becomes KlNr and the key by which update and the runs find the class.
    int number;
    const char* name;
    char scoring;    // Wert_Art
    char resultType; // Erg_Art
    int crew;
    bool birthYears;
    char kind; // Kl_Art
    // Number of races; addClass writes that many '1' flags into Gewert_Wf and, for a clock-time
    // class, reads that many start times from days.
    int races;
    int discards;
    int details; // WeDetails
    const char* note;
    bool groupScoring = false; // GR_Wert
    bool finalSeries = false;  // ReserveB ("MO-F")
};

// One race of a class as the race office sailed it: day, start and the protocol's conditions.
struct RaceDay {
    // Written to both StartDatum and EndeDatum of the race's protocol.
    const char* date;
    const char* start; // "hh:mm:ss"
};

struct Boat {
    QString key;
    QString nat;
    QString sailNumber;
    // Drawn once in addEntry and used for every race: places are strength plus noise, times shrink
    // with strength.
    double strength = 0; // 0 weak ... 3 strong
    int yardstick = 100; // what its times are made of
};

// What happened to a boat in a race besides its finish: a code, Z-flag penalties, redress.
struct Incident {
    int race;
    // Through strengthOrder, rank 1 is the boat with the highest strength, so an incident hits a
    // boat chosen by its chance strength. The rank must not exceed the fleet size.
    int strengthRank; // 1 = the strongest boat of the class
    const char* code;
    // Written to ReserveS of the result row when above zero.
    int zfpCount = 0;
};

// Two boats crossing the line together: the boat at this place and the next one.
struct DeadHeat {
    int race;
    // A 1-based place: the boat in place+1 is given this place too.
    int place;
};

QString scoringText(char type)
{
    // Every type but 'Y' is written as the class scoring.
    return type == 'Y' ? QStringLiteral("Yardstick-Wertung") : QStringLiteral("Klassen-Wertung");
}
QString resultText(char type)
{
    switch (type) {
    case 'Z':
        return QStringLiteral("Gestoppte Zeit");
    case 'U':
        return QStringLiteral("Uhrzeit");
    default:
        // Covers 'R' and any other type.
        return QStringLiteral("Rangplatz");
    }
}

// Writes every row of the sample through the shared DataModule and Dice. m_finish carries the
// first and last finish of a timed class from timeResults to protocols, so for such a class
// timeResults must run first and protocols must get the same front boat.
class SampleBuilder {
public:
    SampleBuilder(store::DataModule& dm, Dice& dice)
        : m_dm(dm)
        , m_dice(dice)
        , m_people(dice)
    {}

    // Inserts the one header row; setHeader later edits the first row of this table, so header
    // must run before it.
    void header()
    {
        RowBuilder(m_dm.table(TableId::Regatta))
            .set("RegName", u("Herbstpokal am Mustersee"))
            .set("RegDatum", u("27.-28.09.2025"))
            .set("WfLeiter", u("Karl Sommerfeld"))
            .set("Schiedsrichter", true)
            .set("SchiedsrName", u("Ute Winterberg"))
            .set("Land", true)
            .set("LastLK", u("GER"))
            .set("YachtNa_SNr", false)
            .set("YNameListe", false)
            .set("IndYstK", false)
            .set("JGLang", false)
            .set("KombiWert", 1)
            .set("CheckIn", true)
            .set("MeldeKarte", true)
            .set("SegelAnw", false)
            .set("Wind", u("2"))
            .set("Bahn", u("2"))
            .set("NamenStrukt", u("1"))
            .set("NamenNeben", false)
            .set("MarginsErweit", false)
            .set("TopMargin", 0.0)
            .set("BottomMargin", 0.0)
            .set("Grafik", false)
            .set("GrafikName", u(",;"))
            .set("GrafikForm", u("1"))
            .set("GrupArt", 0)
            .set("GrupZahl", 0)
            .set("GrupPaare", 0)
            .set("GrupGoldZahl", 0)
            .set("GrupGoldKlNr", 0)
            .set("GrupSilberKlNr", 0)
            .set("GrupWfn", false)
            .set("DSV", false)
            .set("Sprache", u("Deutsch"))
            .set("HTM_KopfErweit", true)
            .set("HTM_Club", true)
            .set("HTM_ErgKl", true)
            .set("HTM_Veranst", true)
            .set("HTM_WFLTR", true)
            .set("HTM_Jury", true)
            .set("HTM_PktSyst", true)
            .set("HTM_WertArt", true)
            .set("ResB1", true)
            .set("ResB2", false)
            .set("RegBemerk", u("Beispielregatta mit erfundenen Teilnehmern und Vereinen."))
            .insert();
    }

    void addClass(const ClassDef& c, std::span<const RaceDay> days)
    {
        QString starts;
        // StartZeit holds fifteen 8-character times, one per race slot.
        for (int r = 1; r <= 15; ++r) {
            // Only clock-time and stop-watch classes keep start values; a stop-watch class starts at
            // offset zero.
            const bool timed = c.resultType == 'U' && r <= c.races;
            // E.g. Pirat ('U', four races): slots 1 to 4 take the starts of kPiratDays, slots 5 to
            // 15 "00:00:00"; a 'U' class must pass at least c.races days.
            starts += timed ? QString::fromLatin1(days[static_cast<size_t>(r - 1)].start) : QStringLiteral("00:00:00");
        }
        RowBuilder(m_dm.table(TableId::Klassen))
            .set("KlNr", c.number)
            .set("KlName", u(c.name))
            .set("Wert_Art", QString(QLatin1Char(c.scoring)))
            .set("W_Art", scoringText(c.scoring))
            .set("Erg_Art", QString(QLatin1Char(c.resultType)))
            .set("E_Art", resultText(c.resultType))
            .set("Pkt_System", QStringLiteral("LPS"))
            .set("RL_Wert", false)
            .set("Q_Fakt", 0.0)
            .set("Msch_St", QString::number(c.crew))
            .set("Jahrgang", c.birthYears)
            .set("Kl_Art", QString(QLatin1Char(c.kind)))
            .set("GR_Wert", c.groupScoring)
            .set("ReserveB", c.finalSeries)
            .set("Anz_Segler", 0)
            .set("ZtVersatz", QString(24, QLatin1Char('0')))
            .set("StartZeit", starts)
            .set("Gewert_Ok", QStringLiteral("N"))
            .set("Gewert_Wf", QString(c.races, QLatin1Char('1')).leftJustified(15, QLatin1Char('0')))
            .set("Anz_Strei", c.discards)
            .set("PrimWert", true)
            .set("Erg_Status", 2)
            .set("DrProtokoll", 1)
            .set("WeDetails", c.details)
            .set("ReserveS", 0)
            .set("KlHinweis", u(c.note))
            .insert();
    }

    // An entry of primary class pkl (and secondary class sk1 when not 0).
    Boat addEntry(int pkl, int sk1, const QString& nat, const QString& sailNumber, const Person& helm,
                  const Person* crew, const QString& boatType, int yardstick, double fee)
    {
        Boat b;
        b.nat = nat;
        b.sailNumber = sailNumber;
        b.key = store::keys::buildSSNr(sailNumber, nat, pkl);
        // Each entry consumes one draw for its strength, from 0 up to 3.
        b.strength = 3.0 * m_dice.unit();
        // The stored Ystck stays empty for 0, but times are still computed with 100.
        b.yardstick = yardstick > 0 ? yardstick : 100; // a class without handicap sails at 100
        RowBuilder row(m_dm.table(TableId::Segler));
        row.set("SSNr", b.key)
            .set("Nat", nat)
            .set("SNr", sailNumber)
            .set("YachtName", u(kYachtNames[m_dice.below(static_cast<int>(std::size(kYachtNames)))]))
            .set("StmName", helm.surname)
            .set("StmVName", helm.firstName)
            .set("StmJG", helm.year)
            .set("StmClub", u(helm.club->abbreviation))
            .set("StmDSV", u(helm.club->dsv))
            .set("Boot", boatType)
            .set("Ystck", yardstick > 0 ? QString::number(yardstick) : QString())
            .set("PKl", QString::number(pkl))
            .set("SK1", sk1 > 0 ? QString::number(sk1) : QString())
            .set("StGeld", fee)
            .set("ZArt", m_dice.below(3) == 0 ? QStringLiteral("B") : QStringLiteral("U"))
            .set("MeldeKarte", true)
            .set("SegelAnw", true)
            .set("CheckIn", true)
            .set("StmPLZOrt", u(helm.club->town))
            .set("ReserveS", 0);
        // Without a crew the Vsch fields keep their empty defaults.
        if (crew) {
            row.set("VschName", crew->surname)
                .set("VschVName", crew->firstName)
                .set("VschJG", crew->year)
                .set("VschClub", u(crew->club->abbreviation))
                .set("VschDSV", u(crew->club->dsv));
        }
        row.insert();
        return b;
    }

    // Results of a class scored by finishing place. Incidents without a place (every code but ZFP)
    // take the boat out of the finishing order; redress gets the average of the boat's other places.
    void rankResults(const std::vector<Boat>& boats, int races, std::span<const Incident> incidents,
                     std::span<const DeadHeat> deadHeats)
    {
        // byStrength[k] is the index of the boat with strength rank k+1.
        const std::vector<size_t> byStrength = strengthOrder(boats);
        // Indexed [boat][race] with slot 0 unused, so race numbers index directly; 0 means no
        // place.
        std::vector<std::vector<int>> places(boats.size(), std::vector<int>(static_cast<size_t>(races) + 1, 0));
        std::vector<std::vector<const Incident*>> events(boats.size(),
                                                         std::vector<const Incident*>(static_cast<size_t>(races) + 1));
        // A second incident for the same boat and race replaces the first.
        for (const Incident& i : incidents)
            events[byStrength[static_cast<size_t>(i.strengthRank - 1)]][static_cast<size_t>(i.race)] = &i;

        for (int r = 1; r <= races; ++r) {
            const auto ri = static_cast<size_t>(r);
            std::vector<std::pair<double, size_t>> order;
            for (size_t b = 0; b < boats.size(); ++b) {
                const Incident* e = events[b][ri];
                // A ZFP boat still sails and gets a place; every other code takes the boat out of
                // this race's order.
                if (e && qstrcmp(e->code, "ZFP") != 0)
                    continue;
                // One noise draw for each boat that sails, in boat order; a higher value finishes
                // ahead.
                order.emplace_back(boats[b].strength + 1.4 * m_dice.noise(), b);
            }
            // stable_sort keeps the lower boat index ahead on equal values.
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (size_t k = 0; k < order.size(); ++k) {
                int place = static_cast<int>(k) + 1;
                // E.g. {2, 6}: in race 2 the seventh boat is given place 6, so two boats share 6
                // and the next one has 8.
                for (const DeadHeat& d : deadHeats)
                    if (d.race == r && d.place + 1 == place)
                        place = d.place;
                places[order[k].second][ri] = place;
            }
        }

        for (size_t b = 0; b < boats.size(); ++b) {
            for (int r = 1; r <= races; ++r) {
                const auto ri = static_cast<size_t>(r);
                const Incident* e = events[b][ri];
                RowBuilder row = resultRow(boats[b], r);
                // Boats taken out of the race get no GesegRang, only their code.
                if (places[b][ri] > 0)
                    row.set("GesegRang", QString::number(places[b][ri]));
                if (e) {
                    row.set("DNF", u(e->code));
                    if (e->zfpCount > 0)
                        row.set("ReserveS", e->zfpCount);
                    if (qstrcmp(e->code, "RDG") == 0)
                        row.set("WiedgutPkt", averageOfOtherPlaces(places[b], r));
                }
                row.insert();
            }
        }
    }

    // Results of a class scored by time: a stop-watch reading from the start ('Z') or the clock time
    // at the finish ('U'). A boat's time is its corrected performance times its yardstick.
    void timeResults(const std::vector<Boat>& boats, char resultType, std::span<const RaceDay> days,
                     std::span<const int> baseSeconds, std::span<const Incident> incidents,
                     std::span<const DeadHeat> deadHeats)
    {
        const std::vector<size_t> byStrength = strengthOrder(boats);
        // The number of base times sets the number of races; days must hold at least as many
        // entries.
        const auto races = static_cast<int>(baseSeconds.size());
        for (int r = 1; r <= races; ++r) {
            const int start = secondsOf(days[static_cast<size_t>(r - 1)].start);
            std::vector<const Incident*> events(boats.size());
            for (const Incident& i : incidents)
                if (i.race == r)
                    events[byStrength[static_cast<size_t>(i.strengthRank - 1)]] = &i;
            std::vector<int> sailed(boats.size(), 0);
            std::vector<std::pair<double, size_t>> order;
            for (size_t b = 0; b < boats.size(); ++b) {
                // Any incident, ZFP included, leaves the boat without a time in this race.
                if (events[b])
                    continue;
                // Strength 3 makes a boat 7.5 % faster; e.g. base 4300 s, strength 2, noise 0
                // gives 4300 × 0.95 = 4085 s.
                const double corrected =
                    baseSeconds[static_cast<size_t>(r - 1)] * (1.0 - 0.025 * boats[b].strength + 0.03 * m_dice.noise());
                order.emplace_back(corrected, b);
                // The elapsed time is the corrected one scaled by the yardstick: 4085 s at
                // yardstick 110 is 4493.5, which lround makes 4494.
                sailed[b] = static_cast<int>(std::lround(corrected * boats[b].yardstick / 100.0));
            }
            for (const DeadHeat& d : deadHeats) {
                if (d.race != r)
                    continue;
                // Rebuilt per dead heat in boat order and sorted by elapsed time, so ties keep the
                // lower boat index first.
                std::vector<size_t> finish;
                for (const auto& [time, b] : order)
                    finish.push_back(b);
                std::stable_sort(finish.begin(), finish.end(),
                                 [&](size_t a, size_t b) { return sailed[a] < sailed[b]; });
                // The boat at 0-based index place, the (place+1)-th finisher, gets the time of the
                // one before; e.g. Pirat {3, 4} gives the fifth boat the fourth boat's time. place
                // must be below the number of finishers.
                sailed[finish[static_cast<size_t>(d.place)]] = sailed[finish[static_cast<size_t>(d.place - 1)]];
            }
            // 0 stands for no finisher yet, so the first finisher's time sets first.
            int first = 0;
            int last = 0;
            for (size_t b = 0; b < boats.size(); ++b) {
                RowBuilder row = resultRow(boats[b], r);
                if (events[b]) {
                    row.set("DNF", u(events[b]->code));
                } else {
                    // 'U' writes the clock time at the finish, start plus elapsed; 'Z' writes the
                    // elapsed time alone.
                    row.set("GestopZeit", clock(resultType == 'U' ? start + sailed[b] : sailed[b]));
                    first = first == 0 ? sailed[b] : std::min(first, sailed[b]);
                    last = std::max(last, sailed[b]);
                }
                row.insert();
            }
            // Keyed by the first boat of the fleet and the race; the values are clock seconds of
            // the first and last finish.
            m_finish[{boats.front().key, r}] = {start + first, start + last};
        }
    }

    // A valid protocol for every race; the times of the first and last boat come from the results of
    // a timed class, or are made up for a class scored by places.
    void protocols(int classNumber, const Boat& anyBoat, std::span<const RaceDay> days, double courseNm,
                   int minutesToFirst)
    {
        const char* directions[] = {"SW", "W-SW", "W", "W-NW", "NW"};
        for (size_t i = 0; i < days.size(); ++i) {
            const int race = static_cast<int>(i) + 1;
            const int start = secondsOf(days[i].start);
            // The made-up times are drawn even when m_finish replaces them below, so every class
            // consumes the same numbers whatever its type.
            int first = start + 60 * (minutesToFirst + m_dice.below(9));
            int end = first + 60 * (10 + m_dice.below(8));
            if (const auto it = m_finish.find({anyBoat.key, race}); it != m_finish.end()) {
                first = it->second.first;
                // For a timed class the first finish is taken from the results, and the race ends
                // 3 to 6 minutes after the last finisher.
                end = it->second.second + 60 * (3 + m_dice.below(4));
            }
            // Whole minutes from start to first finish; e.g. 1.8 nm sailed in 40 minutes gives a
            // mean speed of 1.8 / 40 × 60 = 2.7.
            const int minutes = first / 60 - start / 60;
            RowBuilder(m_dm.table(TableId::Wf))
                .set("KlWf", store::keys::buildKlWf(classNumber, QString::number(race), QLatin1Char('G'), 1))
                .set("KlNr", QString::number(classNumber))
                .set("WfNr", QString::number(race))
                .set("WfArt", u("Gültige Wf"))
                .set("StartDatum", u(days[i].date))
                .set("WfStart", hoursMinutes(start))
                .set("EndeDatum", u(days[i].date))
                .set("ZielErster", hoursMinutes(first))
                .set("WfEnde", hoursMinutes(end))
                .set("WindStaerke", QString::number(2 + m_dice.below(3)))
                .set("WindRichtung", u(directions[m_dice.below(5)]))
                .set("BahnLaenge", platform::numbers::formatFixed(courseNm, 1))
                .set("MGeschw", platform::numbers::formatFixed(courseNm / minutes * 60.0, 1))
                .insert();
        }
    }

    // A start that was abandoned before the race was sailed again.
    void abandonedStart(int classNumber, int race, const RaceDay& day, int entered, const char* remark)
    {
        // The abandoned start is written as a 20-minute race with every entered boat as both
        // entered and started.
        const int start = secondsOf(day.start);
        RowBuilder(m_dm.table(TableId::Wf))
            .set("KlWf", store::keys::buildKlWf(classNumber, QString::number(race), QLatin1Char('A'), 1))
            .set("KlNr", QString::number(classNumber))
            .set("WfNr", QString::number(race))
            .set("WfArt", u("Abgebrochen"))
            .set("StartDatum", u(day.date))
            .set("WfStart", hoursMinutes(start))
            .set("EndeDatum", u(day.date))
            .set("WfEnde", hoursMinutes(start + 20 * 60))
            .set("WindStaerke", QStringLiteral("1"))
            .set("WindRichtung", u("S-SW"))
            .set("SegGemeldet", QString::number(entered))
            .set("SegGestartet", QString::number(entered))
            .set("WfBemerkung", u(remark))
            .insert();
    }

    // The secondary class sails in the races of its primary class: the same protocols under its own key.
    void copyProtocols(int from, int to)
    {
        // Copies only the valid protocols of class from; an abandoned start stays with its own
        // class.
        Table& wf = m_dm.table(TableId::Wf);
        const auto& d = wf.def();
        const int key = d.fieldIndex(QStringLiteral("KlWf"));
        const int nr = d.fieldIndex(QStringLiteral("KlNr"));
        const int art = d.fieldIndex(QStringLiteral("WfArt"));
        // Collected first and inserted after the loop, so the table is not changed while its rows
        // are being walked.
        std::vector<Row> copies;
        for (const auto& [id, row] : wf.rows()) {
            if (row[static_cast<size_t>(nr)].toString() != QString::number(from) ||
                row[static_cast<size_t>(art)].toString() != u("Gültige Wf"))
                continue;
            Row copy = row;
            // Replaces the first two characters of the key with the target class number in two
            // digits and keeps the rest.
            copy[static_cast<size_t>(key)] =
                store::keys::twoDigits(to) + row[static_cast<size_t>(key)].toString().mid(2);
            copy[static_cast<size_t>(nr)] = QString::number(to);
            copies.push_back(std::move(copy));
        }
        for (Row& row : copies)
            wf.insert(std::move(row));
    }

    // Results of one race sailed in starting groups: each boat places within the class it sails in
    // (classOf, parallel to boats), and the result records that class as result entry does.
    void groupRace(const std::vector<Boat>& boats, const std::vector<int>& classOf, int race,
                   std::span<const Incident> incidents, bool recordClass = true)
    {
        const std::vector<size_t> byStrength = strengthOrder(boats);
        std::vector<const Incident*> events(boats.size());
        for (const Incident& i : incidents)
            if (i.race == race)
                events[byStrength[static_cast<size_t>(i.strengthRank - 1)]] = &i;
        // std::map orders the classes by number; each class's boats are ranked from 1 on their
        // own.
        std::map<int, std::vector<std::pair<double, size_t>>> orders;
        for (size_t b = 0; b < boats.size(); ++b)
            if (!events[b])
                orders[classOf[b]].emplace_back(boats[b].strength + 1.4 * m_dice.noise(), b);
        std::vector<int> places(boats.size(), 0);
        for (auto& [cls, order] : orders) {
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            for (size_t k = 0; k < order.size(); ++k)
                places[order[k].second] = static_cast<int>(k) + 1;
        }
        for (size_t b = 0; b < boats.size(); ++b) {
            RowBuilder row = resultRow(boats[b], race);
            if (places[b] > 0)
                row.set("GesegRang", QString::number(places[b]));
            if (events[b])
                row.set("DNF", u(events[b]->code));
            // The final-series races pass false, so no class is recorded in PKlGr.
            if (recordClass)
                row.set("PKlGr", QString::number(classOf[b]));
            row.insert();
        }
    }

    // Changes fields of a stored row, found by its key.
    void update(TableId table, const Row& key, std::initializer_list<std::pair<const char*, QVariant>> fields)
    {
        Table& t = m_dm.table(table);
        const auto id = t.findKey(key);
        // A missing row or an unknown field throws, so a wrong key stops the tool.
        if (!id)
            throw std::logic_error("row not found");
        Row row = *t.row(*id);
        for (const auto& [name, value] : fields) {
            const int i = t.def().fieldIndex(QString::fromLatin1(name));
            if (i < 0)
                throw std::logic_error(name);
            row[static_cast<size_t>(i)] = store::normalizeValue(t.def().fields[static_cast<size_t>(i)], value);
        }
        t.update(*id, std::move(row));
    }

    // The boats in the order of their series rank (GesamtRg) as the last run left it.
    std::vector<Boat> byRank(std::vector<Boat> boats) const
    {
        // Reads GesamtRg, which a scoring run must have written; every boat's key must be found.
        // Equal ranks keep the input order.
        const Table& segler = m_dm.table(TableId::Segler);
        const auto rank = static_cast<size_t>(segler.def().fieldIndex(QStringLiteral("GesamtRg")));
        const auto rankOf = [&](const Boat& b) { return segler.row(*segler.findKey({b.key}))->at(rank).toInt(); };
        std::stable_sort(boats.begin(), boats.end(),
                         [&](const Boat& a, const Boat& b) { return rankOf(a) < rankOf(b); });
        return boats;
    }

    // Changes fields of the regatta header.
    void setHeader(std::initializer_list<std::pair<const char*, QVariant>> fields)
    {
        Table& t = m_dm.table(TableId::Regatta);
        // The header row written by header() is the first row of the table.
        const auto& [id, stored] = *t.rows().begin();
        Row row = stored;
        for (const auto& [name, value] : fields) {
            const int i = t.def().fieldIndex(QString::fromLatin1(name));
            if (i < 0)
                throw std::logic_error(name);
            row[static_cast<size_t>(i)] = store::normalizeValue(t.def().fields[static_cast<size_t>(i)], value);
        }
        t.update(id, std::move(row));
    }

    People& people() { return m_people; }
    Dice& dice() { return m_dice; }

    // Public, so that the ILCA and Korsar steps can regroup these boats after each run; ilca and
    // ilcaClass must stay the same length and order.
    std::vector<Boat> ilca;     // the ILCA 6 fleet
    std::vector<int> ilcaClass; // the group class each ILCA 6 boat sails in now, parallel
    std::vector<Boat> korsar;   // the Korsar championship

private:
    RowBuilder resultRow(const Boat& boat, int race)
    {
        RowBuilder row(m_dm.table(TableId::Ergeb));
        // Wfx and Wf both get the race number, with the entry's nation and sail number copied in.
        row.set("SSNr", boat.key).set("Wfx", race).set("Wf", race).set("Nat", boat.nat).set("SNr", boat.sailNumber);
        return row;
    }

    static std::vector<size_t> strengthOrder(const std::vector<Boat>& boats)
    {
        std::vector<size_t> order(boats.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return boats[a].strength > boats[b].strength; });
        return order;
    }

    // Redress as the jury usually gives it: the average of the boat's places in its other races.
    static QString averageOfOtherPlaces(const std::vector<int>& places, int race)
    {
        // E.g. places 3, 5 and 0 (no place) in the other races: the 0 is skipped, so 8 / 2 = 4.0.
        // With no other place the redress is 1.0, written with one decimal.
        double sum = 0;
        int count = 0;
        for (size_t r = 1; r < places.size(); ++r) {
            if (static_cast<int>(r) != race && places[r] > 0) {
                sum += places[r];
                ++count;
            }
        }
        return platform::numbers::formatFixed(count > 0 ? sum / count : 1.0, 1);
    }

    store::DataModule& m_dm;
    Dice& m_dice;
    People m_people;
    std::map<std::pair<QString, int>, std::pair<int, int>> m_finish; // first and last finish by class boat and race
};

// ---- the regatta ----------------------------------------------------------------------------------

constexpr RaceDay kOptiDays[] = {{"27.09.25", "10:00:00"}, {"27.09.25", "11:10:00"}, {"27.09.25", "14:00:00"},
                                 {"28.09.25", "10:00:00"}, {"28.09.25", "11:05:00"}, {"28.09.25", "12:10:00"}};
// Race 2 starts at 12:05, after the start at 11:20 of k420Abandoned was abandoned.
constexpr RaceDay k420Days[] = {{"27.09.25", "10:10:00"},
                                {"27.09.25", "12:05:00"},
                                {"27.09.25", "14:10:00"},
                                {"28.09.25", "10:10:00"},
                                {"28.09.25", "11:25:00"}};
constexpr RaceDay k420Abandoned = {"27.09.25", "11:20:00"};
constexpr RaceDay kYardstickDays[] = {
    {"27.09.25", "10:30:00"}, {"27.09.25", "14:30:00"}, {"28.09.25", "10:30:00"}, {"28.09.25", "12:40:00"}};
constexpr RaceDay kPiratDays[] = {
    {"27.09.25", "10:40:00"}, {"27.09.25", "14:40:00"}, {"28.09.25", "10:40:00"}, {"28.09.25", "12:50:00"}};

constexpr RaceDay kIlcaDays[] = {{"27.09.25", "10:20:00"}, {"27.09.25", "11:30:00"}, {"27.09.25", "14:20:00"},
                                 {"27.09.25", "15:30:00"}, {"28.09.25", "10:20:00"}, {"28.09.25", "11:40:00"}};
constexpr RaceDay kKorsarDays[] = {{"27.09.25", "10:50:00"},
                                   {"27.09.25", "13:00:00"},
                                   {"27.09.25", "15:00:00"},
                                   {"28.09.25", "10:50:00"},
                                   {"28.09.25", "13:15:00"}};

// Six races with one discard; ranked by place, with a birth year for each sailor.
constexpr ClassDef kOptimist = {1,
                                "Optimist A",
                                'K',
                                'R',
                                1,
                                true,
                                'P',
                                6,
                                1,
                                1,
                                "Preise für die ersten drei Plätze.\r\nSiegerehrung am Sonntag um 16:30 Uhr "
                                "im Clubhaus."};
constexpr ClassDef k420 = {2,
                           "420er",
                           'K',
                           'R',
                           2,
                           true,
                           'P',
                           5,
                           1,
                           1,
                           "Die 2. Wettfahrt wurde nach einem abgebrochenen Start neu gestartet."};
constexpr ClassDef k420Youth = {3,
                                "420er U17",
                                'K',
                                'R',
                                2,
                                true,
                                'S',
                                5,
                                1,
                                1,
                                "Wertung aus dem Feld der 420er (Primärklasse), Mannschaften bis 16 Jahre."};
// WeDetails combines the three bit values 2, 4 and 8, i.e. 14; the results are stop-watch times
// ('Z') corrected by yardstick.
constexpr ClassDef kYardstick = {4,
                                 "Yardstick-Jollen",
                                 'Y',
                                 'Z',
                                 2,
                                 false,
                                 'P',
                                 4,
                                 1,
                                 2 | 4 | 8,
                                 "Yardstick-Zahlen nach der Liste des Veranstalters."};
// Clock-time class ('U') with four races and no discard.
constexpr ClassDef kPirat = {5, "Pirat", 'K', 'U', 2, false, 'P', 4, 0, 4, "Gezeitet nach Uhrzeit."};

// ILCA 6: sixty boats in two starting groups (classes 6 and 7) with their overall result in
// class 8; new groups after race 2, gold and silver final runs in races 5 and 6.
constexpr ClassDef kIlcaGroup1 = {6,
                                  "ILCA 6 Gruppe 1 - Gold",
                                  'K',
                                  'R',
                                  1,
                                  false,
                                  'P',
                                  6,
                                  1,
                                  1,
                                  "Gruppe 1 bis zur 4. Wettfahrt, danach Goldgruppe (30 Boote).",
                                  true};
constexpr ClassDef kIlcaGroup2 = {7,
                                  "ILCA 6 Gruppe 2 - Silber",
                                  'K',
                                  'R',
                                  1,
                                  false,
                                  'P',
                                  6,
                                  1,
                                  1,
                                  "Gruppe 2 bis zur 4. Wettfahrt, danach Silbergruppe (ab Platz 31).",
                                  true};
constexpr ClassDef kIlcaOverall = {8,
                                   "ILCA 6 Gesamt",
                                   'K',
                                   'R',
                                   1,
                                   false,
                                   'S',
                                   6,
                                   1,
                                   1,
                                   "Summe aller Wettfahrten beider Gruppen. Die Plätze der Finalläufe zeigen die "
                                   "Listen Gold (1-30) und Silber (ab 31).",
                                   true};
// The first thirty of the overall ranking after race 4 go to class 6, the rest to class 7.
constexpr int kIlcaGoldBoats = 30;

// Korsar: a championship of twenty crews with four qualification races (class 9), the final of
// the ten best (class 10, race 5 with double points), the fleet final of the others (class 11)
// and the overall result (class 12).
constexpr ClassDef kKorsarQuali = {
    9, "Korsar Qualifikation", 'K', 'R', 2, false, 'P', 4, 1, 1, "Qualifikation der Meisterschaft.", false, true};
constexpr ClassDef kKorsarFinal = {10,
                                   "Korsar Finale",
                                   'K',
                                   'R',
                                   2,
                                   false,
                                   'P',
                                   5,
                                   1,
                                   1,
                                   "Finale der zehn besten Boote: Punkte der Finalwettfahrt x 2.",
                                   false,
                                   true};
constexpr ClassDef kKorsarFleet = {
    11,  "Korsar Flotte", 'K', 'R', 2, false, 'P', 5, 1, 1, "Flottenfinale: Punkte x 2 + 20, Plätze ab 11.", false,
    true};
constexpr ClassDef kKorsarOverall = {12,
                                     "Korsar Meisterschaft",
                                     'K',
                                     'R',
                                     2,
                                     false,
                                     'S',
                                     5,
                                     1,
                                     1,
                                     "Gesamtergebnis der Meisterschaft mit Finale.",
                                     false,
                                     true};
// The ten best of the qualification ranking sail the final in class 10, the others sail in class
// 11.
constexpr int kKorsarFinalBoats = 10;

// Strength ranks up to 58 of the sixty ILCA boats; race 6 takes two boats out.
constexpr Incident kIlcaIncidents[] = {{1, 44, "OCS"}, {2, 13, "DNF"}, {3, 51, "DNS"}, {4, 27, "DSQ"},
                                       {5, 8, "BFD"},  {6, 58, "DNC"}, {6, 33, "DNF"}};
constexpr Incident kKorsarIncidents[] = {{2, 15, "DNF"}, {3, 4, "OCS"}};
constexpr DeadHeat kKorsarDeadHeats[] = {{1, 7}};

// The Optimist fleet: codes of every kind, a dead heat, redress and a Z-flag penalty.
constexpr Incident kOptiIncidents[] = {
    {1, 17, "OCS"}, {1, 33, "DNS"}, {2, 6, "DNF"},  {2, 29, "DNF"}, {3, 12, "DSQ"}, {3, 4, "RDG"}, {4, 3, "ZFP", 1},
    {4, 22, "BFD"}, {5, 38, "DNC"}, {5, 15, "RAF"}, {6, 38, "DNC"}, {6, 26, "DNF"}, {6, 9, "DNE"},
};
// Each pair is race and place, as DeadHeat reads them.
constexpr DeadHeat kOptiDeadHeats[] = {{2, 6}, {5, 11}};
constexpr Incident k420Incidents[] = {{1, 11, "OCS"}, {3, 5, "DNF"}, {4, 14, "DNS"}, {5, 2, "DSQ"}};
constexpr Incident kYardstickIncidents[] = {{2, 8, "DNF"}, {3, 11, "DNS"}};
// Base seconds of races 1 to 4; their count sets the number of races timeResults writes.
constexpr int kYardstickBase[] = {4300, 4500, 4100, 3900};
constexpr Incident kPiratIncidents[] = {{2, 7, "DNF"}};
constexpr int kPiratBase[] = {3500, 3700, 3400, 3300};
constexpr DeadHeat kPiratDeadHeats[] = {{3, 4}};

// type goes into Boot, yardstick into Ystck; twoPerson decides whether the drawn crew is entered.
struct YardstickBoat {
    const char* type;
    int yardstick;
    const char* sailNumber;
    bool twoPerson;
};
constexpr YardstickBoat kYardstickFleet[] = {
    {"Korsar", 103, "1873", true},
    {"470", 103, "6112", true},
    {"Flying Dutchman", 96, "237", true},
    {"505", 98, "8821", true},
    {"Finn Dinghy (Carbonmast)", 110, "972", false},
    {"ILCA 7", 112, "205113", false},
    {"Laser Radial", 116, "187004", false},
    {"Europe", 118, "1404", false},
    {"O-Jolle", 114, "811", false},
    {"Zugvogel", 110, "433", true},
    {"Contender", 106, "573", false},
    {"Pirat GFK", 110, "4467", true},
};

// Opti B: a team scoring of five club teams (the Drucken tab's team list), and a handicap fleet
// that sails a kangaroo start (its start list is made by "Känguruh-Startliste erstellen...").
constexpr ClassDef kOptiTeams = {
    13, "Opti B Teams", 'K', 'R', 1, true, 'P', 4, 1, 1, "Teamwertung der Vereine: je Team zählen die besten Boote."};
constexpr ClassDef kKangaroo = {14,
                                "Känguruh-Jollen",
                                'K',
                                'R',
                                2,
                                false,
                                'P',
                                2,
                                0,
                                1,
                                "Verfolgungsstart nach Yardstick: wer zuerst ankommt, gewinnt."};
constexpr RaceDay kKangarooDays[] = {{"27.09.25", "15:40:00"}, {"28.09.25", "13:30:00"}};
constexpr YardstickBoat kKangarooFleet[] = {
    {"Europe", 118, "1377", false},   {"Laser Radial", 116, "190412", false},
    {"O-Jolle", 114, "902", false},   {"Zugvogel", 110, "512", true},
    {"Pirat GFK", 110, "4380", true}, {"Finn Dinghy", 110, "88", false},
    {"Contender", 106, "611", false}, {"470", 103, "5790", true},
};

// Opti B: twenty-four boats, twenty-two of them in five club teams of four or five boats.
// The kangaroo fleet: eight dinghies, three of them with the same yardstick.
void buildTeamsAndKangaroo(SampleBuilder& s)
{
    People& people = s.people();
    // Only the first four Opti days are used, matching the four races of the class.
    s.addClass(kOptiTeams, std::span(kOptiDays).first(4));
    // Changed on the stored class row after addClass, which writes ReserveS as 0.
    s.update(TableId::Klassen, {kOptiTeams.number}, {{"ReserveS", 1}});
    std::vector<Boat> optis;
    for (int i = 0; i < 24; ++i) {
        // i % 5 deals the boats out over the first five clubs in turn, one team per club.
        const Club* club = &kClubs[i % 5];
        const Boat b = s.addEntry(kOptiTeams.number, 0, QStringLiteral("GER"), QString::number(13000 + 17 * i),
                                  people.young(2013, 2016, club), nullptr, QStringLiteral("Optimist"), 0, 25);
        // Boats 0 to 21 get Tage 1 to 5 by i % 5; boats 22 and 23 keep none.
        if (i < 22)
            s.update(TableId::Segler, {b.key}, {{"Tage", QString::number(i % 5 + 1)}});
        optis.push_back(b);
    }
    s.rankResults(optis, kOptiTeams.races, {}, {});
    s.protocols(kOptiTeams.number, optis.front(), std::span(kOptiDays).first(4), 1.8, 38);

    s.addClass(kKangaroo, kKangarooDays);
    // Replaces the scoring text addClass wrote for a 'K' class.
    s.update(TableId::Klassen, {kKangaroo.number}, {{"W_Art", u("Känguruh-Start")}});
    std::vector<Boat> fleet;
    for (const YardstickBoat& y : kKangarooFleet) {
        const Person helm = people.adult();
        // The crew is drawn even for single-handed boats, so every boat consumes the same numbers.
        const Person crew = people.adult(helm.club);
        fleet.push_back(s.addEntry(kKangaroo.number, 0, QStringLiteral("GER"), u(y.sailNumber), helm,
                                   y.twoPerson ? &crew : nullptr, u(y.type), y.yardstick, 30));
    }
    s.rankResults(fleet, kKangaroo.races, {}, {});
    s.protocols(kKangaroo.number, fleet.front(), kKangarooDays, 4.0, 70);
}

// The order of calls fixes the sequence of dice draws; moving or adding a call changes every value
// drawn after it.
void build(SampleBuilder& s)
{
    People& people = s.people();
    Dice& dice = s.dice();
    s.header();
    s.addClass(kOptimist, kOptiDays);
    s.addClass(k420, k420Days);
    s.addClass(k420Youth, k420Days);
    s.addClass(kYardstick, kYardstickDays);
    s.addClass(kPirat, kPiratDays);
    s.addClass(kIlcaGroup1, kIlcaDays);
    s.addClass(kIlcaGroup2, kIlcaDays);
    s.addClass(kIlcaOverall, kIlcaDays);
    s.addClass(kKorsarQuali, kKorsarDays);
    s.addClass(kKorsarFinal, kKorsarDays);
    s.addClass(kKorsarFleet, kKorsarDays);
    s.addClass(kKorsarOverall, kKorsarDays);

    // Optimist A: forty boats, three of them from Denmark.
    std::vector<Boat> optis;
    std::vector<int> used;
    // Redraws until the number is unused, keeping the forty Opti sail numbers (1000 to 12999)
    // distinct.
    for (int i = 0; i < 40; ++i) {
        int number = 0;
        do
            number = 1000 + dice.below(12000);
        while (std::find(used.begin(), used.end(), number) != used.end());
        used.push_back(number);
        const bool danish = i % 13 == 7;
        // A helm is drawn even for a Danish boat, keeping the draws in step, and then its names
        // and club are replaced.
        Person helm = people.young(2012, 2015);
        QString nat = QStringLiteral("GER");
        if (danish) {
            const auto& name = kDanishNames[i / 13];
            helm.surname = u(name[0]);
            helm.firstName = u(name[1]);
            helm.club = &kDanishClub;
            nat = QStringLiteral("DEN");
        }
        optis.push_back(
            s.addEntry(1, 0, nat, QString::number(number), helm, nullptr, QStringLiteral("Optimist"), 0, 25));
    }

    // 420er: sixteen two-person crews; the younger ones also sail in the secondary class U17.
    std::vector<Boat> fours;
    for (int i = 0; i < 16; ++i) {
        // Odd i plus i == 4 gives nine youth crews, which also enter class 3 through SK1.
        const bool youth = i % 2 == 1 || i == 4;
        const Person helm = youth ? people.young(2009, 2010) : people.young(2005, 2008);
        // Crews of i = 0, 5, 10 and 15 are siblings of their helm.
        const Person crew = i % 5 == 0
                                ? people.sibling(helm, 2009, 2011)
                                : (youth ? people.young(2009, 2011, helm.club) : people.young(2005, 2009, helm.club));
        // 37-number steps with an offset below 30 keep the sixteen sail numbers distinct without a
        // check.
        fours.push_back(s.addEntry(2, youth ? 3 : 0, QStringLiteral("GER"),
                                   QString::number(53100 + 37 * i + dice.below(30)), helm, &crew, QStringLiteral("420"),
                                   0, 40));
    }

    // The yardstick fleet: dinghies of many types, single- and two-handed.
    std::vector<Boat> yardstick;
    for (const YardstickBoat& y : kYardstickFleet) {
        const Person helm = people.adult();
        const Person crew = people.adult(helm.club);
        yardstick.push_back(s.addEntry(4, 0, QStringLiteral("GER"), u(y.sailNumber), helm,
                                       y.twoPerson ? &crew : nullptr, u(y.type), y.yardstick, 45));
    }

    // Pirat: ten boats timed by the clock.
    std::vector<Boat> pirats;
    for (int i = 0; i < 10; ++i) {
        const Person helm = people.adult();
        const Person crew = i % 3 == 0 ? people.sibling(helm, 2006, 2010) : people.adult(helm.club);
        // 53-number steps with an offset below 50 keep the ten sail numbers distinct.
        pirats.push_back(s.addEntry(5, 0, QStringLiteral("GER"), QString::number(4100 + 53 * i + dice.below(50)), helm,
                                    &crew, QStringLiteral("Pirat GFK"), 0, 45));
    }

    // ILCA 6: the first split deals the boats out by their qualification rank.
    std::vector<int> used6;
    for (int i = 0; i < 60; ++i) {
        int number = 0;
        do
            number = 200000 + dice.below(20000);
        while (std::find(used6.begin(), used6.end(), number) != used6.end());
        used6.push_back(number);
        const int group = kIlcaGroup1.number - 1 + scoring::meanderGroup(i, 2);
        s.ilca.push_back(s.addEntry(group, kIlcaOverall.number, QStringLiteral("GER"), QString::number(number),
                                    people.young(2004, 2009), nullptr, QStringLiteral("ILCA 6"), 0, 35));
        // QualRg records i + 1, the order in which the boats were dealt to the two starting
        // groups.
        s.update(TableId::Segler, {s.ilca.back().key}, {{"QualRg", i + 1}});
        s.ilcaClass.push_back(group);
    }

    // Korsar: twenty crews in the qualification class.
    for (int i = 0; i < 20; ++i) {
        const Person helm = people.adult();
        const Person crew = people.adult(helm.club);
        // 41-number steps with an offset below 40 keep the twenty sail numbers distinct.
        s.korsar.push_back(s.addEntry(kKorsarQuali.number, 0, QStringLiteral("GER"),
                                      QString::number(6500 + 41 * i + dice.below(40)), helm, &crew,
                                      QStringLiteral("Korsar"), 0, 50));
    }

    s.rankResults(optis, kOptimist.races, kOptiIncidents, kOptiDeadHeats);
    s.rankResults(fours, k420.races, k420Incidents, {});
    s.timeResults(yardstick, 'Z', kYardstickDays, kYardstickBase, kYardstickIncidents, {});
    s.timeResults(pirats, 'U', kPiratDays, kPiratBase, kPiratIncidents, kPiratDeadHeats);

    s.protocols(1, optis.front(), kOptiDays, 1.8, 38);
    s.abandonedStart(2, 2, k420Abandoned, static_cast<int>(fours.size()),
                     "Abbruch nach starker Winddrehung, Neustart um 12:05 Uhr.");
    s.protocols(2, fours.front(), k420Days, 2.6, 34);
    s.copyProtocols(2, 3);
    s.protocols(4, yardstick.front(), kYardstickDays, 5.4, 0);
    s.protocols(5, pirats.front(), kPiratDays, 4.2, 0);

    // Only races 1 and 2 are sailed here; races 3 to 6 follow after scoring runs in
    // sailTheSplitsAndTheFinal.
    for (int r = 1; r <= 2; ++r)
        s.groupRace(s.ilca, s.ilcaClass, r, kIlcaIncidents);
    s.protocols(kIlcaGroup1.number, s.ilca.front(), kIlcaDays, 2.4, 36);
    s.protocols(kIlcaGroup2.number, s.ilca.back(), kIlcaDays, 2.4, 36);
    // The overall class copies the protocols of group 1 under its own number.
    s.copyProtocols(kIlcaGroup1.number, kIlcaOverall.number);
    s.rankResults(s.korsar, kKorsarQuali.races, kKorsarIncidents, kKorsarDeadHeats);
    // Protocols for all five Korsar days are written under the final class and then copied to the
    // other three championship classes.
    s.protocols(kKorsarFinal.number, s.korsar.front(), kKorsarDays, 3.1, 40);
    for (const int k : {kKorsarQuali.number, kKorsarFleet.number, kKorsarOverall.number})
        s.copyProtocols(kKorsarFinal.number, k);
    // The statuses as the Wertung tab leaves them before the first runs: races 1 and 2 of the
    // groups, taken as fixed by the overall class.
    for (const int k : {kIlcaGroup1.number, kIlcaGroup2.number})
        s.update(TableId::Klassen, {k}, {{"Gewert_Wf", QStringLiteral("110000000000000")}, {"Anz_Strei", 0}});
    s.update(TableId::Klassen, {kIlcaOverall.number},
             {{"Gewert_Wf", QStringLiteral("220000000000000")}, {"Anz_Strei", 0}});
    for (const int k : {kKorsarFinal.number, kKorsarFleet.number, kKorsarOverall.number})
        s.update(TableId::Klassen, {k}, {{"Gewert_Wf", QString(15, QLatin1Char('0'))}});

    // Last, so that the chance of the classes above stays as it was.
    buildTeamsAndKangaroo(s);
}

// Writes the rows of one step in one transaction.
template <class F> void inTransaction(store::DataModule& dm, F&& step)
{
    // Every group table takes part, so each step of the splits is written in one transaction.
    std::vector<Table*> tables;
    for (const TableId id : store::DataModule::groupTables())
        tables.push_back(&dm.table(id));
    store::Transaction tx(tables);
    step();
    tx.commit();
}

// What the Gruppen and Finale tabs do between the races, with the runs that lead to each step.
bool sailTheSplitsAndTheFinal(SampleBuilder& s, store::DataModule& dm, scoring::SeriesRun& run)
{
    // Recounts the entries and reloads the class settings with the run's final-series settings;
    // needed after each data change so the next run sees the new groups.
    const auto reload = [&dm, &run] {
        dm.recountEntries();
        dm.classSettings().load(dm.Klass(), run.finalSeries());
    };
    const int g1 = kIlcaGroup1.number;
    const int g2 = kIlcaGroup2.number;
    const int overall = kIlcaOverall.number;
    // The grouping fields are set in the header before the first run of the overall class.
    inTransaction(dm, [&] { s.setHeader({{"GrupArt", 1}, {"GrupZahl", 2}}); });
    reload();
    // New groups after race 2: the overall ranking dealt out again, races 1 and 2 fixed.
    if (!run.batch(overall).scored())
        return false;
    inTransaction(dm, [&] {
        // The ranking of the overall class after races 1 and 2 decides the new groups.
        const std::vector<Boat> ranked = s.byRank(s.ilca);
        for (size_t i = 0; i < ranked.size(); ++i) {
            const int group = g1 - 1 + scoring::meanderGroup(static_cast<int>(i), 2);
            s.update(TableId::Segler, {ranked[i].key}, {{"PKl", QString::number(group)}});
            // ranked is a reordered copy, so the boat is looked up by key to keep ilcaClass
            // parallel to ilca.
            for (size_t b = 0; b < s.ilca.size(); ++b)
                if (s.ilca[b].key == ranked[i].key)
                    s.ilcaClass[b] = group;
        }
        for (int r = 3; r <= 4; ++r)
            s.groupRace(s.ilca, s.ilcaClass, r, kIlcaIncidents);
        for (const int k : {g1, g2})
            s.update(TableId::Klassen, {k}, {{"Gewert_Wf", QStringLiteral("221100000000000")}});
        s.update(TableId::Klassen, {overall}, {{"Gewert_Wf", QStringLiteral("222200000000000")}});
    });
    reload();
    // Final runs after race 4: the best thirty sail for gold, the others for silver.
    if (!run.batch(overall).scored())
        return false;
    inTransaction(dm, [&] {
        const std::vector<Boat> ranked = s.byRank(s.ilca);
        for (size_t i = 0; i < ranked.size(); ++i) {
            // Places 1 to 30 of the ranking after race 4 go to class 6, the others to class 7.
            const int group = static_cast<int>(i) < kIlcaGoldBoats ? g1 : g2;
            s.update(TableId::Segler, {ranked[i].key}, {{"PKl", QString::number(group)}});
            for (size_t b = 0; b < s.ilca.size(); ++b)
                if (s.ilca[b].key == ranked[i].key)
                    s.ilcaClass[b] = group;
        }
        s.setHeader({{"GrupArt", 3}, {"GrupGoldZahl", kIlcaGoldBoats}, {"GrupGoldKlNr", g1}, {"GrupSilberKlNr", g2}});
        for (int r = 5; r <= 6; ++r)
            s.groupRace(s.ilca, s.ilcaClass, r, kIlcaIncidents);
        for (const int k : {g1, g2})
            s.update(TableId::Klassen, {k}, {{"Gewert_Wf", QStringLiteral("222211000000000")}, {"Anz_Strei", 1}});
        s.update(TableId::Klassen, {overall}, {{"Gewert_Wf", QStringLiteral("222222000000000")}, {"Anz_Strei", 1}});
    });

    // The championship: the qualification scored, then the final planned and taken over.
    const int quali = kKorsarQuali.number;
    // Set before the reload, which passes the run's final-series settings on to the class
    // settings.
    run.setQualificationClass(quali);
    reload();
    if (!run.batch(quali).scored())
        return false;
    store::FinalSeriesSettings fs;
    fs.finalRace = 5;
    fs.multiplier = 2.0f;
    fs.finalBoats = kKorsarFinalBoats;
    fs.fleetGroups = 1;
    fs.finalClass = kKorsarFinal.number;
    // Three fleet classes fit; only the first is used, with one fleet group.
    fs.fleetClasses = {kKorsarFleet.number, 0, 0};
    fs.overallClass = kKorsarOverall.number;
    inTransaction(dm, [&] {
        // The planning flag stays off: while it is on, no class without the final-series mark
        // could be scored, and the sample has many.
        s.setHeader({{"ResA20", fs.pack()}});
        const std::vector<Boat> ranked = s.byRank(s.korsar);
        std::vector<Boat> finalists;
        std::vector<Boat> fleet;
        for (size_t i = 0; i < ranked.size(); ++i) {
            // The first ten of the qualification ranking sail the final; every boat also enters
            // the overall class through SK1.
            const bool final = static_cast<int>(i) < fs.finalBoats;
            (final ? finalists : fleet).push_back(ranked[i]);
            s.update(TableId::Segler, {ranked[i].key},
                     {{"PKl", QString::number(final ? fs.finalClass : fs.fleetClasses[0])},
                      {"SK1", QString::number(fs.overallClass)}});
        }
        const std::vector<int> finalClass(finalists.size(), fs.finalClass);
        const std::vector<int> fleetClass(fleet.size(), fs.fleetClasses[0]);
        // Race 5 only, without incidents and without recording a class in PKlGr.
        s.groupRace(finalists, finalClass, fs.finalRace, {}, false);
        s.groupRace(fleet, fleetClass, fs.finalRace, {}, false);
        s.update(TableId::Klassen, {fs.finalClass}, {{"Gewert_Wf", QStringLiteral("222230000000000")}});
        s.update(TableId::Klassen, {fs.fleetClasses[0]}, {{"Gewert_Wf", QStringLiteral("222240000000000")}});
        s.update(TableId::Klassen, {fs.overallClass}, {{"Gewert_Wf", QStringLiteral("222250000000000")}});
    });
    reload();
    return true;
}

} // namespace

// Exit codes: 2 for a wrong call, 1 for any failure, 0 when the file is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: sample_regatta ZIEL.csv\n");
        return 2;
    }
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir scratch;
    store::DataModule dm;
    platform::ConsolePrompter prompter;
    platform::ConsoleFileDialogs dialogs;
    platform::ErrorReport report(prompter);
    // Every group table is created as a file in the temporary folder, which is removed when the
    // tool ends.
    for (const TableId id : store::DataModule::groupTables()) {
        dm.table(id).create(scratch.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
        dm.openViews(id);
    }
    // A fixed seed, so every run draws the same numbers and writes the same file.
    Dice dice(20250927);
    SampleBuilder builder(dm, dice);
    {
        // The whole sample is written in one transaction across all group tables.
        std::vector<Table*> tables;
        for (const TableId id : store::DataModule::groupTables())
            tables.push_back(&dm.table(id));
        store::Transaction tx(tables);
        build(builder);
        tx.commit();
    }
    // Running numbers in key order, as the entries view leaves them.
    {
        Table& segler = dm.table(TableId::Segler);
        const int lnr = segler.def().fieldIndex(QStringLiteral("LNr"));
        store::Transaction tx({&segler});
        // LNr becomes 1, 2, 3 ... in the order the table returns its rows, overwriting the numbers
        // given while building.
        const std::vector<store::RowId> order = segler.order(QString());
        for (size_t i = 0; i < order.size(); ++i) {
            Row row = *segler.row(order[i]);
            row[static_cast<size_t>(lnr)] = static_cast<int>(i) + 1;
            segler.update(order[i], row);
        }
        tx.commit();
    }
    // The class settings are loaded before the recount and again after it.
    dm.classSettings().load(dm.Klass());
    dm.markModified();
    dm.recountEntries();
    dm.classSettings().load(dm.Klass());

    scoring::SeriesRun run(dm, prompter, report);
    if (!sailTheSplitsAndTheFinal(builder, dm, run)) {
        std::fprintf(stderr, "Die Gruppen- und Finalwertung wurde nicht vorbereitet.\n");
        return 1;
    }
    // Every defined class is scored, the ILCA and Korsar classes again after their splits; the
    // first class that fails stops the tool.
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n) {
        if (!dm.classSettings().isDefined(n))
            continue;
        if (!run.batch(n).scored()) {
            std::fprintf(stderr, "Klasse %d wurde nicht gewertet.\n", n);
            return 1;
        }
    }
    // An error shown through the prompter fails the tool even when every class was scored.
    if (prompter.errorCount() > 0)
        return 1;
    store::CsvExchange csv(dm, prompter, dialogs, report);
    if (!csv.exportTo(target)) {
        std::fprintf(stderr, "%s\n", csv.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
