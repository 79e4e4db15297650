#include "output/print/ResultReport.h"

#include "output/RaceCells.h"
#include "output/TeamList.h"
#include "output/print/OfficeSheets.h"
#include "output/print/ResultPlan.h"
#include "output/report/TextFitter.h"
#include "platform/Prompter.h"
#include "scoring/ClassRun.h"

#include <QDir>
#include <array>
#include <span>

namespace output::print {

namespace {

using report::Band;
using report::BandKind;
using report::Control;
using report::ControlKind;
using report::FontSpec;

constexpr int kLeft = kAlignLeft;
constexpr int kRight = kAlignRight;
constexpr int kCentre = kAlignCentre;

const FontSpec kText{8, false};
const FontSpec kCaption{8, true};
const FontSpec kHeader{11, false};
const FontSpec kTitle{14, true};
const FontSpec kStamp{9, false};
const FontSpec kValue{9, true};
const FontSpec kRemark{10, false};
const FontSpec kBanner{7, false};

Control cell(const QString& name, double left, double top, double width, const FontSpec& font = kText,
             int alignment = kLeft, int tag = 0)
{
    Control c;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = report::TextFitter::lineHeight(font);
    c.font = font;
    c.alignment = alignment;
    c.tag = tag;
    return c;
}

Control caption(const QString& name, const QString& text, double left, double top, double width, int alignment = kLeft)
{
    Control c = cell(name, left, top, width, kCaption, alignment);
    c.text = text;
    return c;
}

Control line(const QString& name, double left, double top, double width, double thickness = 0.75)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    c.left = left;
    c.top = top;
    c.width = width;
    c.lineWidth = thickness;
    return c;
}

QString dateStamp(const QDateTime& stamp)
{
    return stamp.date().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  ") +
           stamp.time().toString(QStringLiteral("hh:mm"));
}

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Every printed result list: the same bands, controls and handlers, laid out by the list type's
// plan (page, race columns, person columns, the parts of header and summary).
class ResultLayout : public report::Report {
public:
    ResultLayout(const ListContext& context, const scoring::ClassRun& run, const ListRequest& request,
                 const PageSettings& page, const QDateTime& stamp, const ReportPictures& pictures,
                 const scoring::TeamScoring* teams)
        : c(context)
        , m_run(run)
        , m_request(request)
        , m_page(page)
        , m_stamp(stamp)
        , m_teams(request.listType == listtype::kTeamResults ? teams : nullptr)
        , m_plan(resultPlan(request.listType, m_teams != nullptr))
        , m_single(m_plan.singleRace)
        , m_raceCount(m_plan.raceCount)
        , m_width(m_plan.width)
        , m_persons(context.persons())
        , m_pictures(pictures)
    {
        paper = m_plan.landscape ? QSizeF(1123, 794) : QSizeF(794, 1123);
        leftMargin = mm(m_plan.leftMm);
        rightMargin = mm(m_plan.rightMm);
        m_rankLayout = m_single && rankLayout();
        if (m_plan.secondLineRaces)
            for (int r = 13; r <= 15; ++r)
                m_secondLineRaces = m_secondLineRaces || raceShown(r);
        // Top 8 mm and bottom 6 mm, each widened by the regatta's extra margin (0 to 60 mm).
        const bool wider = c.option("MarginsErweit");
        topMargin = mm(8 + (wider ? std::clamp(c.header().real("TopMargin"), 0.0, 60.0) : 0.0));
        bottomMargin = mm(6 + (wider ? std::clamp(c.header().real("BottomMargin"), 0.0, 60.0) : 0.0));
        buildHeader();
        buildColumnHeader();
        buildDetail();
        buildSummary();
        buildFooter();
        beforePrint = [this](Report&) { start(); };
        needData = [this] { return nextRecord(); };
    }

private:
    bool raceShown(int race) const
    {
        const QString& s = m_run.statuses;
        // Some lists print the races scored in this series ("1") and those fixed from an earlier
        // group split ("2") only.
        if (m_single)
            return race == m_request.race;
        const QChar last = QLatin1Char(m_plan.lastStatus);
        return race >= 1 && race <= s.size() && s.at(race - 1) >= QLatin1Char('1') && s.at(race - 1) <= last;
    }
    bool finalStatus() const { return m_request.status == ResultStatus::Final; }
    bool rankingList() const { return c.setting().rankingList; }
    double raceLeft(int race) const { return m_plan.raceLeft + m_plan.raceStep * (race - 1); }
    // The total and the ranking-list points right of the races.
    double totalLeft() const { return m_plan.totalLeft; }

    // The single-race list of a class-scored low-point class (primary, or secondary scored on its
    // own) shows sailed result, redress or penalty and the place; every other class gets the times.
    bool rankLayout() const
    {
        const store::ClassSetting& s = c.setting();
        const bool ownFleet = s.kind == QLatin1Char('P') || (s.kind == QLatin1Char('S') && !m_run.primaryTakeover);
        return c.scoringType() == 'K' && !c.bonusPoints() && !c.finalSeries() && !c.groupScoring() && ownFleet;
    }
    // Person columns of the single-race list: names 20 wider without birth years and another 20
    // without DSV numbers (time layout other than ORC); birth year and club then 20 to the right.
    bool singleDsvHidden() const { return !c.dsvShown() || c.scoringType() == 'G'; }
    double singleNameWidth() const
    {
        return 130 + (c.birthYear() ? 0 : 20) + (!c.dsvShown() && c.scoringType() != 'G' ? 20 : 0);
    }
    double singleShift() const { return !c.dsvShown() ? 20 : 0; }
    // Persons' columns: 40 to the right without DSV numbers, except in the yardstick list, whose
    // club column carries the DSV number in its second line.
    int personShift() const { return c.dsvShown() || m_plan.clubHoldsDsv ? 0 : 40; }
    bool rankingColumn() const { return finalStatus() && rankingList() && m_plan.rankingPoints; }
    double singleYearLeft() const { return c.scoringType() == 'G' ? 237 : 257 + singleShift(); }
    double singleClubLeft() const { return c.scoringType() == 'G' ? 258 : 278 + singleShift(); }
    bool ergRank() const { return c.klass().text("Erg_Art").trimmed().toUpper() == QLatin1String("R"); }

    // Columns of the single-race list: time layout (boat type, handicap, elapsed and corrected
    // time, points, mark) or rank layout (sailed, redress or penalty, place, points, mark).
    struct SingleColumn {
        const char* name;
        double left, width;
        int alignment;
    };
    static constexpr SingleColumn kRankColumns[] = {{"dtLaGeseg", 375, 90, kRight},
                                                    {"dtLaWgut", 474, 95, kLeft},
                                                    {"dtLaBerRang", 575, 60, kRight},
                                                    {"dtLaPk", 673, 38, kRight},
                                                    {"dtLaWZ", 714, 10, kLeft}};
    // The time layout: boat type and handicap, for GPH with its PLT and PLD; the boat type is wider
    // where the DSV number is left out.
    static constexpr SingleColumn kGphColumns[] = {{"dtDBBoot", 315, 118, kLeft}, {"dtDBYst", 440, 38, kRight},
                                                   {"dtDBPLT", 480, 38, kRight},  {"dtDBPLD", 520, 36, kRight},
                                                   {"dtLaGes", 559, 60, kRight},  {"dtLaBer", 623, 60, kRight},
                                                   {"dtLaPk", 686, 26, kRight},   {"dtLaWZ", 714, 10, kLeft}};
    static constexpr SingleColumn kTimeColumns[] = {{"dtDBBoot", 375, 135, kLeft}, {"dtDBYst", 517, 38, kRight},
                                                    {"dtLaGes", 559, 60, kRight},  {"dtLaBer", 623, 60, kRight},
                                                    {"dtLaPk", 686, 26, kRight},   {"dtLaWZ", 714, 10, kLeft}};
    static constexpr SingleColumn kTimeColumnsNoDsv[] = {{"dtDBBoot", 355, 155, kLeft}, {"dtDBYst", 517, 38, kRight},
                                                         {"dtLaGes", 559, 60, kRight},  {"dtLaBer", 623, 60, kRight},
                                                         {"dtLaPk", 686, 26, kRight},   {"dtLaWZ", 714, 10, kLeft}};
    std::span<const SingleColumn> singleColumns() const
    {
        if (m_rankLayout)
            return kRankColumns;
        if (c.scoringType() == 'G')
            return kGphColumns;
        return c.dsvShown() ? std::span<const SingleColumn>(kTimeColumns) : kTimeColumnsNoDsv;
    }

