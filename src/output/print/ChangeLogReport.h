#pragma once

#include "output/report/PageModel.h"
#include "store/ChangeLog.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace output::print {

// The change log as a printed list on A4 landscape: the regatta and the filter in the header, one
// line an action (time, station, action, change, reason), the page number at the foot.
report::PageModel changeLogPages(const std::vector<store::ChangeLogEntry>& entries, const QString& regatta,
                                 const QString& filterText);
QByteArray changeLogPdf(const std::vector<store::ChangeLogEntry>& entries, const QString& regatta,
                        const QString& filterText);

} // namespace output::print
