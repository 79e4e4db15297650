#pragma once

#include "output/report/PageModel.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace output::report {

// Measures text in 1/96 inch with the fonts of the lists. Needs a QGuiApplication.
//
// How a text that is too wide for its box is handled, so that it never runs out of it unseen:
// - a label that stretches (or wraps) breaks its text into lines at blanks, a word wider than the
//   box is broken between characters; a stretching label grows in height with its lines;
// - a label that neither stretches nor wraps first shrinks its font, down to 80 % of its size,
//   and when that is not enough the text is cut and ends with "…" (marked elided in the page
//   model), so the reader sees that something is missing;
// - a wrapped label of fixed height that gets more lines than fit keeps the lines that fit and
//   ends the last one with "…".
class TextFitter {
public:
    static QFont font(const FontSpec& spec);
    // Width and line height of a text in 1/96 inch.
    static double width(const QString& text, const FontSpec& spec);
    static double lineHeight(const FontSpec& spec);
    // The text broken into lines no wider than width.
    static QStringList wrap(const QString& text, const FontSpec& spec, double width);
    // One line fitted into width: the font shrunk as far as allowed, then cut with "…".
    struct Fitted {
        QString text;
        FontSpec font;
        bool elided = false;
    };
    static Fitted fitLine(const QString& text, const FontSpec& spec, double width);
    static constexpr double kMinimumShrink = 0.8;
};

} // namespace output::report
