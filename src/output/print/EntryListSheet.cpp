// The entry list of one class (12): every entry of the class with its crew, and by the choice
// "Drucken von ..." the full club names, boat type and class membership, the yardstick
// corrections or the ORC factors.
#include "output/print/OfficeSheets.h"
#include "store/DataModule.h"

namespace output::print {

namespace {

// The person columns of a line: last name, first name, birth year or date, club, DSV number and
// the full club name.
void fillPerson(QHash<QString, QString>& cells, const ListContext& c, const Person& p, bool clubNames, bool birthDate,
                const QString& birthDateText)
{
    // Names are trimmed, while club and DSV number are used as stored. The "JG" cell holds either
    // the given full birth date text or the birth year, depending on the "JGLang" choice.
    cells.insert(QStringLiteral("Name"), p.lastName.trimmed());
    cells.insert(QStringLiteral("VName"), p.firstName.trimmed());
    if (c.birthYear())
        cells.insert(QStringLiteral("JG"), birthDate ? birthDateText : p.birthYear);
    cells.insert(QStringLiteral("Club"), p.club);
    if (c.dsvShown())
        cells.insert(QStringLiteral("DSV"), p.dsv);
    if (clubNames)
        cells.insert(QStringLiteral("ClubName"), c.clubName(p.club, p.dsv));
}

bool named(const Person& p)
{
    // A crew slot counts as filled when either name has non-blank text. Empty slots produce no
    // crew line.
    return !p.lastName.trimmed().isEmpty() || !p.firstName.trimmed().isEmpty();
}

QString handicapText(const ListContext& c, const Record& e)
{
    // The handicap column by scoring type: 'G' shows GPH with 1 decimal, 'I' shows ILC with 4, and
    // a zero value leaves the cell empty. Any other type shows the yardstick text, with the
    // individual correction appended directly, without a separator, when "IndYstK" is set.
    switch (c.scoringType()) {
    case 'G':
        return e.real("GPH") == 0.0 ? QString() : fixedText(e.real("GPH"), 1);
    case 'I':
        return e.real("ILC") == 0.0 ? QString() : fixedText(e.real("ILC"), 4);
    default:
        return e.text("Ystck").trimmed() + (c.option("IndYstK") ? e.text("YstckK").trimmed() : QString());
    }
}

QString factorText(double value, int decimals)
{
    const QString text = fixedText(value, decimals);
    // The text is formatted even for zero but then discarded, so a factor that is not set prints
    // as a blank cell.
    return value == 0.0 ? QString() : text;
}

} // namespace

Sheet entryListSheet(const OfficeInputs& in, int classNumber)
{
    const ListContext c(*in.dm, classNumber, in.request.language);
    const EntryColumns choice = in.request.entryColumns;
    const bool clubNames = choice == EntryColumns::ClubNames;
    const bool boat = choice == EntryColumns::BoatAndClasses;
    // ORC factor columns need both the choice and scoring type 'G'. With any other type this
    // choice adds no extra columns.
    const bool orc = choice == EntryColumns::OrcFactors && c.scoringType() == 'G';
    const bool reason = choice == EntryColumns::YardstickReason;
    const bool birthDate = c.option("JGLang");
    // Number of secondary scorings, held to 0..5, which together with the primary class gives up
    // to six class columns.
    const int secondary = std::clamp(c.header().integer("KombiWert"), 0, 5);
    // With a handicap class and three or more secondary scorings, S3 to S5 go to the second line.
    const bool classesBelow = boat && c.scoringType() != 'K' && secondary >= 3;
    // Example: with boat columns, a type other than 'K' and four secondary scorings, only P, S1
    // and S2 appear on the first line. SK3 and SK4 go on the second line under the P and S1
    // columns, as 4 − 2 = 2. With two secondary scorings, the three columns P, S1 and S2 all stay
    // on the first line.
    const int classColumns = classesBelow ? 3 : 1 + secondary;
    const bool nameOnly = c.extraName() && c.nameOnly();
    const bool nameUnder = c.extraName() && !c.nameOnly();
    const int persons = c.persons();

    Sheet sheet;
    sheet.title = c.label(87) + c.setting().name;
    applyPageFrame(sheet, c, 10, 10, in.pictures);
    fullHeader(sheet, c, in, {12, c.header().text("RegName"), c.label(87) + c.setting().name, false, false});

    ColumnPlan& plan = sheet.plan;
    plan.gap = 4;
    plan.columns.push_back(
        column(QStringLiteral("Lfd"), c.label(93) + QLatin1Char('\n') + c.label(94), 22, kAlignRight));
    if (c.option("Land") && !nameOnly)
        plan.columns.push_back(column(QStringLiteral("Nat"), c.label(2), 26));
    plan.columns.push_back(column(QStringLiteral("SNr"),
                                  nameOnly    ? c.idCaption(IdColumn::Name)
                                  : nameUnder ? c.label(3) + QLatin1Char('\n') + c.idCaption(IdColumn::Name)
                                              : c.label(3),
                                  clubNames ? 80 : 62));
    plan.columns.push_back(column(QStringLiteral("Name"), c.label(6), clubNames ? 100 : 88));
    plan.columns.push_back(column(QStringLiteral("VName"), c.label(9), clubNames ? 78 : 64));
    if (c.birthYear())
        plan.columns.push_back(column(QStringLiteral("JG"),
                                      birthDate ? c.label(89) + QLatin1Char('\n') + c.label(90) : c.label(10),
                                      birthDate ? 46 : 24, kAlignCentre));
    plan.columns.push_back(column(QStringLiteral("Club"), QStringLiteral("Club"), 46));
    if (c.dsvShown())
        plan.columns.push_back(column(QStringLiteral("DSV"), QStringLiteral("DSV-Nr"), 36));
    if (clubNames)
        plan.columns.push_back(column(QStringLiteral("ClubName"), c.label(91), 0, kAlignLeft, QString(), true));
    if (boat) {
        plan.columns.push_back(column(QStringLiteral("Boot"), c.label(57), 0));
        if (c.boatColumns()) {
            const char type = c.scoringType();
            plan.columns.push_back(column(QStringLiteral("Hcp"),
                                          type == 'I'   ? QStringLiteral("TMF")
                                          : type == 'G' ? QStringLiteral("GPH")
                                                        : QStringLiteral("Yst"),
                                          40, kAlignRight));
        }
        const char* keys[] = {"P", "S1", "S2", "S3", "S4", "S5"};
        const char* captions[] = {"  P", " S1", " S2", " S3", " S4", " S5"};
        for (int i = 0; i < classColumns; ++i)
            plan.columns.push_back(
                column(QLatin1String(keys[i]), QLatin1String(captions[i]), 16, kAlignCentre, c.label(92)));
        plan.columns.push_back(column(QStringLiteral("CheckIn"), QStringLiteral("Check-\nIn"), 30, kAlignCentre));
    }
    if (orc) {
        plan.columns.push_back(column(QStringLiteral("GPH"), QStringLiteral("G P H"), 44, kAlignRight));
        plan.columns.push_back(column(QStringLiteral("PLT"), QStringLiteral("P L T"), 44, kAlignRight));
        plan.columns.push_back(column(QStringLiteral("PLD"), QStringLiteral("P L D"), 44, kAlignRight));
    }
    if (reason) {
        plan.columns.push_back(column(QStringLiteral("YK"), QStringLiteral("YK"), 24, kAlignRight));
        plan.columns.push_back(column(QStringLiteral("YKGrund"), QStringLiteral("YK-Grund"), 0));
    }
    const bool groups = c.groupScoring() && c.header().integer("GrupArt") == 2;
    if (groups)
        plan.columns.push_back(column(QStringLiteral("Gruppe"), c.label(88), 36, kAlignCentre));

    const bool checkIn = c.option("CheckIn");
    std::vector<const Record*> entries = c.classEntries();
    // Running numbers follow this sort order, counted only over the entries that pass the check-in
    // filter.
    sortEntries(entries, c);
    int number = 0;
    for (const Record* e : entries) {
        if (!passesCheckIn(*e, in.request.checkIn, checkIn))
            continue;
        std::vector<QHash<QString, QString>> lines(1);
        QHash<QString, QString>& first = lines[0];
        first.insert(QStringLiteral("Lfd"), QString::number(++number));
        if (c.option("Land") && !nameOnly)
            first.insert(QStringLiteral("Nat"), e->text("Nat"));
        first.insert(QStringLiteral("SNr"), nameOnly ? c.idValue(*e, IdColumn::Name) : e->text("SNr"));
        // The helmsman's long birth date comes from "StmJGL". The second person uses "VschJGL",
        // the third "Vsch2JGL", and later crew members use their crew record.
        fillPerson(first, c, c.person(*e, 1), clubNames, birthDate, e->text("StmJGL"));
        if (boat) {
            first.insert(QStringLiteral("Boot"), e->text("Boot"));
            if (c.boatColumns())
                first.insert(QStringLiteral("Hcp"), handicapText(c, *e));
            const char* fields[] = {"PKl", "SK1", "SK2", "SK3", "SK4", "SK5"};
            const char* keys[] = {"P", "S1", "S2", "S3", "S4", "S5"};
            for (int i = 0; i < classColumns; ++i)
                first.insert(QLatin1String(keys[i]), e->text(fields[i]).trimmed());
            first.insert(QStringLiteral("CheckIn"), checkIn && e->flag("CheckIn") ? QStringLiteral("Ja") : QString());
        }
        if (orc) {
            first.insert(QStringLiteral("GPH"), factorText(e->real("GPH"), 1));
            first.insert(QStringLiteral("PLT"), factorText(e->real("PLT"), 3));
            first.insert(QStringLiteral("PLD"), factorText(e->real("PLD"), 1));
        }
        if (reason) {
            first.insert(QStringLiteral("YK"), e->text("YstckK"));
            first.insert(QStringLiteral("YKGrund"), e->text("YKGrund"));
        }
        if (groups)
            first.insert(QStringLiteral("Gruppe"), e->text("Gruppe"));

        // The second line: the second person, the name column under the sail number, the classes S3 to S5.
        const Person second = c.person(*e, 2);
        // A second line is added when the second person is named, when the name is shown under the
        // sail number, or when classes move down. A named second person is printed only if the
        // class has at least two persons.
        if ((persons >= 2 && named(second)) || nameUnder || classesBelow) {
            QHash<QString, QString> cells;
            if (persons >= 2)
                fillPerson(cells, c, second, clubNames, birthDate, e->text("VschJGL"));
            if (nameUnder)
                cells.insert(QStringLiteral("SNr"), c.idValue(*e, IdColumn::Name));
            if (classesBelow) {
                const char* fields[] = {"SK3", "SK4", "SK5"};
                const char* keys[] = {"P", "S1", "S2"};
                for (int i = 0; i < secondary - 2; ++i)
                    cells.insert(QLatin1String(keys[i]), e->text(fields[i]).trimmed());
            }
            lines.push_back(cells);
        }
        // Crew lines: the third person and crew members 4 to 6, each when named.
        for (int n = 3; n <= persons; ++n) {
            const Person p = c.person(*e, n);
            if (!named(p))
                continue;
            QHash<QString, QString> cells;
            const QString date =
                n == 3 ? e->text("Vsch2JGL")
                       : c.crew(e->text("SSNr")).text(QStringLiteral("Crew%1JGL").arg(n).toLatin1().constData());
            fillPerson(cells, c, p, clubNames, birthDate, date);
            lines.push_back(cells);
        }
        SheetRow row;
        for (size_t i = 0; i < lines.size(); ++i) {
            SheetLine l;
            l.cells = lines[i];
            // All lines but the last are 16 high and the last is 21. A single-line row is
            // therefore 21, and a three-line row is 16 + 16 + 21 = 53.
            l.height = i + 1 < lines.size() ? 16 : 21;
            row.lines.push_back(l);
        }
        sheet.rows.push_back(std::move(row));
    }
    return sheet;
}

} // namespace output::print
