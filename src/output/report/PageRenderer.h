#pragma once

#include "output/report/PageModel.h"

#include <QByteArray>
#include <QString>

namespace platform {
class Progress;
}

class QPainter;
class QPagedPaintDevice;

namespace output::report {

// Paints the page model onto any paint device: the preview, the printer and PDF share it.
class PageRenderer {
public:
    // Paints one page; scale is device pixels per layout unit (1/96 inch).
    static void paint(QPainter& painter, const Page& page, double scale);
    // Paints every page onto a paged device (printer or PDF), copies times over.
    // False when the device could not be painted on. With progress given, each page is a step.
    static bool paintAll(QPagedPaintDevice& device, const PageModel& model, int copies = 1,
                         platform::Progress* progress = nullptr);
    // The pages as one PDF document, in memory.
    static QByteArray pdf(const PageModel& model, const QString& title, platform::Progress* progress = nullptr);
};

} // namespace output::report
