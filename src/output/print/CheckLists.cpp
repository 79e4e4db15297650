// The lists of the registration desk and the race committee that are printed for all chosen
// classes together: the check-in list (11), the start check list and the course-mark control with
// sail numbers (21, 23), the finish check sheet and the course-mark control without sail numbers
// (22, 24) and the boat check-out and check-in list (26).
#include "output/print/OfficeSheets.h"
#include "output/report/TextFitter.h"
#include "store/DataModule.h"

namespace output::print {

namespace {

using report::FontSpec;
using Pages = HeaderItem::Pages;

// Shared fonts: kStamp for the print time and page number, kTitle for the list title, kHeader for
// class names, hand-filled fields and the check-in header items.
const FontSpec kStamp{9, false};
const FontSpec kTitle{14, true};
const FontSpec kHeader{11, false};

// Every header item is placed relative to the left margin, so right-aligned items such as the page
// number start at this width minus their own width.
double sheetWidth(const Sheet& sheet)
{
    return sheet.paper.width() - sheet.leftMargin - sheet.rightMargin;
}

// The top of every check list: "Gedruckt:" with the time at the left, the page number at the right,
// the title and the class names. Returns the top of the row of fields under them; the header is 90
// high with one line of class names and 115 with two.
double titleBlock(Sheet& sheet, const OfficeInputs& in, const QString& title, const QString& pagePrefix,
                  const QStringList& classLines)
{
    const double width = sheetWidth(sheet);
    HeaderPlan& h = sheet.header;
    h.items.push_back(headerItem(QStringLiteral("tiGedruckt"), QStringLiteral("Gedruckt:  ") + dateStampText(in.stamp),
                                 0, 0, 250, kStamp));
    // The page number is a right-aligned item, 120 wide, flush with the right edge. pagePrefix is
    // its text, and the item is flagged pageNumber.
    HeaderItem page = headerItem(QStringLiteral("tiSysSeite"), pagePrefix, width - 120, 0, 120, kStamp, kAlignRight);
    page.pageNumber = true;
    h.items.push_back(page);
    h.items.push_back(headerItem(QStringLiteral("tiLaTitel"), title, 0, 14, width, kTitle, kAlignCentre));
    // Class lines stack 17 apart from y = 40, so the first sits at 40 and the second at 57.
    for (qsizetype i = 0; i < classLines.size(); ++i)
        h.items.push_back(headerItem(QStringLiteral("tiKlassen%1").arg(i + 1), classLines[i], 0, 40 + 17 * i, width,
                                     kHeader, kAlignCentre));
    // Only whether there is more than one line matters, so three or more class lines still get a
    // height of 115. The returned top (66 or 91) is always 24 above the header's bottom, leaving
    // one row of fields inside the header.
    const bool two = classLines.size() > 1;
    h.firstHeight = h.laterHeight = two ? 115 : 90;
    return two ? 91 : 66;
}

// Fields to be filled in by hand, side by side over the width, each a caption and a line; the
// lines share the width their captions leave, the last (the name of the one who keeps the list)
// getting twice as much.
void writeFields(Sheet& sheet, const QStringList& captions, double top, Pages pages = Pages::All)
{
    const double width = sheetWidth(sheet);
    // Each caption is charged its text width plus 16: 4 of padding inside its item and 12 of gap
    // after it.
    double captionsWidth = 0;
    for (const QString& caption : captions)
        captionsWidth += report::TextFitter::width(caption, kHeader) + 16;
    // The leftover width is split into captions + 1 shares because the last field takes two.
    // Example: width 1000 and four captions whose text totals 200 give captionsWidth 264 and share
    // 736 / 5 = 147.2; the row then ends 12 short of the right edge. If share would fall below 30
    // it stays 30, and the row runs past the width.
    const double share = std::max(30.0, (width - captionsWidth) / (static_cast<double>(captions.size()) + 1));
    double left = 0;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const double w =
            report::TextFitter::width(captions[i], kHeader) + 4 + (i + 1 == captions.size() ? 2 * share : share);
        HeaderItem field =
            headerItem(QStringLiteral("tiFeld%1").arg(i + 1), captions[i], left, top, w, kHeader, kAlignLeft, pages);
        field.writeLine = true;
        sheet.header.items.push_back(field);
        left += w + 12;
    }
}

// Cells are keyed by the column keys of the sheet's ColumnPlan, such as "SNr". The default gives a
// line without cells, as used for the blank rows of the start check list.
SheetLine line(double height, QHash<QString, QString> cells = {})
{
    SheetLine l;
    l.height = height;
    l.cells = std::move(cells);
    return l;
}

// The identity columns of the check lists: nationality and sail number with the name column under
// the sail number, or the name column alone when the lists show the name only.
struct Identity {
    bool nationality = false;
    bool sailNumber = true;
    bool nameUnder = false; // the name column in a second line under the sail number
    bool nameOnly = false;  // the name column in place of nationality and sail number
};

// Three cases. Without an extra name: sail number, plus nationality when "Land" is set. With
// extraName and nameOnly: only the name, shown in the sail-number column. With extraName but not
// nameOnly: the name goes on a second line under the sail number. nameOnly and nameUnder are
// therefore never both true.
Identity identityOf(const ListContext& c)
{
    Identity id;
    id.nameOnly = c.extraName() && c.nameOnly();
    id.nationality = c.option("Land") && !id.nameOnly;
    id.sailNumber = !id.nameOnly;
    id.nameUnder = c.extraName() && !c.nameOnly();
    return id;
}

// The sail-number column of a check list: its caption, with the name caption under it or in its
// place, and the cells of an entry (a second line for the name).
QString sailCaption(const ListContext& c, const Identity& id, const QString& sail)
{
    // In the name-only layout the column keeps the key "SNr" and only its caption changes.
    // fillIdentity puts the name value under that same key.
    if (id.nameOnly)
        return c.idCaption(IdColumn::Name);
    return id.nameUnder ? sail + QLatin1Char('\n') + c.idCaption(IdColumn::Name) : sail;
}

void fillIdentity(QHash<QString, QString>& cells, const ListContext& c, const Identity& id, const Record& e)
{
    if (id.nationality)
        cells.insert(QStringLiteral("Nat"), e.text("Nat"));
    // Only the first line is filled here. Callers add the name-under line themselves as a second
    // SheetLine with the name in "SNr".
    cells.insert(QStringLiteral("SNr"), id.nameOnly ? c.idValue(e, IdColumn::Name) : e.text("SNr"));
}

QString helmsmanPlain(const Record& e)
{
    // Last name, then first name, each trimmed. The outer trim drops the joining blank when one of
    // the two is empty, so a last name alone comes out without a trailing space.
    return (e.text("StmName").trimmed() + QLatin1Char(' ') + e.text("StmVName").trimmed()).trimmed();
}

QString yes(bool on)
{
    // An unset mark gives an empty cell rather than a "no", so the box stays free to tick by hand.
    return on ? QStringLiteral("Ja") : QString();
}

} // namespace

