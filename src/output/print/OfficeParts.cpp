/*
 * Helpers shared by the builders of the office sheets. OfficeEntries keeps one ListContext per
 * chosen class, gathers each class's own entries from it and orders them with sortEntries, which
 * compares hull numbers through hullSortKey. The free functions keep no state and read only their
 * arguments and the DataModule. They work out the class name lines of the header, the fee text,
 * the page column counts, the number of prize boats and the receipt town, and classify list types.
 * applyPageFrame sets the page frame that every sheet shares.
 */
#include "output/print/OfficeSheets.h"
#include "output/report/Report.h"
#include "store/DataModule.h"

#include <algorithm>

namespace output::print {

// Builds one context per chosen class; the contexts are owned here because the gathered record
// pointers are read through them.
OfficeEntries::OfficeEntries(store::DataModule& dm, const QList<int>& classes, std::optional<Language> language)
{
    for (const int n : classes)
        m_contexts.push_back(std::make_unique<ListContext>(dm, n, language));
    // With no class chosen, a context for class 0 is made so that context() always has a front
    // element to return.
    if (m_contexts.empty())
        m_contexts.push_back(std::make_unique<ListContext>(dm, 0, language));
    for (const auto& context : m_contexts) {
        const QString number = QString::number(context->classNumber());
        // An entry is kept only when its trimmed PKl text equals this context's class number, so
        // an entry listed under several chosen classes is taken once.
        for (const Record* e : context->classEntries())
            if (e->text("PKl").trimmed() == number)
                m_entries.push_back(e);
    }
    // All classes are sorted by the options of the first context, so one order covers the whole
    // list.
    sortEntries(m_entries, context());
}

// Right-justifying a key that starts with a digit makes "7" (11 blanks + "7") sort before "12" (10
// blanks + "12"). Because blanks sort below letters, padded keys also come before keys starting
// with a letter, such as "A3". Keys longer than 12 characters stay unpadded.
QString hullSortKey(const QString& hullNumber)
{
    if (!hullNumber.isEmpty() && hullNumber.at(0).isDigit())
        return hullNumber.rightJustified(12, QLatin1Char(' '));
    return hullNumber;
}

void sortEntries(std::vector<const Record*>& entries, const ListContext& context)
{
    // Each order needs both of its options set; when both pairs are set, the yacht name order
    // wins.
    enum class Order { Key, YachtName, Hull } order = Order::Key;
    if (context.option("YachtNa_SNr") && context.option("YNameListe"))
        order = Order::YachtName;
    else if (context.option("ResB5") && context.option("ResB6"))
        order = Order::Hull;
    auto key = [order](const Record* r) {
        switch (order) {
        case Order::YachtName:
            return r->text("YachtName");
        case Order::Hull:
            return hullSortKey(r->text("Sonstiges"));
        case Order::Key:
            break;
        }
        return r->text("SSNr");
    };
    // Equal keys are broken by SSNr, and entries equal in both keep their incoming order because
    // the sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [&key](const Record* a, const Record* b) {
        const QString x = key(a);
        const QString y = key(b);
        if (x != y)
            return x < y;
        return a->text("SSNr") < b->text("SSNr");
    });
}

bool passesCheckIn(const Record& entry, CheckInFilter filter, bool regattaUsesCheckIn)
{
    // Otherwise WithCheckIn keeps only flagged entries and the other filter keeps only unflagged
    // ones.
    if (!regattaUsesCheckIn || filter == CheckInFilter::All)
        return true;
    return entry.flag("CheckIn") == (filter == CheckInFilter::WithCheckIn);
}

QStringList classNameLines(store::DataModule& dm, const QList<int>& classes)
{
    QString lines[2];
    bool second = false;
    QList<int> sorted = classes;
    std::sort(sorted.begin(), sorted.end());
    // Names go in ascending class number; classes that are not defined are skipped. With none
    // defined, one empty line is returned.
    for (const int n : sorted) {
        if (!dm.classSettings().isDefined(n))
            continue;
        const QString name = dm.classSettings()[n].name;
        // The switch happens once and only after the first line has a name. For example, a line of
        // 60 characters and a name of 12 give 60 + 12 + 4 = 76 > 75, so that name and every later
        // one go on the second line, which has no limit.
        if (!second && !lines[0].isEmpty() && lines[0].size() + name.size() + 4 > 75)
            second = true;
        QString& line = lines[second ? 1 : 0];
        if (!line.isEmpty())
            line += QStringLiteral(",  ");
        line += name;
    }
    return second ? QStringList{lines[0], lines[1]} : QStringList{lines[0]};
}

