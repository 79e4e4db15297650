/*
 * Turns a Report's bands into a PageModel. layoutBand lays out the visible controls of one band
 * relative to the band's top left corner and grows the band to hold its texts and pictures;
 * printBand first runs the band's beforePrint handler, which may suppress the band. Paginator
 * keeps the vertical position y on the last page: startPage places the page header and the column
 * header, placeGroup keeps a record's bands together, and finishPage puts the footer at the
 * bottom. paginate calls them in this order: the report handler, the first page, one group per
 * granted record, the summary chain, then the last footer.
 */
#include "output/report/Report.h"

#include "output/report/TextFitter.h"

#include <cmath>
#include <optional>

namespace output::report {

std::vector<const PageText*> Page::textsOf(const QString& name) const
{
    // These are pointers into texts, valid only while the page's vector is not changed; the result
    // is empty when no text has the name.
    std::vector<const PageText*> found;
    for (const PageText& t : texts)
        if (t.name == name)
            found.push_back(&t);
    return found;
}

Control& Band::add(Control control)
{
    // The returned reference points into the vector, and the next add can invalidate it.
    m_controls.push_back(std::move(control));
    return m_controls.back();
}

Control* Band::find(const QString& name)
{
    // With duplicate names the first control wins; nullptr when none matches.
    for (Control& c : m_controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

Control& Band::control(const QString& name)
{
    // For controls that must exist; use find when a control may be missing.
    Control* c = find(name);
    Q_ASSERT_X(c, "Band::control", qPrintable(name));
    return *c;
}

Band& Band::setChild(std::unique_ptr<Band> band)
{
    // Any previous child is destroyed, together with the bands chained under it.
    m_child = std::move(band);
    return *m_child;
}

Band& Report::ensure(std::unique_ptr<Band>& band, BandKind kind, const QString& name)
{
    // The band is created on first access with height 0, so calling an accessor such as
    // pageFooter() is enough to make has() true for that kind.
    if (!band)
        band = std::make_unique<Band>(kind, name, 0);
    return *band;
}

bool Report::has(BandKind kind) const
{
    switch (kind) {
    case BandKind::PageHeader:
        return m_pageHeader != nullptr;
    case BandKind::ColumnHeader:
        return m_columnHeader != nullptr;
    case BandKind::Detail:
        return m_detail != nullptr;
    case BandKind::Loop:
        return m_loop != nullptr;
    case BandKind::Summary:
        return m_summary != nullptr;
    case BandKind::PageFooter:
        return m_pageFooter != nullptr;
    // Child bands hang off their parent band, not off the report.
    case BandKind::Child:
        return false;
    }
    return false;
}

namespace {

const QString kEllipsis = QString(QChar(0x2026));

// A band laid out at the origin: its height and its items relative to its top left corner.
struct Laid {
    double height = 0;
    Page items;
};

Laid layoutBand(const Band& band, int pageNumber)
{
    Laid laid;
    // Starts at the band's set height; stretching controls and the final loop can only raise it.
    laid.height = band.height;
    for (const Control& c : band.controls()) {
        if (!c.visible)
            continue;
        if (c.kind == ControlKind::Line) {
            laid.items.lines.push_back({QPointF(c.left, c.top), QPointF(c.left + c.width, c.top), c.lineWidth});
            continue;
        }
        if (c.kind == ControlKind::Picture) {
            if (!c.image.isNull())
                laid.items.pictures.push_back({QRectF(c.left, c.top, c.width, c.height), c.image});
            continue;
        }
        QString text = c.shownText();
        // The control's text serves as a prefix: a prefix and page 3 give the prefix followed by
        // 3.
        if (c.kind == ControlKind::PageNumber)
            text += QString::number(pageNumber);
        const double lineHeight = TextFitter::lineHeight(c.font);
        double height = c.height;
        if (c.stretch || c.wordWrap) {
            QStringList lines = text.isEmpty() ? QStringList() : TextFitter::wrap(text, c.font, c.width);
            bool cut = false;
            if (c.stretch) {
                // Example: three wrapped lines with a line height of 12 in a box 20 high give a
                // height of 36.
                height = std::max(c.height, lines.size() * lineHeight);
            } else {
                // At least one line is kept even when the box is lower than one line: a height of
                // 30 with a line height of 12 keeps 2 lines.
                const auto fits = std::max<qsizetype>(1, static_cast<qsizetype>(std::floor(c.height / lineHeight)));
                if (lines.size() > fits) {
                    lines = lines.mid(0, fits);
                    cut = true;
                }
            }
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Each wrapped line becomes its own text box, one line high, stacked down from the
                // control's top.
                PageText t{QRectF(c.left, c.top + i * lineHeight, c.width, lineHeight),
                           lines[i],
                           c.font,
                           c.alignment,
                           false,
                           c.name};
                // Only the last kept line of a cut text is refitted with fitLine and marked
                // elided.
                if (cut && i == lines.size() - 1) {
                    const auto fitted = TextFitter::fitLine(lines[i] + kEllipsis + kEllipsis, c.font, c.width);
                    t.text = fitted.text;
                    t.font = fitted.font;
                    t.elided = true;
                }
                laid.items.texts.push_back(t);
            }
            // Only a stretching control raises the band; a wrapped control of fixed height keeps
            // its box.
            if (c.stretch)
                laid.height = std::max(laid.height, c.top + height);
        } else if (!text.isEmpty()) {
            // A single line is shrunk or cut by fitLine; empty text adds nothing.
            const auto fitted = TextFitter::fitLine(text, c.font, c.width);
            laid.items.texts.push_back({QRectF(c.left, c.top, c.width, std::max(lineHeight, c.height)), fitted.text,
                                        fitted.font, c.alignment, fitted.elided, c.name});
        }
        // The frame line sits at the control's height after stretching, so it follows grown text.
        if (c.frameBottom)
            laid.items.lines.push_back(
                {QPointF(c.left, c.top + height), QPointF(c.left + c.width, c.top + height), c.lineWidth});
    }
    // A band set lower than its contents grows to hold them, so that no text runs into the next band.
    for (const PageText& t : laid.items.texts)
        laid.height = std::max(laid.height, t.rect.bottom());
    for (const PagePicture& p : laid.items.pictures)
        laid.height = std::max(laid.height, p.rect.bottom());
    return laid;
}

// Runs a band's handler and lays it out; nothing when the band is suppressed.
std::optional<Laid> printBand(Band& band, int pageNumber)
{
    // The handler runs before layout, so its changes to controls and height are laid out.
    if (band.beforePrint && !band.beforePrint(band))
        return std::nullopt;
    return layoutBand(band, pageNumber);
}

// The band and its children, each when not suppressed.
void printChain(Band* band, int pageNumber, std::vector<Laid>& out)
{
    // The whole chain is laid out with the same page number.
    for (; band; band = band->child())
        if (auto laid = printBand(*band, pageNumber))
            out.push_back(std::move(*laid));
}

class Paginator {
public:
    Paginator(Report& report, PageModel& model)
        : r(report)
        , m(model)
    {}

    void startPage()
    {
        m.pages.emplace_back();
        y = r.topMargin;
        bodyUsed = false;
        // Footer space is reserved from the footer's height as set now, before its handler runs at
        // the end of the page.
        footerReserve = r.has(BandKind::PageFooter) ? r.pageFooter().height : 0;
        if (r.has(BandKind::PageHeader))
            if (auto laid = printBand(r.pageHeader(), number()))
                place(*laid);
        if (r.has(BandKind::ColumnHeader))
            if (auto laid = printBand(r.columnHeader(), number()))
                place(*laid);
    }

    void finishPage()
    {
        if (!r.has(BandKind::PageFooter))
            return;
        if (auto laid = printBand(r.pageFooter(), number())) {
            // Bottom aligned: on A4 with a bottom margin of 23, a footer 40 high starts at 1123 −
            // 23 − 40 = 1060.
            y = r.paper.height() - r.bottomMargin - laid->height;
            place(*laid);
        }
    }

    // Places a group of bands that belong together: on this page when they fit, else on the next.
    void placeGroup(std::vector<Laid>& group)
    {
        double total = 0;
        for (const Laid& l : group)
            total += l.height;
        // bodyUsed keeps a group that fits on no page from starting new pages forever: on a fresh
        // page the group is placed anyway.
        if (total > available() && bodyUsed)
            newPage();
        for (Laid& l : group) {
            if (l.height > available() && bodyUsed)
                newPage();
            // Only a band higher than the whole free part of a page is cut.
            if (l.height > available())
                cut(l, available());
            place(l);
            bodyUsed = true;
        }
    }

    // Taken from the page count, so the first page is number 1.
    int number() const { return static_cast<int>(m.pages.size()); }

private:
    // The free height between y and the reserved footer: with y at 300 and a footer 40 high on A4,
    // 1123 − 23 − 40 − 300 = 760.
    double available() const { return r.paper.height() - r.bottomMargin - footerReserve - y; }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // Drops what runs below the page; the last text kept ends with "…".
    static void cut(Laid& l, double height)
    {
        auto& texts = l.items.texts;
        // The 0.01 tolerance keeps a line whose bottom lands exactly on the limit despite
        // rounding.
        std::erase_if(texts, [height](const PageText& t) { return t.rect.bottom() > height + 0.01; });
        std::erase_if(l.items.lines, [height](const PageLine& line) { return line.to.y() > height; });
        std::erase_if(l.items.pictures, [height](const PagePicture& p) { return p.rect.bottom() > height; });
        if (!texts.empty()) {
            PageText& last = texts.back();
            const auto fitted = TextFitter::fitLine(last.text + kEllipsis + kEllipsis, last.font, last.rect.width());
            last.text = fitted.text;
            last.font = fitted.font;
            last.elided = true;
        }
        // The cut band fills the rest of the page, so y reaches its bottom.
        l.height = height;
    }

    void place(const Laid& l)
    {
        Page& page = m.pages.back();
        // Band coordinates become paper coordinates, shifted by the left margin and the current y.
        const QPointF offset(r.leftMargin, y);
        for (PageText t : l.items.texts) {
            t.rect.translate(offset);
            page.texts.push_back(std::move(t));
        }
        for (PageLine line : l.items.lines) {
            line.from += offset;
            line.to += offset;
            page.lines.push_back(line);
        }
        for (PagePicture p : l.items.pictures) {
            p.rect.translate(offset);
            page.pictures.push_back(std::move(p));
        }
        // y advances by the band's height, which may be more than its items reach.
        y += l.height;
    }

    Report& r;
    PageModel& m;
    double y = 0;
    double footerReserve = 0;
    bool bodyUsed = false;
};

} // namespace

PageModel Report::paginate()
{
    PageModel model;
    model.paper = paper;
    // The report handler runs once, before the first page's headers are laid out.
    if (beforePrint)
        beforePrint(*this);
    Paginator paginator(*this, model);
    paginator.startPage();
    // Without a needData handler no detail record is printed; the summary still is.
    while (needData && needData()) {
        std::vector<Laid> group;
        if (m_detail)
            printChain(m_detail.get(), paginator.number(), group);
        if (m_loop) {
            for (int pass = 0; pass < m_loop->loopCount; ++pass) {
                // pass is set before each pass's handler runs, so the handler can tell the passes
                // apart; a loopCount of 0 prints no pass.
                m_loop->pass = pass;
                if (auto laid = printBand(*m_loop, paginator.number()))
                    group.push_back(std::move(*laid));
            }
        }
        paginator.placeGroup(group);
    }
    if (m_summary) {
        std::vector<Laid> group;
        printChain(m_summary.get(), paginator.number(), group);
        paginator.placeGroup(group);
    }
    // The last page's footer, which only newPage adds otherwise.
    paginator.finishPage();
    return model;
}

} // namespace output::report
