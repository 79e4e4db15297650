#pragma once

#include "output/ListProducer.h"
#include "output/print/ResultReport.h"
#include "output/report/PageModel.h"

#include <QList>
#include <optional>

namespace output::print {

// Produces the pages of the printed lists as the Drucken tab and the batch tool ask for them:
// each class re-scored first, as for the file lists, and its pages appended in class order.
class PrintedLists {
public:
    explicit PrintedLists(ListProducer& producer, store::DataModule& dm)
        : m_producer(producer)
        , m_dm(dm)
    {}

    // The pages of one class; nullopt when the class is skipped (no results, no scored race,
    // a refused run) or the list has no printed layout.
    std::optional<report::PageModel> classPages(int classNumber, ListRequest request);
    // The pages of every class, one document, each class with its stored result status and end
    // blocks (the status replaced by status when given); the classes without a list are left out
    // and counted in skipped. Each class is a step of the producer's progress; when the user stops
    // there, the pages are empty (the classes scored so far keep their results).
    report::PageModel pages(const QList<int>& classes, const ListRequest& request,
                            std::optional<ResultStatus> status = std::nullopt, int* skipped = nullptr);

private:
    ListProducer& m_producer;
    store::DataModule& m_dm;
    std::optional<ReportPictures> m_pictures;
};

} // namespace output::print
