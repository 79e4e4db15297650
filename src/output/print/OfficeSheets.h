#pragma once

#include "output/ListWriters.h"
#include "output/print/ResultReport.h"
#include "output/print/Sheet.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

namespace scoring {
struct ClassRun;
}
namespace store {
class DataModule;
}

namespace output::print {

// What the lists of the registration desk, the race committee and the prize-giving are made
// from: the open regatta, the Drucken tab's choices, the chosen classes (ascending), the
// organising club and the time printed on them.
struct OfficeInputs {
    store::DataModule* dm = nullptr;
    ListRequest request;
    QList<int> classes;
    PageSettings page;
    QDateTime stamp;
    ReportPictures pictures;
};

// The entries of the chosen primary classes, read once, in the order of the entry lists: by yacht
// name when the lists show the yacht name alone, by hull number (numbers right-aligned, so 7, 12,
// A3) when they show the hull number alone, else by entry key (the sail number).
class OfficeEntries {
public:
    OfficeEntries(store::DataModule& dm, const QList<int>& classes, std::optional<Language> language);
    // The regatta's header, captions and name rules (of the first chosen class).
    const ListContext& context() const { return *m_contexts.front(); }
    const std::vector<const Record*>& entries() const { return m_entries; }

private:
    std::vector<std::unique_ptr<ListContext>> m_contexts;
    std::vector<const Record*> m_entries;
};

// The entry order of the lists, applied to rows of any classes.
void sortEntries(std::vector<const Record*>& entries, const ListContext& context);
// The sort text of a hull number: right-aligned in 12 characters when it begins with a digit.
QString hullSortKey(const QString& hullNumber);
// Whether an entry passes "Segler dr&ucken"; the filter has no effect while the regatta does not
// use the check-in mark.
bool passesCheckIn(const Record& entry, CheckInFilter filter, bool regattaUsesCheckIn);
// The names of the chosen classes for the header: joined by ",  ", on a second line once the
// first would grow beyond 75 characters.
QStringList classNameLines(store::DataModule& dm, const QList<int>& classes);
// The fee of an entry on the check-in list: the fee, two blanks and the way of payment when the
// entry is exempt ("F") or the fee is not 0; else empty.
QString feeText(const Record& entry);

// Page columns of the start check list and the course-mark control with sail numbers (21, 23):
// one with a name column or a class other than class scoring, else the choice; "Auto" (0) by the
// sum of the chosen classes' entries and the empty lines (up to 33 one, 66 two, more three).
int startPageColumns(const ListContext& context, store::DataModule& dm, const QList<int>& classes, int choice,
                     int emptyLines);
// Page columns of the finish check sheet (22) and the course-mark control without sail numbers
// (24) by the number of rows; one fewer row fits a column when the class names take two lines.
int finishPageColumns(int listType, bool nameColumn, int choice, int rows, bool twoClassLines);

// The number of boats on the prize-giving and press lists: all, the first third (rounded up) or
// the first N, at most the class's number of entries. capped tells that the first N were cut.
struct PrizeBoats {
    int boats = 0;
    bool capped = false;
};
PrizeBoats prizeBoats(BoatSelection selection, int firstBoats, int scoringEntries, int classEntries);

// The organiser's town for the receipt: every leading and trailing character that is no letter A
// to Z or a to z removed (so a leading postcode goes); empty when none is left.
QString receiptTown(const QString& town);

// The sheets, one builder per list.
Sheet checkInSheet(const OfficeInputs& in);                      // 11
Sheet startCheckSheet(const OfficeInputs& in);                   // 21, 23
Sheet finishCheckSheet(const OfficeInputs& in);                  // 22, 24
Sheet boatCheckSheet(const OfficeInputs& in);                    // 26
Sheet entryListSheet(const OfficeInputs& in, int classNumber);   // 12
Sheet finishOrderSheet(const OfficeInputs& in, int classNumber); // 25
Sheet clubListSheet(const OfficeInputs& in);                     // 13
Sheet feeListSheet(const OfficeInputs& in);                      // 14
// 249, 250 over the scoring run of the class; request.firstBoats is set to the number printed
// when the first N were more than the class has.
Sheet prizeSheet(const OfficeInputs& in, int classNumber, const scoring::ClassRun& run, ListRequest& request);
// The receipts of entries: one sheet of one page per entry, in the order of the keys. The keys
// that name no entry are given back in unknownKeys; warning tells of an organiser's town without
// letters (the receipts are made all the same, without a place).
struct Receipts {
    std::vector<Sheet> sheets;
    QStringList unknownKeys;
    QString warning;
};
Receipts receiptSheets(const OfficeInputs& in, const QStringList& entryKeys);

// The full page header of the result lists: event line and title, date, racing area or race
// officer and jury chairman, point system, scoring kind, organiser (with its address rows when
// asked); on every page, or on the first page with the compact line of date and organiser after.
struct FullHeaderTexts {
    int listType = 0;
    QString eventLine;
    QString title;
    bool addressRows = false;
    bool everyPage = false;
};
void fullHeader(Sheet& sheet, const ListContext& context, const OfficeInputs& in, const FullHeaderTexts& texts);

// The list types built here.
bool hasOfficeLayout(int listType);
// The list types produced once for all chosen classes together.
bool isAllClassesList(int listType);

// The common frame of these lists: A4 portrait, top 8 mm and bottom 6 mm (widened by the regatta's
// extra margins), the given side margins and the footer picture.
void applyPageFrame(Sheet& sheet, const ListContext& context, double leftMm, double rightMm,
                    const ReportPictures& pictures);
// "dd.MM.yyyy  hh:mm".
QString dateStampText(const QDateTime& stamp);

} // namespace output::print
