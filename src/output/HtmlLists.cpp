/*
 * Builds the HTML page of one list for one class, as bytes. htmlPage derives a ResultShape from
 * the list type, the request and the class settings, and for prize-giving and press lists works
 * out how many rows to show. It then writes the head and styles, the header block, one main table
 * (entry list, team rows or result table), the race data and class remark where they apply, and a
 * closing banner. Page collects the lines and counts the main table's columns, and the legend row
 * and banner span that count. htmlPage may change the caller's request: it lowers firstBoats and,
 * for the team list, narrows endBlocks.
 */
#include "output/ListWriters.h"
#include "output/RaceCells.h"
#include "output/TeamList.h"
#include "platform/Cp1252.h"
#include "platform/Numbers.h"
#include "scoring/ClassRun.h"

#include <QDate>
#include <algorithm>

namespace output {

namespace {

using scoring::ScoringEntry;

// The lines of a page and the column count of its main table.
class Page {
public:
    // Writes the text as given: nothing is escaped and no column is counted, so callers escape
    // their own text and use head for first-row headers.
    void line(const QString& text) { m_lines << text; }
    // A data cell; an empty text gives a blank cell.
    void cell(const QString& html, bool centred = false)
    {
        // An empty cell gets a non-breaking space so it still has content. Non-empty html is
        // written unescaped.
        if (html.isEmpty())
            m_lines << QStringLiteral("  <TD>&nbsp;</TD>");
        else
            m_lines << (centred ? QStringLiteral("  <TD align=center>") : QStringLiteral("  <TD>")) + html +
                           QStringLiteral("</TD>");
    }
    // Escapes before handing on, so empty plain text stays empty and still gives the blank cell.
    void text(const QString& plain, bool centred = false) { cell(htmlEscaped(plain), centred); }
    // A header cell of the first row that spans width columns.
    void head(const QString& html, int width = 1)
    {
        // Only first-row headers come here. Second-row sub-headers go through line, so a race
        // caption with colspan 3 counts as 3 columns once and its sub-headers add nothing.
        m_lines << html;
        m_columns += width;
    }
    // The full width of the main table, used as the colspan of the legend row and of the banner.
    int columns() const { return m_columns; }
    // For rows written without head, such as the team rows, whose width is reported separately.
    void addColumns(int n) { m_columns += n; }
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    int m_columns = 0;
};

// Each part is escaped on its own and the parts are joined with line breaks, so several persons
// stack in one cell. An empty list gives an empty string and so a blank cell.
QString joined(const QStringList& parts)
{
    QStringList escaped;
    for (const QString& p : parts)
        escaped << htmlEscaped(p);
    return escaped.join(QStringLiteral("<BR>"));
}

// The persons of a boat that are present: the helmsman, then crew members whose last name is set.
std::vector<Person> presentPersons(const ListContext& c, const Record& e)
{
    // Person 1 is always kept, even with an empty name, so the result is never empty and
    // persons.front() is always valid. The others are kept only when their last name is not blank.
    std::vector<Person> persons{c.person(e, 1)};
    for (int n = 2; n <= c.persons(); ++n) {
        Person p = c.person(e, n);
        if (!p.lastName.trimmed().isEmpty())
            persons.push_back(p);
    }
    return persons;
}

QString personsCaption(const ListContext& c)
{
    // Chooses one of three captions by the person count: one, two, or more than two.
    return c.persons() == 1 ? c.label(78) : c.persons() == 2 ? c.label(55) : c.label(56);
}

QString yardstickCell(const ListContext& c, const Record& e)
{
    // When option IndYstK is set, YstckK is appended directly to Ystck, with no separator.
    QString text = e.text("Ystck");
    if (c.option("IndYstK"))
        text += e.text("YstckK");
    return text;
}

QString nonZero(double value, int decimals)
{
    // A value of exactly 0 gives an empty string and therefore a blank cell rather than a zero.
    return value == 0.0 ? QString() : fixedText(value, decimals);
}

QString dateStamp(const QDateTime& stamp)
{
    // Day.month.year, two spaces, then 24-hour hours:minutes.
    return stamp.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  ") +
           stamp.time().toString(QStringLiteral("hh:mm"));
}

QString townWithoutPostalCode(const QString& text)
{
    // Skips every leading digit and space, so "123 Ab" gives "Ab". A text of only digits and
    // spaces gives an empty string.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i).isDigit() || text.at(i) == QLatin1Char(' ')))
        ++i;
    return text.mid(i);
}

void headerBlock(Page& page, const ListContext& c, const QString& title, const QString& scoringLine, bool scoringShown,
                 const QDateTime& stamp, const PageSettings& settings)
{
    const Record& h = c.header();
    // Without HTM_KopfErweit the header is a fixed stack of four or five centred rows. With it,
    // each row can be switched on by its own option.
    if (!c.option("HTM_KopfErweit")) {
        page.line(QStringLiteral("<TABLE align=center border=0 cellpadding=3 width=100%>"));
        // Each caller passes an opened TH with its content, and the lambda closes the TH and wraps
        // it in a row.
        auto item = [&page](const QString& cell) {
            page.line(QStringLiteral("<TR>"));
            page.line(cell + QStringLiteral("</TH>"));
            page.line(QStringLiteral("</TR>"));
        };
        item(QStringLiteral("  <TH><H3>") + htmlEscaped(h.text("RegName")) + QStringLiteral("</H3>"));
        item(QStringLiteral("  <TH><font size=2>") + htmlEscaped(h.text("RegDatum")) + QStringLiteral("</font>"));
        item(QStringLiteral("  <TH><H3>") + htmlEscaped(title) + QStringLiteral("</H3>"));
        // The scoring line row appears only when htmlPage decided it is worth showing.
        if (scoringShown)
            item(QStringLiteral("  <TH><font size=2>") + htmlEscaped(scoringLine) + QStringLiteral("</font>"));
        item(QStringLiteral("  <TH><font size=2>") + htmlEscaped(c.label(54)) + dateStamp(stamp) +
             QStringLiteral("</font>"));
        page.line(QStringLiteral("</TABLE>"));
        // Returns here so the extended layout below is not written as well.
        return;
    }
    page.line(QStringLiteral("<TABLE align=center border=0 cellpadding=0 width=100%>"));
    // The order of these items is also the order of the digits in settings.fontSizes.
    const struct {
        const char* option;
        QString text;
    } items[] = {
        {"HTM_Club", settings.organizer},
        {"HTM_Veranst", h.text("RegName")},
        {"HTM_ErgKl", title},
        {"ResB1", c.label(12) + h.text("RegDatum")},
        {"HTM_PktSyst", c.pointsSystemLine()},
        {"HTM_WertArt", scoringLine},
        {"HTM_WFLTR", c.label(24) + QLatin1Char(' ') + h.text("WfLeiter")},
        {"HTM_Jury", QStringLiteral("Jury:  ") + h.text("SchiedsrName")},
        {"ResB2", c.label(49) + QLatin1Char(' ') + settings.racingArea},
    };
    int i = 0;
    for (const auto& item : items) {
        // Takes the digit by the item's position and falls back to '1' when fontSizes is short. i
        // also advances for items whose option is off, so a digit stays tied to its item and not
        // to the rows actually shown.
        const QChar digit = i < settings.fontSizes.size() ? settings.fontSizes.at(i) : QLatin1Char('1');
        ++i;
        if (!c.option(item.option))
            continue;
        page.line(QStringLiteral("<TR>"));
        // Digits 2 to 4 become a font size. Any other digit, including the fallback '1', uses the
        // H5 style.
        if (digit >= QLatin1Char('2') && digit <= QLatin1Char('4'))
            page.line(QStringLiteral("  <TH  align=left><font size=") + digit + QLatin1Char('>') +
                      htmlEscaped(item.text) + QStringLiteral("</Font></TH></TR>"));
        else
            page.line(QStringLiteral("  <TH><H5  align=left>") + htmlEscaped(item.text) +
                      QStringLiteral("</H5></TH></TR>"));
    }
    // The stamp row is always written, as the last row of the extended header.
    page.line(QStringLiteral("<TR>"));
    page.line(QStringLiteral("  <TH><H5  align=left>") + htmlEscaped(c.label(54)) + dateStamp(stamp) +
              QStringLiteral("</H5></TH></TR>"));
    page.line(QStringLiteral("</TABLE>"));
}

// The entry list: header row and one row per entry of the class.
void entryTable(Page& page, const ListContext& c, const ListRequest& request)
{
    // The id columns come from the context in a fixed order, and the header loop and the row loop
    // below walk them the same way, so headers and cells line up.
    const auto ids = c.idColumns();
    // Only one entry-column choice applies at a time. The ORC factors need scoring type 'G', and
    // the boat columns are left out when club names are shown.
    const bool clubNames = request.entryColumns == EntryColumns::ClubNames;
    const bool reason = request.entryColumns == EntryColumns::YardstickReason;
    const bool orc = request.entryColumns == EntryColumns::OrcFactors && c.scoringType() == 'G';
    const bool boat = !clubNames && c.boatColumns();
    page.line(QStringLiteral("<TR valign=Bottom align=left>"));
    page.head(QStringLiteral("  <TH width=27 align=center>") + htmlEscaped(c.label(93)) + QStringLiteral("<BR>") +
              htmlEscaped(c.label(94)) + QStringLiteral("</TH>"));
    // A column that is neither nationality nor sail number shows the yacht-name caption when
    // YachtNa_SNr is set, and hull number otherwise.
    for (const IdColumn id : ids) {
        if (id == IdColumn::Nationality)
            page.head(QStringLiteral("  <TH width=27>") + htmlEscaped(c.label(2)) + QStringLiteral("</TH>"));
        else if (id == IdColumn::SailNumber)
            page.head(QStringLiteral("  <TH width=80>") + htmlEscaped(c.label(59)) + QStringLiteral("</TH>"));
        else if (c.option("YachtNa_SNr"))
            page.head(QStringLiteral("  <TH width=110>") + htmlEscaped(c.label(5)) + QStringLiteral("</TH>"));
        else
            page.head(QStringLiteral("  <TH width=70>Rumpf-Nr</TH>"));
    }
    // A one-person class gets a wider name column with the single caption. Other classes use
    // personsCaption.
    if (c.persons() == 1)
        page.head(QStringLiteral("  <TH width=160><BR>") + htmlEscaped(c.label(78)) + QStringLiteral("</TH>"));
    else
        page.head(QStringLiteral("  <TH width=130>") + htmlEscaped(personsCaption(c)) + QStringLiteral("</TH>"));
    if (c.birthYear())
        page.head(QStringLiteral("  <TH width=30>") + htmlEscaped(c.label(10)) + QStringLiteral("</TH>"));
    page.head(QStringLiteral("  <TH width=70>Club</TH>"));
    if (c.dsvShown())
        page.head(QStringLiteral("  <TH width=60>DSVNr</TH>"));
    // The club-names column takes the place of the boat and rating columns. The row loop below
    // repeats this same branch order.
    if (clubNames) {
        page.head(QStringLiteral("  <TH width=350>") + htmlEscaped(c.label(91)) + QStringLiteral("</TH>"));
    } else if (boat) {
        page.head(QStringLiteral("  <TH width=110>") + htmlEscaped(c.label(57)) + QStringLiteral("</TH>"));
        // The rating columns depend on the scoring type: 'I' gives TMF, 'G' gives GPH plus PLT and
        // PLD for the ORC choice, and any other type gives the yardstick, plus its correction and
        // reason when that choice is made.
        if (c.scoringType() == 'I') {
            page.head(QStringLiteral("  <TH width=85 align=center>TMF</TH>"));
        } else if (c.scoringType() == 'G') {
            page.head(QStringLiteral("  <TH width=85 align=center>GPH</TH>"));
            if (orc) {
                page.head(QStringLiteral("  <TH width=50 align=center>PLT</TH>"));
                page.head(QStringLiteral("  <TH width=50 align=center>PLD</TH>"));
            }
        } else {
            page.head(QStringLiteral("  <TH width=85 align=center>Ystick</TH>"));
            if (reason) {
                page.head(QStringLiteral("  <TH width=27 align=center>YK</TH>"));
                page.head(QStringLiteral("  <TH width=110>YK-Grund</TH>"));
            }
        }
    }
    page.line(QStringLiteral("</TR>"));

    // A running number from 1 in the order classEntries gives. It is not a result rank.
    int number = 0;
    for (const Record* entry : c.classEntries()) {
        const Record& e = *entry;
        const auto persons = presentPersons(c, e);
        // Parallel lists with one item per present person, each joined into one stacked cell.
        QStringList names, years, clubs, dsvs, clubFull;
        for (const Person& p : persons) {
            names << c.personName(p);
            years << p.birthYear;
            clubs << p.club;
            dsvs << p.dsv;
            clubFull << c.clubName(p.club, p.dsv);
        }
        page.line(QStringLiteral("<TR valign=Top>"));
        page.text(QString::number(++number), true);
        for (const IdColumn id : ids) {
            const QString v = c.idValue(e, id);
            // The sail number is escaped and written directly, so an empty value gives an empty
            // cell with no non-breaking space.
            if (id == IdColumn::SailNumber)
                page.line(QStringLiteral("  <TD>") + htmlEscaped(v) + QStringLiteral("</TD>"));
            else
                page.text(v);
        }
        page.cell(joined(names));
        if (c.birthYear())
            page.cell(joined(years));
        page.cell(joined(clubs));
        if (c.dsvShown())
            page.cell(joined(dsvs));
        if (clubNames) {
            page.cell(joined(clubFull));
        } else if (boat) {
            page.text(e.text("Boot"));
            if (c.scoringType() == 'I') {
                page.text(nonZero(e.real("ILC"), 4), true);
            } else if (c.scoringType() == 'G') {
                page.text(nonZero(e.real("GPH"), 1), true);
                if (orc) {
                    page.text(nonZero(e.real("PLT"), 3), true);
                    page.text(nonZero(e.real("PLD"), 1), true);
                }
            } else if (reason) {
                page.text(e.text("Ystck"), true);
                page.text(e.text("YstckK"), true);
                page.text(e.text("YKGrund"));
            } else {
                page.text(yardstickCell(c, e), true);
            }
        }
        page.line(QStringLiteral("</TR>"));
    }
}

// Computed once in htmlPage. resultTable reads it to decide which header and data cells to write.
struct ResultShape {
    int type = 0;
    bool single = false;
    bool prize = false; // prize-giving or press list
    bool times = false;
    bool finalSeries = false;
    bool twoRows = false;
    bool rankingList = false;
    bool homeTown = false;
    bool clubs = true;
};

void resultTable(Page& page, const ListContext& c, const scoring::ClassRun& run, const ListRequest& request,
                 const RaceColumns& races, const ResultShape& s, int rows)
{
    // With two header rows, every non-race header spans both rows so the race sub-headers of the
    // second row line up under their captions.
    const QString R = s.twoRows ? QStringLiteral(" RowSpan=2") : QString();
    const auto ids = c.idColumns();
    const bool en = c.english();
    // Closes the TH and counts its width toward the table's column count.
    auto th = [&](const QString& open, const QString& caption, int width = 1) {
        page.head(open + caption + QStringLiteral("</TH>"), width);
    };
    page.line(QStringLiteral("<TR valign=Bottom align=left>"));
    th(QStringLiteral("  <TH width=30 align=center") + R + QLatin1Char('>'), htmlEscaped(c.label(21)));
    for (const IdColumn id : ids) {
        if (id == IdColumn::Nationality)
            th(QStringLiteral("  <TH width=27") + R + QLatin1Char('>'), htmlEscaped(c.label(2)));
        else if (id == IdColumn::SailNumber)
            th(QStringLiteral("  <TH width=80") + R + QLatin1Char('>'), htmlEscaped(c.label(59)));
        else if (c.option("YachtNa_SNr"))
            th(QStringLiteral("  <TH width=110") + R + QLatin1Char('>'), htmlEscaped(c.label(5)));
        else
            th(QStringLiteral("  <TH width=70") + R + QLatin1Char('>'), QStringLiteral("Rumpf-Nr"));
    }
    th(QStringLiteral("  <TH width=160") + R + QLatin1Char('>'), htmlEscaped(personsCaption(c)));
    if (c.birthYear())
        th(QStringLiteral("  <TH width=25") + R + QLatin1Char('>'), htmlEscaped(c.label(10)));
    if (s.homeTown)
        th(QStringLiteral("  <TH width=110") + R + QLatin1Char('>'), QStringLiteral("Heimatort"));
    if (s.clubs) {
        th(QStringLiteral("  <TH width=60") + R + QLatin1Char('>'), QStringLiteral("Club"));
        if (c.dsvShown())
            th(QStringLiteral("  <TH width=50") + R + QLatin1Char('>'), QStringLiteral("DSVNr"));
    }
    // Prize-giving and press lists show a club-name column instead of the boat and rating columns.
    const bool boat = !s.prize && c.boatColumns();
    if (boat) {
        th(QStringLiteral("  <TH width=110") + R + QLatin1Char('>'), htmlEscaped(c.label(57)));
        if (c.scoringType() == 'I') {
            th(QStringLiteral("  <TH width=50 align=center") + R + QLatin1Char('>'), QStringLiteral("TMF"));
        } else if (c.scoringType() == 'G') {
            th(QStringLiteral("  <TH width=50 align=center") + R + QLatin1Char('>'), QStringLiteral("GPH"));
            if (s.single) {
                th(QStringLiteral("  <TH width=50 align=center") + R + QLatin1Char('>'), QStringLiteral("PLT"));
                th(QStringLiteral("  <TH width=50 align=center") + R + QLatin1Char('>'), QStringLiteral("PLD"));
            }
        } else {
            th(QStringLiteral("  <TH width=30 align=center") + R + QLatin1Char('>'), QStringLiteral("Yst"));
        }
    }
    auto raceCaption = [en](int race) {
        return en ? QStringLiteral("Race %1").arg(race) : QStringLiteral("%1.Wettf").arg(race);
    };
    // List types from kThreeRaces to kFourRacesYardstick get two columns per race, place and
    // points, and this relies on the order of those constants.
    const bool columnPair = s.type >= listtype::kThreeRaces && s.type <= listtype::kFourRacesYardstick;
    // Race captions: a single race gets one caption over 3 columns with times or 1 without. Prize
    // lists get the club-name column. Otherwise each race gets 3 columns with times, 2 for a final
    // race or a column pair, and 1 in all other cases.
    if (s.single) {
        if (s.times)
            th(QStringLiteral("  <TH align=center colspan=3>"), raceCaption(request.race), 3);
        else
            th(QStringLiteral("  <TH align=center>"), raceCaption(request.race));
    } else if (s.prize) {
        th(QStringLiteral("  <TH width=350>"), htmlEscaped(c.label(91)));
    } else {
        for (const int r : races.races()) {
            if (s.times)
                th(QStringLiteral("  <TH align=center colspan=3>"), raceCaption(r), 3);
            else if (races.isFinalRace(r))
                th(QStringLiteral("  <TH align=center colspan=2>"), htmlEscaped(c.label(105)), 2);
            else if (columnPair)
                th(QStringLiteral("  <TH align=center colspan=2>"), raceCaption(r), 2);
            else if (s.finalSeries)
                th(QStringLiteral("  <TH width=37 align=center>"),
                   (en ? QStringLiteral("R %1") : QStringLiteral("W %1")).arg(r));
            else
                th(QStringLiteral("  <TH width=37 align=center>"),
                   (en ? QStringLiteral("R %1") : QStringLiteral("%1.W")).arg(r));
        }
    }
    // The total column, and with a ranking list its points column, appear only on multi-race
    // lists.
    if (!s.single) {
        th(QStringLiteral("  <TH width=45 align=center") + R + QLatin1Char('>'), htmlEscaped(c.label(23)));
        if (s.rankingList)
            th(QStringLiteral("  <TH width=50 align=center") + R + QLatin1Char('>'), htmlEscaped(c.label(58)));
    }
    page.line(QStringLiteral("</TR>"));
    // The sub-headers must match the first-row colspans. Times give Pl and two time columns (3), a
    // final race or column pair gives Pl and points (2), and any other race gives Pl alone (1). A
    // single race gives two time columns and points with times, or just points without.
    if (s.single) {
        page.line(QStringLiteral("<TR valign=Bottom>"));
        if (s.times) {
            page.line(QStringLiteral("  <TH width=50 align=center>") + htmlEscaped(c.label(18)) +
                      QStringLiteral("</TH>"));
            page.line(QStringLiteral("  <TH width=50 align=center>") + htmlEscaped(c.label(19)) +
                      QStringLiteral("</TH>"));
        }
        page.line(QStringLiteral("  <TH width=37 align=center>") + htmlEscaped(c.label(22)) + QStringLiteral("</TH>"));
        page.line(QStringLiteral("</TR>"));
    } else if (s.twoRows && !s.prize) {
        page.line(QStringLiteral("<TR valign=Bottom>"));
        for (const int r : races.races()) {
            page.line(QStringLiteral("  <TH width=37 align=center>Pl</TH>"));
            if (s.times) {
                page.line(QStringLiteral("  <TH width=50 align=center>") + htmlEscaped(c.label(18)) +
                          QStringLiteral("</TH>"));
                page.line(QStringLiteral("  <TH width=50 align=center>") + htmlEscaped(c.label(19)) +
                          QStringLiteral("</TH>"));
            } else if (races.isFinalRace(r) || columnPair) {
                page.line(QStringLiteral("  <TH width=37 align=center>") + htmlEscaped(c.label(22)) +
                          QStringLiteral("</TH>"));
            }
        }
        page.line(QStringLiteral("</TR>"));
    }

    // rows is the entry count except on prize and press lists, where htmlPage has cut it down.
    int written = 0;
    // Entries come in the order of the scoring run. Each key is looked up to find its record.
    for (const ScoringEntry& entry : run.entries) {
        if (written++ >= rows)
            break;
        const Record& e = c.entry(QString::fromStdString(entry.key));
        const auto persons = presentPersons(c, e);
        QStringList names, years, clubs, dsvs;
        for (const Person& p : persons) {
            names << c.personName(p);
            years << p.birthYear;
            clubs << p.club;
            dsvs << p.dsv;
        }
        page.line(QStringLiteral("<TR valign=Top>"));
        // On a single-race list the first column shows that race's cell. Otherwise it shows the
        // stored overall rank GesamtRg.
        if (s.single)
            page.text(singleRaceCell(entry.race(request.race)), true);
        else
            page.text(e.text("GesamtRg"), true);
        for (const IdColumn id : ids) {
            const QString v = c.idValue(e, id);
            if (id == IdColumn::SailNumber)
                page.line(QStringLiteral("  <TD>") + htmlEscaped(v) + QStringLiteral("</TD>"));
            else
                page.text(v);
        }
        page.cell(joined(names));
        if (c.birthYear())
            page.cell(joined(years));
        if (s.homeTown)
            page.text(townWithoutPostalCode(e.text("StmPLZOrt")));
        if (s.clubs) {
            page.cell(joined(clubs));
            if (c.dsvShown())
                page.cell(joined(dsvs));
        }
        if (s.prize) {
            // The club name of the first person. presentPersons always returns at least that
            // person.
            page.text(c.clubName(persons.front().club, persons.front().dsv));
        } else if (boat) {
            page.text(e.text("Boot"));
            if (c.scoringType() == 'I') {
                page.text(nonZero(e.real("ILC"), 4), true);
            } else if (c.scoringType() == 'G') {
                page.text(nonZero(e.real("GPH"), 1), true);
                if (s.single) {
                    page.text(nonZero(e.real("PLT"), 3), true);
                    page.text(nonZero(e.real("PLD"), 1), true);
                }
            } else {
                page.text(yardstickCell(c, e), true);
            }
        }
        // A single race gives the sailed time (or the code when none was stored) and the corrected
        // time when times are shown, then the points with their mark.
        if (s.single) {
            const scoring::RaceResult& r = entry.race(request.race);
            if (s.times) {
                page.text(r.sailedTime != 0 ? timeText(r.sailedTime) : codeText(r), true);
                page.text(correctedText(r), true);
            }
            page.text(plainPoints(r) + markText(r), true);
        } else if (!s.prize) {
            for (const int race : races.races()) {
                const scoring::RaceResult& r = entry.race(race);
                // Per race, the cell count follows the header. A column pair without times gives
                // code or rank plus points, a final race gives rank plus plain points, and any
                // other race gives one place cell plus two time cells when times are shown.
                if (columnPair && !s.times) {
                    page.text(codeOrRank(r), true);
                    page.text(pointsText(r) + markText(r), true);
                } else if (races.isFinalRace(race)) {
                    page.text(codeOrRank(r), true);
                    page.text(plainPoints(r) + markText(r), true);
                } else {
                    // Under "Pl" (or the race's caption): the place, the points of a
                    // finishing-penalty code, or the code.
                    page.text(placeCell(r) + markText(r), true);
                    if (s.times) {
                        page.text(timeText(r.sailedTime), true);
                        page.text(correctedText(r), true);
                    }
                }
            }
        }
        // The stored total points and, on a ranking list, the stored ranking points.
        if (!s.single) {
            page.text(e.text("GesamtPk"), true);
            if (s.rankingList)
                page.text(e.text("RLPk"), true);
        }
        page.line(QStringLiteral("</TR>"));
    }

    // Legend row.
    const scoring::LegendFlags& flags = run.result.legend;
    // The legend row is written only when at least one legend flag is set. Its single cell spans
    // the whole table.
    if (flags.rdg || flags.scpOrDpl || flags.zfp || flags.dpl) {
        QStringList legend;
        if (flags.rdg)
            legend << htmlEscaped(c.label(51));
        for (const QString& penalty : penaltyLegend(flags, c.label(52)))
            legend << htmlEscaped(penalty);
        if (flags.zfp)
            legend << htmlEscaped(c.label(53));
        page.line(QStringLiteral("<TR>"));
        page.line(QStringLiteral("  <TD align=left colspan=%1>").arg(page.columns()) +
                  legend.join(QStringLiteral("<BR>")) + QStringLiteral("</TD></TR>"));
    }
}

void raceDataTable(Page& page, const ListContext& c, const RaceColumns& races, const ListRequest& request)
{
    // endBlocks is a bit set. Either the times rows or the wind and course rows, or both, may be
    // shown.
    const bool times = request.endBlocks & RaceTimes;
    const bool wind = request.endBlocks & WindAndCourse;
    page.line(QStringLiteral("<HR>"));
    // A single-race list has only one race column, so its table is half as wide.
    page.line(request.listType == listtype::kSingleRace
                  ? QStringLiteral("<TABLE align=center border=0 cellspacing=1 cellpadding=1 width=25%>")
                  : QStringLiteral("<TABLE align=center border=0 cellspacing=1 cellpadding=1 width=50%>"));
    page.line(QStringLiteral("<TR align=center>"));
    page.line(QStringLiteral("  <TH width=100 align=left><H5>") + htmlEscaped(c.label(4)) +
              QStringLiteral("</H5></TH>"));
    for (const int r : races.races())
        page.line((c.english() ? QStringLiteral("  <TH><H5>R ") : QStringLiteral("  <TH><H5>W ")) + QString::number(r) +
                  QStringLiteral("</H5></TH>"));
    page.line(QStringLiteral("</TR>"));
    // The header's Wind setting picks the protocol field: empty or "3" gives WindStKn, "2" gives
    // WindStaerke, and anything else gives WindSt.
    const QString windUnit = c.header().text("Wind").trimmed();
    const char* windField = windUnit.isEmpty() || windUnit == QLatin1String("3") ? "WindStKn"
                            : windUnit == QLatin1String("2")                     ? "WindStaerke"
                                                                                 : "WindSt";
    const QString courseUnit = c.header().text("Bahn").trimmed();
    // An empty or "2" course setting reads BahnLaenge, and any other value reads BahnL.
    const char* courseField = courseUnit.isEmpty() || courseUnit == QLatin1String("2") ? "BahnLaenge" : "BahnL";
    // Each row has its own switch. MGeschw needs both times and wind, and StromG appears only for
    // scoring type 'S', whatever the end blocks say.
    const struct {
        bool shown;
        int label;
        const char* field;
    } rows[] = {
        {times, 39, "StartDatum"}, {times, 40, "WfStart"},         {times, 41, "ZielErster"},
        {times, 42, "WfEnde"},     {wind, 43, "WindRichtung"},     {wind, 44, windField},
        {wind, 45, courseField},   {times && wind, 46, "MGeschw"}, {c.scoringType() == 'S', 47, "StromG"},
    };
    for (const auto& row : rows) {
        if (!row.shown)
            continue;
        page.line(QStringLiteral("<TR align=center>"));
        page.line(QStringLiteral("  <TD align=left><H6>") + htmlEscaped(c.label(row.label)) +
                  QStringLiteral("</H6></TD>"));
        for (const int r : races.races())
            page.line(QStringLiteral("  <TD><H6>") + htmlEscaped(c.protocol(r).text(row.field).left(6)) +
                      QStringLiteral("</H6></TD>"));
        page.line(QStringLiteral("</TR>"));
    }
    page.line(QStringLiteral("</TABLE>"));
}

} // namespace

// Makes text fit the windows-1252 page that htmlPage declares. Markup characters and the German
// umlauts and ß become named entities, and control characters become spaces. A character cp1252
// can encode is kept, and anything else becomes a numeric reference.
QString htmlEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // By code point: a character beyond the Basic Multilingual Plane (an emoji) is one reference,
    // not two of its halves.
    for (const char32_t code : text.toUcs4()) {
        // For example U+1F600 is written as "&#128512;".
        if (code > 0xFFFF) {
            out += QStringLiteral("&#%1;").arg(static_cast<uint>(code));
            continue;
        }
        const QChar ch(static_cast<char16_t>(code));
        switch (ch.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        case 0xC4:
            out += QStringLiteral("&Auml;");
            break;
        case 0xD6:
            out += QStringLiteral("&Ouml;");
            break;
        case 0xDC:
            out += QStringLiteral("&Uuml;");
            break;
        case 0xDF:
            out += QStringLiteral("&szlig;");
            break;
        case 0xE4:
            out += QStringLiteral("&auml;");
            break;
        case 0xF6:
            out += QStringLiteral("&ouml;");
            break;
        case 0xFC:
            out += QStringLiteral("&uuml;");
            break;
        default:
            // Control characters below 0x20, including line breaks in a remark, become single
            // spaces.
            if (ch.unicode() < 0x20)
                out += QLatin1Char(' ');
            else if (platform::cp1252::canEncode(QString(ch)))
                out += ch;
            else
                out += QStringLiteral("&#%1;").arg(ch.unicode());
        }
    }
    return out;
}

