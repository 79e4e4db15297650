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
struct TeamScoring;
} // namespace scoring

namespace output::print {

// The printed result lists that are built: the single-race list (131), the 3-, 4- and 6-race lists
// (233, 235, 238, 245), the 15-race list (246) and the team list (240).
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
// the report: its handlers read them while it is paginated. The team list (240) prints the team
// scoring of teams, which must outlive the report too.
std::unique_ptr<report::Report> resultReport(const ListContext& context, const scoring::ClassRun& run,
                                             const ListRequest& request, const PageSettings& page,
                                             const QDateTime& stamp, const ReportPictures& pictures = {},
                                             const scoring::TeamScoring* teams = nullptr);

} // namespace output::print
