#pragma once

#include "output/ListWriters.h"
#include "output/report/Report.h"

#include <QDateTime>
#include <QImage>
#include <memory>

namespace platform {
class Prompter;
}
namespace scoring {
struct ClassRun;
}

namespace output::print {

// The printed result lists that are built: the 4-race list (235) and the 6-race list (245).
bool hasPrintedLayout(int listType);

// The pictures of the printed lists: the logo at the top left of the first page and the picture
// of the page footer; a null image is not printed.
struct ReportPictures {
    QImage logo;
    QImage footer;
};

// Loads the pictures named in the regatta header (`GrafikName`: "," logo ";" footer, ".bmp"
// appended) from the graphics folder: the logo when `Grafik` is set, the footer picture when `ResB`
// is set. A named footer picture that is missing gives the information of the lists' page
// settings, once. A missing logo is left out silently.
ReportPictures loadPictures(const ListContext& context, const QString& graphicsFolder, platform::Prompter& prompter);

// The banded report of one class's result list, over the scoring run of that class (entries in
// final order) and the class's rows gathered in the context. The context and the run must outlive
// the report: its handlers read them while it is paginated.
std::unique_ptr<report::Report> resultReport(const ListContext& context, const scoring::ClassRun& run,
                                             const ListRequest& request, const PageSettings& page,
                                             const QDateTime& stamp, const ReportPictures& pictures = {});

} // namespace output::print
