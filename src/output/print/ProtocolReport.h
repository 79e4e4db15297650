#pragma once

#include "output/report/PageModel.h"

#include <QString>
#include <QStringList>

namespace output::print {

// A printed protocol: the title and a second heading line on every page, the column captions, one
// line per entry (its cells separated by tabs, the last cell wrapped in the rest of the width) and
// "Seite n" at the foot of every page.
report::PageModel protocolPages(const QString& title, const QString& subtitle, const QStringList& captions,
                                const QStringList& lines);

} // namespace output::print