    // The caption of the handicap column: TMF, GPH, or the given one for yardsticks.
    QString handicapCaption(const QString& yardstick) const
    {
        switch (c.scoringType()) {
        case 'I':
            return QStringLiteral("T M F");
        case 'G':
            return QStringLiteral("G P H");
        default:
            return yardstick;
        }
    }

    void singleColumnHeader(Band& b)
    {
        b.control(QStringLiteral("chLaGes")).visible = false;
        if (Control* name = b.find(QStringLiteral("chLaYachtN")); name && !c.option("ResB5"))
            name->text = QStringLiteral("YachtName");
        if (m_persons > 1)
            b.add(caption(QStringLiteral("chLaStm"), c.label(6), 126, 0, 127));
        b.add(caption(QStringLiteral("chLaVsch"), personsCaption(), 126, 14, singleNameWidth() - 3));
        if (c.birthYear())
            b.add(caption(QStringLiteral("chLaJG"), c.label(10), singleYearLeft() - 1, 14, 20, kCentre));
        b.add(caption(QStringLiteral("chLaClub"), QStringLiteral("Club"), singleClubLeft(), 14, 52));
        if (!singleDsvHidden()) {
            b.add(caption(QStringLiteral("chLaDSV"), QStringLiteral("DSV-"), 333, 0, 36));
            b.add(caption(QStringLiteral("chLaNr"), QStringLiteral("Nr"), 333, 14, 36));
        }
        const auto columns = singleColumns();
        auto at = [&columns](const char* name) {
            for (const SingleColumn& col : columns)
                if (qstrcmp(col.name, name) == 0)
                    return col;
            return SingleColumn{name, 0, 0, kLeft};
        };
        if (m_rankLayout) {
            b.add(caption(QStringLiteral("chLaGeseg"), c.label(114), 375, 14, 90, kRight));
            b.add(caption(QStringLiteral("chLaWgut"), c.label(115), 474, 14, 95));
            b.add(caption(QStringLiteral("chLaBerRang"), c.label(116), 575 - 30, 14, 90, kRight));
            b.add(caption(QStringLiteral("chLaPkt"), c.label(106), 673 - 10, 14, 48, kRight));
        } else {
            const char type = c.scoringType();
            const SingleColumn boat = at("dtDBBoot");
            b.add(caption(QStringLiteral("chLaBoot"), c.label(57), boat.left, 14, boat.width));
            const SingleColumn handicap = at("dtDBYst");
            if (type == 'I' || type == 'G') {
                b.add(caption(QStringLiteral("chLaYst"), handicapCaption(QString()), handicap.left, 14, handicap.width,
                              kRight));
            } else {
                b.add(caption(QStringLiteral("chLaYard"), QStringLiteral("Yard-"), handicap.left, 0, handicap.width,
                              kRight));
                b.add(caption(QStringLiteral("chLaYst"), QStringLiteral("stick"), handicap.left, 14, handicap.width,
                              kRight));
            }
            if (type == 'G') {
                b.add(caption(QStringLiteral("chLaPLT"), QStringLiteral("P L T"), 480, 14, 38, kRight));
                b.add(caption(QStringLiteral("chLaPLD"), QStringLiteral("P L D"), 520, 14, 36, kRight));
            }
            b.add(caption(QStringLiteral("chLaGesZeit"), c.label(98), 559, 0, 60, kRight));
            b.add(caption(QStringLiteral("chLaGesFormat"), QStringLiteral("hh:mm:ss"), 559, 14, 60, kRight));
            b.add(caption(QStringLiteral("chLaBerZeit"), c.label(99), 623, 0, 60, kRight));
            b.add(caption(QStringLiteral("chLaBerFormat"), QStringLiteral("hh:mm:ss"), 623, 14, 60, kRight));
            b.add(caption(QStringLiteral("chLaPkt"), c.label(22), 686, 14, 26, kRight));
        }
        b.add(line(QStringLiteral("chLine"), 0, 30, m_width));
    }

    void singleCells(Band& b)
    {
        for (const SingleColumn& col : singleColumns()) {
            Control control = cell(QLatin1String(col.name), col.left, 0, col.width, kText, col.alignment);
            if (qstrcmp(col.name, "dtDBBoot") == 0) {
                control.stretch = true;
                control.wordWrap = true;
            }
            b.add(control);
        }
    }

    // The counting state of the rank layout, over all entries of the race.
    void countFinishers()
    {
        m_finishers = 0;
        m_nonFinisher = false;
        m_step = 1;
        m_highest = 0;
        using scoring::Code;
        for (const scoring::ScoringEntry& entry : m_run.entries) {
            const scoring::RaceResult& r = entry.race(m_request.race);
            if (r.code == Code::None || (scoring::isPlacedCode(r.code) && (r.sailedRank >= 1 || r.sailedTime >= 1)))
                ++m_finishers;
            if (r.code != Code::None && !scoring::isPlacedCode(r.code) && r.code != Code::DNA)
                m_nonFinisher = true;
        }
    }

    // The mark of a placed code: redress, Z flag, scoring or disqualification penalty.
    static QString markLetter(scoring::Code code)
    {
        switch (code) {
        case scoring::Code::RDG:
            return QStringLiteral("w");
        case scoring::Code::ZFP:
            return QStringLiteral("z");
        case scoring::Code::SCP:
            return QStringLiteral("s");
        default:
            return QStringLiteral("d");
        }
    }

    static void setText(Band& b, const char* name, const QString& text)
    {
        if (Control* control = b.find(QLatin1String(name)))
            control->text = text;
    }

    void fillSingle(Band& b, const Record& e)
    {
        const scoring::RaceResult& r = m_entry->race(m_request.race);
        setText(b, "dtLaPk", plainPoints(r));
        const QString place = m_rankLayout ? fillRankColumns(b, r) : fillTimeColumns(b, e, r);
        b.control(QStringLiteral("dtDBGes")).text = place;
    }

    // The place in the rank layout: a finisher's by its points; boats placed behind the finishers
    // one after the other; the others after the finishers.
    QString singlePlace(const scoring::RaceResult& r)
    {
        using scoring::Code;
        const int q = static_cast<int>(std::nearbyint(std::fabs(static_cast<double>(r.points))));
        if (r.code == Code::None || (scoring::isPlacedCode(r.code) && q <= m_finishers)) {
            m_highest = std::max(m_highest, q);
            return QString::number(q);
        }
        if (scoring::isPlacedCode(r.code)) {
            // Behind the finishers; the next such boat comes after it, not beside it.
            m_step = 2;
            return QString::number(++m_highest);
        }
        if (r.code == Code::DNA)
            return QString::number(m_nonFinisher ? m_finishers + m_step + 1 : m_finishers + 1);
        return QString::number(m_finishers + m_step);
    }

