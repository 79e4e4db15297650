/*
 * Turns one list request into a single page model. officePages first gathers the shared inputs
 * once: the classes in ascending order, page settings, print time and the pictures loaded for the
 * lowest class. Some list types build one sheet over all entries and return it directly, and
 * receipts become one sheet each. All other types run once per defined class, with prize-giving
 * and press lists scoring the class before building its sheet. The optional skipped counter is
 * raised for each receipt key that is not found and for each class that could not be scored.
 */
#include "output/print/OfficeLists.h"

#include "output/print/OfficeSheets.h"
#include "output/print/SheetReport.h"
#include "platform/Prompter.h"
#include "scoring/ClassRun.h"
#include "store/DataModule.h"

namespace output::print {

namespace {

void append(report::PageModel& all, report::PageModel pages)
{
    // The paper size is taken from the first non-empty batch of pages; the paper of later batches
    // is ignored.
    if (all.pages.empty())
        all.paper = pages.paper;
    for (report::Page& p : pages.pages)
        all.pages.push_back(std::move(p));
}

} // namespace

report::PageModel officePages(ListProducer& producer, store::DataModule& dm, const QList<int>& classes,
                              const ListRequest& request, int* skipped)
{
    OfficeInputs in;
    in.dm = &dm;
    in.request = request;
    in.classes = classes;
    // Sorting makes front() the lowest class number, which is the class the shared context is
    // built for.
    std::sort(in.classes.begin(), in.classes.end());
    in.page = producer.pageSettings();
    in.stamp = producer.now();
    {
        // The context lives only for this block, since it is needed only to load the pictures.
        const ListContext context(dm, in.classes.isEmpty() ? 0 : in.classes.front(), request.language);
        in.pictures = loadPictures(context, in.page.graphicsFolder, producer.prompter());
    }
    report::PageModel all;
    switch (request.listType) {
    case 11:
        return sheetPages(checkInSheet(in));
    case 21:
    case 23:
        return sheetPages(startCheckSheet(in));
    case 22:
    case 24:
        return sheetPages(finishCheckSheet(in));
    case 26:
        return sheetPages(boatCheckSheet(in));
    case 13:
        return sheetPages(clubListSheet(in));
    case 14:
        return sheetPages(feeListSheet(in));
    case 15: {
        const Receipts receipts = receiptSheets(in, request.receiptEntries);
        // The missing keys are reported in one message, and each of them counts as skipped when a
        // counter is given.
        if (!receipts.unknownKeys.isEmpty()) {
            producer.prompter().error(
                QStringLiteral("Keine Meldung mit dem Schlüssel \"%1\" gefunden; dafür wird keine Quittung gedruckt.")
                    .arg(receipts.unknownKeys.join(QStringLiteral("\", \""))));
            if (skipped)
                *skipped += static_cast<int>(receipts.unknownKeys.size());
        }
        // The receipts are made all the same, without the place.
        if (!receipts.warning.isEmpty() && !receipts.sheets.empty())
            producer.prompter().warning(receipts.warning);
        for (const Sheet& sheet : receipts.sheets)
            append(all, sheetPages(sheet));
        return all;
    }
    default:
        break;
    }
    // Class numbers without settings are passed over silently and do not count as skipped.
    for (const int n : in.classes) {
        if (!dm.classSettings().isDefined(n))
            continue;
        switch (request.listType) {
        case 12:
            append(all, sheetPages(entryListSheet(in, n)));
            break;
        case 25:
            append(all, sheetPages(finishOrderSheet(in, n)));
            break;
        case listtype::kPrizeGiving:
        case listtype::kPress: {
            // The prize-giving takes the class's final order: the class is scored first.
            ListRequest own = request;
            const auto run = producer.rescore(n, own);
            // If scoring fails, the class is counted as skipped and gets no pages.
            if (!run) {
                if (skipped)
                    ++*skipped;
                break;
            }
            append(all, sheetPages(prizeSheet(in, n, *run, own)));
            break;
        }
        default:
            break;
        }
    }
    // List types that match no case give an empty page model.
    return all;
}

} // namespace output::print
