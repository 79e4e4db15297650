#pragma once

#include "output/ListProducer.h"
#include "output/report/PageModel.h"

#include <QList>

namespace output::print {

// The pages of the lists of the registration desk, the race committee and the prize-giving as the
// Drucken tab and the batch tool ask for them: the lists of all chosen classes together in one
// run, the others once per chosen class (the prize-giving and press lists after the class's
// scoring run; a class that the run passes over is counted in skipped). The receipts (15) are one
// page per entry of request.receiptEntries, whatever the classes; a key that names no entry is
// reported and counted in skipped.
report::PageModel officePages(ListProducer& producer, store::DataModule& dm, const QList<int>& classes,
                              const ListRequest& request, int* skipped = nullptr);

} // namespace output::print