    // Rank layout: sailed result, redress or penalty with its mark, place.
    QString fillRankColumns(Band& b, const scoring::RaceResult& r)
    {
        using scoring::Code;
        if (ergRank() && r.sailedRank > 0)
            setText(b, "dtLaGeseg", QString::number(r.sailedRank));
        else if (r.sailedTime > 0)
            setText(b, "dtLaGeseg", timeText(r.sailedTime));
        const QString place = singlePlace(r);
        setText(b, "dtLaBerRang", place);
        switch (r.code) {
        case Code::RDG:
        case Code::SCP:
        case Code::DPL:
            setText(b, "dtLaWZ", markLetter(r.code));
            setText(b, "dtLaWgut",
                    codeText(r) + QStringLiteral("  ") + fixedText(static_cast<double>(r.enteredPoints), 1));
            break;
        case Code::ZFP:
            setText(b, "dtLaWZ", QStringLiteral("z"));
            setText(b, "dtLaWgut", QStringLiteral("ZFP  %1%").arg(r.zfpCount * 20));
            break;
        case Code::None:
            break;
        default:
            setText(b, "dtLaWgut", codeText(r));
        }
        return place;
    }

    // Time layout: boat type, handicap, sailed and corrected time, mark; the place by the
    // computed rank (by the points for a secondary class scored in groups), a code in its stead.
    QString fillTimeColumns(Band& b, const Record& e, const scoring::RaceResult& r)
    {
        using scoring::Code;
        const bool placed = scoring::isPlacedCode(r.code);
        setText(b, "dtDBYst", handicap(e));
        if (c.scoringType() == 'G') {
            setText(b, "dtDBPLT", e.real("PLT") == 0.0 ? QString() : fixedText(e.real("PLT"), 3));
            setText(b, "dtDBPLD", e.real("PLD") == 0.0 ? QString() : fixedText(e.real("PLD"), 1));
        }
        setText(b, "dtDBBoot", e.text("Boot"));
        if (r.code != Code::None && !placed) {
            setText(b, "dtLaGes", codeText(r));
            return codeText(r);
        }
        QString place;
        if (placed && c.setting().kind == QLatin1Char('S') && c.groupScoring())
            place = QString::number(static_cast<int>(std::nearbyint(std::fabs(static_cast<double>(r.points)))));
        else if (r.computedRank > 0)
            place = QString::number(r.computedRank);
        if (r.sailedTime > 0)
            setText(b, "dtLaGes", timeText(r.sailedTime));
        setText(b, "dtLaBer", correctedText(r));
        if (placed)
            setText(b, "dtLaWZ", markLetter(r.code));
        return place;
    }
    // The 3-race list without DSV numbers: club 42 to the right, both name columns 21 wider.
    double wider() const { return c.dsvShown() ? 0 : 21; }

    // Page header.
    void buildHeader()
    {
        Band& b = pageHeader();
        b.height = 146;
        Control time = cell(QStringLiteral("tiSysTime"), m_width - 140, 0, 140, kStamp, kRight);
        time.text = dateStamp(m_stamp);
        b.add(time);
        Control page = cell(QStringLiteral("tiSysSeite"), m_width - 94, 15, 94, kText, kRight);
        page.kind = ControlKind::PageNumber;
        page.text = c.label(38);
        b.add(page);
        Control logo;
        logo.name = QStringLiteral("tiLogo");
        logo.kind = ControlKind::Picture;
        logo.image = m_pictures.logo;
        // The logo's form: "2" wide, "3" tall, else square.
        const QString form = c.header().text("GrafikForm").trimmed();
        m_tallLogo = form == QLatin1String("3");
        if (form == QLatin1String("2"))
            logo.resize(90, 55);
        else
            logo.resize(74, m_tallLogo ? 90 : 74);
        b.add(logo);
        // The event name and the title stay clear of the stamp and page number on the right.
        b.add(cell(QStringLiteral("tiLaRegName"), 120, 0, m_width - 240, kTitle, kCentre));
        b.add(cell(QStringLiteral("tiLaTitel"), 120, 24, m_width - 240, kTitle, kCentre));
        b.add(cell(QStringLiteral("tiKlein"), 0, 53, m_width, kHeader, kCentre));
        const char* rows[][2] = {{"tiLaDat", "tilaDatum"},
                                 {"tiLaRev", "tiLaRevier"},
                                 {"tiLaWfL", "tiLaWfLtr"},
                                 {"tiLaPktS", "tiLaPktSyst"},
                                 {"tiLaWertung", "tiLaWertArt"}};
        for (int i = 0; i < 5; ++i) {
            const double top = 53 + 17 * i;
            b.add(cell(QLatin1String(rows[i][0]), 88, top, 110, kHeader, kLeft, 1));
            b.add(cell(QLatin1String(rows[i][1]), 200, top, 228, kHeader, kLeft, 1));
        }
        // The organiser's block keeps its place at the right edge of the band.
        const double right = m_width - 286;
        b.add(cell(QStringLiteral("tiLaVeranst"), right, 53, 90, kHeader, kLeft, 1));
        b.add(cell(QStringLiteral("tiLaClub"), right + 91, 53, m_width - right - 91, kHeader, kLeft, 1));
        b.add(cell(QStringLiteral("tiLaSegelClub"), right + 28, 70, 250, FontSpec{10, false}, kLeft, 1));
        b.add(cell(QStringLiteral("tiLaStrasse"), right + 28, 87, 250, kHeader, kLeft, 1));
        b.add(cell(QStringLiteral("tiLaOrt"), right + 28, 104, 250, kHeader, kLeft, 1));
        b.add(cell(QStringLiteral("tiLaTel"), right + 28, 121, 250, kHeader, kLeft, 1));
        b.beforePrint = [this](Band& band) { return headerBeforePrint(band); };
    }

    // The kind of scoring of a single race of a final series without groups: the kind itself, no
    // final-series case.
    QString scoringTypeLabel() const
    {
        switch (c.scoringType()) {
        case 'Y':
            return c.label(31);
        case 'S':
            return c.label(32);
        case 'I':
            return c.label(33);
        case 'G':
            return c.label(34);
        default:
            return c.kangaroo() ? c.label(104) : c.label(30);
        }
    }

    QString scoringKind() const
    {
        const bool ranking = rankingList() && !m_single;
        if (m_single && c.finalSeries() && !c.groupScoring())
            return scoringTypeLabel();
        const QString line =
            c.scoringLine(m_request.listType, m_single ? m_request.race : 0, false, m_plan.namesFinalSeries);
        return line.mid(c.label(ranking ? 36 : 26).size());
    }

    // The title of the first page: the race of the single-race list, else the list's status (or
    // the team list) and the class.
    QString title() const
    {
        if (m_single)
            return c.label(60) + QString::number(m_request.race) + QStringLiteral(":  ") + c.setting().name;
        int label = 27;
        if (m_teams)
            label = 118;
        else if (finalStatus())
            label = 29;
        else if (m_request.status == ResultStatus::Intermediate)
            label = 28;
        return c.label(label) + c.setting().name;
    }

    bool headerBeforePrint(Band& b)
    {
        // The single-race list has the full header on its first page whatever the status.
        const bool full = m_firstPage && (finalStatus() || m_single);
        if (m_firstPage) {
            b.control(QStringLiteral("tiLaTitel")).text = title();
            b.control(QStringLiteral("tiLaRegName")).text = c.header().text("RegName");
        }
        for (Control& control : b.controls())
            if (control.tag == 1)
                control.visible = full;
        const bool logo = m_firstPage && !m_pictures.logo.isNull();
        b.control(QStringLiteral("tiLogo")).visible = logo;
        Control& compactLine = b.control(QStringLiteral("tiKlein"));
        compactLine.visible = !full;
        compactLine.font = logo ? FontSpec{10, false} : kHeader;
        if (full)
            fillFullHeader(b);
        else
            fillCompactHeader(b, compactLine, logo);
        m_firstPage = false;
        return true;
    }

