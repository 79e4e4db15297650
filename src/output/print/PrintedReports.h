#pragma once

#include "output/DruckenTab.h"
#include "output/report/PageModel.h"

namespace platform {
class ErrorReport;
class FileDialogs;
class Prompter;
} // namespace platform

namespace output::print {

// Where printed pages go: the preview window and the printer. The widgets implement it.
class PageOutput {
public:
    virtual ~PageOutput() = default;
    // Shows the pages page by page; the window offers printing and "PDF speichern..." itself.
    virtual void preview(const report::PageModel& pages, const QString& title) = 0;
    // Sends the pages to the printer, copies times.
    virtual void print(const report::PageModel& pages, int copies) = 0;
};

// The printed lists of the Drucken tab's "&Vorschau" and "D&rucken": every chosen class re-scored
// and laid out, all of them in one preview or one print job. A list without a printed layout yet
// says so for itself; the other lists are not affected.
class PrintedReports : public ReportPort {
public:
    PrintedReports(ListProducer& producer, store::DataModule& dm, platform::Prompter& prompter,
                   platform::ErrorReport& report, platform::FileDialogs& dialogs, PageOutput& output);

    void preview(const ReportJob& job) override;
    void print(const ReportJob& job) override;

    // "PDF speichern..." of the preview: asks for the file (proposing name, the folder of the last
    // PDF) and writes the pages, after the overwrite question. False when nothing was written.
    bool savePdf(const report::PageModel& pages, const QString& name);
    // The folder of the last PDF (kept in the settings file under PdfDatei).
    const QString& pdfFolder() const { return m_folder; }
    void setPdfFolder(const QString& folder) { m_folder = folder; }

    // The error report's step of a preview: 404 for the lists of all chosen classes together,
    // 402 for the other lists below 100, 403 for the result lists, 422 for the receipts.
    static int previewStep(int listType);
    // The message for a list that cannot be printed yet.
    static QString notAvailable(int listType);
    // "Erg_" + class name + ".pdf" for one class, "Ergebnislisten.pdf" for several, "Quittungen.pdf"
    // for the receipts.
    QString proposedFileName(const ReportJob& job) const;

private:
    std::optional<report::PageModel> pages(const ReportJob& job);

    ListProducer& m_producer;
    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::ErrorReport& m_report;
    platform::FileDialogs& m_dialogs;
    PageOutput& m_output;
    QString m_folder;
};

} // namespace output::print