QString feeText(const Record& entry)
{
    const QString way = entry.text("ZArt").trimmed();
    const double fee = entry.real("StGeld");
    // An exempt entry ("F") gets its text even when the fee is 0.
    if (way != QLatin1String("F") && fee == 0.0)
        return {};
    return fixedText(fee, 2) + QStringLiteral("  ") + way;
}

int startPageColumns(const ListContext& context, store::DataModule& dm, const QList<int>& classes, int choice,
                     int emptyLines)
{
    // The name column and any class with a set scoring type other than 'K' force one column before
    // the user's choice is looked at.
    if (context.extraName())
        return 1;
    int entries = 0;
    for (const int n : classes) {
        const store::ClassSetting& s = dm.classSettings()[n];
        if (!s.scoringType.isNull() && s.scoringType != QLatin1Char('K'))
            return 1;
        entries += s.entryCount;
    }
    if (choice >= 1 && choice <= 3)
        return choice;
    // Auto, or any choice outside 1 to 3: for example, 40 entries and 10 empty lines give 50,
    // which is two columns.
    const int n = entries + emptyLines;
    return n <= 33 ? 1 : n <= 66 ? 2 : 3;
}

int finishPageColumns(int listType, bool nameColumn, int choice, int rows, bool twoClassLines)
{
    if (nameColumn)
        return 1;
    if (choice >= 1 && choice <= 3)
        return choice;
    // For example, list 22 with two class lines gives 24 rows per column, so 30 rows make two
    // columns and 49 make three.
    const int perColumn = (listType == 22 ? 25 : 33) - (twoClassLines ? 1 : 0);
    return rows <= perColumn ? 1 : rows <= 2 * perColumn ? 2 : 3;
}

PrizeBoats prizeBoats(BoatSelection selection, int firstBoats, int scoringEntries, int classEntries)
{
    PrizeBoats result;
    switch (selection) {
    case BoatSelection::All:
        result.boats = scoringEntries;
        break;
    case BoatSelection::FirstThird:
        // The third is rounded up: 10 scoring entries give 4 boats.
        result.boats = (scoringEntries + 2) / 3;
        break;
    case BoatSelection::FirstN:
        result.boats = std::max(0, firstBoats);
        break;
    }
    // Only FirstN reports capped. The later cut to scoringEntries does not set it. For example, N
    // = 12 with 10 class entries and 8 scored gives 8 boats with capped true.
    if (result.boats > classEntries) {
        result.boats = classEntries;
        result.capped = selection == BoatSelection::FirstN;
    }
    result.boats = std::min(result.boats, scoringEntries);
    return result;
}

QString receiptTown(const QString& town)
{
    // Only ASCII letters count, so an umlaut at either end is removed too. For example, "24103
    // Kiel" becomes "Kiel".
    auto letter = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    };
    qsizetype from = 0;
    qsizetype to = town.size();
    while (from < to && !letter(town.at(from)))
        ++from;
    while (to > from && !letter(town.at(to - 1)))
        --to;
    return town.mid(from, to - from);
}

bool hasOfficeLayout(int listType)
{
    switch (listType) {
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case listtype::kPrizeGiving:
    case listtype::kPress:
        return true;
    default:
        return false;
    }
}

// Every type here is also in hasOfficeLayout. The office types missing here (12, 25, prize-giving
// and press) are made once per class.
bool isAllClassesList(int listType)
{
    return listType == 11 || (listType >= 21 && listType <= 24) || listType == 26 || listType == 13 || listType == 14 ||
           listType == 15;
}

void applyPageFrame(Sheet& sheet, const ListContext& context, double leftMm, double rightMm,
                    const ReportPictures& pictures)
{
    using report::Report;
    sheet.paper = QSizeF(794, 1123);
    sheet.leftMargin = Report::mm(leftMm);
    sheet.rightMargin = Report::mm(rightMm);
    const bool wider = context.option("MarginsErweit");
    // The regatta's extra margin is clamped to 0–60 mm, so a TopMargin of 75 gives a top margin of
    // 68 mm.
    sheet.topMargin = Report::mm(8 + (wider ? std::clamp(context.header().real("TopMargin"), 0.0, 60.0) : 0.0));
    sheet.bottomMargin = Report::mm(6 + (wider ? std::clamp(context.header().real("BottomMargin"), 0.0, 60.0) : 0.0));
    // Without the ResB option the sheet's footer is left as it was.
    if (context.option("ResB"))
        sheet.footer = pictures.footer;
}

QString dateStampText(const QDateTime& stamp)
{
    return stamp.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  ") +
           stamp.time().toString(QStringLiteral("hh:mm"));
}

} // namespace output::print
