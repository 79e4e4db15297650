// The lists over all entries of the regatta: the entry fee list (14), one row per primary class
// with the fees by way of payment, and the club list (13), every club code and DSV number of the
// sailors with the club's full name.
#include "output/print/OfficeSheets.h"
#include "store/DataModule.h"

#include <map>
#include <set>

namespace output::print {

namespace {

using report::FontSpec;

// Title, event name, event date, organiser and the time of printing.
void listHeader(Sheet& sheet, const ListContext& c, const OfficeInputs& in, const QString& title)
{
    // Printable width: the paper minus both margins. Every header item is placed within this
    // width.
    const double width = sheet.paper.width() - sheet.leftMargin - sheet.rightMargin;
    // Appends one header item and returns a pointer to the stored copy, so the caller can set a
    // field that the lambda does not take. The pointer is used at once, because a later push_back
    // may move the items.
    auto add = [&sheet](const QString& name, const QString& text, double left, double top, double w,
                        const FontSpec& font, int alignment) {
        HeaderItem i;
        i.name = name;
        i.text = text;
        i.left = left;
        i.top = top;
        i.width = w;
        i.font = font;
        i.alignment = alignment;
        sheet.header.items.push_back(i);
        return &sheet.header.items.back();
    };
    // The print stamp and the page number share the top row, one at each edge.
    add(QStringLiteral("tiGedruckt"), QStringLiteral("Gedruckt:  ") + dateStampText(in.stamp), 0, 0, 250,
        FontSpec{9, false}, kAlignLeft);
    // Only this item carries the page number; it is set through the pointer that add returns.
    add(QStringLiteral("tiSysSeite"), QStringLiteral("Seite: "), width - 120, 0, 120, FontSpec{9, false}, kAlignRight)
        ->pageNumber = true;
    add(QStringLiteral("tiLaTitel"), title, 0, 14, width, FontSpec{14, true}, kAlignCentre);
    add(QStringLiteral("tiLaRegName"), c.header().text("RegName"), 0, 38, width, FontSpec{12, true}, kAlignCentre);
    // The event date and the organiser's abbreviation share the row at 62, the date on the left
    // and the abbreviation right-aligned in the last 200 points.
    add(QStringLiteral("tilaDatum"), QStringLiteral("Veranstaltungs-Datum: ") + c.header().text("RegDatum"), 0, 62,
        width - 220, FontSpec{11, false}, kAlignLeft);
    add(QStringLiteral("tiLaClub"), in.page.abbreviation, width - 200, 62, 200, FontSpec{11, false}, kAlignRight);
    // First and later pages use the same 88-point header, which leaves room below the row at 62.
    sheet.header.firstHeight = sheet.header.laterHeight = 88;
}

// Takes the cells by value and moves them into the line, so callers can pass a temporary hash.
SheetLine cellsLine(double height, QHash<QString, QString> cells)
{
    SheetLine l;
    l.height = height;
    l.cells = std::move(cells);
    return l;
}

// One Record per row of the Segler table, each pointing at the table's definition. A closed table
// gives an empty list, and the sheet then shows no entries.
std::vector<Record> allEntries(store::DataModule& dm)
{
    std::vector<Record> rows;
    const store::Table& segler = dm.table(store::TableId::Segler);
    if (!segler.isOpen())
        return rows;
    rows.reserve(segler.rows().size());
    for (const auto& [id, row] : segler.rows())
        rows.push_back(Record{&segler.def(), row});
    return rows;
}

} // namespace

Sheet feeListSheet(const OfficeInputs& in)
{
    // The context uses the lowest requested class, or 0 when none is given; it supplies only the
    // page frame and the header texts.
    const ListContext c(*in.dm, in.classes.isEmpty() ? 0 : in.classes.front(), in.request.language);
    Sheet sheet;
    sheet.title = QStringLiteral("Meldegeld - Abrechnung");
    applyPageFrame(sheet, c, 15, 10, in.pictures);
    listHeader(sheet, c, in, QStringLiteral("Meldegeld - Abrechnung"));
    ColumnPlan& plan = sheet.plan;
    plan.font = FontSpec{10, false};
    plan.captionFont = FontSpec{9, true};
    const QString klass = QStringLiteral("Wertungs-Klasse");
    const QString way = QStringLiteral("Zahlungs-Art");
    plan.columns.push_back(column(QStringLiteral("Nr"), QStringLiteral("Nr"), 24, kAlignRight, klass));
    plan.columns.push_back(column(QStringLiteral("Name"), QStringLiteral("Name"), 0, kAlignLeft, klass));
    plan.columns.push_back(column(QStringLiteral("Boote"), QStringLiteral("Anzahl\nBoote"), 50, kAlignRight));
    plan.columns.push_back(column(QStringLiteral("Offen"), QStringLiteral("Nicht\nBezahlt"), 50, kAlignRight));
    plan.columns.push_back(column(QStringLiteral("Frei"), QStringLiteral("M-geld\nfrei"), 50, kAlignRight));
    plan.columns.push_back(column(QStringLiteral("Bar"), QStringLiteral("Bar"), 70, kAlignRight, way));
    plan.columns.push_back(column(QStringLiteral("Scheck"), QStringLiteral("Scheck"), 70, kAlignRight, way));
    plan.columns.push_back(column(QStringLiteral("Ueberw"), QStringLiteral("Überw."), 70, kAlignRight, way));
    plan.columns.push_back(column(QStringLiteral("Summe"), QStringLiteral("Summe"), 80, kAlignRight));

    struct Totals {
        int boats = 0, unpaid = 0, exempt = 0;
        double cash = 0, cheque = 0, transfer = 0;
    };
    // The runs of entries with the same primary class, in class order.
    std::map<int, Totals> classes;
    for (const Record& e : allEntries(*in.dm)) {
        bool ok = false;
        // An empty or non-numeric PKl fails toInt, so that entry is left out of every count and
        // total.
        const int n = e.text("PKl").trimmed().toInt(&ok);
        if (!ok)
            continue;
        // The first entry of a class creates its zeroed Totals.
        Totals& t = classes[n];
        ++t.boats;
        const QString z = e.text("ZArt").trimmed();
        // Only B, S and U add the fee to a payment total. F counts as exempt, an empty code counts
        // as unpaid, and any other code counts only as a boat. For example, entries B 25, S 30, F
        // and empty give 4 boats, 1 unpaid, 1 exempt, Bar 25.00, Scheck 30.00 and Summe 55.00.
        const double fee = e.real("StGeld");
        if (z == QLatin1String("B"))
            t.cash += fee;
        else if (z == QLatin1String("S"))
            t.cheque += fee;
        else if (z == QLatin1String("U"))
            t.transfer += fee;
        else if (z == QLatin1String("F"))
            ++t.exempt;
        else if (z.isEmpty())
            ++t.unpaid;
    }
    // Counts are printed as integers and amounts with two decimals; Summe is the sum of the three
    // payment totals only.
    auto cells = [](const Totals& t) {
        return QHash<QString, QString>{{QStringLiteral("Boote"), QString::number(t.boats)},
                                       {QStringLiteral("Offen"), QString::number(t.unpaid)},
                                       {QStringLiteral("Frei"), QString::number(t.exempt)},
                                       {QStringLiteral("Bar"), fixedText(t.cash, 2)},
                                       {QStringLiteral("Scheck"), fixedText(t.cheque, 2)},
                                       {QStringLiteral("Ueberw"), fixedText(t.transfer, 2)},
                                       {QStringLiteral("Summe"), fixedText(t.cash + t.cheque + t.transfer, 2)}};
    };
    // Grand totals, added up from the class totals in the same loop that writes the class rows.
    Totals all;
    for (const auto& [n, t] : classes) {
        QHash<QString, QString> row = cells(t);
        row.insert(QStringLiteral("Nr"), QString::number(n));
        row.insert(QStringLiteral("Name"),
                   in.dm->classSettings().isDefined(n) ? in.dm->classSettings()[n].name : QString());
        sheet.rows.push_back({{cellsLine(20, row)}});
        all.boats += t.boats;
        all.unpaid += t.unpaid;
        all.exempt += t.exempt;
        all.cash += t.cash;
        all.cheque += t.cheque;
        all.transfer += t.transfer;
    }
    // The total row has no Nr cell. It is taller, bold and ruled above, and when there are no
    // entries it is the only row, with every value zero.
    QHash<QString, QString> total = cells(all);
    total.insert(QStringLiteral("Name"), QStringLiteral("Gesamtsumme"));
    SheetRow sum{{cellsLine(24, total)}};
    sum.ruleAbove = true;
    sum.bold = true;
    sheet.rows.push_back(sum);
    return sheet;
}

namespace {

// A club code padded with "#" to 8 and its DSV number padded to 5: the pairs compare as this text.
QString clubPairKey(const QString& code, const QString& dsv)
{
    // leftJustified pads with '#' but never shortens, so a code longer than 8 makes a longer key.
    // "SVX" with "123" gives "SVX#####123##". Because '#' sorts before letters and digits, "SV"
    // comes before "SVA".
    return code.leftJustified(8, QLatin1Char('#')) + dsv.leftJustified(5, QLatin1Char('#'));
}

} // namespace

Sheet clubListSheet(const OfficeInputs& in)
{
    // Uses the same context and page frame as the fee list.
    const ListContext c(*in.dm, in.classes.isEmpty() ? 0 : in.classes.front(), in.request.language);
    Sheet sheet;
    sheet.title = QStringLiteral("Segelclubs der Regatta-Segler");
    applyPageFrame(sheet, c, 15, 10, in.pictures);
    listHeader(sheet, c, in, QStringLiteral("Segelclubs der Regatta-Segler"));
    ColumnPlan& plan = sheet.plan;
    plan.font = FontSpec{10, false};
    plan.captionFont = FontSpec{9, true};
    plan.columns.push_back(column(QStringLiteral("Club"), QStringLiteral("Segelclub"), 80));
    plan.columns.push_back(column(QStringLiteral("DSV"), QStringLiteral("DSV-Nr"), 60));
    plan.columns.push_back(column(QStringLiteral("ClubName"), QStringLiteral("Name des Segelclubs"), 0));

    // Every pair of club code and DSV number of the persons of the boats, once.
    std::map<QString, std::pair<QString, QString>> pairs;
    // The club and DSV field names for up to three persons of a boat, taken in this order.
    const char* people[][2] = {{"StmClub", "StmDSV"}, {"VschClub", "VschDSV"}, {"Vsch2Club", "Vsch2DSV"}};
    for (const Record& e : allEntries(*in.dm)) {
        bool ok = false;
        const int n = e.text("PKl").trimmed().toInt(&ok);
        if (!ok)
            continue;
        // The crew size of the entry's class, or 1 if the class has no settings. The clamp keeps
        // the index within the three field pairs; a crew size of 2, for example, reads the first
        // two pairs.
        const int persons = in.dm->classSettings().isDefined(n) ? in.dm->classSettings()[n].crewSize : 1;
        for (int p = 0; p < std::clamp(persons, 1, 3); ++p) {
            const QString code = e.text(people[p][0]).trimmed();
            const QString dsv = e.text(people[p][1]).trimmed();
            // A person without a club code is skipped, but an empty DSV number is kept. A key that
            // is already present is not replaced, and codes that differ only in case give separate
            // rows.
            if (!code.isEmpty())
                pairs.emplace(clubPairKey(code, dsv), std::make_pair(code, dsv));
        }
    }
    // The clubs master by upper-cased code, in its own order.
    QHash<QString, std::vector<std::pair<QString, QString>>> clubs;
    const store::Table& table = in.dm->table(store::TableId::Clubs);
    if (table.isOpen())
        for (const auto& [id, row] : table.rows()) {
            const Record r{&table.def(), row};
            clubs[r.text("Club").trimmed().toUpper()].emplace_back(r.text("DSVNr").trimmed().toUpper(),
                                                                   r.text("ClubName"));
        }
    // The rows come out in key order, one per distinct pair.
    for (const auto& [key, pair] : pairs) {
        const auto& [code, dsv] = pair;
        // There are three outcomes. An unknown code gets the unknown-club text. A known code with
        // no matching DSV number gets the mismatch text. Otherwise the name of the first matching
        // club row is used. Both comparisons ignore case.
        QString name = QStringLiteral("***   Unbekannter Club!");
        const auto found = clubs.constFind(code.toUpper());
        if (found != clubs.constEnd()) {
            name = QStringLiteral("***   Keine Übereinstimmung zwischen Club-Abkürzung und DSV-Nr!");
            for (const auto& [number, clubName] : *found)
                if (number == dsv.toUpper()) {
                    name = clubName;
                    break;
                }
        }
        // Club and DSV are printed as they appear in the entry, not upper-cased.
        sheet.rows.push_back({{cellsLine(
            20, {{QStringLiteral("Club"), code}, {QStringLiteral("DSV"), dsv}, {QStringLiteral("ClubName"), name}})}});
    }
    return sheet;
}

} // namespace output::print
