/*
 * Paints the page model with QPainter; the preview, the printer and the PDF all go through paint,
 * which scales layout units of 1/96 inch by a device factor. paintAll first sets the device's page
 * size and orientation from the model's paper. It then paints every page once per copy and starts
 * a new device page before each page but the first. pdf runs paintAll on a 600 dpi PDF writer that
 * writes into an in-memory buffer.
 */
#include "output/report/PageRenderer.h"

#include "output/report/TextFitter.h"
#include "platform/Progress.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace output::report {

void PageRenderer::paint(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PagePicture& p : page.pictures) {
        // Positions are scaled but not rounded: at 600 dpi the scale is 6.25, so a picture at x 38
        // starts at 237.5 device pixels.
        const QRectF r(p.rect.topLeft() * scale, p.rect.size() * scale);
        painter.drawImage(r, p.image);
    }
    for (const PageLine& l : page.lines) {
        // The pen never gets thinner than half a device pixel, so thin lines stay visible at small
        // scales.
        painter.setPen(QPen(Qt::black, std::max(0.5, l.width * scale)));
        painter.drawLine(l.from * scale, l.to * scale);
    }
    painter.setPen(Qt::black);
    for (const PageText& t : page.texts) {
        // Example: 8 pt on a 96 dpi preview at scale 2 becomes 16 pt; on the 600 dpi writer the
        // scale is 6.25 and 8 × 6.25 × 96 / 600 gives 8 pt again.
        QFont font = TextFitter::font(t.font);
        // Sizes in layout units, so that the text keeps the width it was measured with.
        font.setPointSizeF(t.font.points * scale * 96.0 / painter.device()->logicalDpiY());
        painter.setFont(font);
        const QRectF r(t.rect.topLeft() * scale, t.rect.size() * scale);
        const int horizontal = t.alignment & Qt::AlignHorizontal_Mask;
        // Only the horizontal part of the alignment is used, with left when it is zero; every line
        // is top aligned and not clipped, so a glyph a little wider than its measured box still
        // shows.
        painter.drawText(r, (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignTop | Qt::TextDontClip, t.text);
    }
    painter.restore();
}

bool PageRenderer::paintAll(QPagedPaintDevice& device, const PageModel& model, int copies, platform::Progress* progress)
{
    platform::NoProgress quiet;
    // Copies below 1 count as one pass: 3 pages and 2 copies give a run of 6 steps.
    const int total = static_cast<int>(model.pages.size()) * std::max(1, copies);
    // Pages handed to the device cannot be taken back: the painting is not stopped halfway.
    platform::ProgressRun run(progress ? *progress : quiet, QStringLiteral("Seiten werden ausgegeben..."), total);
    const QSizeF paperMm(model.paper.width() * 25.4 / 96.0, model.paper.height() * 25.4 / 96.0);
    // The paper is given in millimetres: 794 × 1123 units is about 210 × 297 mm, and the fuzzy
    // match lets a size this close resolve to a standard page.
    const QPageSize size(paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    const bool landscape = model.paper.width() > model.paper.height();
    // No margins, because the model's coordinates are already measured from the paper's corner.
    device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Device pixels per layout unit, taken once for all pages and copies.
    const double scale = device.logicalDpiX() / 96.0;
    bool first = true;
    for (int copy = 0; copy < std::max(1, copies); ++copy) {
        for (const Page& page : model.pages) {
            // newPage is called only between pages, so no blank page comes before the first one.
            if (!first)
                device.newPage();
            first = false;
            paint(painter, page, scale);
            run.step();
        }
    }
    return painter.end();
}

QByteArray PageRenderer::pdf(const PageModel& model, const QString& title, platform::Progress* progress)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // 600 dpi makes the scale in paintAll 6.25.
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Luvora"));
        // An empty array means the writer could not be painted on.
        if (!paintAll(writer, model, 1, progress))
            return {};
    }
    return bytes;
}

} // namespace output::report
