#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace output::report {

// A font of the lists: Arial (Liberation Sans where Arial is missing), size in points.
struct FontSpec {
    double points = 8.0;
    bool bold = false;
    bool operator==(const FontSpec&) const = default;
};

// One line of text, already broken and fitted into its box: the renderer draws it as it is.
// elided marks a text that had to be cut (it ends with "…").
struct PageText {
    QRectF rect; // 1/96 inch, from the top left corner of the paper
    QString text;
    FontSpec font;
    int alignment = 0; // Qt::Alignment of the line within its box (horizontal part)
    bool elided = false;
    QString name; // the control it came from, for tests and for finding items
};

struct PageLine {
    QPointF from;
    QPointF to;
    double width = 1.0;
};

struct PagePicture {
    QRectF rect;
    QImage image;
};

struct Page {
    std::vector<PageText> texts;
    std::vector<PageLine> lines;
    std::vector<PagePicture> pictures;

    // The texts of a control on this page, in order.
    std::vector<const PageText*> textsOf(const QString& name) const;
};

// The paginated report: paper size in 1/96 inch and its pages.
struct PageModel {
    QSizeF paper{794, 1123};
    std::vector<Page> pages;
};

} // namespace output::report
