/*
 * Shows a report::PageModel page by page in a modal dialog and sends it to a printer.
 * ReportPreview holds the model, the current page index and the zoom; setPages, setPage and
 * setZoom each update that state and then call render, which relabels the bar, enables the
 * navigation buttons and paints the current page into an image. The print and PDF buttons call
 * optional std::function hooks set by the owner. QtPageOutput keeps one ReportPreview, reparents
 * it to the current dialog owner, loads and stores the zoom through optional callbacks around
 * exec, and prints copies either through the printer or by repeating the pages.
 */
#include "output/ui/ReportPreview.h"

#include "output/report/PageRenderer.h"
#include "platform/ui/DialogOwner.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace output::ui {

namespace {

// These are the zoom presets offered in the combo box. Index 2, which is 100 %, is selected at
// start.
constexpr int kZooms[] = {50, 75, 100, 125, 150, 200};

QPushButton* button(const QString& text, const QString& name, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// The page buttons are as wide as their signs: the bar then fits an 800-pixel screen.
QPushButton* pageButton(const QString& text, const QString& name, const QString& tip, QWidget* parent)
{
    QPushButton* b = button(text, name, tip, parent);
    // Every page button gets the width of " >| " plus 16 pixels, so all four have the same width
    // whatever sign they carry.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(" >| ")) + 16);
    return b;
}

} // namespace

ReportPreview::ReportPreview(QWidget* parent)
    : QDialog(parent)
{
    // Its placement is kept under "Vorschau" like that of the other windows.
    setObjectName(QStringLiteral("TVorschau"));
    setWindowTitle(QStringLiteral("Seitenansicht"));
    auto* bar = new QHBoxLayout;
    m_first = pageButton(QStringLiteral("|<"), QStringLiteral("BtnErsteSeite"), QStringLiteral("Erste Seite"), this);
    m_previous =
        pageButton(QStringLiteral("<"), QStringLiteral("BtnVorigeSeite"), QStringLiteral("Vorige Seite"), this);
    m_next = pageButton(QStringLiteral(">"), QStringLiteral("BtnNaechsteSeite"), QStringLiteral("Nächste Seite"), this);
    m_last = pageButton(QStringLiteral(">|"), QStringLiteral("BtnLetzteSeite"), QStringLiteral("Letzte Seite"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("LaSeite"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ComboZoom"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    // Each combo item stores its percent as item data, which both the index handler and setZoom's
    // findData rely on.
    for (const int z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomBox->setCurrentIndex(2);
    auto* print =
        button(QStringLiteral("&Drucken..."), QStringLiteral("BtnDrucken"), QStringLiteral("Liste drucken"), this);
    auto* pdf = button(QStringLiteral("&PDF speichern..."), QStringLiteral("BtnPdf"),
                       QStringLiteral("Liste als PDF-Datei speichern"), this);
    auto* close = button(QStringLiteral("&Schließen"), QStringLiteral("BtnSchliessen"), QString(), this);
    // The casts give the initializer list a single element type.
    for (QWidget* w :
         {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
          static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_zoomBox)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(close);
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("Seite"));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(m_page + 1); });
    // With no pages this asks for page -1, which setPage clamps to 0.
    connect(m_last, &QPushButton::clicked, this, [this] { setPage(static_cast<int>(m_pages.pages.size()) - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    // The hooks may be unset, in which case the button does nothing.
    connect(print, &QPushButton::clicked, this, [this] {
        if (printRequested)
            printRequested(m_pages);
    });
    connect(pdf, &QPushButton::clicked, this, [this] {
        if (savePdfRequested)
            savePdfRequested(m_pages, m_name);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A page at full width where the screen has room, never more than the screen holds (the
    // window's frame and the task bar included).
    QSize size(900, 1000);
    // The size is limited by the parent's screen, or the primary screen without a parent, minus
    // 16×48 pixels. For example, an available area of 1366×728 limits the size to 1350×680, so the
    // window opens at 900×680.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size);
}

void ReportPreview::setPages(const report::PageModel& pages, const QString& name)
{
    m_pages = pages;
    m_name = name;
    // New pages always start at the first page.
    m_page = 0;
    render();
}

void ReportPreview::setPage(int index)
{
    const int count = static_cast<int>(m_pages.pages.size());
    // For example, with 3 pages an index of 5 becomes 2. With 0 pages, max(0, -1) keeps the range
    // at 0..0.
    m_page = std::clamp(index, 0, std::max(0, count - 1));
    render();
}

void ReportPreview::setZoom(int percent)
{
    // Values outside 25–400 are clamped. A value without a preset keeps the combo's current entry.
    m_zoom = std::clamp(percent, 25, 400);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0 && index != m_zoomBox->currentIndex()) {
        // Blocking the signal stops currentIndexChanged from re-entering setZoom and rendering
        // twice.
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(index);
    }
    render();
}

void ReportPreview::render()
{
    const int count = static_cast<int>(m_pages.pages.size());
    // An empty model reads "Seite 0 von 0".
    m_pageLabel->setText(QStringLiteral("Seite %1 von %2").arg(count == 0 ? 0 : m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < count);
    m_last->setEnabled(m_page + 1 < count);
    if (count == 0) {
        m_view->clear();
        return;
    }
    // 100 % is the paper's size on the screen; the page is drawn sharp on screens of high density.
    const double ratio = devicePixelRatioF();
    // The image is sized in device pixels, while the painter works in logical ones. For example,
    // at zoom 150 and ratio 2 the image is three times the paper size, and paint gets scale/ratio
    // = 1.5 because the image's pixel ratio supplies the other factor.
    const double scale = m_zoom / 100.0 * ratio;
    QImage image((m_pages.paper * scale).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so painting has ended before the image is converted.
        QPainter painter(&image);
        report::PageRenderer::paint(painter, m_pages.pages[static_cast<size_t>(m_page)], scale / ratio);
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    // The label is resized to the pixmap so the scroll area can scroll across the whole page.
    m_view->resize(m_view->sizeHint());
}

// The printer is fetched through the function on each print, not held.
QtPageOutput::QtPageOutput(QWidget* parent, std::function<QPrinter&()> printer)
    : m_parent(parent)
    , m_printer(std::move(printer))
{}

void QtPageOutput::preview(const report::PageModel& pages, const QString& title)
{
    // The owner is looked up again on every call. Passing windowFlags to setParent keeps the
    // reparented preview a dialog.
    QWidget* owner = platform::ui::dialogOwner(m_parent);
    if (m_window && owner != m_window && m_window->parentWidget() != owner)
        m_window->setParent(owner, m_window->windowFlags());
    // The window is created once. Its hooks capture this, so the QtPageOutput must outlive the
    // window.
    if (!m_window) {
        m_window = new ReportPreview(owner);
        m_window->printRequested = [this](const report::PageModel& p) { printWithDialog(p); };
        m_window->savePdfRequested = [this](const report::PageModel& p, const QString& name) {
            if (m_save)
                m_save(p, name);
        };
    }
    // The stored zoom is applied before showing, and the zoom in use is written back after the
    // modal exec returns.
    if (m_readZoom)
        m_window->setZoom(m_readZoom());
    m_window->setPages(pages, title);
    m_window->exec();
    if (m_writeZoom)
        m_writeZoom(m_window->zoom());
}

void QtPageOutput::print(const report::PageModel& pages, int copies)
{
    QPrinter& printer = m_printer();
    // With full-page mode, painting starts at the paper's corner and not at the printable margin.
    printer.setFullPage(true);
    // The printer makes the copies where it can; otherwise the pages are sent that many times.
    printer.setCopyCount(copies);
    // Copies are native only if the printer kept the requested count and reports that it can make
    // copies. Otherwise paintAll repeats the pages the requested number of times.
    const bool native = printer.copyCount() == copies && printer.supportsMultipleCopies();
    report::PageRenderer::paintAll(printer, pages, native ? 1 : copies, m_progress);
    // The copy count is reset to 1 so that a later print starts from one copy.
    printer.setCopyCount(1);
}

void QtPageOutput::printWithDialog(const report::PageModel& pages)
{
    QPrinter& printer = m_printer();
    QPrintDialog dialog(&printer, platform::ui::dialogOwner(m_parent));
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    // If the user cancels the dialog, nothing is printed.
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setFullPage(true);
    // The dialog may have changed the copy count. The pages are painted once when the printer
    // makes the copies itself, and otherwise the chosen number of times.
    report::PageRenderer::paintAll(printer, pages, printer.supportsMultipleCopies() ? 1 : printer.copyCount(),
                                   m_progress);
}

} // namespace output::ui
