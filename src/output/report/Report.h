#pragma once

#include "output/report/PageModel.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace output::report {

// What a control shows.
enum class ControlKind {
    Label,      // its text
    Field,      // the value its source gives for the current record
    Picture,    // its image, stretched over the box
    PageNumber, // its text (the prefix) followed by the page number
    Line,       // a horizontal line at the top of its box, as wide as the box
};

// A control of a band, positioned in 1/96 inch from the top left corner of the band.
struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    int tag = 0;
    double left = 0, top = 0, width = 0, height = 0;
    QString text;
    std::function<QString()> source; // Field
    QImage image;                    // Picture
    FontSpec font;
    int alignment = 0x0001; // Qt::AlignLeft
    bool stretch = false;   // grows in height with its (wrapped) text
    bool wordWrap = false;
    bool visible = true;
    bool frameBottom = false; // a line under the box
    double lineWidth = 0.5;   // Line and frame

    void moveTo(double x, double y)
    {
        left = x;
        top = y;
    }
    void resize(double w, double h)
    {
        width = w;
        height = h;
    }
    QString shownText() const { return kind == ControlKind::Field && source ? source() : text; }
};

enum class BandKind { PageHeader, ColumnHeader, Detail, Child, Loop, Summary, PageFooter };

class Band {
public:
    Band(BandKind kind, QString name, double bandHeight)
        : height(bandHeight)
        , m_kind(kind)
        , m_name(std::move(name))
    {}

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }

    Control& add(Control control);
    Control& control(const QString& name);
    Control* find(const QString& name);
    std::vector<Control>& controls() { return m_controls; }
    const std::vector<Control>& controls() const { return m_controls; }

    // The band printed after this one (the second line of a detail, the remark after the summary).
    Band* child() const { return m_child.get(); }
    Band& setChild(std::unique_ptr<Band> band);

    double height;
    // Called before the band is printed; may change controls and height. Returns false to
    // suppress the band this time (its child is then still asked).
    std::function<bool(Band&)> beforePrint;
    // Loop band: how many passes per detail record.
    int loopCount = 0;
    // The pass of a loop band being printed (0 based), for its handler.
    int pass = 0;

private:
    BandKind m_kind;
    QString m_name;
    std::vector<Control> m_controls;
    std::unique_ptr<Band> m_child;
};

// A banded report on a page of given size and margins, paginated into a page model.
//
// Order of printing: the page header and the column header at the top of every page; for each
// record that needData grants: the detail band, its child band and the passes of the loop band,
// kept together on one page where they fit; after the last record the summary band and its
// children; the page footer at the bottom of every page, the last included. A band that does
// not fit on the rest of a page goes to the next; a band higher than a whole page is cut at the
// bottom of the page and its last line ends with "…". A band keeps the height it is given unless
// a visible text or picture reaches below it; it then grows to hold it.
class Report {
public:
    Report() = default;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
    // A list's report keeps its working state in a class of its own derived from this one.
    virtual ~Report() = default;

    QSizeF paper{794, 1123}; // A4 portrait
    double leftMargin = 38, rightMargin = 38, topMargin = 30, bottomMargin = 23;

    Band& pageHeader() { return ensure(m_pageHeader, BandKind::PageHeader, QStringLiteral("HeaderBand")); }
    Band& columnHeader() { return ensure(m_columnHeader, BandKind::ColumnHeader, QStringLiteral("ColHeaderBand")); }
    Band& detail() { return ensure(m_detail, BandKind::Detail, QStringLiteral("DetailBand")); }
    Band& loop() { return ensure(m_loop, BandKind::Loop, QStringLiteral("LoopCrew")); }
    Band& summary() { return ensure(m_summary, BandKind::Summary, QStringLiteral("SummaryBand")); }
    Band& pageFooter() { return ensure(m_pageFooter, BandKind::PageFooter, QStringLiteral("FooterBand")); }
    bool has(BandKind kind) const;

    // Called once before the report starts.
    std::function<void(Report&)> beforePrint;
    // Asked before every detail record: true while another record follows.
    std::function<bool()> needData;

    // Runs the handlers and lays the bands out on pages.
    PageModel paginate();

    // 1 mm in layout units.
    static double mm(double millimetres) { return millimetres * 96.0 / 25.4; }

private:
    Band& ensure(std::unique_ptr<Band>& band, BandKind kind, const QString& name);

    std::unique_ptr<Band> m_pageHeader, m_columnHeader, m_detail, m_loop, m_summary, m_pageFooter;
};

} // namespace output::report
