/*
 * Serves the Drucken tab's preview and print. Both go through pages(), which answers a list type
 * without a printed layout, or receipts without chosen entries, with a message and otherwise
 * builds every class with a fresh PrintedLists. Only preview runs under the error report's guard,
 * with the step from previewStep. savePdf is called separately with pages already made and
 * remembers the folder of the last PDF in m_folder.
 */
#include "output/print/PrintedReports.h"

#include "output/print/PrintedLists.h"
#include "output/print/ResultReport.h"
#include "output/report/PageRenderer.h"
#include "platform/ErrorReport.h"
#include "platform/FileDialogs.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"

#include <QFileInfo>

namespace output::print {

PrintedReports::PrintedReports(ListProducer& producer, store::DataModule& dm, platform::Prompter& prompter,
                               platform::ErrorReport& report, platform::FileDialogs& dialogs, PageOutput& output)
    : m_producer(producer)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_report(report)
    , m_dialogs(dialogs)
    , m_output(output)
{}

QString PrintedReports::notAvailable(int listType)
{
    QString caption;
    // The groups are searched in order and the search stops after the first group that has the
    // type. An unknown type leaves the caption empty.
    for (int group = 1; group <= 4 && caption.isEmpty(); ++group)
        for (const DruckenTab::ListChoice& choice : DruckenTab::lists(group))
            if (choice.type == listType)
                caption = choice.caption;
    // The "..." endings and the '&' accelerator marks are stripped from the menu caption.
    caption.remove(QStringLiteral(" ...")).remove(QStringLiteral("...")).remove(QLatin1Char('&'));
    return QStringLiteral("Die gedruckte Liste \"%1\" ist in dieser Version noch nicht verfügbar.\r"
                          "Bitte schreiben Sie die Liste als Text-Datei oder als HTML-Datei.")
        .arg(caption.trimmed());
}

QString PrintedReports::proposedFileName(const ReportJob& job) const
{
    if (job.request.listType == 15)
        return QStringLiteral("Quittungen.pdf");
    // Zero classes, like several, get "Ergebnislisten.pdf".
    if (job.classes.size() == 1)
        return listFileName(job.request.listType, m_dm.classSettings()[job.classes.front()].name,
                            QStringLiteral(".pdf"));
    return QStringLiteral("Ergebnislisten.pdf");
}

std::optional<report::PageModel> PrintedReports::pages(const ReportJob& job)
{
    if (!hasPrintedLayout(job.request.listType)) {
        m_prompter.information(notAvailable(job.request.listType));
        return std::nullopt;
    }
    if (job.request.listType == 15 && job.request.receiptEntries.isEmpty()) {
        m_prompter.information(DruckenTab::receiptPointer());
        return std::nullopt;
    }
    PrintedLists lists(m_producer, m_dm);
    // Neither a status nor a skip counter is passed, so each class prints with its stored status
    // and the number of skipped classes is not kept.
    report::PageModel model = lists.pages(job.classes, job.request);
    // The classes that were passed over have said why (their scoring run's messages).
    if (model.pages.empty())
        return std::nullopt;
    return model;
}

int PrintedReports::previewStep(int listType)
{
    if (listType == 15)
        return 422;
    const bool allClasses = listType == 11 || (listType >= 21 && listType <= 24) || listType == 26;
    // For example, list 25 gives 402 and list 249 gives 403. Lists 13 and 14 are not in this set
    // and get 402.
    return allClasses ? 404 : listType < 100 ? 402 : 403;
}

void PrintedReports::preview(const ReportJob& job)
{
    // A failure while the list is made or shown is reported under its step number, not thrown at
    // the window.
    m_report.guard(previewStep(job.request.listType), [&] {
        // When pages() gives nothing, no window opens.
        if (const auto model = pages(job))
            m_output.preview(*model, proposedFileName(job));
    });
}

void PrintedReports::print(const ReportJob& job)
{
    if (const auto model = pages(job))
        m_output.print(*model, job.copies);
}

bool PrintedReports::savePdf(const report::PageModel& pages, const QString& name)
{
    platform::FileDialogRequest dialog;
    dialog.title = QStringLiteral("PDF-Datei Speichern unter...");
    // The filter is given as description, '|', then pattern.
    dialog.filter = QStringLiteral("PDF-Datei (*.pdf)|*.pdf");
    dialog.folder = m_folder;
    dialog.fileName = name;
    auto path = m_dialogs.saveFile(dialog);
    if (!path)
        return false;
    // ".pdf" is appended only when the name has no suffix at all; a name with another suffix is
    // kept as typed.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".pdf");
    // The folder is remembered before writing, so it stays even when writing fails.
    m_folder = QFileInfo(*path).absolutePath();
    const QByteArray pdf =
        report::PageRenderer::pdf(pages, QFileInfo(*path).completeBaseName(), &m_producer.progress());
    // An empty result from the renderer counts as a failure and nothing is written.
    if (pdf.isEmpty()) {
        m_prompter.error(QStringLiteral("Fehler beim Schreiben der PDF-Datei! "));
        return false;
    }
    return m_producer.writeFile(*path, pdf, FileKind::Pdf);
}

} // namespace output::print