    // The full header: date, racing area or referee, race officer, points system and kind of
    // scoring on the left, the organiser's block on the right.
    void fillFullHeader(Band& b)
    {
        const Record& h = c.header();
        const QString officer = h.text("WfLeiter");
        // Without the telephone row (landscape lists) or the address rows the header is lower.
        b.height = m_plan.address == AddressRows::Rows ? 146 : 112;
        b.control(QStringLiteral("tiLaDat")).text = c.label(12);
        b.control(QStringLiteral("tilaDatum")).text = h.text("RegDatum");
        if (c.option("Schiedsrichter")) {
            b.control(QStringLiteral("tiLaRev")).text = c.label(24);
            b.control(QStringLiteral("tiLaRevier")).text = officer;
            b.control(QStringLiteral("tiLaWfL")).text = c.label(102);
            b.control(QStringLiteral("tiLaWfLtr")).text = h.text("SchiedsrName");
        } else {
            b.control(QStringLiteral("tiLaRev")).text = c.label(49);
            b.control(QStringLiteral("tiLaRevier")).text = m_page.racingArea;
            b.control(QStringLiteral("tiLaWfL")).text = c.label(24);
            b.control(QStringLiteral("tiLaWfLtr")).text = officer;
        }
        b.control(QStringLiteral("tiLaPktS")).text = c.label(25);
        b.control(QStringLiteral("tiLaPktSyst")).text =
            c.bonusPoints() ? QStringLiteral("Bonuspunkt-System") : QStringLiteral("Low-Point-System");
        b.control(QStringLiteral("tiLaWertung")).text = c.label(rankingList() && !m_single ? 36 : 26);
        b.control(QStringLiteral("tiLaWertArt")).text = scoringKind();
        // Without the organiser in the settings the caption would stand alone.
        const bool organizer = !m_page.abbreviation.isEmpty() || !m_page.organizer.isEmpty();
        b.control(QStringLiteral("tiLaVeranst")).text = organizer ? c.label(77) : QString();
        b.control(QStringLiteral("tiLaClub")).text = m_page.abbreviation;
        fillAddress(b);
    }

    void fillAddress(Band& b)
    {
        switch (m_plan.address) {
        case AddressRows::None:
            for (const char* name : {"tiLaSegelClub", "tiLaStrasse", "tiLaOrt", "tiLaTel"})
                b.control(QLatin1String(name)).visible = false;
            break;
        case AddressRows::OneRow:
            // A longer organiser name, street and town in one row, no telephone.
            b.control(QStringLiteral("tiLaSegelClub")).text = m_page.organizer.left(50);
            b.control(QStringLiteral("tiLaStrasse")).text =
                m_page.street.isEmpty() ? m_page.town : m_page.street + QStringLiteral(", ") + m_page.town;
            break;
        case AddressRows::Rows:
            b.control(QStringLiteral("tiLaSegelClub")).text = m_page.organizer.left(40);
            b.control(QStringLiteral("tiLaStrasse")).text = m_page.street;
            b.control(QStringLiteral("tiLaOrt")).text = m_page.town;
            b.control(QStringLiteral("tiLaTel")).text = m_page.phone;
            break;
        }
    }

    // The compact header of the following pages (and of a list that is not final): one line.
    void fillCompactHeader(Band& b, Control& compactLine, bool logo)
    {
        const Record& h = c.header();
        b.height = logo && m_tallLogo ? 90 : 77;
        QString compact;
        if (m_firstPage)
            compact = h.text("RegDatum") + blanks(8) + scoringKind() + blanks(9) + c.label(24) + QLatin1Char(' ') +
                      h.text("WfLeiter") + blanks(7) + m_page.abbreviation;
        else
            compact = h.text("RegDatum") + blanks(13) + m_page.abbreviation;
        // Beside the logo the line moves right, so that it does not run into the picture.
        const double width = report::TextFitter::width(compact, compactLine.font);
        if (logo && width > 540)
            compact.prepend(blanks(qRound((width - 540) / 4)));
        compactLine.text = compact;
    }

    // Column header: two caption rows, a line under them.
    void buildColumnHeader()
    {
        Band& b = columnHeader();
        b.height = 35;
        identityCaptions(b);
        switch (m_plan.persons) {
        case PersonColumns::SingleRace:
            singleColumnHeader(b);
            return;
        case PersonColumns::SideBySide:
            sideBySideCaptions(b);
            break;
        case PersonColumns::Stacked:
            stackedPersonCaptions(b);
            break;
        }
        const double dsvLeft = m_plan.persons == PersonColumns::SideBySide ? 418 : 312;
        if (c.dsvShown() && !m_plan.clubHoldsDsv) {
            b.add(caption(QStringLiteral("chLaDSV"), QStringLiteral("DSV-"), dsvLeft, 0, 36));
            b.add(caption(QStringLiteral("chLaNr"), QStringLiteral("Nr"), dsvLeft, 14, 36));
        }
        if (m_plan.heading == RaceHeading::SharedPoints)
            pointsRaceCaptions(b);
        else
            raceCaptions(b);
        if (m_teams) {
            teamColumnHeader(b);
            return;
        }
        b.add(caption(QStringLiteral("chLaGesPk"), c.label(37), totalLeft(), 0, 35, kRight));
        b.add(caption(QStringLiteral("chLaGesPkt"), c.label(22), totalLeft(), 14, 35, kRight));
        if (rankingColumn()) {
            b.add(caption(QStringLiteral("chLaRL"), QStringLiteral("RL-"), totalLeft() + 44, 0, 34, kRight));
            b.add(caption(QStringLiteral("chLaRLPkt"), c.label(22), totalLeft() + 44, 14, 34, kRight));
        }
        b.add(line(QStringLiteral("chLine"), 0, 30, m_width));
    }

    // The boat name takes a column of its own where the list has room for it.
    bool yachtNameColumn() const { return c.extraName() && m_plan.yachtNameColumn; }

    // Place, nationality, sail number and boat name.
    void identityCaptions(Band& b)
    {
        const bool extra = yachtNameColumn();
        const bool nameOnly = c.nameOnly();
        const bool land = c.option("Land");
        // The rank stands at 0 with the nationality or a name column, else 30 to the right, where
        // the missing nationality leaves room; the sail number moves left only over a name column.
        const double rankLeft = land || extra ? 0 : 30;
        const bool sailLeft = !land && extra;
        b.add(caption(QStringLiteral("chLaGes"), c.label(0), rankLeft, 0, 25, kCentre));
        b.add(caption(QStringLiteral("chLaPl"), c.label(1), rankLeft, 14, 22, kCentre));
        if (!(extra && nameOnly)) {
            const double row = extra ? 0 : 14;
            // In the lower row the nationality and sail number are underlined; over a name column
            // (upper row) they are not.
            if (land)
                b.add(caption(QStringLiteral("chLaNat"), c.label(2), 27, row, 28)).frameBottom = !extra;
            b.add(caption(QStringLiteral("chLaSNr"), c.label(3), sailLeft ? 27 : 60, row, sailLeft ? 94 : 61))
                .frameBottom = !extra;
        }
        if (extra)
            b.add(caption(QStringLiteral("chLaYachtN"), c.option("ResB5") ? QStringLiteral("Rumpf-Nr") : c.label(5), 27,
                          14, 94));
    }

    // The caption of the person column by the persons aboard.
    QString personsCaption() const
    {
        if (m_persons == 1)
            return c.label(78);
        if (m_persons == 2)
            return c.label(8);
        return QStringLiteral("Crew");
    }

    // Helmsman and second person side by side, the helmsman's club.
    void sideBySideCaptions(Band& b)
    {
        b.add(caption(QStringLiteral("chLaStm"), c.label(6), 126, 14, 114 + wider()));
        b.add(caption(QStringLiteral("chLaVsch"), c.label(8), 242 + wider(), 14, 118 + wider()));
        b.add(caption(QStringLiteral("chLaStmC"), c.label(103), 364 + 2 * wider(), 0, 50));
        b.add(caption(QStringLiteral("chLaClub"), QStringLiteral("Club"), 364 + 2 * wider(), 14, 50));
    }

