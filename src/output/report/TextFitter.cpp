/*
 * Measures and fits text in layout units of 1/96 inch. All measuring goes through font metrics on
 * a 1×1 image set to 96 dpi, so a width in its pixels is a width in layout units. wrap breaks text
 * into lines at line breaks and blanks, and fitLine shrinks a line's font to no less than
 * kMinimumShrink of its size before cutting the text.
 */
#include "output/report/TextFitter.h"

#include <QFontMetricsF>
#include <QImage>

namespace output::report {

namespace {

// A device of 96 dots per inch: its pixels are the layout units.
const QImage& unitDevice()
{
    // Built once, on first use: 3780 dots per metre is 96 dots per inch (3780 × 0.0254 ≈ 96).
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780); // 96 dpi
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return image;
}

const QString kEllipsis = QString(QChar(0x2026));

} // namespace

QFont TextFitter::font(const FontSpec& spec)
{
    QFont f;
    // Arial where the system has it, else its metric twin of the Liberation fonts.
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(spec.points);
    f.setBold(spec.bold);
    // Hinting snaps glyphs to the pixel grid of a device; without it and without kerning, widths
    // scale with the size, so text measured at 96 dpi keeps its proportions at other resolutions.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double TextFitter::width(const QString& text, const FontSpec& spec)
{
    return QFontMetricsF(font(spec), &unitDevice()).horizontalAdvance(text);
}

double TextFitter::lineHeight(const FontSpec& spec)
{
    return QFontMetricsF(font(spec), &unitDevice()).height();
}

QStringList TextFitter::wrap(const QString& text, const FontSpec& spec, double width)
{
    const QFontMetricsF metrics(font(spec), &unitDevice());
    QStringList lines;
    for (const QString& paragraph :
         QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (qsizetype w = 0; w < words.size(); ++w) {
            QString word = words[w];
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
            }
            // A word wider than the box is broken between characters.
            while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                // n stops at 1, so each broken piece holds at least one character and the loop
                // always makes progress.
                qsizetype n = word.size() - 1;
                while (n > 1 && metrics.horizontalAdvance(word.left(n)) > width)
                    --n;
                lines << word.left(n);
                word = word.mid(n);
            }
            // The remaining piece starts the next line and can take further words.
            line = word;
        }
        // Each paragraph adds its last line, so an empty paragraph adds an empty line.
        lines << line;
    }
    // Trailing empty lines are dropped, but at least one line is kept.
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TextFitter::Fitted TextFitter::fitLine(const QString& text, const FontSpec& spec, double boxWidth)
{
    Fitted fitted{text, spec, false};
    // Empty text, or text that fits, is returned as it is.
    if (text.isEmpty() || width(text, spec) <= boxWidth)
        return fitted;
    FontSpec smaller = spec;
    smaller.points = spec.points * kMinimumShrink;
    const double smallest = width(text, smaller);
    if (smallest <= boxWidth) {
        // The largest size that fits; widths grow with the size.
        fitted.font.points = spec.points * boxWidth / width(text, spec);
        // Example: 10 pt text 120 wide in a box of 100 starts at 8.33 pt, then steps down by 0.1
        // pt until it fits or reaches the smallest size.
        while (width(text, fitted.font) > boxWidth && fitted.font.points > smaller.points)
            fitted.font.points -= 0.1;
        fitted.font.points = std::max(fitted.font.points, smaller.points);
        return fitted;
    }
    // Too wide even at the smallest size: the text loses one character at a time until it fits
    // with the ellipsis; at worst only the ellipsis is left.
    fitted.font = smaller;
    fitted.elided = true;
    QString cut = text;
    while (!cut.isEmpty() && width(cut + kEllipsis, smaller) > boxWidth)
        cut.chop(1);
    fitted.text = cut + kEllipsis;
    return fitted;
}

} // namespace output::report
