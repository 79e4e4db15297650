// The full page header of the lists that carry the event's particulars (the entry list, the
// prize-giving and press lists): event name and title, date, racing area or race officer and
// jury chairman, point system, kind of scoring and the organiser.
#include "output/print/OfficeSheets.h"

namespace output::print {

namespace {

using report::FontSpec;
using Pages = HeaderItem::Pages;

const FontSpec kHeader{11, false};

} // namespace

void fullHeader(Sheet& sheet, const ListContext& c, const OfficeInputs& in, const FullHeaderTexts& texts)
{
    const double width = sheet.paper.width() - sheet.leftMargin - sheet.rightMargin;
    const Record& h = c.header();
    HeaderPlan& plan = sheet.header;
    // With everyPage the event items repeat on every page; otherwise they appear on the first page
    // only and later pages get the compact line at the end.
    const Pages full = texts.everyPage ? Pages::All : Pages::First;

    plan.items.push_back(headerItem(QStringLiteral("tiSysTime"), dateStampText(in.stamp), width - 140, 0, 140,
                                    FontSpec{9, false}, kAlignRight));
    // The page number sits below the print stamp, in the same right-hand block.
    HeaderItem page =
        headerItem(QStringLiteral("tiSysSeite"), c.label(38), width - 94, 15, 94, FontSpec{8, false}, kAlignRight);
    page.pageNumber = true;
    plan.items.push_back(page);
    // The logo needs both a loaded picture and the Grafik option, and it appears on the first page
    // only, even with everyPage. GrafikForm "2" gives 90 by 55, "3" gives 74 by 90, and any other
    // value gives 74 by 74.
    const bool logo = !in.pictures.logo.isNull() && c.option("Grafik");
    if (logo) {
        HeaderItem picture;
        picture.name = QStringLiteral("tiLogo");
        picture.picture = in.pictures.logo;
        const QString form = h.text("GrafikForm").trimmed();
        picture.width = form == QLatin1String("2") ? 90 : 74;
        picture.height = form == QLatin1String("2") ? 55 : form == QLatin1String("3") ? 90 : 74;
        picture.pages = Pages::First;
        plan.items.push_back(picture);
    }
    const FontSpec title{14, true};
    // The event line and the title are centred between 120 and width − 120, which leaves the
    // corners free for the logo and the stamp.
    plan.items.push_back(
        headerItem(QStringLiteral("tiLaRegName"), texts.eventLine, 120, 0, width - 240, title, kAlignCentre, full));
    plan.items.push_back(
        headerItem(QStringLiteral("tiLaTitel"), texts.title, 120, 24, width - 240, title, kAlignCentre, full));

    // Racing area and race officer; with a jury chairman the race officer and the chairman.
    const bool referee = c.option("Schiedsrichter");
    // The scoring line starts with its caption; the value column shows the rest, with as many
    // leading characters removed as the caption has.
    const QString line = c.scoringLine(texts.listType, 0, false, false);
    const int scoringCaption = c.setting().rankingList ? 36 : 26;
    // Rows are caption and value pairs. With the Schiedsrichter option the second and third rows
    // show the race officer and the jury chairman; without it they show the racing area and the
    // race officer.
    const QString rows[5][2] = {
        {c.label(12), h.text("RegDatum")},
        {referee ? c.label(24) : c.label(49), referee ? h.text("WfLeiter") : in.page.racingArea},
        {referee ? c.label(102) : c.label(24), referee ? h.text("SchiedsrName") : h.text("WfLeiter")},
        {c.label(25), c.bonusPoints() ? QStringLiteral("Bonuspunkt-System") : QStringLiteral("Low-Point-System")},
        {c.label(scoringCaption), line.mid(c.label(scoringCaption).size())},
    };
    const char* names[5][2] = {{"tiLaDat", "tilaDatum"},
                               {"tiLaRev", "tiLaRevier"},
                               {"tiLaWfL", "tiLaWfLtr"},
                               {"tiLaPktS", "tiLaPktSyst"},
                               {"tiLaWertung", "tiLaWertArt"}};
    for (int i = 0; i < 5; ++i) {
        // The rows are 17 points apart: tops 53, 70, 87, 104 and 121. Captions start at 88 and
        // values at 200.
        const double top = 53 + 17 * i;
        plan.items.push_back(
            headerItem(QLatin1String(names[i][0]), rows[i][0], 88, top, 110, kHeader, kAlignLeft, full));
        plan.items.push_back(
            headerItem(QLatin1String(names[i][1]), rows[i][1], 200, top, width - 500, kHeader, kAlignLeft, full));
    }
    // A right-hand block 286 points from the right edge holds the organiser caption and
    // abbreviation on row 53. The caption is left empty when there is neither an abbreviation nor
    // an organiser name.
    const double right = width - 286;
    const bool organizer = !in.page.abbreviation.isEmpty() || !in.page.organizer.isEmpty();
    plan.items.push_back(headerItem(QStringLiteral("tiLaVeranst"), organizer ? c.label(77) : QString(), right, 53, 90,
                                    kHeader, kAlignLeft, full));
    plan.items.push_back(headerItem(QStringLiteral("tiLaClub"), in.page.abbreviation, right + 91, 53,
                                    width - right - 91, kHeader, kAlignLeft, full));
    if (texts.addressRows) {
        // The address rows continue at 70 to 121 below the organiser row; the organiser's name is
        // cut to 40 characters.
        plan.items.push_back(headerItem(QStringLiteral("tiLaSegelClub"), in.page.organizer.left(40), right + 28, 70,
                                        250, FontSpec{10, false}, kAlignLeft, full));
        plan.items.push_back(
            headerItem(QStringLiteral("tiLaStrasse"), in.page.street, right + 28, 87, 250, kHeader, kAlignLeft, full));
        plan.items.push_back(
            headerItem(QStringLiteral("tiLaOrt"), in.page.town, right + 28, 104, 250, kHeader, kAlignLeft, full));
        plan.items.push_back(
            headerItem(QStringLiteral("tiLaTel"), in.page.phone, right + 28, 121, 250, kHeader, kAlignLeft, full));
    }
    // The taller first header makes room for the address rows that end at 121.
    plan.firstHeight = texts.addressRows ? 146 : 112;
    if (texts.everyPage) {
        // Items shown on every page need the same height on later pages, and no compact line is
        // added.
        plan.laterHeight = plan.firstHeight;
        return;
    }
    // Later pages: the compact line of date and organiser.
    plan.items.push_back(headerItem(QStringLiteral("tiKlein"),
                                    h.text("RegDatum") + QString(13, QLatin1Char(' ')) + in.page.abbreviation, 0, 53,
                                    width, kHeader, kAlignCentre, Pages::Later));
    plan.laterHeight = 77;
}

} // namespace output::print