    // Helmsman over the crew: name, birth year, club (or the yardstick list's club and DSV column
    // with boat type and handicap beside it).
    void stackedPersonCaptions(Band& b)
    {
        const int shrink = c.birthYear() ? 17 : 0;
        const int shift = personShift();
        if (m_persons > 1)
            b.add(caption(QStringLiteral("chLaStm"), c.label(6), 126, 0, 106));
        b.add(caption(QStringLiteral("chLaVsch"), personsCaption(), 126, 14, 124 - shrink + shift));
        if (c.birthYear())
            b.add(caption(QStringLiteral("chLaJG"), c.label(10), 237 + shift, 14, 18, kCentre));
        if (!m_plan.clubHoldsDsv) {
            b.add(caption(QStringLiteral("chLaClub"), QStringLiteral("Club"), 258 + shift, 14, 49));
            return;
        }
        // One column: the helmsman's club over his DSV number; without DSV numbers the clubs.
        if (c.dsvShown())
            b.add(caption(QStringLiteral("chLaStmClub"), c.label(79), 258, 0, 54));
        b.add(caption(QStringLiteral("chLaClub"), c.dsvShown() ? QStringLiteral("DSV-Nr") : QStringLiteral("Club"), 258,
                      14, 54));
        b.add(caption(QStringLiteral("chLaBoot"), c.label(57), 314, 0, 88));
        b.add(caption(QStringLiteral("chLaYst"), handicapCaption(QStringLiteral("Yardstick")), 314, 14, 88));
    }

    // The captions of each race by the plan's caption columns.
    void raceCaptions(Band& b)
    {
        for (int i = 1; i <= m_raceCount; ++i) {
            for (const RaceCaption& column : m_plan.captions) {
                QString text =
                    column.fixed ? QString::fromLatin1(column.fixed) : c.label(column.label + column.perRace * i);
                if (column.suffix > 0)
                    text += QLatin1Char(' ') + c.label(column.suffix);
                b.add(caption(QLatin1String(column.name) + QString::number(i), text, raceLeft(i) + column.offset,
                              column.top, column.width, column.alignment));
            }
        }
    }

    // The points-only races: every race caption is underlined. With races 13 to 15 in the second
    // line, their captions take the lower row under races 1 to 3, whose captions move up without a
    // line of their own (the pair reads as one column); the captions of races 4 to 12 move up too
    // and become two rows high, so that their line stays at the foot of the header.
    void pointsRaceCaptions(Band& b)
    {
        const RaceColumns races(c, m_run, m_request.listType, 0);
        const bool second = m_secondLineRaces;
        if (!second)
            b.add(caption(QStringLiteral("chLaPktWf"), c.label(62), raceLeft(1), 0, 48.0 * m_raceCount - 4, kCentre));
        for (int i = 1; i <= m_raceCount; ++i) {
            const QString text = races.isFinalRace(i) ? c.label(105) : c.label(62 + i);
            Control& race =
                b.add(caption(QStringLiteral("chLaW%1").arg(i), text, raceLeft(i), second ? 0 : 14, 40, kRight));
            race.frameBottom = !second || i > 3;
            if (second && i > 3)
                race.height += 14;
        }
        if (second)
            for (int i = 13; i <= 15; ++i)
                b.add(caption(QStringLiteral("chLaW%1").arg(i),
                              (c.english() ? QStringLiteral("R %1") : QStringLiteral("W %1")).arg(i), raceLeft(i - 12),
                              14, 40, kRight))
                    .frameBottom = true;
    }

    // The person columns of a line: name, birth year, club, DSV number.
    void addPersonCells(Band& b, const QString& prefix, bool stretchName)
    {
        const int shrink = c.birthYear() ? 17 : 0;
        const int shift = personShift();
        Control name =
            cell(QStringLiteral("dtLa") + prefix, 126, 0, m_single ? singleNameWidth() - 2 : 127 - shrink + shift - 2);
        name.stretch = stretchName;
        name.wordWrap = stretchName;
        b.add(name);
        Control year = cell(QStringLiteral("dt") + prefix + QStringLiteral("JG"),
                            m_single ? singleYearLeft() : 238 + shift, 0, 18, kText, kCentre);
        year.visible = c.birthYear();
        b.add(year);
        Control club = cell(QStringLiteral("dt") + prefix + QStringLiteral("Club"),
                            m_single ? singleClubLeft() : 258 + shift, 0, 52);
        b.add(club);
        Control dsv = cell(QStringLiteral("dt") + prefix + QStringLiteral("DSV"), m_single ? 333 : 312, 0, 38);
        dsv.visible = m_single ? !singleDsvHidden() : c.dsvShown() && !m_plan.clubHoldsDsv;
        b.add(dsv);
    }

    void fillPerson(Band& b, const QString& prefix, const Person& p)
    {
        b.control(QStringLiteral("dtLa") + prefix).text = c.personName(p);
        b.control(QStringLiteral("dt") + prefix + QStringLiteral("JG")).text = p.birthYear;
        b.control(QStringLiteral("dt") + prefix + QStringLiteral("Club")).text = p.club;
        b.control(QStringLiteral("dt") + prefix + QStringLiteral("DSV")).text = p.dsv;
    }

    void buildDetail()
    {
        Band& b = detail();
        b.height = 18;
        identityCells(b);
        if (m_plan.persons == PersonColumns::SideBySide)
            sideBySideCells(b);
        else
            addPersonCells(b, QStringLiteral("Stm"), true);
        if (m_single)
            singleCells(b);
        if (m_plan.clubHoldsDsv) {
            // A long boat type wraps; the handicap follows in the line below it.
            Control boat = cell(QStringLiteral("dtDBBoot"), 314, 0, 88);
            boat.stretch = true;
            boat.wordWrap = true;
            b.add(boat);
        }
        for (int i = 1; i <= m_raceCount; ++i)
            addRaceCells(b, i, raceLeft(i));
        for (int t = 1; m_teams && t <= scoring::kTeams; ++t)
            b.add(cell(QStringLiteral("dtLaTeam%1").arg(t), teamLeft(t), 0, kTeamWidth, kText, kRight));
        Control total = cell(QStringLiteral("dtDBGesPk"), totalLeft(), 0, 35, kText, kRight);
        total.visible = !m_single && !m_teams;
        b.add(total);
        b.add(cell(QStringLiteral("dtDBRLPkt"), totalLeft() + 44, 0, 34, kText, kRight));
        b.beforePrint = [this](Band& band) { return detailBeforePrint(band); };
        if (m_plan.persons == PersonColumns::SideBySide)
            return; // one line per boat: no second line, no crew lines
        buildSecondLine(b);
        buildCrewLines();
    }

    // Place, nationality, sail number, or the boat name in their stead.
    void identityCells(Band& b)
    {
        const bool extra = yachtNameColumn();
        const bool land = c.option("Land");
        const double rankLeft = land || extra ? 0 : 30;
        const bool sailLeft = !land && extra;
        b.add(cell(QStringLiteral("dtDBGes"), rankLeft, 0, 22, kText, kCentre));
        if (extra && c.nameOnly()) {
            b.add(cell(QStringLiteral("dtDBYachtN2"), 27, 0, 96));
            return;
        }
        if (land)
            b.add(cell(QStringLiteral("dtDBNat"), 27, 0, 30));
        b.add(cell(QStringLiteral("dtDBSNr"), sailLeft ? 27 : 60, 0, sailLeft ? 96 : 64));
    }