Sheet checkInSheet(const OfficeInputs& in)
{
    // The entries of all chosen classes are gathered in one list, and the list context comes from
    // that same object.
    const OfficeEntries data(*in.dm, in.classes, in.request.language);
    const ListContext& c = data.context();
    Sheet sheet;
    sheet.title = QStringLiteral("Check-Liste fürs Meldebüro");
    applyPageFrame(sheet, c, 10, 10, in.pictures);
    const QStringList classLines = classNameLines(*in.dm, in.classes);
    const double top =
        titleBlock(sheet, in, QStringLiteral("Check-Liste fürs Meldebüro"), QStringLiteral("Seite: "), classLines);
    const double width = sheetWidth(sheet);
    // The date, the list keeper field and the club abbreviation share the row at top. The keeper
    // field is printed with a write line on the first page only, and the abbreviation is
    // right-aligned 200 from the edge.
    sheet.header.items.push_back(headerItem(QStringLiteral("tilaDatum"), c.header().text("RegDatum"), 0, top, 200));
    HeaderItem leader = headerItem(QStringLiteral("tiListenfuehrer"), QStringLiteral("Listenführer:"), 220, top, 260,
                                   kHeader, kAlignLeft, Pages::First);
    leader.writeLine = true;
    sheet.header.items.push_back(leader);
    sheet.header.items.push_back(
        headerItem(QStringLiteral("tiLaClub"), in.page.abbreviation, width - 200, top, 200, kHeader, kAlignRight));

    const Identity id = identityOf(c);
    ColumnPlan& plan = sheet.plan;
    plan.rowRules = true;
    plan.columns.push_back(column(QStringLiteral("Lfd"), QStringLiteral("Lfd\n Nr"), 24, kAlignCentre));
    if (id.nationality)
        plan.columns.push_back(column(QStringLiteral("Nat"), QStringLiteral("Nat"), 26));
    plan.columns.push_back(column(QStringLiteral("SNr"), sailCaption(c, id, QStringLiteral("Segel-Nr")), 84));
    plan.columns.push_back(column(QStringLiteral("Stm"), QStringLiteral("Steuermann / frau"), 150));
    plan.columns.push_back(
        column(QStringLiteral("Karte"), QStringLiteral("Meldekarte\nvollständig\nausgefüllt"), 66, kAlignCentre));
    plan.columns.push_back(
        column(QStringLiteral("Geld"), QStringLiteral("Meldegeld\nentrichtet\n(Euro)"), 70, kAlignRight));
    plan.columns.push_back(
        column(QStringLiteral("Anw"), QStringLiteral("Segel-\nAnweisung\nausgegeben"), 62, kAlignCentre));
    plan.columns.push_back(column(QStringLiteral("CheckIn"), QStringLiteral("Check-In\nerledigt"), 50, kAlignCentre));
    plan.columns.push_back(column(QStringLiteral("Bem"), QStringLiteral("Bemerkung"), 0));

    // Read once: it drives both the filter in passesCheckIn and whether the check-in, card and
    // instructions marks are printed.
    const bool checkIn = c.option("CheckIn");
    int number = 0;
    for (const Record* e : data.entries()) {
        // Skipped entries do not consume a running number, so "Lfd" stays consecutive over the
        // printed rows.
        if (!passesCheckIn(*e, in.request.checkIn, checkIn))
            continue;
        QHash<QString, QString> cells;
        cells.insert(QStringLiteral("Lfd"), QString::number(++number));
        fillIdentity(cells, c, id, *e);
        cells.insert(QStringLiteral("Stm"), c.personName(c.person(*e, 1)));
        cells.insert(QStringLiteral("Geld"), feeText(*e));
        // The marks are printed only while the regatta uses the check-in mark.
        if (checkIn) {
            cells.insert(QStringLiteral("CheckIn"), yes(e->flag("CheckIn")));
            // The card and instructions marks additionally need their own regatta options; with an
            // option off the cell stays empty even if the entry carries the flag.
            cells.insert(QStringLiteral("Karte"), yes(c.option("MeldeKarte") && e->flag("MeldeKarte")));
            cells.insert(QStringLiteral("Anw"), yes(c.option("SegelAnw") && e->flag("SegelAnw")));
        }
        SheetRow row;
        // A row with the name under it is 17 + 18 = 35 high; otherwise it is 28. The blank rows
        // below use the same heights, so they match the filled rows.
        if (id.nameUnder) {
            row.lines.push_back(line(17, cells));
            row.lines.push_back(line(18, {{QStringLiteral("SNr"), c.idValue(*e, IdColumn::Name)}}));
        } else {
            row.lines.push_back(line(28, cells));
        }
        sheet.rows.push_back(std::move(row));
    }
    for (int i = 0; i < in.request.emptyLines; ++i)
        sheet.rows.push_back({{line(id.nameUnder ? 35 : 28, {{QStringLiteral("Lfd"), QString::number(++number)}})}});
    return sheet;
}

