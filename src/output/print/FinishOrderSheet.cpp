// The finishing order of one race of one class (25): the result rows of the race, places or
// times in ascending order, then the codes.
#include "output/print/OfficeSheets.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <algorithm>

namespace output::print {

namespace {

// One result row: key is the text the list is sorted by, value is shown in the Wert column, and
// entry is the SSNr key used to look up the boat.
struct FinishLine {
    QString key;
    QString value;
    QString entry;
};

// The result rows of the race, as lines of sort key, shown value and entry key, in order.
std::vector<FinishLine> finishLines(store::DataModule& dm, int classNumber, int race, bool ranks, bool groups)
{
    std::vector<FinishLine> lines;
    const store::Table& ergeb = dm.table(store::TableId::Ergeb);
    // A closed result table gives no lines, so the sheet shows only its empty text.
    if (!ergeb.isOpen())
        return lines;
    const QString number = QString::number(classNumber);
    for (const auto& [id, row] : ergeb.rows()) {
        const Record r{&ergeb.def(), row};
        // Only the rows of the requested race are used.
        if (r.integer("Wf") != race)
            continue;
        const QString key = r.text("SSNr");
        bool member = false;
        // With group scoring, a row belongs to the class if its PKlGr text equals the class
        // number. Otherwise the row's SSNr must parse and carry this primary class, and a key that
        // does not parse is skipped.
        if (groups) {
            member = r.text("PKlGr").trimmed() == number;
        } else {
            const auto parts = store::keys::parseSSNr(key);
            member = parts && parts->primaryClass == classNumber;
        }
        if (!member)
            continue;
        const QString code = r.text("DNF").trimmed();
        FinishLine l;
        l.entry = key;
        // A non-empty code wins over the rank or time and serves as both sort key and shown value.
        if (!code.isEmpty()) {
            l.key = l.value = code;
        } else if (!ranks) {
            l.key = l.value = r.text("GesegZeit").trimmed();
        } else {
            const QString rank = r.text("GesegRang").trimmed();
            // Ranks are padded to width 3 so they sort as numbers: "2" becomes "  2" and sorts
            // before " 10". An empty rank becomes " ", which is shorter than any padded rank and
            // so comes first. Codes begin with characters above a space and follow the ranks.
            l.key = rank.isEmpty() ? QStringLiteral(" ") : rank.rightJustified(3, QLatin1Char(' '));
            l.value = rank;
        }
        lines.push_back(l);
    }
    // By their text: empty ranks first, then places or times, then the codes in alphabetical order.
    std::sort(lines.begin(), lines.end(), [](const FinishLine& a, const FinishLine& b) {
        // Ties on the key are broken by the shown value and then by the entry key, so equal places
        // keep a fixed order.
        return std::tie(a.key, a.value, a.entry) < std::tie(b.key, b.value, b.entry);
    });
    return lines;
}

} // namespace

Sheet finishOrderSheet(const OfficeInputs& in, int classNumber)
{
    const ListContext c(*in.dm, classNumber, in.request.language);
    const int race = in.request.race;
    // Places are used when the class's result type is 'R' or unset; any other type lists sailed
    // times.
    const bool ranks = c.setting().resultType == QLatin1Char('R') || c.setting().resultType.isNull();
    const QString title = c.english() ? QStringLiteral("Finishing Position") : QStringLiteral("Zieleinlauf");
    Sheet sheet;
    sheet.title = title + QStringLiteral(" ") + c.setting().name;
    applyPageFrame(sheet, c, 15, 10, in.pictures);
    const double width = sheet.paper.width() - sheet.leftMargin - sheet.rightMargin;
    HeaderPlan& h = sheet.header;
    // The print stamp sits in the top right corner. The page number item copies it, keeping its
    // left edge, width and alignment, and moves down to 15 in a smaller font.
    HeaderItem stamp;
    stamp.name = QStringLiteral("tiSysTime");
    stamp.text = dateStampText(in.stamp);
    stamp.left = width - 140;
    stamp.width = 140;
    stamp.font = {9, false};
    stamp.alignment = kAlignRight;
    h.items.push_back(stamp);
    HeaderItem page = stamp;
    page.name = QStringLiteral("tiSysSeite");
    page.text = c.label(38);
    page.top = 15;
    page.font = {8, false};
    page.pageNumber = true;
    h.items.push_back(page);
    // One item is reused for three header rows. Each push_back stores a copy, so only the name,
    // text, top and font change between them, and left 120 and the width stay the same.
    HeaderItem head;
    head.name = QStringLiteral("tiLaTitel");
    head.text = title;
    head.left = 120;
    head.width = width - 240;
    head.font = {14, true};
    head.alignment = kAlignCentre;
    h.items.push_back(head);
    head.name = QStringLiteral("tiLaKlasse");
    head.text = c.setting().name;
    head.top = 26;
    head.font = {12, true};
    h.items.push_back(head);
    head.name = QStringLiteral("tiLaWf");
    head.text = c.label(4) + QStringLiteral(":  ") + QString::number(race);
    head.top = 48;
    head.font = {11, false};
    h.items.push_back(head);
    h.firstHeight = h.laterHeight = 76;

    // When the class shows an extra name and only that name, the nation and sail number columns
    // are dropped.
    const bool nameOnly = c.extraName() && c.nameOnly();
    ColumnPlan& plan = sheet.plan;
    plan.font = {10, false};
    plan.rowRules = true;
    // The same tests are repeated when the rows are filled, so the cells always match the columns.
    if (c.option("Land") && !nameOnly)
        plan.columns.push_back(column(QStringLiteral("Nat"), c.label(2), 34));
    if (!nameOnly)
        plan.columns.push_back(column(QStringLiteral("SNr"), c.label(3), 80));
    if (c.extraName())
        plan.columns.push_back(column(QStringLiteral("Name"), c.idCaption(IdColumn::Name), 140));
    plan.columns.push_back(column(QStringLiteral("Stm"), c.label(6), 0));
    // The Wert caption names places or times to match the ranks choice.
    plan.columns.push_back(column(QStringLiteral("Wert"), ranks ? c.label(21) : c.label(98), 80, kAlignRight));
    for (const FinishLine& l : finishLines(*in.dm, classNumber, race, ranks, c.groupScoring())) {
        // Each line is matched to its entry by its SSNr key.
        const Record& e = c.entry(l.entry);
        SheetLine line;
        line.height = 22;
        if (c.option("Land") && !nameOnly)
            line.cells.insert(QStringLiteral("Nat"), e.text("Nat"));
        if (!nameOnly)
            line.cells.insert(QStringLiteral("SNr"), e.text("SNr"));
        if (c.extraName())
            line.cells.insert(QStringLiteral("Name"), c.idValue(e, IdColumn::Name));
        // Only person 1 of the boat is listed.
        line.cells.insert(QStringLiteral("Stm"), c.personName(c.person(e, 1)));
        line.cells.insert(QStringLiteral("Wert"), l.value);
        sheet.rows.push_back({{line}});
    }
    // Shown in place of rows when the race has no matching results.
    sheet.emptyText = QStringLiteral("Für die Wettfahrt %1 keine Ergebnisse gefunden!").arg(race);
    return sheet;
}

} // namespace output::print