    void sideBySideCells(Band& b)
    {
        b.add(cell(QStringLiteral("dtLaStm"), 126, 0, 114 + wider()));
        b.add(cell(QStringLiteral("dtLaVsch"), 242 + wider(), 0, 118 + wider()));
        b.add(cell(QStringLiteral("dtStmClub"), 364 + 2 * wider(), 0, 52));
        Control dsv = cell(QStringLiteral("dtStmDSV"), 418, 0, 38);
        dsv.visible = c.dsvShown();
        b.add(dsv);
    }

    // The cells of one race by the plan's race columns, from its left edge.
    void addRaceCells(Band& b, int race, double left)
    {
        for (const RaceCell& column : m_plan.cells)
            b.add(cell(QLatin1String(column.name) + QString::number(race), left + column.offset, 0, column.width, kText,
                       column.alignment, column.tag + race));
    }

    // The second line of a boat: the boat name, the second person, the yardstick list's handicap,
    // and races 13 to 15 of the 15-race list.
    void buildSecondLine(Band& b)
    {
        Band& second = b.setChild(std::make_unique<Band>(BandKind::Child, QStringLiteral("ChildVorsch"), 18));
        if (yachtNameColumn() && !c.nameOnly())
            second.add(cell(QStringLiteral("dtDBYachtN"), 27, 0, 96));
        addPersonCells(second, QStringLiteral("Vsch"), true);
        if (m_plan.clubHoldsDsv)
            second.add(cell(QStringLiteral("dtDBYst"), 314, 0, 88));
        if (m_secondLineRaces)
            for (int i = 13; i <= 15; ++i)
                addRaceCells(second, i, raceLeft(i - 12));
        second.beforePrint = [this](Band& band) { return secondBeforePrint(band); };
    }

    // One line for each further crew member.
    void buildCrewLines()
    {
        Band& crew = loop();
        crew.height = 18;
        crew.loopCount = m_persons >= 3 ? m_persons - 2 : 0;
        addPersonCells(crew, QStringLiteral("Crew"), true);
        crew.beforePrint = [this](Band& band) { return crewBeforePrint(band); };
    }

    void start()
    {
        m_record = 0;
        m_firstPage = true;
        if (m_single)
            countFinishers();
    }

    bool nextRecord()
    {
        if (m_record >= static_cast<int>(m_run.entries.size()))
            return false;
        m_entry = &m_run.entries[static_cast<size_t>(m_record++)];
        const Record& e = c.entry(QString::fromStdString(m_entry->key));
        m_row = &e;
        m_people.fill(Person{});
        m_present.fill(false);
        for (int n = 2; n <= m_persons; ++n) {
            m_people[static_cast<size_t>(n)] = c.person(e, n);
            const Person& p = m_people[static_cast<size_t>(n)];
            m_present[static_cast<size_t>(n)] = !p.lastName.trimmed().isEmpty() || !p.firstName.trimmed().isEmpty();
        }
        return true;
    }

    bool secondLine() const
    {
        // The yardstick list always has one: the handicap under the boat type.
        return m_plan.clubHoldsDsv || m_secondLineRaces || (m_persons > 1 && m_present[2]) ||
               (c.extraName() && !c.nameOnly());
    }

    // The place, points (or code) and mark cells of the races of a band.
    void fillRaces(Band& b, int from, int to)
    {
        for (int i = from; i <= to; ++i) {
            if (!raceShown(i))
                continue;
            const scoring::RaceResult& r = m_entry->race(i);
            for (const RaceCell& column : m_plan.cells)
                for (Control& control : b.controls())
                    if (control.tag == column.tag + i)
                        control.text = raceText(column.value, r);
        }
    }

    static QString raceText(RaceValue value, const scoring::RaceResult& r)
    {
        switch (value) {
        case RaceValue::Place:
            return codeOrRank(r);
        case RaceValue::Elapsed:
            return shortTime(r.sailedTime > 0 ? timeText(r.sailedTime) : QString());
        case RaceValue::Corrected:
            return shortTime(correctedText(r));
        case RaceValue::Points:
            return pointsText(r);
        case RaceValue::PointsOrCode:
            return pointsOrCode(r);
        case RaceValue::Mark:
            return markText(r);
        }
        return {};
    }
    bool crewFrom(int n) const
    {
        for (int k = n; k <= m_persons; ++k)
            if (m_present[static_cast<size_t>(k)])
                return true;
        return false;
    }

    // "01:02:10" is printed "1:02:10".
    static QString shortTime(QString text)
    {
        if (text.startsWith(QLatin1Char('0')))
            text.remove(0, 1);
        return text;
    }

    // The handicap of an entry: GPH, TMF or the yardstick with its individual correction.
    QString handicap(const Record& e) const
    {
        switch (c.scoringType()) {
        case 'G':
            return e.real("GPH") == 0.0 ? QString() : fixedText(e.real("GPH"), 1);
        case 'I':
            return e.real("ILC") == 0.0 ? QString() : fixedText(e.real("ILC"), 4);
        default: {
            const QString yardstick = e.text("Ystck").trimmed();
            if (yardstick.isEmpty() || yardstick == QLatin1String("0"))
                return {};
            const int correction = e.integer("YstckK");
            if (!c.option("IndYstK") || correction == 0)
                return yardstick;
            return yardstick + (correction > 0 ? QStringLiteral("+%1").arg(correction) : QString::number(correction));
        }
        }
    }

    bool detailBeforePrint(Band& b)
    {
        for (Control& control : b.controls())
            control.text.clear();
        const Record& e = *m_row;
        b.control(QStringLiteral("dtDBGes")).text = e.text("GesamtRg");
        if (Control* nat = b.find(QStringLiteral("dtDBNat")))
            nat->text = e.text("Nat");
        if (Control* sail = b.find(QStringLiteral("dtDBSNr")))
            sail->text = e.text("SNr");
        if (Control* name = b.find(QStringLiteral("dtDBYachtN2")))
            name->text = c.idValue(e, IdColumn::Name);
        if (m_plan.persons == PersonColumns::SideBySide) {
            const Person helmsman = c.person(e, 1);
            b.control(QStringLiteral("dtLaStm")).text = c.personName(helmsman);
            b.control(QStringLiteral("dtLaVsch")).text = c.personName(c.person(e, 2));
            b.control(QStringLiteral("dtStmClub")).text = helmsman.club;
            b.control(QStringLiteral("dtStmDSV")).text = helmsman.dsv;
            b.height = 18;
        } else {
            fillPerson(b, QStringLiteral("Stm"), c.person(e, 1));
            b.height = secondLine() || crewFrom(3) ? 14 : 18;
        }
        b.control(QStringLiteral("dtDBRLPkt")).visible = rankingColumn();
        if (m_plan.clubHoldsDsv) {
            b.control(QStringLiteral("dtDBBoot")).text = e.text("Boot");
            // The club column: the helmsman's club over his DSV number.
            b.control(QStringLiteral("dtStmClub")).text = c.person(e, 1).club;
        }
        if (m_single)
            fillSingle(b, e);
        else
            fillRaces(b, 1, m_raceCount);
        for (int t = 1; m_teams && t <= scoring::kTeams; ++t)
            b.control(QStringLiteral("dtLaTeam%1").arg(t)).text =
                teamCell(*m_teams, static_cast<std::size_t>(m_record - 1), t, e.text("GesamtPk"));
        b.control(QStringLiteral("dtDBGesPk")).text = e.text("GesamtPk");
        b.control(QStringLiteral("dtDBRLPkt")).text = e.text("RLPk");
        return true;
    }