Sheet startCheckSheet(const OfficeInputs& in)
{
    // Type 23 gets the course-mark layout; any other type requested here gets the start check
    // list.
    const bool marks = in.request.listType == 23;
    const OfficeEntries data(*in.dm, in.classes, in.request.language);
    const ListContext& c = data.context();
    // startPageColumns decides how many list columns share a page width. Only the one-column
    // layout has the boat, helmsman and mark columns; wider layouts keep the identity columns and
    // a remark column.
    const int columns = startPageColumns(c, *in.dm, in.classes, in.request.pageColumns, in.request.emptyLines);
    Sheet sheet;
    const QString title = marks ? QStringLiteral("Bahnmarken-Kontrolle") : QStringLiteral("Check-Liste für den Start");
    sheet.title = title;
    // The two margin values are 20 and 15 for one column, 15 and 10 for two, and 10 and 10 for
    // three or more.
    applyPageFrame(sheet, c, columns == 1 ? 20 : columns == 2 ? 15 : 10, columns == 1 ? 15 : 10, in.pictures);
    const double top = titleBlock(sheet, in, title, QStringLiteral("Seite: "), classNameLines(*in.dm, in.classes));
    writeFields(sheet,
                marks ? QStringList{QStringLiteral("Datum:"), QStringLiteral("WF:"), QStringLiteral("Runde:"),
                                    QStringLiteral("Bahnmarke:"), QStringLiteral("Listenführer:")}
                      : QStringList{QStringLiteral("Datum:"), QStringLiteral("Bahn:"), QStringLiteral("Wettfahrt-Nr:"),
                                    QStringLiteral("Listenführer:")},
                top);

    const Identity id = identityOf(c);
    // The check-in column appears only on the start list, never on the course-mark control, and
    // only while the regatta uses the check-in mark.
    const bool checkIn = !marks && c.option("CheckIn");
    ColumnPlan& plan = sheet.plan;
    plan.rowRules = true;
    plan.pageColumns = columns;
    // The course-mark control is read on the water: larger type.
    plan.font = FontSpec{marks ? 11.0 : 10.0, false};
    if (id.nationality)
        plan.columns.push_back(column(QStringLiteral("Nat"), QStringLiteral("Land"), marks ? 36 : 32));
    plan.columns.push_back(
        column(QStringLiteral("SNr"), sailCaption(c, id, QStringLiteral("Segel-Nr")), columns == 1 ? 80 : 70));
    const QString remark = marks ? QStringLiteral(" Abhaken ") : QStringLiteral(" Anmeldung ");
    if (columns == 1) {
        plan.columns.push_back(
            column(QStringLiteral("Boot"), c.label(57), marks ? 120 : 96, kAlignLeft, QString(), true));
        plan.columns.push_back(column(QStringLiteral("Stm"), QStringLiteral("Steuermann / frau"), marks ? 170 : 130));
        if (checkIn)
            plan.columns.push_back(column(QStringLiteral("CheckIn"), QStringLiteral("Check-In"), 46, kAlignCentre));
        if (!marks) {
            plan.columns.push_back(column(QStringLiteral("Start"), QStringLiteral("am Start"), 40, kAlignCentre));
            plan.columns.push_back(column(QStringLiteral("Ziel"), QStringLiteral("im Ziel"), 40, kAlignCentre));
            // Example: with a check-in column the code column is 60 wide and captioned "DNF...";
            // without one it is 84 wide, which passes the 79 threshold and gets the longer "DNF,
            // OCS..." caption.
            const double codeWidth = checkIn ? 60 : 84;
            plan.columns.push_back(column(QStringLiteral("Code"),
                                          codeWidth > 79 ? QStringLiteral("DNF, OCS...") : QStringLiteral("DNF..."),
                                          codeWidth));
        }
        plan.columns.push_back(column(QStringLiteral("Bem"), remark + QStringLiteral(" / Bemerkung"), 0));
    } else {
        // In the multi-column layout, two columns keep the combined remark caption. Three or more
        // get a single word to fit the narrower column.
        plan.columns.push_back(column(QStringLiteral("Bem"),
                                      columns == 2
                                          ? remark + QStringLiteral(" / Bemerkung")
                                          : (marks ? QStringLiteral("Bemerkung") : QStringLiteral("Anmeldung")),
                                      0));
    }

    for (const Record* e : data.entries()) {
        QHash<QString, QString> cells;
        fillIdentity(cells, c, id, *e);
        // The boat, helmsman and check-in cells are filled only where their columns exist, in the
        // one-column layout.
        if (columns == 1) {
            cells.insert(QStringLiteral("Boot"), e->text("Boot"));
            cells.insert(QStringLiteral("Stm"), helmsmanPlain(*e));
            if (checkIn)
                cells.insert(QStringLiteral("CheckIn"), yes(e->flag("CheckIn")));
        }
        SheetRow row;
        if (id.nameUnder) {
            row.lines.push_back(line(17, cells));
            row.lines.push_back(line(18, {{QStringLiteral("SNr"), c.idValue(*e, IdColumn::Name)}}));
        } else {
            row.lines.push_back(line(28, cells));
        }
        sheet.rows.push_back(std::move(row));
    }
    for (int i = 0; i < in.request.emptyLines; ++i)
        sheet.rows.push_back({{line(id.nameUnder ? 35 : 28)}});
    return sheet;
}

