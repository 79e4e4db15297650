/*
 * Builds the kangaroo-start list of one class and turns it into dialog lines, a warning text and a
 * text-file form. kangarooSheet reads the regatta header row and the Segler rows of the class from
 * the DataModule. It converts each field to a UTF-8 std::string, hands the boats to
 * scoring::kangarooStarts, and keeps the computed list with the heading values in a KangarooSheet.
 * kangarooProblems, kangarooLines and kangarooTextList only read that list, converting its texts
 * back to QString; none of them goes back to the data module.
 */
#include "output/KangarooList.h"

#include "output/ListContext.h"
#include "store/DataModule.h"

#include <algorithm>

namespace output {

namespace {

// The header is the first row of the Regatta table. A closed or empty table gives a Record with no
// definition, whose readers return empty text, 0.0 and false, so the sheet keeps its defaults.
Record headerOf(store::DataModule& dm)
{
    const store::Table& t = dm.table(store::TableId::Regatta);
    return t.isOpen() && !t.rows().empty() ? Record{&t.def(), t.rows().begin()->second} : Record{};
}

// The scoring core works on std::string; toStdString yields UTF-8, and text() below reads it back
// the same way.
std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString text(const std::string& utf8Text)
{
    return QString::fromStdString(utf8Text);
}

// Joins the rejected boats of one problem kind, separated by ", ", or gives an empty string when
// none has it. Example: sail " GER 12 ", yardstick "abc" and correction "5" with showCorrection
// give GER 12 (Yardstick "abc 5"); a blank correction adds nothing.
QString boatsWith(const scoring::KangarooList& list, scoring::KangarooProblem problem, bool showCorrection)
{
    QStringList boats;
    for (const scoring::KangarooRejected& r : list.rejected) {
        if (r.problem != problem)
            continue;
        QString yardstick = text(r.yardstick).trimmed();
        if (showCorrection && !text(r.correction).trimmed().isEmpty())
            yardstick += QLatin1Char(' ') + text(r.correction).trimmed();
        boats << QStringLiteral("%1 (Yardstick \"%2\")").arg(text(r.sailNumber).trimmed(), yardstick);
    }
    return boats.join(QStringLiteral(", "));
}

} // namespace

// Tries class numbers from 1 up to kClasses and stops at the first defined class flagged kangaroo,
// so when several are flagged only the lowest number is used.
std::optional<int> kangarooClass(store::DataModule& dm)
{
    const store::ClassSettings& classes = dm.classSettings();
    for (int n = 1; n <= store::ClassSettings::kClasses; ++n)
        if (classes.isDefined(n) && classes[n].kangaroo)
            return n;
    return std::nullopt;
}

QString noKangarooClassMessage()
{
    return QStringLiteral("Es wurde keine Klasse mit der Wertungsart \"Känguruh-Start\" gefunden!\r"
                          "In der Funktion \"Klassen\" definieren Sie bitte eine Klasse mit \"Känguruh-Start.");
}

KangarooSheet kangarooSheet(store::DataModule& dm, int classNumber, int race, const QString& duration, int seconds)
{
    KangarooSheet sheet;
    sheet.classNumber = classNumber;
    sheet.race = race;
    sheet.duration = duration;
    // An undefined class leaves className empty; the entries are still picked by their PKl below.
    if (dm.classSettings().isDefined(classNumber))
        sheet.className = dm.classSettings()[classNumber].name;
    const Record header = headerOf(dm);
    sheet.regattaDate = header.text("RegDatum");
    // Extended margins add the header values, each clamped to 0..60, to the defaults 8 and 6, so
    // the top margin ends between 8 and 68 mm and the bottom margin between 6 and 66 mm.
    if (header.flag("MarginsErweit")) {
        sheet.topMargin += std::clamp(header.real("TopMargin"), 0.0, 60.0);
        sheet.bottomMargin += std::clamp(header.real("BottomMargin"), 0.0, 60.0);
    }
    const bool correction = header.flag("IndYstK");
    const bool yachtNames = header.flag("YachtNa_SNr");
    // toInt gives 0 for blank or non-numeric text, which the clamp turns into rule 1; anything
    // above 3 becomes rule 3. Example: " 2 " gives 2, "" gives 1, "7" gives 3.
    const int nameRule = std::clamp(header.text("NamenStrukt").trimmed().toInt(), 1, 3);

    std::vector<scoring::KangarooBoat> boats;
    const store::Table& segler = dm.table(store::TableId::Segler);
    if (segler.isOpen()) {
        for (const store::RowId id : segler.order(QString())) {
            const Record e{&segler.def(), *segler.row(id)};
            // An empty primary class counts as class 0.
            if (e.text("PKl").trimmed().toInt() != classNumber)
                continue;
            scoring::KangarooBoat b;
            b.yardstick = utf8(e.text("Ystck"));
            b.correction = utf8(e.text("YstckK"));
            b.sailNumber = utf8(e.text("SNr").trimmed());
            // Without the YachtNa_SNr option the yacht name stays empty, so that column is blank
            // for every boat.
            b.yachtName = yachtNames ? utf8(e.text("YachtName")) : std::string();
            b.boatType = utf8(e.text("Boot"));
            b.helmsman = utf8(personNameByRule(e.text("StmVName"), e.text("StmName"), nameRule));
            boats.push_back(std::move(b));
        }
    }
    // The list is sorted as the user's locale compares texts, without regard to case.
    const scoring::TextCompare compare = [](const std::string& a, const std::string& b) {
        return QString::localeAwareCompare(text(a).toLower(), text(b).toLower());
    };
    // The IndYstK flag tells kangarooStarts whether to use each boat's YstckK correction; seconds
    // is the planned race duration.
    sheet.list = scoring::kangarooStarts(boats, seconds, correction, compare);
    return sheet;
}

// One paragraph per problem kind found among the rejected boats, in the fixed order no yardstick,
// not a number, not positive, joined by blank lines ("\r\r"). The result is empty when no boat has
// one of these kinds. Only the last two paragraphs name boats, with their corrections.
QString kangarooProblems(const scoring::KangarooList& list)
{
    using P = scoring::KangarooProblem;
    const auto has = [&list](P p) {
        return std::any_of(list.rejected.begin(), list.rejected.end(),
                           [p](const scoring::KangarooRejected& r) { return r.problem == p; });
    };
    QStringList parts;
    if (has(P::NoYardstick))
        parts << QStringLiteral("Mindestens ein Boot hat  k e i n e n  Yardstick!\r\r"
                                "Für Boote ohne eingegebene Yardstick-Zahl kann keine\r"
                                "Känguruh-Startzeit berechnet werden.");
    if (has(P::NotANumber))
        parts << QStringLiteral("Der Yardstick dieser Boote ist keine ganze Zahl:\r%1\r"
                                "Bitte korrigieren Sie ihn in der Funktion \"Segler\".")
                     .arg(boatsWith(list, P::NotANumber, true));
    if (has(P::NotPositive))
        parts << QStringLiteral("Mit der Yardstick-Korrektur ergibt sich für diese Boote ein Yardstick von 0 oder "
                                "kleiner:\r%1\rSie würden erst mit dem geplanten Ende der Wettfahrt oder danach "
                                "starten.\rBitte korrigieren Sie Yardstick oder Korrektur in der Funktion \"Segler\".")
                     .arg(boatsWith(list, P::NotPositive, true));
    return parts.join(QStringLiteral("\r\r"));
}

QStringList kangarooLines(const scoring::KangarooList& list)
{
    QStringList lines;
    // Each line starts with a tab, so the list box's first column stays empty; kangarooTextList
    // removes that tab with mid(1).
    for (const scoring::KangarooLine& l : list.lines)
        lines << QStringLiteral("\t%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(text(l.yardstickText), text(l.startTime), text(l.sailNumber).trimmed(), text(l.yachtName),
                          text(l.boatType), text(l.helmsman));
    return lines;
}

QStringList kangarooCaptions()
{
    // The six captions are in the same order as the six values of kangarooLines, so the text
    // file's columns line up.
    return {QStringLiteral("Ystick"),    QStringLiteral("Startzeit"), QStringLiteral("Segel-Nr"),
            QStringLiteral("Yachtname"), QStringLiteral("Bootstyp"),  QStringLiteral("Steuermann/frau")};
}

QStringList kangarooTextList(const KangarooSheet& sheet)
{
    QStringList lines;
    lines << QStringLiteral("Känguruh-Startliste");
    lines << QStringLiteral("Wertungsklasse:  %1 - %2").arg(sheet.classNumber).arg(sheet.className);
    lines << QStringLiteral("Regatta-Datum:\t%1").arg(sheet.regattaDate);
    lines << QStringLiteral("Wettfahrt:\t%1").arg(sheet.race);
    lines << QStringLiteral("Yardstick des Nullbootes:\t%1").arg(sheet.list.zeroYardstick);
    lines << QStringLiteral("Geplante Wettfahrtlänge (hh:mm):\t%1").arg(sheet.duration);
    lines << QString();
    // The captions line and each boat line end with a tab, so every value, the last included, is
    // followed by one.
    lines << kangarooCaptions().join(QLatin1Char('\t')) + QLatin1Char('\t');
    for (const QString& line : kangarooLines(sheet.list))
        lines << line.mid(1) + QLatin1Char('\t');
    return lines;
}

} // namespace output