    bool secondBeforePrint(Band& b)
    {
        if (!secondLine())
            return false;
        for (Control& control : b.controls())
            control.text.clear();
        if (Control* name = b.find(QStringLiteral("dtDBYachtN")))
            name->text = c.idValue(*m_row, IdColumn::Name);
        if (m_persons > 1)
            fillPerson(b, QStringLiteral("Vsch"), m_people[2]);
        if (m_plan.clubHoldsDsv) {
            b.control(QStringLiteral("dtDBYst")).text = handicap(*m_row);
            b.control(QStringLiteral("dtVschClub")).text =
                c.dsvShown() ? c.person(*m_row, 1).dsv : (m_persons > 1 ? m_people[2].club : QString());
        }
        if (m_secondLineRaces)
            fillRaces(b, 13, 15);
        b.height = crewFrom(3) ? 14 : 18;
        return true;
    }

    bool crewBeforePrint(Band& b)
    {
        const int member = b.pass + 3;
        if (member > m_persons || !m_present[static_cast<size_t>(member)])
            return false;
        fillPerson(b, QStringLiteral("Crew"), m_people[static_cast<size_t>(member)]);
        // The yardstick list's club column holds DSV numbers under the helmsman's club.
        if (m_plan.clubHoldsDsv && c.dsvShown())
            b.control(QStringLiteral("dtCrewClub")).text.clear();
        b.height = crewFrom(member + 1) ? 14 : 18;
        return true;
    }

    // Summary: the legend on the left, the race data table on the right; then the remark and
    // the banner line.
    void buildSummary()
    {
        Band& b = summary();
        b.height = 7;
        if (m_teams)
            buildTeamSummary(b);
        else
            buildRaceSummary(b);
        buildRemarkAndBanner(b);
    }

    // The team columns: eight of them where the races stand in the 4-race list.
    static constexpr double kTeamWidth = 40;
    static double teamLeft(int team) { return 358 + 45.0 * (team - 1); }

    void teamColumnHeader(Band& b)
    {
        b.add(caption(QStringLiteral("chLaTeams"), c.label(117), teamLeft(1), 0, teamLeft(8) + kTeamWidth - teamLeft(1),
                      kCentre));
        for (int t = 1; t <= scoring::kTeams; ++t)
            b.add(caption(QStringLiteral("chLaT%1").arg(t), QStringLiteral("T %1").arg(t), teamLeft(t), 14, kTeamWidth,
                          kRight))
                .frameBottom = true;
        b.add(line(QStringLiteral("chLine"), 0, 30, m_width));
    }

    // The three rows of the teams (totals, averages, ranks) under the team columns, their captions
    // left of them; the note of the team discards under them.
    void buildTeamSummary(Band& b)
    {
        static const QString* const captions[] = {&kTeamTotals, &kTeamAverages, &kTeamRanks};
        b.add(line(QStringLiteral("suTeamLine"), teamLeft(1), 3, teamLeft(8) + kTeamWidth - teamLeft(1)));
        for (int row = 0; row < 3; ++row) {
            const double top = 8 + 16.0 * row;
            Control title =
                cell(QStringLiteral("suLaTeamRow%1").arg(row), 126, top, teamLeft(1) - 134, kCaption, kRight);
            title.text = *captions[row];
            b.add(title);
            for (int t = 1; t <= scoring::kTeams; ++t)
                b.add(
                    cell(QStringLiteral("suTeam%1_%2").arg(row).arg(t), teamLeft(t), top, kTeamWidth, kValue, kRight));
        }
        Control note = cell(QStringLiteral("suLaTeamNote"), 126, 8 + 16.0 * 3 + 4, 300);
        note.text = kTeamDiscardNote;
        b.add(note);
        b.beforePrint = [this](Band& band) {
            using Value = QString (*)(const scoring::TeamStanding&);
            const Value values[] = {teamTotalText, teamAverageText, teamRankText};
            for (int row = 0; row < 3; ++row)
                for (int t = 1; t <= scoring::kTeams; ++t)
                    band.control(QStringLiteral("suTeam%1_%2").arg(row).arg(t)).text = values[row](m_teams->team(t));
            const bool withNote = m_teams->discards > 0;
            band.control(QStringLiteral("suLaTeamNote")).visible = withNote;
            band.height = withNote ? 8 + 16 * 3 + 4 + 16 : 8 + 16 * 3 + 4;
            return true;
        };
    }

    void buildRaceSummary(Band& b)
    {
        Control foot = cell(QStringLiteral("suLaFootNote"), 35, 8, 160);
        foot.stretch = true;
        foot.wordWrap = true;
        b.add(foot);
        const double columnWidth = m_plan.summaryStep;
        for (int row = 0; row < kDataRows; ++row) {
            b.add(cell(QStringLiteral("suCaption%1").arg(row), 200, 0, 166, kText, kLeft, row + 1));
            for (int i = 1; i <= summaryRaces(); ++i)
                b.add(cell(QStringLiteral("suValue%1_%2").arg(row).arg(i), 368 + columnWidth * (i - 1), 0,
                           columnWidth - 4, kValue, kLeft, kValueTag + row));
        }
        b.beforePrint = [this](Band& band) { return summaryBeforePrint(band); };
    }

    void buildRemarkAndBanner(Band& b)
    {
        Band& remark = b.setChild(std::make_unique<Band>(BandKind::Child, QStringLiteral("SuChildBand1"), 20));
        Control remarkCaption = cell(QStringLiteral("su1LaDrHinw"), 35, 4, 58, kRemark);
        remarkCaption.text = c.label(48);
        remark.add(remarkCaption);
        Control remarkText = cell(QStringLiteral("su1LaDrHinweis"), 94, 4, 619, kRemark);
        remarkText.stretch = true;
        remarkText.wordWrap = true;
        remark.add(remarkText);
        remark.beforePrint = [this](Band& band) {
            const QString text = c.klass().text("KlHinweis").trimmed();
            band.control(QStringLiteral("su1LaDrHinweis")).text = text;
            return (m_request.endBlocks & Remark) && !text.isEmpty();
        };

        Band& banner = remark.setChild(std::make_unique<Band>(BandKind::Child, QStringLiteral("SuChildBand2"), 21));
        const QString bannerText = bannerLine();
        const double textWidth = report::TextFitter::width(bannerText, kBanner);
        Control bannerLabel = cell(QStringLiteral("suLaBanner"), 0, 7, m_width, kBanner, kCentre);
        bannerLabel.text = bannerText;
        banner.add(bannerLabel);
        banner.add(line(QStringLiteral("suBannerLine"), (m_width - textWidth) / 2 - 15, 5, textWidth + 30, 0.5));
    }

    // Rows of the race data table: the race numbers, the two point rows of the 6-race list and the
    // nine race data rows. Captions are tagged 1 to 12, values kValueTag + row.
    static constexpr int kDataRows = 12;

    // The page footer: the line of the class's publication on the right, then the footer picture
    // over the whole band, 50 high.
    void buildFooter()
    {
        const bool withPicture = c.option("ResB") && !m_pictures.footer.isNull();
        if (!withPicture && m_request.publication.isEmpty())
            return;
        Band& b = pageFooter();
        double top = 0;
        if (!m_request.publication.isEmpty()) {
            Control line = cell(QStringLiteral("tiPublication"), 0, 0, m_width, kStamp, kRight);
            line.text = m_request.publication;
            top = line.height + 2;
            b.add(line);
        }
        b.height = top + (withPicture ? 50 : 0);
        if (!withPicture)
            return;
        Control picture;
        picture.top = top;
        picture.name = QStringLiteral("SponsorImage");
        picture.kind = ControlKind::Picture;
        picture.image = m_pictures.footer;
        picture.resize(m_width, 50);
        b.add(picture);
    }
    static constexpr int kValueTag = 101;

    // The protocol field of the wind strength in the regatta's unit: knots (the default), Beaufort
    // or the field as typed.
    const char* windStrengthField() const
    {
        const QString unit = c.header().text("Wind").trimmed();
        if (unit.isEmpty() || unit == QLatin1String("3"))
            return "WindStKn";
        if (unit == QLatin1String("2"))
            return "WindStaerke";
        return "WindSt";
    }

