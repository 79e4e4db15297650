/*
 * Publishes the results of chosen classes as a self-contained folder of pages. `publish` checks
 * the record path and loads the stored publication record, then gets each class's changes through
 * `changes`. It settles the state and gives each accepted class its next version in a copy of the
 * record. That copy is written first; then every file is built in memory and written, and on a
 * write failure the stored record is written back. HtmlDoc collects one page, and every text taken
 * from the data goes through `esc` before it is embedded.
 */
#include "output/print/Publisher.h"

#include "output/ListContext.h"
#include "output/print/PrintedLists.h"
#include "output/report/PageRenderer.h"
#include "platform/Prompter.h"
#include "platform/WholeFile.h"
#include "scoring/BoatExplainer.h"
#include "scoring/RunJson.h"
#include "scoring/core/RaceScoring.h"
#include "store/DataModule.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>

namespace output::print {

namespace {

// Text for a page: & < > " ' as references, so that no name of the regatta becomes markup.
QString esc(const QString& text)
{
    // Reserving the input size is only a starting point, since each escaped character grows. For
    // example, "A&B" becomes "A&amp;B".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            // Control characters would make the page invalid; they show as a blank.
            out += c.unicode() < 0x20 ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return out;
}

// Always one decimal place; the class page then turns the dot into a comma, so 12.5 shows as
// "12,5".
QString number(double value)
{
    return QString::number(value, 'f', 1);
}

// One stylesheet embedded in the head of every page. A final state gets a green badge instead of
// amber. Navigation is hidden in print, and narrow screens get tighter padding and smaller tables.
const char* kStyle =
    R"(body{font-family:Arial,Helvetica,sans-serif;margin:0 auto;padding:0 12px 24px;max-width:1100px;color:#111}
header{border-bottom:2px solid #134;margin-bottom:10px}
h1{font-size:1.4em;margin:6px 0}
h2{font-size:1.1em;margin:18px 0 4px}
p{margin:4px 0}
.event{font-weight:bold;margin-top:10px}
.state{display:inline-block;padding:2px 8px;border-radius:3px;background:#fde9b8}
.state.final{background:#cfe9cf}
nav a{margin-right:12px}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%;font-size:0.9em}
th,td{padding:3px 6px;border-bottom:1px solid #ccc;text-align:left;white-space:nowrap}
td.n,th.n{text-align:right}
tr:nth-child(even) td{background:#f4f6f8}
.boat{break-inside:avoid;page-break-inside:avoid}
svg{max-width:100%;height:auto}
footer{margin-top:20px;font-size:0.8em;color:#555}
@media (max-width:600px){body{padding:0 6px 16px}table{font-size:0.8em}th,td{padding:2px 4px}}
@media print{nav{display:none}.state{border:1px solid #999}})";

// Builds one page as text: the constructor writes everything up to the opening body tag, `<<`
// appends a line, and `bytes()` closes the page.
class HtmlDoc {
public:
    HtmlDoc(const QString& title, bool english)
    {
        m_text =
            QStringLiteral("<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\" />\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n"
                           "<title>%2</title>\n<style>\n%3\n</style>\n</head>\n<body>\n")
                .arg(english ? QStringLiteral("en") : QStringLiteral("de"), esc(title), QString::fromLatin1(kStyle));
    }
    HtmlDoc& operator<<(const QString& line)
    {
        m_text += line;
        m_text += QLatin1Char('\n');
        return *this;
    }
    // Appends the closing tags on each call, so it is called once per page, as the last step.
    QByteArray bytes()
    {
        m_text += QStringLiteral("</body>\n</html>\n");
        return m_text.toUtf8();
    }

private:
    QString m_text;
};

// Adds the "final" class only for a final publication, which is what switches the badge colour in
// the stylesheet.
QString stateBadge(const Publication& p, bool english)
{
    return QStringLiteral("<p class=\"state%1\">%2</p>")
        .arg(p.state == PublicationState::Final ? QStringLiteral(" final") : QString(),
             esc(publicationLine(&p, english)));
}

// Draws the chart as inline SVG from coordinates the RankChart already holds in pixels. Value
// labels sit 4 left of the plot and 3 lower so they centre on their tick. Race labels sit 13 below
// the plot's bottom edge.
QString chartSvg(const scoring::RankChart& chart, bool english)
{
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 "
                                 "%1 %2\" role=\"img\" aria-label=\"%3\">")
                      .arg(chart.width)
                      .arg(chart.height)
                      .arg(english ? QStringLiteral("Race places and series rank")
                                   : QStringLiteral("Platz je Wettfahrt und Gesamtrang"));
    svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" stroke=\"#999\" />")
               .arg(chart.plotLeft)
               .arg(chart.plotTop)
               .arg(chart.plotRight - chart.plotLeft)
               .arg(chart.plotBottom - chart.plotTop);
    for (const auto& [y, value] : chart.valueTicks)
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"10\" text-anchor=\"end\">%3</text>")
                   .arg(chart.plotLeft - 4)
                   .arg(y + 3)
                   .arg(value);
    for (const auto& [x, race] : chart.raceTicks)
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"10\" text-anchor=\"middle\">%3</text>")
                   .arg(x)
                   .arg(chart.plotBottom + 13)
                   .arg(race);
    // A line is drawn only for two or more points. Every point also gets a circle whose title
    // element shows its value on hover.
    const auto line = [](const std::vector<scoring::RankChart::Point>& points, const char* colour, bool dashed) {
        QString out;
        if (points.size() > 1) {
            QString list;
            for (const auto& p : points)
                list += QStringLiteral("%1,%2 ").arg(p.x).arg(p.y);
            out += QStringLiteral("<polyline points=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"2\"%3 />")
                       .arg(list.trimmed(), QLatin1String(colour),
                            dashed ? QStringLiteral(" stroke-dasharray=\"4 3\"") : QString());
        }
        for (const auto& p : points)
            out += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"3\" fill=\"%3\"><title>%4</title></circle>")
                       .arg(p.x)
                       .arg(p.y)
                       .arg(QLatin1String(colour))
                       .arg(p.value);
        return out;
    };
    // Race places are drawn dashed in blue and series ranks solid in red; the two legend texts at
    // the bottom use the same colours, the second placed 150 to the right.
    svg += line(chart.places, "#1f6fb2", true);
    svg += line(chart.ranks, "#c0392b", false);
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"10\" fill=\"#1f6fb2\">%3</text>")
               .arg(chart.plotLeft)
               .arg(chart.height - 3)
               .arg(english ? QStringLiteral("- - place in race") : QStringLiteral("- - Platz in der Wettfahrt"));
    svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"10\" fill=\"#c0392b\">%3</text>")
               .arg(chart.plotLeft + 150)
               .arg(chart.height - 3)
               .arg(english ? QStringLiteral("— series rank") : QStringLiteral("— Gesamtrang"));
    svg += QStringLiteral("</svg>");
    return svg;
}

// Carries one class from `publish` into the page builders. `hadEarlier` tells whether a
// publication existed before this run, and `changes` are measured against that one.
struct ClassOutput {
    int classNumber = 0;
    QString name;
    Publication publication;
    scoring::ClassRun run;
    std::vector<BoatChange> changes;
    bool hadEarlier = false;
};

// Builds the class page in this order: a header with the state badge, links to the index, the PDF
// and the changes page, then the results table, the scoring legend, one chart per boat and a
// footer.
QByteArray classPageBytes(const ClassOutput& out, const ListContext& c)
{
    const bool en = c.english();
    const QString eventName = c.header().text("RegName").trimmed();
    HtmlDoc doc(eventName + QStringLiteral(" – ") + out.name, en);
    doc << QStringLiteral("<header>") << QStringLiteral("<p class=\"event\">%1</p>").arg(esc(eventName))
        << QStringLiteral("<h1>%1 %2</h1>").arg(out.classNumber).arg(esc(out.name)) << stateBadge(out.publication, en)
        << QStringLiteral("</header>");
    doc << QStringLiteral("<nav><a href=\"%1\">%2</a><a href=\"%3\">PDF</a><a href=\"%4\">%5</a></nav>")
               .arg(Publisher::indexPage(), en ? QStringLiteral("All classes") : QStringLiteral("Alle Klassen"),
                    Publisher::classPdf(out.classNumber), Publisher::changesPage(out.classNumber),
                    en ? QStringLiteral("Changes") : QStringLiteral("Änderungen"));
    doc << QStringLiteral("<div class=\"scroll\"><table>");
    QString head = QStringLiteral("<thead><tr><th class=\"n\">%1</th><th>%2</th><th>%3</th>")
                       .arg(en ? QStringLiteral("Rank") : QStringLiteral("Rang"),
                            en ? QStringLiteral("Sail no.") : QStringLiteral("Segel-Nr"),
                            en ? QStringLiteral("Name") : QStringLiteral("Name"));
    // One column per race listed in the publication; each boat's `races` cells follow in the same
    // order.
    for (const int r : out.publication.races)
        head +=
            QStringLiteral("<th class=\"n\">%1 %2</th>").arg(en ? QStringLiteral("R") : QStringLiteral("WF")).arg(r);
    head += QStringLiteral("<th class=\"n\">%1</th></tr></thead>")
                .arg(en ? QStringLiteral("Total") : QStringLiteral("Gesamt"));
    doc << head << QStringLiteral("<tbody>");
    for (std::size_t i = 0; i < out.publication.boats.size(); ++i) {
        const PublishedBoat& b = out.publication.boats[i];
        // The sail number links to "#b" plus the boat's position counted from 1, which matches the
        // section ids written below.
        QString row = QStringLiteral("<tr><td class=\"n\">%1</td><td><a href=\"#b%2\">%3</a></td><td>%4</td>")
                          .arg(b.rank)
                          .arg(i + 1)
                          .arg(esc(b.sailNumber), esc(b.name));
        for (const QString& cell : b.races)
            row += QStringLiteral("<td class=\"n\">%1</td>").arg(esc(cell));
        row += QStringLiteral("<td class=\"n\">%1</td></tr>")
                   .arg(esc(number(b.total).replace(QLatin1Char('.'), QLatin1Char(','))));
        doc << row;
    }
    doc << QStringLiteral("</tbody></table></div>");
    const QString legend =
        QString::fromStdString(out.run.legend(en ? scoring::Language::English : scoring::Language::German));
    // Each legend line becomes its own paragraph, and empty lines are dropped.
    for (const QString& line : legend.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        doc << QStringLiteral("<p>%1</p>").arg(esc(line));
    doc << QStringLiteral("<h2>%1</h2>")
               .arg(en ? QStringLiteral("Places and series rank per boat")
                       : QStringLiteral("Plätze und Gesamtrang je Boot"));
    const auto histories = scoring::boatHistories(out.run);
    // Histories and published boats are paired by position, and the loop stops at the shorter of
    // the two lists.
    for (std::size_t i = 0; i < histories.size() && i < out.publication.boats.size(); ++i) {
        const PublishedBoat& b = out.publication.boats[i];
        doc << QStringLiteral("<section class=\"boat\" id=\"b%1\"><h2>%2. %3 %4</h2>")
                   .arg(i + 1)
                   .arg(b.rank)
                   .arg(esc(b.sailNumber), esc(b.name))
            << chartSvg(scoring::rankChart(histories[i].second), en) << QStringLiteral("</section>");
    }
    doc << QStringLiteral("<footer><p>%1</p><p>%2</p></footer>")
               .arg(esc(publicationLine(&out.publication, en)), esc(bannerLine()));
    return doc.bytes();
}

// Builds the changes page in one of three forms: a first-publication note when the class had no
// earlier publication, "No changes" when nothing differs, or otherwise one table row per changed
// boat with its change texts joined by "; ".
QByteArray changesPageBytes(const ClassOutput& out, const ListContext& c)
{
    const bool en = c.english();
    const QString eventName = c.header().text("RegName").trimmed();
    const QString title = en ? QStringLiteral("Changes since the last publication")
                             : QStringLiteral("Änderungen seit der letzten Veröffentlichung");
    HtmlDoc doc(title + QStringLiteral(" – ") + out.name, en);
    doc << QStringLiteral("<header><p class=\"event\">%1</p><h1>%2 %3</h1><p>%4</p>")
               .arg(esc(eventName))
               .arg(out.classNumber)
               .arg(esc(out.name), esc(title))
        << stateBadge(out.publication, en) << QStringLiteral("</header>");
    doc << QStringLiteral("<nav><a href=\"%1\">%2</a><a href=\"%3\">%4</a></nav>")
               .arg(Publisher::indexPage(), en ? QStringLiteral("All classes") : QStringLiteral("Alle Klassen"),
                    Publisher::classPage(out.classNumber),
                    en ? QStringLiteral("Results") : QStringLiteral("Ergebnisse"));
    if (!out.hadEarlier) {
        doc << QStringLiteral("<p>%1</p>")
                   .arg(en ? QStringLiteral("First publication of this class.")
                           : QStringLiteral("Erste Veröffentlichung dieser Klasse."));
    } else if (out.changes.empty()) {
        doc << QStringLiteral("<p>%1</p>")
                   .arg(en ? QStringLiteral("No changes.") : QStringLiteral("Keine Änderungen."));
    } else {
        doc << QStringLiteral(
                   "<div class=\"scroll\"><table><thead><tr><th>%1</th><th>%2</th><th>%3</th></tr></thead><tbody>")
                   .arg(en ? QStringLiteral("Sail no.") : QStringLiteral("Segel-Nr"), QStringLiteral("Name"),
                        en ? QStringLiteral("Change (old → new)") : QStringLiteral("Änderung (alt → neu)"));
        for (const BoatChange& change : out.changes)
            doc << QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                       .arg(esc(change.sailNumber), esc(change.name), esc(change.changes.join(QStringLiteral("; "))));
        doc << QStringLiteral("</tbody></table></div>");
    }
    doc << QStringLiteral("<footer><p>%1</p></footer>").arg(esc(bannerLine()));
    return doc.bytes();
}

// Builds the index from this run's classes only. `record` is the copy that already holds the new
// publications, so each row shows the version, state and time just assigned.
QByteArray indexPageBytes(const std::vector<ClassOutput>& outputs, const PublicationRecord& record,
                          store::DataModule& dm, const ListContext& c)
{
    const bool en = c.english();
    const QString eventName = c.header().text("RegName").trimmed();
    HtmlDoc doc(eventName, en);
    doc << QStringLiteral("<header><h1>%1</h1><p>%2</p></header>")
               .arg(esc(eventName), esc(c.header().text("RegDatum").trimmed()));
    doc << QStringLiteral("<div class=\"scroll\"><table><thead><tr><th class=\"n\">%1</th><th>%2</th><th>%3</th>"
                          "<th class=\"n\">%4</th><th>%5</th><th></th></tr></thead><tbody>")
               .arg(en ? QStringLiteral("No.") : QStringLiteral("Nr"),
                    en ? QStringLiteral("Class") : QStringLiteral("Klasse"),
                    en ? QStringLiteral("State") : QStringLiteral("Stand"), QStringLiteral("Version"),
                    en ? QStringLiteral("Time") : QStringLiteral("Zeit"));
    // Every class published into this folder now; earlier publications of other classes are not
    // in it and are not listed.
    for (const ClassOutput& out : outputs) {
        // A class in `outputs` always had a publication added to the record, so this lookup
        // normally finds it.
        const Publication* p = record.latest(out.classNumber);
        if (p == nullptr)
            continue;
        doc << QStringLiteral(
                   "<tr><td class=\"n\">%1</td><td><a href=\"%2\">%3</a></td><td>%4</td><td class=\"n\">%5</td>"
                   "<td>%6</td><td><a href=\"%7\">PDF</a> <a href=\"%8\">%9</a></td></tr>")
                   .arg(out.classNumber)
                   .arg(Publisher::classPage(out.classNumber), esc(dm.classSettings()[out.classNumber].name.trimmed()),
                        esc(stateText(p->state, en)))
                   .arg(p->version)
                   .arg(p->time.toString(QStringLiteral("dd.MM.yyyy hh:mm")), Publisher::classPdf(out.classNumber),
                        Publisher::changesPage(out.classNumber),
                        en ? QStringLiteral("Changes") : QStringLiteral("Änderungen"));
    }
    doc << QStringLiteral("</tbody></table></div>");
    // Links the combined JSON file written next to the pages.
    doc << QStringLiteral("<p><a href=\"%1\">JSON</a></p>").arg(Publisher::jsonFile());
    doc << QStringLiteral("<footer><p>%1</p></footer>").arg(esc(bannerLine()));
    return doc.bytes();
}

} // namespace

Publisher::Publisher(ListProducer& producer, store::DataModule& dm)
    : m_producer(producer)
    , m_dm(dm)
{}

// Fixed names derived from the class number, so the pages can link to each other by relative name.
QString Publisher::classPage(int classNumber)
{
    return QStringLiteral("klasse-%1.html").arg(classNumber);
}

QString Publisher::classPdf(int classNumber)
{
    return QStringLiteral("klasse-%1.pdf").arg(classNumber);
}

QString Publisher::changesPage(int classNumber)
{
    return QStringLiteral("klasse-%1-aenderungen.html").arg(classNumber);
}

// Loads the record once; if it cannot be read, the error is shown and an empty list comes back.
// Each class is re-scored with a fifteen-races request, and `last` and `changes` are only filled
// in for a class that was published before.
std::vector<ClassChanges> Publisher::changes(const QList<int>& classes)
{
    std::vector<ClassChanges> out;
    QString error;
    const auto record = m_producer.publications(error);
    if (!record) {
        m_producer.prompter().error(error);
        return out;
    }
    for (const int n : classes) {
        ListRequest request;
        request.listType = listtype::kFifteenRaces;
        const auto run = m_producer.rescore(n, request);
        if (!run)
            continue;
        ClassChanges c;
        c.classNumber = n;
        c.name = m_dm.classSettings()[n].name.trimmed();
        c.now = snapshot(*run);
        if (const Publication* last = record->latest(n)) {
            c.last = *last;
            c.changes = changesBetween(*last, c.now);
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Produces one heading line per class, then its change lines indented by two spaces, but only when
// the class was published before. For example: "Klasse 3 Laser: noch nicht veröffentlicht".
QStringList changesText(const std::vector<ClassChanges>& changes)
{
    QStringList lines;
    for (const ClassChanges& c : changes) {
        lines << QStringLiteral("Klasse %1 %2: %3")
                     .arg(c.classNumber)
                     .arg(c.name, c.last ? QStringLiteral("seit %1").arg(publicationLine(&*c.last, false))
                                         : QStringLiteral("noch nicht veröffentlicht"));
        if (c.last)
            for (const QString& line : changeLines(c.changes))
                lines << QStringLiteral("  ") + line;
    }
    return lines;
}

bool Publisher::publish(const QList<int>& classes, const QString& folder, std::optional<PublicationState> state)
{
    platform::Prompter& prompter = m_producer.prompter();
    const QString recordPath = m_producer.publicationRecordPath();
    // An empty path means no file group is open, so there is no record to write.
    if (recordPath.isEmpty()) {
        prompter.error(QStringLiteral("Es ist keine Datei-Gruppe geöffnet: es kann nichts veröffentlicht werden."));
        return false;
    }
    QString error;
    // `stored` is kept unchanged so it can be written back if a file cannot be written.
    const auto stored = m_producer.publications(error);
    if (!stored) {
        prompter.error(error);
        return false;
    }
    const std::vector<ClassChanges> changed = changes(classes);
    if (changed.empty()) {
        prompter.error(QStringLiteral("Keine der gewählten Klassen hat gewertete Ergebnisse: es wurde nichts "
                                      "veröffentlicht."));
        return false;
    }
    // With no state given, the user sees at most 40 change lines. For example, 55 lines show as 40
    // plus "... und 15 weitere Zeilen". Yes makes the publication final, No makes it provisional,
    // and Cancel publishes nothing.
    if (!state) {
        QStringList text = changesText(changed);
        const int shown = 40;
        if (text.size() > shown) {
            const auto more = text.size() - shown;
            text = text.mid(0, shown);
            text << QStringLiteral("  ... und %1 weitere Zeilen").arg(more);
        }
        const platform::Answer answer =
            prompter.confirm(QStringLiteral("Änderungen seit der letzten Veröffentlichung:\r%1\r\r"
                                            "Sollen die Ergebnisse als  e n d g ü l t i g  veröffentlicht werden?\r"
                                            "Ja: endgültig, Nein: vorläufig, Abbrechen: nichts veröffentlichen.")
                                 .arg(text.join(QLatin1Char('\r'))),
                             platform::Buttons::YesNoCancel);
        if (answer == platform::Answer::Cancel)
            return false;
        state = answer == platform::Answer::Yes ? PublicationState::Final : PublicationState::Provisional;
    }

    PublicationRecord record = *stored;
    const QDateTime now = m_producer.now();
    std::vector<ClassOutput> outputs;
    for (const ClassChanges& c : changed) {
        // A final result that has changed since is published as final again only when asked for.
        if (*state == PublicationState::Final && c.last && c.last->state == PublicationState::Final &&
            !c.changes.empty() &&
            prompter.askWithDefault(platform::MessageKind::Warning,
                                    QStringLiteral("Die Klasse %1 %2 wurde bereits endgültig veröffentlicht "
                                                   "(Version %3) und ihre Ergebnisse haben sich seitdem geändert.\r"
                                                   "Soll sie trotzdem erneut endgültig veröffentlicht werden?")
                                        .arg(c.classNumber)
                                        .arg(c.name)
                                        .arg(c.last->version),
                                    platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes)
            continue;
        ClassOutput out;
        out.classNumber = c.classNumber;
        out.name = c.name;
        out.publication = c.now;
        // The version is taken before `add`, and since each class appears once, every class gets
        // its own next number. The record copy then holds the new publication for the index and
        // for writing.
        out.publication.version = record.nextVersion(c.classNumber);
        out.publication.state = *state;
        out.publication.time = now;
        out.changes = c.changes;
        out.hadEarlier = c.last.has_value();
        record.add(out.publication);
        outputs.push_back(std::move(out));
    }
    // Reached when every class was declined at its own question; nothing is written in that case.
    if (outputs.empty())
        return false;
    // Creates missing parent folders as well; if this fails, neither the record nor any file has
    // been written yet.
    if (!QDir().mkpath(folder)) {
        prompter.error(QStringLiteral("Der Ordner  \"%1\"  kann nicht angelegt werden: es wurde nichts "
                                      "veröffentlicht.")
                           .arg(folder));
        return false;
    }
    // The record comes first, so that the lists written now show the new versions; when the
    // files cannot be written the record goes back to what it was.
    if (!record.write(recordPath, error)) {
        prompter.error(error + QStringLiteral("\rEs wurde nichts veröffentlicht."));
        return false;
    }
    // All files are built in memory first and keyed by name, and nothing goes to the folder until
    // the loop below.
    std::map<QString, QByteArray> files;
    QJsonArray json;
    PrintedLists printed(m_producer, m_dm);
    // The record is written already: a stop half way would leave it naming pages never written, so
    // the run goes to its end.
    platform::ProgressRun progress(m_producer.progress(), QStringLiteral("Ergebnisse werden veröffentlicht..."),
                                   static_cast<int>(outputs.size()));
    for (ClassOutput& out : outputs) {
        progress.step();
        ListRequest request;
        request.listType = listtype::kFifteenRaces;
        // Each class is re-scored with its own print settings, and the result status follows the
        // chosen state. The language in the request also sets the language of the class's pages.
        loadClassPrintSettings(m_dm, out.classNumber, request);
        request.status = *state == PublicationState::Final ? ResultStatus::Final : ResultStatus::Preliminary;
        const auto run = m_producer.rescore(out.classNumber, request);
        if (!run)
            continue;
        out.run = *run;
        const ListContext context(m_dm, out.classNumber, request.language);
        files[classPage(out.classNumber)] = classPageBytes(out, context);
        files[changesPage(out.classNumber)] = changesPageBytes(out, context);
        // The PDF is only added when the printed list produced pages.
        if (const auto pages = printed.classPages(out.classNumber, request))
            files[classPdf(out.classNumber)] = report::PageRenderer::pdf(*pages, out.name);
        // The class's JSON gets its publication added: the version, the state as English text and
        // the time in ISO format.
        QJsonObject classJson = scoring::classRunJson(*run, out.name);
        classJson.insert(QStringLiteral("publication"),
                         QJsonObject{{QStringLiteral("version"), out.publication.version},
                                     {QStringLiteral("state"), stateText(out.publication.state, true)},
                                     {QStringLiteral("time"), out.publication.time.toString(Qt::ISODate)}});
        json.append(classJson);
    }
    // The index takes its header texts and language from a context of the first published class.
    const ListContext first(m_dm, outputs.front().classNumber);
    files[indexPage()] = indexPageBytes(outputs, record, m_dm, first);
    files[jsonFile()] = QJsonDocument(QJsonObject{{QStringLiteral("classes"), json}}).toJson(QJsonDocument::Indented);
    // The map writes the files in name order. A failure writes `stored` back, ignoring any error
    // from that, and stops; files written before the failure stay in the folder.
    for (const auto& [name, bytes] : files) {
        const QString path = QDir(folder).filePath(name);
        QString why;
        if (!platform::writeWholeFile(path, bytes, &why)) {
            QString ignored;
            stored->write(recordPath, ignored);
            prompter.error(QStringLiteral("Die Datei  \"%1\"  konnte nicht geschrieben werden (%2).\r"
                                          "Die Veröffentlichung ist unvollständig und wurde nicht eingetragen.")
                               .arg(path, why));
            return false;
        }
    }
    // The final message lists each published class with its publication line.
    QStringList done;
    for (const ClassOutput& out : outputs)
        done
            << QStringLiteral("%1 %2: %3").arg(out.classNumber).arg(out.name, publicationLine(&out.publication, false));
    prompter.information(QStringLiteral("Veröffentlicht in  \"%1\":\r%2").arg(folder, done.join(QLatin1Char('\r'))));
    return true;
}

} // namespace output::print
