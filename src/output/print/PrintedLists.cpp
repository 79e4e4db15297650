/*
 * Turns a print request into pages. Office list types go straight to officePages. Every other type
 * runs classPages for each chosen class: the class is rescored through the producer, a result
 * report is built and the report is paginated. The pages of all classes are joined into one
 * PageModel. m_pictures is cleared at the start of each such run and filled by the first class
 * that gets past rescoring, so later classes reuse it.
 */
#include "output/print/PrintedLists.h"

#include "output/TeamList.h"
#include "output/print/OfficeLists.h"
#include "output/print/OfficeSheets.h"
#include "output/print/ResultReport.h"
#include "store/DataModule.h"

namespace output::print {

std::optional<report::PageModel> PrintedLists::classPages(int classNumber, ListRequest request)
{
    // Both checks come before rescoring, so a class that cannot be printed is never rescored.
    if (!hasPrintedLayout(request.listType) || !m_dm.classSettings().isDefined(classNumber))
        return std::nullopt;
    const auto run = m_producer.rescore(classNumber, request);
    if (!run)
        return std::nullopt;
    const ListContext context(m_dm, classNumber, request.language);
    // request is a copy, so the publication line does not reach the caller's request.
    request.publication = m_producer.publicationLine(classNumber, context.english());
    const PageSettings page = m_producer.pageSettings();
    // The pictures are looked up once per run of the lists, so a missing one is reported once.
    if (!m_pictures)
        m_pictures = loadPictures(context, page.graphicsFolder, m_producer.prompter());
    std::optional<scoring::TeamScoring> teams;
    // Only the team results need team scoring; if it cannot be prepared, the class is skipped.
    if (request.listType == listtype::kTeamResults) {
        teams = prepareTeams(context, *run, request.teamDiscards, m_producer.prompter());
        if (!teams)
            return std::nullopt;
    }
    const auto report =
        resultReport(context, *run, request, page, m_producer.now(), *m_pictures, teams ? &*teams : nullptr);
    return report->paginate();
}

report::PageModel PrintedLists::pages(const QList<int>& classes, const ListRequest& request,
                                      std::optional<ResultStatus> status, int* skipped)
{
    // The lists of the registration desk, the race committee and the prize-giving are sheets.
    if (hasOfficeLayout(request.listType))
        return officePages(m_producer, m_dm, classes, request, skipped);
    // The office path above returns first and leaves the pictures alone.
    m_pictures.reset();
    report::PageModel all;
    bool first = true;
    platform::ProgressRun run(m_producer.progress(), QStringLiteral("Listen werden erstellt..."),
                              static_cast<int>(classes.size()), platform::Progress::Stop::Allowed);
    for (const int n : classes) {
        // Stopping discards the pages of every class gathered so far.
        if (run.stopped())
            return {};
        // Each class starts from the caller's request, which its stored print settings then
        // overwrite.
        ListRequest own = request;
        loadClassPrintSettings(m_dm, n, own);
        // What the caller chose beyond the stored settings stays.
        if (request.language)
            own.language = request.language;
        if (status)
            own.status = *status;
        auto pages = classPages(n, own);
        // The step is counted whether or not the class gives pages.
        run.step();
        if (!pages) {
            if (skipped)
                ++*skipped;
            continue;
        }
        // The paper comes from the first class that gives pages; the paper of later classes is not
        // compared.
        if (first)
            all.paper = pages->paper;
        first = false;
        for (report::Page& p : pages->pages)
            all.pages.push_back(std::move(p));
    }
    return all;
}

} // namespace output::print
