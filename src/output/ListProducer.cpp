/*
 * Produces one list of a class as a file name and bytes, without writing it. For result lists it
 * first rescores the class through m_run; it then builds a ListContext and passes it, with the
 * run, to the text or HTML writer. m_lastOutcome keeps the scoring outcome, so a caller can tell a
 * scoring failure from the other empty results. writeFile is a separate step that writes bytes
 * only after the OutputWriter allows the path.
 */
#include "output/ListProducer.h"

#include "output/TeamList.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/OutputWriter.h"

namespace output {

ListProducer::ListProducer(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_run(dm, prompter, report)
{}

std::optional<scoring::ClassRun> ListProducer::rescore(int classNumber, const ListRequest& request)
{
    // Only the single-race list passes its race; 0 is passed for every other list.
    const int single = request.listType == listtype::kSingleRace ? request.race : 0;
    scoring::ClassRun run = m_run.rescoreForOutput(classNumber, single);
    m_lastOutcome = run.outcome;
    // A scored run that counts no races is reported as NoRaces and not returned, so no list is
    // built from it.
    if (run.scored() && run.settings.countedRaces() == 0)
        m_lastOutcome = scoring::ClassRun::Outcome::NoRaces;
    if (m_lastOutcome != scoring::ClassRun::Outcome::Scored)
        return std::nullopt;
    return run;
}

std::optional<ProducedList> ListProducer::produce(int classNumber, ListRequest& request, FileKind kind)
{
    // Reset first, so an undefined class, a non-result list or a failed team preparation report
    // Scored and not the outcome of an earlier call.
    m_lastOutcome = scoring::ClassRun::Outcome::Scored;
    if (!m_dm.classSettings().isDefined(classNumber))
        return std::nullopt;
    std::optional<scoring::ClassRun> run;
    // Only list types of 100 and above are scored; the entry list gets no run, which is why the
    // HTML call below may pass a null run.
    if (isResultList(request.listType)) {
        run = rescore(classNumber, request);
        if (!run)
            return std::nullopt;
    }
    const ListContext context(m_dm, classNumber, request.language);
    // The request is changed here: result lists get the publication line in the context's
    // language.
    if (run)
        request.publication = publicationLine(classNumber, context.english());
    std::optional<scoring::TeamScoring> teams;
    if (request.listType == listtype::kTeamResults) {
        teams = prepareTeams(context, *run, request.teamDiscards, m_prompter);
        if (!teams)
            return std::nullopt;
    }
    ProducedList list;
    list.classNumber = classNumber;
    // Text lists pick their writer in the order entry list, certificates, team list, results; any
    // kind other than Text produces an .htm page.
    if (kind == FileKind::Text) {
        list.fileName = listFileName(request.listType, context.setting().name, QStringLiteral(".txt"));
        QStringList lines;
        if (request.listType == listtype::kEntryList)
            lines = entryTextList(context, request);
        else if (request.listType == listtype::kCertificates)
            lines = certificateData(context, *run);
        else if (teams)
            lines = teamTextList(context, *run, *teams, request);
        else
            lines = resultsTextList(context, *run, request);
        list.bytes = textFileBytes(lines);
    } else {
        list.fileName = listFileName(request.listType, context.setting().name, QStringLiteral(".htm"));
        list.bytes = htmlPage(context, run ? &*run : nullptr, request, now(), pageSettings());
    }
    return list;
}

std::optional<PublicationRecord> ListProducer::publications(QString& error) const
{
    const QString path = publicationRecordPath();
    // With no record path the result is an empty record rather than an error, so the publication
    // line still gets built.
    if (path.isEmpty())
        return PublicationRecord{};
    return PublicationRecord::read(path, error);
}

QString ListProducer::publicationLine(int classNumber, bool english) const
{
    QString error;
    const auto record = publications(error);
    // An unreadable record gives a fixed message in the list's language instead of stopping the
    // list.
    if (!record)
        return english ? QStringLiteral("publication record unreadable")
                       : QStringLiteral("Datei der Veröffentlichungen unlesbar");
    return output::publicationLine(record->latest(classNumber), english);
}

bool ListProducer::writeFile(const QString& path, const QByteArray& bytes, FileKind kind)
{
    store::OutputWriter writer(m_prompter);
    // Nothing is written unless the writer grants the path; the caller only gets false.
    if (writer.mayWrite(path) != store::OutputWriter::Permission::Granted)
        return false;
    // The error prefix follows the kind; every kind other than Text and Html gets the PDF message.
    return writer.write(path, bytes,
                        kind == FileKind::Text   ? QStringLiteral("Fehler beim Öffnen der Text-Datei! ")
                        : kind == FileKind::Html ? QStringLiteral("Fehler beim Öffnen der HTML-Datei! ")
                                                 : QStringLiteral("Fehler beim Schreiben der PDF-Datei! "));
}

} // namespace output