QByteArray htmlPage(const ListContext& c, const scoring::ClassRun* run, ListRequest& request, const QDateTime& stamp,
                    const PageSettings& settings)
{
    const int type = request.listType;
    const bool entryList = type == listtype::kEntryList;
    // Every list but the entry list needs a scoring run. Without one the result is an empty byte
    // array.
    if (!entryList && !run)
        return {};
    // An empty run stands in for the entry list, so RaceColumns can still be built.
    const scoring::ClassRun none;
    const RaceColumns races(c, run ? *run : none, type, request.race);

    ResultShape s;
    s.type = type;
    s.single = type == listtype::kSingleRace;
    s.prize = type == listtype::kPrizeGiving || type == listtype::kPress;
    // Times are shown on the single-race and four-races-yardstick lists, unless the scoring type
    // is 'K'.
    s.times = c.scoringType() != 'K' && (type == listtype::kFourRacesYardstick || s.single);
    s.finalSeries = c.finalSeries() && !s.prize;
    // Two header rows are needed for the race-pair list types, for times and for final series.
    s.twoRows = (type >= listtype::kSingleRace && type <= listtype::kFourRacesYardstick) || s.times || s.finalSeries;
    // The ranking-list column appears only on final results, and never on a single race.
    s.rankingList = request.status == ResultStatus::Final && c.setting().rankingList && !s.single;
    s.homeTown = type == listtype::kPress && request.homeTown;
    // Club columns are dropped when the home town is shown, or on a prize-giving list without
    // clubs.
    s.clubs = !s.homeTown && !(type == listtype::kPrizeGiving && request.withoutClubs);

    // Rows of the prize-giving and press lists.
    int rows = run ? static_cast<int>(run->entries.size()) : 0;
    QString boatsText;
    if (s.prize) {
        const int boats = rows;
        // A positive entryCount setting caps the rows. Otherwise every boat of the run counts.
        const int limit = c.setting().entryCount > 0 ? std::min(c.setting().entryCount, boats) : boats;
        if (request.boats == BoatSelection::FirstThird) {
            // Rounds up: 10 boats give 4 rows and 9 boats give 3.
            rows = (boats + 2) / 3;
            boatsText = QStringLiteral(" - das erste Drittel der Boote");
        } else if (request.boats == BoatSelection::FirstN) {
            // The request is written back, so the caller sees the lowered value. With limit 8 and
            // firstBoats 12 the list shows "die ersten 8 von" and the boats counted.
            if (request.firstBoats > limit)
                request.firstBoats = limit;
            rows = std::max(0, request.firstBoats);
            boatsText = QStringLiteral(" - die ersten %1 von %2")
                            .arg(rows)
                            .arg(platform::numbers::counted(boats, QStringLiteral("Boot"), QStringLiteral("Booten")));
        } else {
            boatsText = QStringLiteral(" - alle Boote");
        }
        // A last cap that also applies to the first-third and all-boats choices.
        rows = std::min(rows, limit);
    }

    // The title is built in steps: a base caption (replaced for the team list), then the race for
    // a single race, then the class name and the boats text.
    QString title;
    if (entryList)
        title = c.label(87);
    else if (type == listtype::kPrizeGiving)
        title = QStringLiteral("Ergebnisliste für Siegerehrung: ");
    else if (type == listtype::kPress)
        title = QStringLiteral("Ergebnisliste für Presse: ");
    else
        title = request.status == ResultStatus::Final ? c.label(29) : c.label(28);
    const bool teamList = type == listtype::kTeamResults;
    if (teamList)
        title = c.label(118);
    if (s.single)
        title += c.label(60) + QString::number(request.race) + QStringLiteral(":  ");
    title += c.setting().name + boatsText;
    // The prize-giving and press lists do not show a class as a final series.
    const QString scoringLine = c.scoringLine(type, request.race, true, s.finalSeries);
    // The scoring line is hidden only for type 'K' without group scoring, kangaroo or final
    // series.
    const bool scoringShown = c.scoringType() != 'K' || c.groupScoring() || c.kangaroo() || s.finalSeries;

    Page page;
    // The organizer text in the title is cut to 40 characters.
    page.line(QStringLiteral("<HTML><HEAD><TITLE>") + htmlEscaped(settings.organizer.left(40)) +
              QStringLiteral("</TITLE>"));
    // The declared charset matches htmlEscaped, which passes through only characters cp1252 can
    // encode.
    page.line(QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"));
    page.line(QStringLiteral("<META name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
    page.line(QStringLiteral("<STYLE type=text/css>"));
    page.line(QStringLiteral("<!--"));
    // The extended header uses smaller H3 and H4 sizes and a smaller top margin for H4.
    if (c.option("HTM_KopfErweit")) {
        page.line(QStringLiteral(
            "H3 {FONT-SIZE: 14pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm; MARGIN-BOTTOM: 0mm;}"));
        page.line(QStringLiteral(
            "H4 {FONT-SIZE: 12pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm; MARGIN-BOTTOM: 0mm;}"));
    } else {
        page.line(QStringLiteral(
            "H3 {FONT-SIZE: 16pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm; MARGIN-BOTTOM: 0mm;}"));
        page.line(QStringLiteral(
            "H4 {FONT-SIZE: 14pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 4mm; MARGIN-BOTTOM: 0mm;}"));
    }
    page.line(
        QStringLiteral("H5 {FONT-SIZE: 8pt; Font-Family: Arial, Helvetica; MARGIN-TOP: 0mm; MARGIN-BOTTOM: 0mm;}"));
    page.line(QStringLiteral("H6 {FONT-SIZE: 8pt; Font-Family: Arial, Helvetica; Font-Weight:Lighter; MARGIN-TOP: 0mm; "
                             "MARGIN-BOTTOM: 0mm;}"));
    // Fewer than 7 race columns, or a prize list, gives 10pt. With 9 races the table uses 8pt.
    const QString size = races.count() < 7 || s.prize ? QStringLiteral("10pt") : QStringLiteral("8pt");
    page.line(QStringLiteral("TD {FONT-SIZE: %1; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm;}").arg(size));
    page.line(QStringLiteral("TH {FONT-SIZE: %1; Font-Family: Arial, Helvetica; MARGIN-TOP: 1mm;}").arg(size));
    // Wide lists scroll sideways on a small screen instead of squeezing the names.
    page.line(QStringLiteral("DIV.list {overflow-x: auto;}"));
    page.line(QStringLiteral("-->"));
    page.line(QStringLiteral("</STYLE>"));
    page.line(QStringLiteral("</HEAD>"));
    page.line(QStringLiteral("<BODY>"));
    headerBlock(page, c, title, scoringLine, scoringShown, stamp, settings);
    // The publication line is shown only on lists that have a run and only when its text is set.
    if (run != nullptr && !request.publication.isEmpty())
        page.line(QStringLiteral("<P align=center><font size=2>") + htmlEscaped(request.publication) +
                  QStringLiteral("</font></P>"));
    page.line(QStringLiteral("<DIV class=list>"));
    page.line(QStringLiteral("<TABLE align=center border=0 cellspacing=1 cellpadding=2 width=100%>"));
    if (entryList) {
        entryTable(page, c, request);
    } else if (teamList) {
        // The team list has no race data: only the remark of the end blocks.
        request.endBlocks &= Remark;
        int columns = 0;
        // teamHtmlRows reports its width through the pointer, and addColumns keeps the banner
        // colspan correct.
        for (const QString& row : teamHtmlRows(c, *run, teamScoring(c, *run, request.teamDiscards), &columns))
            page.line(row);
        page.addColumns(columns);
    } else {
        resultTable(page, c, *run, request, races, s, rows);
    }
    page.line(QStringLiteral("</Table>"));
    page.line(QStringLiteral("</DIV>"));
    // Race data and the class remark never follow the entry list or the prize-giving and press
    // lists.
    if (!entryList && !s.prize) {
        if (request.endBlocks & (RaceTimes | WindAndCourse))
            raceDataTable(page, c, races, request);
        const QString remark = c.klass().text("KlHinweis");
        // The remark is written only when its block is chosen and the class's KlHinweis is not
        // blank.
        if ((request.endBlocks & Remark) && !remark.trimmed().isEmpty()) {
            page.line(QStringLiteral("<TABLE align=center border=0 width=80%>"));
            page.line(QStringLiteral("<TR align=center>"));
            page.line(QStringLiteral("<TD align=left><font size=2>") + htmlEscaped(remark) +
                      QStringLiteral("</font></TD></TR>"));
            page.line(QStringLiteral("</TABLE>"));
        }
    }
    page.line(QStringLiteral("<TABLE align=center border=0 width=100%>"));
    page.line(QStringLiteral("<TR>"));
    // The banner spans every column counted for the main table.
    page.line(QStringLiteral("  <TD align=left colspan=%1><font size=1>").arg(page.columns()) +
              htmlEscaped(bannerLine()) + QStringLiteral("</font></TD></TR>"));
    page.line(QStringLiteral("</TABLE></BODY></HTML>"));
    // All collected lines are turned into the file bytes by textFileBytes.
    return textFileBytes(page.lines());
}

} // namespace output
