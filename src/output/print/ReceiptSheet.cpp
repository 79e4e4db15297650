// The receipt of an entry: the confirmation that the crew took part in the regatta and paid the
// entry fee, signed by the organiser. One page per entry.
#include "output/print/OfficeSheets.h"
#include "store/DataModule.h"

#include <map>

namespace output::print {

namespace {

using report::FontSpec;

const QString kText = QStringLiteral("Text");
const QString kValue = QStringLiteral("Wert");
const QString kBeside = QStringLiteral("Neben");

SheetLine line(double height, const QString& text, const QString& value = {}, const QString& beside = {})
{
    SheetLine l;
    l.height = height;
    if (!text.isEmpty())
        l.cells.insert(kText, text);
    if (!value.isEmpty())
        l.cells.insert(kValue, value);
    if (!beside.isEmpty())
        l.cells.insert(kBeside, beside);
    return l;
}

SheetLine gap(double height)
{
    return line(height, {});
}

// The entry rows of the regatta by key.
QHash<QString, Record> entriesByKey(store::DataModule& dm)
{
    QHash<QString, Record> entries;
    const store::Table& segler = dm.table(store::TableId::Segler);
    if (!segler.isOpen())
        return entries;
    for (const auto& [id, row] : segler.rows()) {
        const Record r{&segler.def(), row};
        entries.insert(r.text("SSNr"), r);
    }
    return entries;
}

Sheet receiptSheet(const OfficeInputs& in, const ListContext& c, const Record& entry, const QString& town)
{
    Sheet sheet;
    sheet.title = QStringLiteral("Bestätigung  /  Quittung");
    applyPageFrame(sheet, c, 20, 15, in.pictures);
    const double width = sheet.paper.width() - sheet.leftMargin - sheet.rightMargin;
    HeaderItem title;
    title.name = QStringLiteral("tiTitel");
    title.text = sheet.title;
    title.top = 40;
    title.width = width;
    title.font = FontSpec{18, true};
    title.alignment = kAlignCentre;
    sheet.header.items.push_back(title);
    sheet.header.firstHeight = sheet.header.laterHeight = 130;

    ColumnPlan& plan = sheet.plan;
    plan.font = FontSpec{11, false};
    plan.gap = 8;
    plan.columns.push_back(column(kText, {}, 160));
    plan.columns.push_back(column(kValue, {}, 0, kAlignLeft, {}, true));
    plan.columns.push_back(column(kBeside, {}, 130));

    const double normal = 24;
    SheetRow row;
    auto add = [&row](SheetLine l) { row.lines.push_back(std::move(l)); };

    // The crew, as far as the class's crew size goes; a person without a name is left out.
    add(line(normal + 6, QStringLiteral("Die Mannschaft")));
    for (int n = 1; n <= c.persons(); ++n) {
        const Person p = c.person(entry, n);
        const QString name = (p.firstName.trimmed() + QLatin1Char(' ') + p.lastName.trimmed()).trimmed();
        if (!name.isEmpty())
            add(line(normal, {}, name, p.club.trimmed()));
    }
    add(gap(12));

    // The boat: its sail number (with the nationality), or its yacht name alone when the lists show
    // the name only; with yacht names beside the sail number otherwise.
    const bool yachtNames = c.option("YachtNa_SNr");
    const QString yacht = entry.text("YachtName").trimmed();
    if (yachtNames && c.option("YNameListe")) {
        add(line(normal, QStringLiteral("mit der Yacht"), yacht));
    } else {
        QString sail = entry.text("SNr").trimmed();
        if (c.option("Land"))
            sail = (entry.text("Nat").trimmed() + QLatin1Char(' ') + sail).trimmed();
        add(line(normal, QStringLiteral("mit der Segel-Nr."), sail,
                 yachtNames ? QStringLiteral("Yachtname:  ") + yacht : QString()));
    }
    add(line(normal, QStringLiteral("hat am"), c.header().text("RegDatum").trimmed()));
    add(line(normal, QStringLiteral("an der Regatta"), c.header().text("RegName").trimmed()));
    add(line(normal, QStringLiteral("in der Wertungsklasse"), c.setting().name.trimmed()));
    add(line(normal, QStringLiteral("teilgenommen.")));
    add(gap(24));
    add(line(normal, QStringLiteral("An Meldegeld wurden"),
             fixedText(entry.real("StGeld"), 2) + QStringLiteral(" Euro  bezahlt.")));
    add(gap(24));
    add(line(normal, QStringLiteral("Veranstalter :"),
             in.page.organizer.trimmed().left(40) + QStringLiteral(" / ") + in.page.abbreviation.trimmed()));
    add(gap(60));

    // Place and date, and under them the line to sign on.
    const QString date = in.stamp.date().toString(QStringLiteral("dd.MM.yyyy"));
    add(line(normal, {}, town.isEmpty() ? QStringLiteral(", den ") + date : town + QStringLiteral(", den ") + date));
    add(gap(60));
    add(line(normal, {}, QStringLiteral("..................................................")));
    add(line(normal, {}, QStringLiteral("Unterschrift  /  Stempel")));
    sheet.rows.push_back(std::move(row));
    return sheet;
}

} // namespace

Receipts receiptSheets(const OfficeInputs& in, const QStringList& entryKeys)
{
    Receipts receipts;
    const QString town = receiptTown(in.page.town);
    if (town.isEmpty())
        receipts.warning = QStringLiteral("Der Ort des Veranstalters fehlt!\rBitte geben Sie unter \"Optionen - "
                                          "Veranstalter\" den Ort des veranstaltenden Clubs ein.");
    const QHash<QString, Record> entries = entriesByKey(*in.dm);
    // The entry's primary class gives the class name and the crew size.
    std::map<int, std::unique_ptr<ListContext>> contexts;
    for (const QString& key : entryKeys) {
        const auto found = entries.constFind(key);
        if (found == entries.constEnd()) {
            receipts.unknownKeys << key;
            continue;
        }
        bool ok = false;
        int klass = found->text("PKl").trimmed().toInt(&ok);
        if (!ok || !in.dm->classSettings().isDefined(klass))
            klass = 0;
        auto& context = contexts[klass];
        if (!context)
            context = std::make_unique<ListContext>(*in.dm, klass, Language::German);
        receipts.sheets.push_back(receiptSheet(in, *context, *found, town));
    }
    return receipts;
}

} // namespace output::print
