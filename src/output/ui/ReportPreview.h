#pragma once

#include "output/print/PrintedReports.h"
#include "output/report/PageModel.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace output::ui {

// The preview window of the printed lists: one page at a time, page buttons, zoom, "Drucken...",
// "PDF speichern..." and "Schließen".
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(QWidget* parent = nullptr);

    // Shows the pages from the first one; name is the proposed PDF file name.
    void setPages(const report::PageModel& pages, const QString& name);
    const report::PageModel& pages() const { return m_pages; }
    int page() const { return m_page; }
    void setPage(int index);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    QLabel* pageLabel() const { return m_pageLabel; }
    QLabel* view() const { return m_view; }

    // What the two buttons do; the window is given them by its owner.
    std::function<void(const report::PageModel&)> printRequested;
    std::function<void(const report::PageModel&, const QString&)> savePdfRequested;

private:
    void render();

    report::PageModel m_pages;
    QString m_name;
    int m_page = 0;
    int m_zoom = 100;
    QPushButton* m_first;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoomBox;
    QScrollArea* m_scroll;
    QLabel* m_view;
};

// The preview window and the program's printer behind the printed lists. The preview opens above
// the window it is asked from (the main window, or the import protocol window).
class QtPageOutput : public print::PageOutput {
public:
    QtPageOutput(QWidget* parent, std::function<QPrinter&()> printer);
    // "PDF speichern..." of the preview.
    void setSavePdf(std::function<void(const report::PageModel&, const QString&)> save) { m_save = std::move(save); }
    // Where the pages sent to the printer are counted.
    void setProgress(platform::Progress* progress) { m_progress = progress; }
    // Where the preview's zoom is kept from one opening to the next (the settings file).
    void setZoomMemory(std::function<int()> read, std::function<void(int)> write)
    {
        m_readZoom = std::move(read);
        m_writeZoom = std::move(write);
    }

    void preview(const report::PageModel& pages, const QString& title) override;
    void print(const report::PageModel& pages, int copies) override;
    // The printer dialog of the preview's "Drucken...", then the pages.
    void printWithDialog(const report::PageModel& pages);

private:
    QWidget* m_parent;
    std::function<QPrinter&()> m_printer;
    std::function<void(const report::PageModel&, const QString&)> m_save;
    std::function<int()> m_readZoom;
    std::function<void(int)> m_writeZoom;
    platform::Progress* m_progress = nullptr;
    // Made once and used again; it belongs to the window it was last opened from.
    QPointer<ReportPreview> m_window;
};

} // namespace output::ui
