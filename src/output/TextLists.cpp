/*
 * Renders a class's results list, entry list and certificate data as lines of tab-separated cells,
 * and turns such lines into CP1252 bytes with CRLF line ends. Each list builds a header row from
 * the context's options and then one row per entry under the same conditions. A header cell and
 * its row cell are therefore added by matching branches, and changing one without the other shifts
 * the columns. Person groups use personCaptions and personCells, and the handicap column uses
 * boatHandicapCaption and handicapValue, so captions and values stay paired. Results rows follow
 * run.entries in final order; entry list rows follow classEntries().
 */
#include "output/ListWriters.h"
#include "output/RaceCells.h"
#include "platform/Cp1252.h"
#include "scoring/ClassRun.h"

namespace output {

namespace {

using scoring::ScoringEntry;

// A line of cells, each followed by a tab. A line break or tab inside a stored value would cut the
// row or shift its columns: it becomes a blank, as every other control character.
QString cells(const QStringList& values)
{
    // Unlike the team list's cells, this one replaces control characters inside the values.
    QString line;
    for (const QString& v : values) {
        for (const QChar c : v)
            line += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
        line += QLatin1Char('\t');
    }
    return line;
}

// The person captions of one group: name caption, birth year, club and DSV.
void personCaptions(const ListContext& c, const QString& caption, QStringList& header)
{
    // Must add captions under exactly the conditions personCells adds values (birth year, DSV), or
    // every later column is shifted.
    header << caption;
    if (c.birthYear())
        header << c.label(10);
    header << QStringLiteral("Club");
    if (c.dsvShown())
        header << QStringLiteral("DSV-Nr");
}

// Mirror of personCaptions: name, optional birth year, club, optional DSV number.
void personCells(const ListContext& c, const Person& p, QStringList& row)
{
    row << c.personName(p);
    if (c.birthYear())
        row << p.birthYear;
    row << p.club;
    if (c.dsvShown())
        row << p.dsv;
}

// Title, event lines, scoring line and two empty lines.
void eventLines(const ListContext& c, const QString& title, int listType, int race, QStringList& lines)
{
    // The referee line appears only with the "Schiedsrichter" option; every list made here starts
    // with these lines.
    const Record& h = c.header();
    lines << title;
    lines << c.label(95) + h.text("RegName");
    lines << c.label(96) + c.setting().name;
    lines << c.label(12) + h.text("RegDatum");
    lines << c.label(24) + h.text("WfLeiter");
    if (c.option("Schiedsrichter"))
        lines << c.label(102) + h.text("SchiedsrName");
    lines << c.pointsSystemLine();
    lines << c.scoringLine(listType, race, false, true);
    lines << QString() << QString();
}

// Paired with handicapValue: 'I' and 'G' get their own caption, and every other scoring type shows
// the yardstick.
QString boatHandicapCaption(const ListContext& c)
{
    switch (c.scoringType()) {
    case 'I':
        return QStringLiteral("TMF");
    case 'G':
        return QStringLiteral("GPH");
    default:
        return QStringLiteral("Yst");
    }
}

QString yardstickText(const ListContext& c, const Record& e)
{
    // The per-entry yardstick addition (`YstckK`) is appended only with the "IndYstK" option and
    // only when it is present.
    QString text = e.text("Ystck");
    if (c.option("IndYstK") && !e.text("YstckK").isEmpty())
        text += e.text("YstckK");
    return text;
}

QString handicapValue(const ListContext& c, const Record& e)
{
    // 'G' uses GPH with one decimal, 'I' uses ILC with four decimals, and any other type uses the
    // yardstick text.
    switch (c.scoringType()) {
    case 'G':
        return fixedText(e.real("GPH"), 1);
    case 'I':
        return fixedText(e.real("ILC"), 4);
    default:
        return yardstickText(c, e);
    }
}

// Crew members 2 ... persons below the boat's row, each on its own line.
void crewLines(const ListContext& c, const Record& e, int indent, bool clubNames, QStringList& lines)
{
    // Members with an empty name are skipped, so a boat with no crew adds no lines.
    for (int n = 2; n <= c.persons(); ++n) {
        const Person p = c.person(e, n);
        const QString name = c.personName(p);
        if (name.isEmpty())
            continue;
        QStringList row;
        // indent empty cells move the person cells under the helmsman's columns; callers pass 1
        // plus the id columns for this.
        for (int i = 0; i < indent; ++i)
            row << QString();
        personCells(c, p, row);
        // With clubNames, the club's full name follows, matching the extra header column of the
        // entry list.
        if (clubNames)
            row << c.clubName(p.club, p.dsv);
        lines << cells(row);
    }
}

} // namespace

QStringList resultsTextList(const ListContext& c, const scoring::ClassRun& run, const ListRequest& request)
{
    const int type = request.listType;
    // A single-race list shows that race's cells in place of the race columns, the total and
    // ranking-list points.
    const bool single = type == listtype::kSingleRace;
    const bool neben = c.option("NamenNeben");
    const char kind = c.scoringType();
    const RaceColumns races(c, run, type, request.race);

    QStringList lines;
    QString title;
    // An English list only tells final from non-final results. A German list has three titles:
    // final, intermediate, and preliminary for any other status.
    if (single)
        title = c.label(60) + QString::number(request.race);
    else if (c.english())
        title = request.status == ResultStatus::Final ? QStringLiteral("R E S U L T S")
                                                      : QStringLiteral("P R E L I M I N A R Y   R E S U L T S");
    else if (request.status == ResultStatus::Final)
        title = QStringLiteral("E N D G Ü L T I G E S   E R G E B N I S");
    else if (request.status == ResultStatus::Intermediate)
        title = QStringLiteral("Z W I S C H E N - E R G E B N I S");
    else
        title = QStringLiteral("V O R L Ä U F I G E S   Z W I S C H E N - E R G E B N I S");
    eventLines(c, title, type, request.race, lines);

    // Column header.
    const auto ids = c.idColumns();
    QStringList header;
    header << c.label(21);
    for (const IdColumn id : ids)
        header << c.idCaption(id);
    const int persons = c.persons();
    // With "NamenNeben", up to three persons stand side by side in the row. Otherwise one group is
    // shown, with a second only for kThreeRaces, and the remaining crew goes on lines of its own.
    if (neben) {
        personCaptions(c, c.label(6), header);
        if (persons >= 2)
            personCaptions(c, c.label(8), header);
        if (persons >= 3)
            personCaptions(c, c.label(101), header);
    } else {
        // A one-person class and a crewed class use different captions for the first group.
        personCaptions(c, persons == 1 ? c.label(78) : c.label(56), header);
        if (type == listtype::kThreeRaces && persons >= 2)
            personCaptions(c, c.label(8), header);
    }
    if (c.boatColumns())
        header << c.label(57) << boatHandicapCaption(c);
    // Type 'K' shows no sailed or corrected times.
    const bool times = kind != 'K';
    if (single) {
        if (kind == 'G')
            header << QStringLiteral("PLT") << QStringLiteral("PLD");
        if (times)
            header << c.label(98) << c.label(99);
        header << c.label(97) + QString::number(request.race) + QLatin1Char(' ') + c.label(22);
    } else {
        // The three multi-race types show a place column for every race; other types show one only
        // for the final race. The condition below reduces to rankColumns or finalRace, the same
        // test the rows use.
        const bool rankColumns =
            type == listtype::kThreeRaces || type == listtype::kFourRaces || type == listtype::kFourRacesYardstick;
        for (const int r : races.races()) {
            const bool finalRace = races.isFinalRace(r);
            if (rankColumns || (finalRace && !rankColumns))
                header << (finalRace ? QStringLiteral("Fin.Pl")
                                     : c.label(97) + QString::number(r) + QStringLiteral(" Pl"));
            if (type == listtype::kFourRacesYardstick && times)
                header << c.label(98) << c.label(99);
            header << (finalRace ? QStringLiteral("Fin.") + c.label(22)
                                 : c.label(97) + QString::number(r) + QLatin1Char(' ') + c.label(22));
        }
        // Label 100 heads the total column; the ranking-list column follows only when the class
        // setting asks for it.
        header << c.label(100);
        if (c.setting().rankingList)
            header << c.label(58);
    }
    lines << cells(header) << QString();

    // One row per boat in final order.
    for (const ScoringEntry& s : run.entries) {
        const Record& e = c.entry(QString::fromStdString(s.key));
        QStringList row;
        // In a single-race list the first cell comes from that race's result instead of the
        // overall rank.
        if (single) {
            row << singleRaceCell(s.race(request.race));
        } else {
            row << e.text("GesamtRg");
        }
        for (const IdColumn id : ids)
            row << c.idValue(e, id);
        personCells(c, c.person(e, 1), row);
        // Same branches as the header: side-by-side persons, or the second person only for
        // kThreeRaces.
        if (neben) {
            if (persons >= 2)
                personCells(c, c.person(e, 2), row);
            if (persons >= 3)
                personCells(c, c.person(e, 3), row);
        } else if (type == listtype::kThreeRaces && persons >= 2) {
            personCells(c, c.person(e, 2), row);
        }
        if (c.boatColumns())
            row << e.text("Boot") << handicapValue(c, e);
        if (single) {
            const scoring::RaceResult& r = s.race(request.race);
            if (kind == 'G')
                row << fixedText(e.real("PLT"), 3) << fixedText(e.real("PLD"), 1);
            // A sailed time of zero shows the race's code instead of a time.
            if (times)
                row << (r.sailedTime != 0 ? timeText(r.sailedTime) : codeText(r)) << correctedText(r);
            row << plainPoints(r) + markText(r);
        } else {
            for (const int r : races.races()) {
                const scoring::RaceResult& rr = s.race(r);
                const bool finalRace = races.isFinalRace(r);
                const bool rankColumns = type == listtype::kThreeRaces || type == listtype::kFourRaces ||
                                         type == listtype::kFourRacesYardstick;
                if (rankColumns || finalRace)
                    row << codeOrRank(rr);
                if (type == listtype::kFourRacesYardstick && times)
                    row << timeText(rr.sailedTime) << correctedText(rr);
                // Multi-race types show plain points; other types show points or the code. Any
                // mark is appended to the cell.
                row << (rankColumns ? pointsText(rr) : pointsOrCode(rr)) + markText(rr);
            }
            row << e.text("GesamtPk");
            if (c.setting().rankingList)
                row << e.text("RLPk");
        }
        lines << cells(row);
        // Crew lines are left out when persons stand side by side and for kThreeRaces, where the
        // second person is already in the row.
        if (!neben && type != listtype::kThreeRaces)
            crewLines(c, e, 1 + static_cast<int>(ids.size()), false, lines);
    }

    // Legend (German in both languages) and the banner.
    const scoring::LegendFlags& flags = run.result.legend;
    // The legend block appears only when some flag is set. Each legend line starts with a tab, so
    // it begins in the second cell.
    if (flags.rdg || flags.scpOrDpl || flags.zfp || flags.dpl) {
        lines << QString();
        if (flags.rdg)
            lines << QStringLiteral("\tw = Wiedergutmachung (RDG)");
        // The default penalty text is passed in for penaltyLegend to use.
        for (const QString& penalty : penaltyLegend(flags, QStringLiteral("s = Wertungsstrafe (SCP)")))
            lines << QLatin1Char('\t') + penalty;
        if (flags.zfp)
            lines << QStringLiteral("\tz = Z-Flaggenstrafe (ZFP)");
        lines << QString();
    }
    if (!request.publication.isEmpty())
        lines << request.publication + QLatin1Char('\t') << QString();
    lines << bannerLine() + QLatin1Char('\t');
    return lines;
}

QStringList entryTextList(const ListContext& c, const ListRequest& request)
{
    const bool neben = c.option("NamenNeben");
    // The entry-column choice picks one of three extra column sets: boat and class columns (also
    // used for ORC factors), yardstick reasons, or none beyond the optional club name.
    const bool clubNames = request.entryColumns == EntryColumns::ClubNames;
    const bool boatChoice =
        request.entryColumns == EntryColumns::BoatAndClasses || request.entryColumns == EntryColumns::OrcFactors;
    const bool orc = request.entryColumns == EntryColumns::OrcFactors;
    // The yardstick-reason columns need a kangaroo class or scoring type 'Y' or 'S'; otherwise the
    // choice adds nothing.
    const bool reasonChoice = request.entryColumns == EntryColumns::YardstickReason &&
                              (c.kangaroo() || c.scoringType() == 'Y' || c.scoringType() == 'S');
    // The group column appears only with group scoring and a header GrupArt of 2.
    const bool groupColumn = c.groupScoring() && c.header().integer("GrupArt") == 2;
    // Clamped to the five SK fields: a KombiWert of 7 gives columns S1 to S5, and a negative one
    // gives none.
    const int secondary = std::clamp(c.header().integer("KombiWert"), 0, 5);
    const bool checkIn = c.option("CheckIn");

    QStringList lines;
    eventLines(c, c.english() ? QStringLiteral("E N T R Y   L I S T") : QStringLiteral("M E L D E L I S T E"),
               listtype::kEntryList, 0, lines);

    const auto ids = c.idColumns();
    const int persons = c.persons();
    QStringList header;
    header << c.label(93) + c.label(94);
    for (const IdColumn id : ids)
        header << c.idCaption(id);
    if (neben) {
        personCaptions(c, c.label(6), header);
        if (persons >= 2)
            personCaptions(c, c.label(8), header);
        if (persons >= 3)
            personCaptions(c, c.label(101), header);
    } else {
        personCaptions(c, persons == 1 ? c.label(78) : c.label(56), header);
        // The full club name column exists only in the crewed layout; side by side, the persons
        // carry no club name.
        if (clubNames)
            header << c.label(91);
    }
    if (boatChoice) {
        if (c.boatColumns()) {
            header << c.label(57) << boatHandicapCaption(c);
            // PLT and PLD are added only for ORC factors and type 'G', and only when boat columns
            // are shown, as in the rows.
            if (orc && c.scoringType() == 'G')
                header << QStringLiteral("PLT") << QStringLiteral("PLD");
        }
        if (groupColumn)
            header << c.label(88);
        header << QStringLiteral("P");
        for (int i = 1; i <= secondary; ++i)
            header << QStringLiteral("S%1").arg(i);
        if (checkIn)
            header << QStringLiteral("Check-In");
    } else if (reasonChoice) {
        header << QStringLiteral("Boot") << QStringLiteral("Yst") << QStringLiteral("YK") << QStringLiteral("YK-Grund");
    }
    lines << cells(header) << QString();

    // Entries are numbered from 1 in classEntries() order, not by result.
    int number = 0;
    for (const Record* entry : c.classEntries()) {
        const Record& e = *entry;
        QStringList row;
        row << QString::number(++number);
        for (const IdColumn id : ids)
            row << c.idValue(e, id);
        const Person helm = c.person(e, 1);
        personCells(c, helm, row);
        if (neben) {
            if (persons >= 2)
                personCells(c, c.person(e, 2), row);
            if (persons >= 3)
                personCells(c, c.person(e, 3), row);
        } else if (clubNames) {
            row << c.clubName(helm.club, helm.dsv);
        }
        if (boatChoice) {
            if (c.boatColumns()) {
                row << e.text("Boot") << handicapValue(c, e);
                if (orc && c.scoringType() == 'G')
                    row << fixedText(e.real("PLT"), 3) << fixedText(e.real("PLD"), 1);
            }
            if (groupColumn)
                row << e.text("Gruppe");
            row << e.text("PKl");
            for (int i = 1; i <= secondary; ++i)
                row << e.text(QStringLiteral("SK%1").arg(i).toLatin1().constData());
            if (checkIn)
                row << (e.flag("CheckIn") ? QStringLiteral("Ja") : QString());
        } else if (reasonChoice) {
            row << e.text("Boot") << e.text("Ystck") << e.text("YstckK") << e.text("YKGrund");
        }
        lines << cells(row);
        // The crew lines get full club names too when clubNames is chosen.
        if (!neben)
            crewLines(c, e, 1 + static_cast<int>(ids.size()), clubNames, lines);
    }
    return lines;
}

QStringList certificateData(const ListContext& c, const scoring::ClassRun& run)
{
    const bool land = c.option("Land");
    const bool yacht = c.option("YachtNa_SNr");
    const bool hull = c.option("ResB5");
    const char kind = c.scoringType();
    const int persons = c.persons();

    // The captions are fixed German field names, independent of the list language.
    QStringList header{QStringLiteral("Platz"), QStringLiteral("Punkte")};
    if (land)
        header << QStringLiteral("Land");
    header << QStringLiteral("Segel-Nr");
    if (yacht)
        header << QStringLiteral("Yacht-Name");
    if (hull)
        header << QStringLiteral("Rumpf-Nr");
    header << QStringLiteral("Stm-Name") << QStringLiteral("Stm-Club") << QStringLiteral("Stm-DSV");
    if (persons >= 2)
        header << QStringLiteral("Vsch-Name") << QStringLiteral("V-Club") << QStringLiteral("V-DSV");
    for (int n = 3; n <= persons; ++n)
        header << QStringLiteral("Crew%1-Name").arg(n) << QStringLiteral("C%1-Club").arg(n)
               << QStringLiteral("C%1-DSV").arg(n);
    // Boat type only for types other than 'K'. A handicap column only for 'Y'/'S', 'I' and 'G';
    // any other type has none.
    if (kind != 'K')
        header << QStringLiteral("Boots-Typ");
    if (kind == 'Y' || kind == 'S')
        header << QStringLiteral("Ystick");
    else if (kind == 'I')
        header << QStringLiteral("ILC");
    else if (kind == 'G')
        header << QStringLiteral("GPH");
    header << QStringLiteral("Klassen-Name");

    QStringList lines;
    lines << cells(header);
    for (const ScoringEntry& s : run.entries) {
        const Record& e = c.entry(QString::fromStdString(s.key));
        QStringList row{e.text("GesamtRg"), e.text("GesamtPk")};
        if (land)
            row << e.text("Nat");
        row << e.text("SNr");
        if (yacht)
            row << e.text("YachtName");
        if (hull)
            row << e.text("Sonstiges");
        const Person helm = c.person(e, 1);
        // Names use personNameByRule with rule 1, not the context's personName used by the lists.
        row << personNameByRule(helm.firstName, helm.lastName, 1) << helm.club << helm.dsv;
        // Present members move to the left; the row keeps its width.
        int missing = 0;
        // Members without first and last name are counted, not written, so present members move
        // left. With three persons, an empty member 2 and a present member 3, member 3 fills the
        // Vsch columns and three blanks fill the Crew3 columns.
        for (int n = 2; n <= persons; ++n) {
            const Person p = c.person(e, n);
            if (p.firstName.trimmed().isEmpty() && p.lastName.trimmed().isEmpty()) {
                ++missing;
                continue;
            }
            row << personNameByRule(p.firstName, p.lastName, 1) << p.club << p.dsv;
        }
        for (int i = 0; i < missing; ++i)
            row << QString() << QString() << QString();
        if (kind != 'K')
            row << e.text("Boot");
        if (kind == 'Y' || kind == 'S')
            row << e.text("Ystck");
        else if (kind == 'I')
            row << fixedText(e.real("ILC"), 4);
        else if (kind == 'G')
            row << fixedText(e.real("GPH"), 1);
        // The class name goes in the last cell of every row.
        row << c.setting().name;
        lines << cells(row);
    }
    const Record& h = c.header();
    QString scoringKind;
    // Group scoring takes precedence over the scoring type. Type 'G' and any type not listed leave
    // the kind empty.
    if (c.groupScoring())
        scoringKind = QStringLiteral("Gruppen-Wertung");
    else if (kind == 'K')
        scoringKind = QStringLiteral("Klassen-Wertung");
    else if (kind == 'Y')
        scoringKind = QStringLiteral("Yardstick-Wertung");
    else if (kind == 'S')
        scoringKind = QStringLiteral("Yardstick/Strom-Wertung");
    else if (kind == 'I')
        scoringKind = QStringLiteral("ORC Club-ILC");
    lines << QString() << QStringLiteral("D A T E N   F Ü R   U R K U N D E N D R U C K")
          << QStringLiteral("Veranstaltung: ") + h.text("RegName") << QStringLiteral("Klasse: ") + c.setting().name
          << QStringLiteral("Datum: ") + h.text("RegDatum") << QStringLiteral("WF-Ltr: ") + h.text("WfLeiter")
          << QStringLiteral("Wertungs-Art: ") + scoringKind
          << QStringLiteral("Punkt-System: ") +
                 (c.bonusPoints() ? QStringLiteral("Bonuspunkt-System") : QStringLiteral("Low-Point-System"));
    return lines;
}

QByteArray textFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    // line is a copy, so the caller's list is left unchanged by the replacements.
    for (QString line : lines) {
        // A line break inside a line (a regatta name typed with one) would start a row of its own.
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // Each line is encoded as CP1252 and ends in CRLF, including the last one.
        bytes += platform::cp1252::encode(line) + "\r\n";
    }
    return bytes;
}

} // namespace output