    // The protocol field of the course length in the regatta's unit.
    const char* courseLengthField() const
    {
        const QString unit = c.header().text("Bahn").trimmed();
        return unit.isEmpty() || unit == QLatin1String("2") ? "BahnLaenge" : "BahnL";
    }

    bool summaryBeforePrint(Band& b)
    {
        for (Control& control : b.controls()) {
            if (control.tag > 0) {
                control.text.clear();
                control.visible = false;
            }
        }
        const QString legend = QString::fromStdString(m_run.legend(c.labels().language())).trimmed();
        Control& foot = b.control(QStringLiteral("suLaFootNote"));
        foot.text = legend;
        foot.visible = !legend.isEmpty();

        const bool times = m_request.endBlocks & RaceTimes;
        const bool wind = m_request.endBlocks & WindAndCourse;
        const char* windField = windStrengthField();
        const char* courseField = courseLengthField();
        const scoring::LegendFlags& flags = m_run.result.legend;
        struct Row {
            bool shown;
            int label;
            const char* field;
        };
        const Row rows[] = {
            {m_plan.pointRows && flags.nonFinisher && (times || wind), 75, "PkDnf"},
            {m_plan.pointRows && flags.dna && (times || wind), 76, "PkDna"},
            {times, 39, "StartDatum"},
            {times, 40, "WfStart"},
            {times, 41, "ZielErster"},
            {times, 42, "WfEnde"},
            {wind, 43, "WindRichtung"},
            {wind, 44, windField},
            {wind, 45, courseField},
            {times && wind, 46, "MGeschw"},
            {times && wind && c.scoringType() == 'S', 47, "StromG"},
        };
        double top = 8;
        int used = 0;
        auto put = [&](const QString& captionText, const std::function<QString(int)>& value) {
            for (Control& control : b.controls()) {
                if (control.tag == used + 1) {
                    control.text = captionText;
                    control.visible = true;
                    control.top = top;
                } else if (control.tag == used + kValueTag) {
                    const int column = control.name.section(QLatin1Char('_'), 1).toInt();
                    const int race = m_single ? m_request.race : column;
                    control.text = raceShown(race) ? value(race) : QString();
                    control.visible = true;
                    control.top = top;
                }
            }
            ++used;
            top += 16;
        };
        if (times || wind) {
            // The race numbers over the value columns, so that each value is read under its race.
            put(c.label(4),
                [this](int race) { return (c.english() ? QStringLiteral("R %1") : QStringLiteral("W %1")).arg(race); });
            for (const Row& row : rows) {
                if (!row.shown)
                    continue;
                const char* field = row.field;
                put(c.label(row.label), [this, field](int race) {
                    QString v = c.protocol(race).text(field).trimmed();
                    if (qstrcmp(field, "StartDatum") == 0) {
                        v = v.left(6);
                        if (v == QLatin1String(".  .") || v == QLatin1String("  .  ."))
                            v.clear();
                    }
                    return v;
                });
            }
        }
        // The set height of the band by the blocks printed; the rows and the legend lengthen it
        // where they reach lower (the race-number row, long legends).
        const double rowsBottom = used > 0 ? top - 16 + report::TextFitter::lineHeight(kValue) : 0;
        const int pointRows = (rows[0].shown ? 1 : 0) + (rows[1].shown ? 1 : 0);
        b.height =
            std::max(summaryHeight(times, wind, c.scoringType() == 'S', !legend.isEmpty(), pointRows), rowsBottom);
        return true;
    }

    // The legend lines that explain codes and marks (discards, redress, penalties, Z flag).
    int legendLines() const
    {
        const scoring::LegendFlags& f = m_run.result.legend;
        return (f.discard ? 1 : 0) + (f.rdg ? 1 : 0) + (f.scpOrDpl ? 1 : 0) + (f.zfp ? 1 : 0);
    }

    // Height of the summary band: 7 without anything, 33 with a legend alone; with the race data
    // by the blocks printed (race times, wind and course data, both, both with the current), plus
    // room for the point rows above the race data.
    // The single-race list sizes its race data by its rows alone.
    double summaryHeight(bool times, bool wind, bool current, bool legend, int pointRows) const
    {
        const double base = legend ? 33 : 7;
        if (!times && !wind)
            return std::max(base, pointRows > 0 ? 12.0 + 16 * pointRows : 0.0);
        if (m_single)
            return base;
        const SummaryHeights& h = m_plan.heights;
        const double rows = pointRows > 0 ? 4.0 + 16 * pointRows : 0.0;
        if (times && wind)
            return rows + (current ? h.bothWithCurrent : h.both);
        if (times)
            return rows + h.times;
        const bool tallWind = legendLines() == 4 && !m_run.result.legend.nonFinisher;
        return rows + (tallWind ? h.windWithFourLegendLines : h.wind);
    }

    const ListContext& c;
    const scoring::ClassRun& m_run;
    ListRequest m_request;
    PageSettings m_page;
    QDateTime m_stamp;
    int summaryRaces() const { return m_plan.summaryRaces; }

    // The team list: the races' place of the list holds the eight team columns.
    const scoring::TeamScoring* m_teams;
    const ResultPlan& m_plan;
    bool m_single;
    bool m_rankLayout = false;
    int m_finishers = 0;        // F: boats that finished the race
    bool m_nonFinisher = false; // X: a non-finisher code other than DNA
    int m_step = 1;
    int m_highest = 0;
    int m_raceCount;
    double m_width;
    bool m_secondLineRaces = false;
    int m_persons;
    ReportPictures m_pictures;
    bool m_tallLogo = false;

    int m_record = 0;
    bool m_firstPage = true;
    const scoring::ScoringEntry* m_entry = nullptr;
    const Record* m_row = nullptr;
    std::array<Person, 7> m_people{};
    std::array<bool, 7> m_present{};
};

} // namespace

ReportPictures loadPictures(const ListContext& context, const QString& graphicsFolder, platform::Prompter& prompter)
{
    ReportPictures pictures;
    QString names = context.header().text("GrafikName").trimmed();
    if (names.startsWith(QLatin1Char(',')))
        names.remove(0, 1);
    const QString logo = names.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString footer = names.section(QLatin1Char(';'), 1).trimmed();
    const QDir folder(graphicsFolder);
    if (context.option("Grafik") && !logo.isEmpty())
        pictures.logo = QImage(folder.filePath(logo + QStringLiteral(".bmp")));
    if (context.option("ResB") && !footer.isEmpty()) {
        const QString path = folder.filePath(footer + QStringLiteral(".bmp"));
        pictures.footer = QImage(path);
        if (pictures.footer.isNull())
            prompter.information(QStringLiteral("Die Werbegrafik für den unteren Seitenrand\r") +
                                 QDir::toNativeSeparators(path) + QStringLiteral("\r") +
                                 QStringLiteral("wurde nicht gefunden!") + QStringLiteral("\r") +
                                 QStringLiteral("Bitte wählen Sie unter \"Optionen > Listendruck\" eine Grafikdatei."));
    }
    return pictures;
}

bool hasPrintedLayout(int listType)
{
    return listType == listtype::kSingleRace || listType == listtype::kThreeRaces || listType == listtype::kFourRaces ||
           listType == listtype::kFourRacesYardstick || listType == listtype::kSixRaces ||
           listType == listtype::kFifteenRaces || listType == listtype::kTeamResults || hasOfficeLayout(listType);
}

std::unique_ptr<report::Report> resultReport(const ListContext& context, const scoring::ClassRun& run,
                                             const ListRequest& request, const PageSettings& page,
                                             const QDateTime& stamp, const ReportPictures& pictures,
                                             const scoring::TeamScoring* teams)
{
    return std::make_unique<ResultLayout>(context, run, request, page, stamp, pictures, teams);
}

} // namespace output::print