Sheet finishCheckSheet(const OfficeInputs& in)
{
    // Type 24 gets the course-mark layout; any other type requested here gets the finish sheet.
    const bool marks = in.request.listType == 24;
    // Only the first chosen class supplies the context, or class 0 when none is chosen. Options
    // such as "Land" and the extra name are therefore taken from that class for the whole sheet.
    // No entries are read, because the rows are numbered blank places.
    const ListContext c(*in.dm, in.classes.isEmpty() ? 0 : in.classes.front(), in.request.language);
    const QStringList classLines = classNameLines(*in.dm, in.classes);
    // The requested row count is held to 0..500: 600 prints 500 rows, and a negative count prints
    // none.
    const int rows = std::clamp(in.request.finishRows, 0, 500);
    const int columns =
        finishPageColumns(in.request.listType, c.extraName(), in.request.pageColumns, rows, classLines.size() > 1);
    // Ranks or times: the sheet of a class that records ranks has no time to note.
    bool ranks = !in.classes.isEmpty();
    for (const int n : in.classes)
        ranks = ranks && in.dm->classSettings()[n].resultType == QLatin1Char('R');

    Sheet sheet;
    const QString title = marks ? QStringLiteral("Bahnmarken-Kontrolle") : QStringLiteral("Liste für Zieleinlauf");
    sheet.title = title;
    applyPageFrame(sheet, c, columns == 1 ? 20 : columns == 2 ? 15 : 10, columns == 1 ? 15 : 10, in.pictures);
    const double top = titleBlock(sheet, in, title, QStringLiteral("Seite: "), classLines);
    writeFields(sheet,
                marks ? QStringList{QStringLiteral("Datum:"), QStringLiteral("WF:"), QStringLiteral("Runde:"),
                                    QStringLiteral("Bahnmarke:"), QStringLiteral("Listenführer:")}
                      : QStringList{QStringLiteral("Datum:"), QStringLiteral("Bahn:"), QStringLiteral("Wettfahrt-Nr:"),
                                    QStringLiteral("Listenführer:")},
                top);
    if (!marks) {
        // The race data, on the first page only: two columns of fields to fill in.
        const QStringList fields{QStringLiteral("Kurs zur 1:"),
                                 QStringLiteral("Bahnlänge:"),
                                 QStringLiteral("Bahnschema:"),
                                 QStringLiteral("Bahnabkürzung, Bahnänderung:"),
                                 QStringLiteral("Windrichtung:"),
                                 QStringLiteral("Windstärke:"),
                                 QStringLiteral("Nicht erschienen (DNC):"),
                                 QStringLiteral("Nicht gestartet (DNS):"),
                                 QStringLiteral("Frühstarter (OCS):"),
                                 QStringLiteral("Z-Flagge (ZFP):"),
                                 QStringLiteral("Nicht durchs Ziel gegangen (DNF):"),
                                 QStringLiteral("Start der Wettfahrt:"),
                                 QStringLiteral("Zieleinlauf 1. Boot:"),
                                 QStringLiteral("Ende der Wettfahrt:")};
        const double width = sheetWidth(sheet);
        const double half = width / 2;
        // Fields 0 to 6 fill the left half and 7 to 13 the right half, at rows 30 apart from top +
        // 28. Example: field 11 is in the right half at top + 28 + 30 × 4 = top + 148. Fields 11
        // to 13 are 250 wide, each followed by an "Uhr" label 254 to the right of its start.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const double left = i < 7 ? 0 : half;
            const double y = top + 28 + 30 * static_cast<double>(i % 7);
            const bool clock = i >= 11;
            HeaderItem f = headerItem(QStringLiteral("tiRennen%1").arg(i + 1), fields[i], left, y,
                                      clock ? 250 : half - 14, kHeader, kAlignLeft, Pages::First);
            f.writeLine = true;
            sheet.header.items.push_back(f);
            if (clock)
                sheet.header.items.push_back(headerItem(QStringLiteral("tiUhr%1").arg(i + 1), QStringLiteral("Uhr"),
                                                        left + 254, y, 40, kHeader, kAlignLeft, Pages::First));
        }
        // Only the first page's header grows, to 315 or 340, to hold the race fields. Later pages
        // keep the 90 or 115 from titleBlock; the 25 between the two values matches titleBlock's
        // step for a second class line.
        sheet.header.firstHeight = classLines.size() > 1 ? 340 : 315;
    }

    ColumnPlan& plan = sheet.plan;
    plan.rowRules = true;
    plan.pageColumns = columns;
    plan.font = FontSpec{marks ? 11.0 : 10.0, false};
    plan.columns.push_back(column(QStringLiteral("Pl"), QStringLiteral("Pl."), 28, kAlignRight));
    // Unlike the other check lists, this sheet does not use identityOf. Nationality depends only
    // on "Land", and an extra name gets its own "Name" column beside the sail number.
    if (c.option("Land"))
        plan.columns.push_back(column(QStringLiteral("Nat"), QStringLiteral("Land"), 34));
    plan.columns.push_back(column(QStringLiteral("SNr"), QStringLiteral("Segel-Nr"), columns == 1 ? 80 : 64));
    if (c.extraName())
        plan.columns.push_back(column(QStringLiteral("Name"), c.idCaption(IdColumn::Name), 130));
    // The remark caption depends on three things. The course-mark control always mentions the
    // time. The finish sheet mentions it only when times are recorded. The blank padding and
    // wording shrink as the number of page columns grows.
    QString remark;
    if (marks)
        remark = columns == 1   ? QStringLiteral("  Uhrzeit    /    Bemerkung")
                 : columns == 2 ? QStringLiteral("   Uhrzeit   /   Bemerkung")
                 : ranks        ? QStringLiteral(" Uhrzeit  ")
                                : QStringLiteral("  Uhrzeit");
    else if (!ranks)
        remark = columns == 1   ? QStringLiteral("  Uhrzeit    /    Bemerkung")
                 : columns == 2 ? QStringLiteral("   Uhrzeit   /   Bemerkung")
                                : QStringLiteral(" Uhrzeit");
    else
        remark = columns == 1       ? QStringLiteral("       Bemerkung")
                 : columns == 2     ? QStringLiteral("     Bemerkung")
                 : c.option("Land") ? QStringLiteral(" Bemerk.")
                                    : QStringLiteral(" Bemerkung");
    plan.columns.push_back(column(QStringLiteral("Bem"), remark, 0));
    // Places are numbered from 1 in the "Pl" column; all other cells are left for hand entry.
    for (int i = 1; i <= rows; ++i)
        sheet.rows.push_back({{line(28, {{QStringLiteral("Pl"), QString::number(i)}})}});
    return sheet;
}

