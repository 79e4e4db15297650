#pragma once

#include "output/KangarooDialog.h"
#include "output/ListWriters.h"
#include "output/report/PageModel.h"

#include <QDateTime>
#include <functional>

namespace output::print {

class PageOutput;

// "Känguruh-Startliste" (`TRepKaenguruhForm`), A4 portrait: title, class, print date and page on
// every page, the regatta date and race, the zero boat's yardstick and the planned duration, then
// one line per boat; yardstick and start time bold where the yardstick changes. The organising
// club's abbreviation stands under the page number.
report::PageModel kangarooPages(const KangarooSheet& sheet, const QString& clubAbbreviation, const QDateTime& stamp);

// The kangaroo dialog's preview and printing on the printed lists' output.
class KangarooPrinter : public KangarooOutput {
public:
    KangarooPrinter(PageOutput& output, std::function<PageSettings()> page, std::function<QDateTime()> clock = {})
        : m_output(output)
        , m_page(std::move(page))
        , m_clock(std::move(clock))
    {}
    void preview(const KangarooSheet& sheet) override;
    void print(const KangarooSheet& sheet, int copies) override;

private:
    report::PageModel pages(const KangarooSheet& sheet) const;

    PageOutput& m_output;
    std::function<PageSettings()> m_page;
    std::function<QDateTime()> m_clock;
};

// "Känguruh-Startliste <class>.pdf"
QString kangarooFileName(const KangarooSheet& sheet);

} // namespace output::print
