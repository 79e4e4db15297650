#pragma once

#include "output/ListWriters.h"
#include "output/Publications.h"
#include "platform/Progress.h"
#include "scoring/SeriesRun.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class ErrorReport;
class Prompter;
} // namespace platform

namespace output {

// The kinds of file a list is written as; a PDF holds the printed pages.
enum class FileKind { Text, Html, Pdf };

// One written list: the proposed file name and its bytes.
struct ProducedList {
    int classNumber = 0;
    QString fileName;
    QByteArray bytes;
};

// Produces the file lists of one class as the Drucken tab and the batch tool do: a result list
// re-scores the class first and is skipped (nullopt) when the run reports an error or no race is
// scored; the entry list reads the entries as they are.
class ListProducer {
public:
    ListProducer(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report);
    ListProducer(const ListProducer&) = delete;
    ListProducer& operator=(const ListProducer&) = delete;

    scoring::SeriesRun& seriesRun() { return m_run; }
    platform::Prompter& prompter() { return m_prompter; }
    void setPageSettings(std::function<PageSettings()> source) { m_pageSettings = std::move(source); }
    // The time shown on the pages ("Stand:"); the clock by default.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Where the lists of many classes and their pages show how far they have come; nowhere by default.
    void setProgress(platform::Progress& progress) { m_progress = &progress; }
    platform::Progress& progress() { return *m_progress; }

    std::optional<ProducedList> produce(int classNumber, ListRequest& request, FileKind kind);
    // The re-score of a result list's class (the race alone for the single-race list); nullopt,
    // with lastOutcome() saying why, when the run reports an error or no race is scored.
    std::optional<scoring::ClassRun> rescore(int classNumber, const ListRequest& request);
    PageSettings pageSettings() const { return m_pageSettings ? m_pageSettings() : PageSettings{}; }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    // Where the group's publication record lies (<base>.P04); without it nothing was published.
    void setPublicationRecord(std::function<QString()> path) { m_recordPath = std::move(path); }
    QString publicationRecordPath() const { return m_recordPath ? m_recordPath() : QString(); }
    // The record as it is stored now; nullopt with a German error when it cannot be read.
    std::optional<PublicationRecord> publications(QString& error) const;
    // The line of the class's latest publication for the header or footer of its result lists. A
    // record that cannot be read says so on the list.
    QString publicationLine(int classNumber, bool english) const;

    // Why the last result list was not produced (Scored when it was, or for an entry list).
    scoring::ClassRun::Outcome lastOutcome() const { return m_lastOutcome; }

    // Writes a list whole into path. An existing file is replaced only after the overwrite
    // question; a file that cannot be written gives the German error of the file kind.
    // False when nothing was written.
    bool writeFile(const QString& path, const QByteArray& bytes, FileKind kind);

private:
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    scoring::SeriesRun m_run;
    std::function<PageSettings()> m_pageSettings;
    std::function<QDateTime()> m_clock;
    platform::NoProgress m_quiet;
    platform::Progress* m_progress = &m_quiet;
    std::function<QString()> m_recordPath;
    scoring::ClassRun::Outcome m_lastOutcome = scoring::ClassRun::Outcome::Scored;
};

} // namespace output
