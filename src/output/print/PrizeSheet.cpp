// The prize-giving list (249) and the press list (250) of one class: the first boats of the final
// order with their total points and the full club names, or the helmsman's home town.
#include "output/print/OfficeSheets.h"
#include "scoring/ClassRun.h"

namespace output::print {

namespace {

bool named(const Person& p)
{
    // Blank-only names count as unnamed, so such persons get no line.
    return !p.lastName.trimmed().isEmpty() || !p.firstName.trimmed().isEmpty();
}

// The home town without its postcode: leading blanks and digits removed; empty when one character
// or less is left.
QString homeTownOf(const QString& text)
{
    // Only leading digits and blanks are skipped. For example, "24103 Kiel" gives "Kiel", "24103
    // K" gives an empty text, and "Kiel 1" stays as it is.
    qsizetype i = 0;
    while (i < text.size() && (text.at(i).isDigit() || text.at(i) == QLatin1Char(' ')))
        ++i;
    const QString town = text.mid(i).trimmed();
    return town.size() <= 1 ? QString() : town;
}

} // namespace

Sheet prizeSheet(const OfficeInputs& in, int classNumber, const scoring::ClassRun& run, ListRequest& request)
{
    const ListContext c(*in.dm, classNumber, request.language);
    const bool press = request.listType == listtype::kPress;
    // The home town column exists only on the press list, and only when asked for there.
    const bool homeTown = press && request.homeTown;
    // Clubs are dropped for the home town column, or on the prize list when withoutClubs is set;
    // withoutClubs has no effect on the press list.
    const bool clubs = !homeTown && !(!press && request.withoutClubs);
    const int scoring = static_cast<int>(run.entries.size());
    const PrizeBoats chosen = prizeBoats(request.boats, request.firstBoats, scoring, c.setting().entryCount);
    // request is taken by reference, so the caller sees the cut N.
    if (chosen.capped)
        request.firstBoats = chosen.boats;
    const bool en = c.english();
    QString variant;
    switch (request.boats) {
    case BoatSelection::All:
        variant = en ? QStringLiteral("all boats") : QStringLiteral("alle Boote");
        break;
    case BoatSelection::FirstThird:
        variant = en ? QStringLiteral("one third of the boats") : QStringLiteral("das erste Drittel der Boote");
        break;
    case BoatSelection::FirstN:
        // The "first N" text shows the number after capping next to the number of scored boats,
        // for example "die ersten 8 von 12 Booten".
        variant = (en ? QStringLiteral("the first %1 of %2 boats") : QStringLiteral("die ersten %1 von %2 Booten"))
                      .arg(chosen.boats)
                      .arg(scoring);
        break;
    }
    const QString firstLine =
        press ? (en ? QStringLiteral("Results for the Press") : QStringLiteral("Ergebnisliste für die Presse"))
              : (en ? QStringLiteral("Results for Prize Giving") : QStringLiteral("Ergebnisliste für Siegerehrung"));
    const QString title = c.setting().name + QStringLiteral("  -  ") + variant;

    Sheet sheet;
    sheet.title = firstLine + QStringLiteral(" ") + c.setting().name;
    applyPageFrame(sheet, c, 10, 10, in.pictures);
    // Both flags are set: this list has the organiser's address rows and the full header on every
    // page.
    fullHeader(sheet, c, in, {request.listType, firstLine, title, true, true});

    // With the extra name shown, it either replaces the sail number (nameOnly) or goes on a second
    // line under it.
    const bool nameOnly = c.extraName() && c.nameOnly();
    const bool nameUnder = c.extraName() && !c.nameOnly();
    const int persons = c.persons();
    ColumnPlan& plan = sheet.plan;
    plan.gap = 4;
    // The press list is set in 9 point.
    plan.font = report::FontSpec{press ? 9.0 : 8.0, false};
    plan.columns.push_back(column(QStringLiteral("Pl"), c.label(0) + QLatin1Char('\n') + c.label(1), 24, kAlignCentre));
    if (c.option("Land") && !nameOnly)
        plan.columns.push_back(column(QStringLiteral("Nat"), c.label(2), 28));
    plan.columns.push_back(column(QStringLiteral("SNr"),
                                  nameOnly    ? c.idCaption(IdColumn::Name)
                                  : nameUnder ? c.label(3) + QLatin1Char('\n') + c.idCaption(IdColumn::Name)
                                              : c.label(3),
                                  84));
    // The caption depends on the crew size: one label for one person, two labels for two, "Crew"
    // below the first label for more.
    const QString personsCaption = persons == 1   ? c.label(78)
                                   : persons == 2 ? c.label(6) + QLatin1Char('\n') + c.label(8)
                                                  : c.label(6) + QStringLiteral("\nCrew");
    plan.columns.push_back(column(QStringLiteral("Stm"), personsCaption, 150));
    if (c.birthYear() && !homeTown)
        plan.columns.push_back(column(QStringLiteral("JG"), c.label(10), 22, kAlignCentre));
    if (clubs) {
        plan.columns.push_back(column(QStringLiteral("Club"), QStringLiteral("Club"), 48));
        if (c.dsvShown())
            plan.columns.push_back(column(QStringLiteral("DSV"), QStringLiteral("DSV-Nr"), 38));
    }
    if (homeTown)
        plan.columns.push_back(column(QStringLiteral("Ort"), c.label(107), 130));
    plan.columns.push_back(column(QStringLiteral("ClubName"), c.label(91), 0, kAlignLeft, QString(), true));
    plan.columns.push_back(column(QStringLiteral("Pkt"), c.label(106), 50, kAlignRight));

    // The lambda applies the same conditions as the column plan, so it fills only columns that
    // exist; the club name is always filled.
    auto personCells = [&](QHash<QString, QString>& cells, const Person& p) {
        cells.insert(QStringLiteral("Stm"), c.personName(p));
        if (c.birthYear() && !homeTown)
            cells.insert(QStringLiteral("JG"), p.birthYear);
        if (clubs) {
            cells.insert(QStringLiteral("Club"), p.club);
            if (c.dsvShown())
                cells.insert(QStringLiteral("DSV"), p.dsv);
        }
        cells.insert(QStringLiteral("ClubName"), c.clubName(p.club, p.dsv));
    };
    // chosen.boats never exceeds the number of scored entries, so the index stays inside
    // run.entries. The rows follow the run's final order.
    for (int i = 0; i < chosen.boats; ++i) {
        const Record& e = c.entry(QString::fromStdString(run.entries[static_cast<size_t>(i)].key));
        std::vector<QHash<QString, QString>> lines(1);
        QHash<QString, QString>& first = lines[0];
        first.insert(QStringLiteral("Pl"), e.text("GesamtRg"));
        if (c.option("Land") && !nameOnly)
            first.insert(QStringLiteral("Nat"), e.text("Nat"));
        first.insert(QStringLiteral("SNr"), nameOnly ? c.idValue(e, IdColumn::Name) : e.text("SNr"));
        personCells(first, c.person(e, 1));
        if (homeTown)
            first.insert(QStringLiteral("Ort"), homeTownOf(e.text("StmPLZOrt")));
        first.insert(QStringLiteral("Pkt"), e.text("GesamtPk"));
        const Person second = c.person(e, 2);
        // The second line carries the second person when named and the extra name when it goes
        // under the sail number; when neither applies, it is left out.
        if ((persons >= 2 && named(second)) || nameUnder) {
            QHash<QString, QString> cells;
            if (persons >= 2 && named(second))
                personCells(cells, second);
            if (nameUnder)
                cells.insert(QStringLiteral("SNr"), c.idValue(e, IdColumn::Name));
            lines.push_back(cells);
        }
        // Each further crew member gets a line of their own; unnamed members are skipped.
        for (int n = 3; n <= persons; ++n) {
            const Person p = c.person(e, n);
            if (!named(p))
                continue;
            QHash<QString, QString> cells;
            personCells(cells, p);
            lines.push_back(cells);
        }
        SheetRow row;
        for (size_t k = 0; k < lines.size(); ++k) {
            SheetLine l;
            l.cells = lines[k];
            // The last line of each boat is taller (18 against 14), which leaves space before the
            // next boat.
            l.height = k + 1 < lines.size() ? 14 : 18;
            row.lines.push_back(l);
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace output::print
