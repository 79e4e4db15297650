#pragma once

#include "output/ListWriters.h"
#include "output/report/Report.h"

#include <QDateTime>
#include <memory>

namespace scoring {
struct ClassRun;
}

namespace output::print {

// The printed result lists that are built: the 4-race list (235) and the 6-race list (245).
bool hasPrintedLayout(int listType);

// The banded report of one class's result list, over the scoring run of that class (entries in
// final order) and the class's rows gathered in the context. The context and the run must outlive
// the report: its handlers read them while it is paginated.
std::unique_ptr<report::Report> resultReport(const ListContext& context, const scoring::ClassRun& run,
                                             const ListRequest& request, const PageSettings& page,
                                             const QDateTime& stamp);

} // namespace output::print