Sheet boatCheckSheet(const OfficeInputs& in)
{
    const OfficeEntries data(*in.dm, in.classes, in.request.language);
    const ListContext& c = data.context();
    Sheet sheet;
    // Title, page prefix and field captions come from the context's labels, so they follow the
    // requested language.
    sheet.title = c.label(112);
    applyPageFrame(sheet, c, 15, 10, in.pictures);
    const double top = titleBlock(sheet, in, c.label(112), c.label(38), classNameLines(*in.dm, in.classes));
    writeFields(sheet, {c.label(12).trimmed(), c.label(111), c.label(113)}, top);

    // Same rule as identityOf's nameOnly. Here, however, an extra name always gets its own "Name"
    // column, and the sail-number and nationality columns are dropped only in the name-only case.
    const bool nameOnly = c.extraName() && c.nameOnly();
    ColumnPlan& plan = sheet.plan;
    plan.rowRules = true;
    plan.font = FontSpec{10, false};
    if (c.option("Land") && !nameOnly)
        plan.columns.push_back(column(QStringLiteral("Nat"), c.label(2), 30));
    if (!nameOnly)
        plan.columns.push_back(column(QStringLiteral("SNr"), c.label(3), 70));
    if (c.extraName())
        plan.columns.push_back(column(QStringLiteral("Name"), c.idCaption(IdColumn::Name), 110));
    plan.columns.push_back(column(QStringLiteral("Stm"), c.label(6), 0));
    plan.columns.push_back(column(QStringLiteral("Aus"), c.label(108), 150, kAlignLeft, c.label(110)));
    plan.columns.push_back(column(QStringLiteral("Rueck"), c.label(109), 150, kAlignLeft, c.label(110)));
    // Every entry is printed: there is no check-in filter, no running number and no blank rows.
    for (const Record* e : data.entries()) {
        QHash<QString, QString> cells;
        if (c.option("Land") && !nameOnly)
            cells.insert(QStringLiteral("Nat"), e->text("Nat"));
        if (!nameOnly)
            cells.insert(QStringLiteral("SNr"), e->text("SNr"));
        if (c.extraName())
            cells.insert(QStringLiteral("Name"), c.idValue(*e, IdColumn::Name));
        cells.insert(QStringLiteral("Stm"), helmsmanPlain(*e));
        // The two signature fields stay empty: a tall row to sign in.
        sheet.rows.push_back({{line(30, cells)}});
    }
    return sheet;
}

} // namespace output::print
