#include "FinishOrderWindow.h"

#include "entry/ErgebnisseTab.h"
#include "workspace/ui/PageGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::fitColumnsToContents;

FinishOrderWindow::FinishOrderWindow(ErgebnisseTab& tab, QWidget* parent)
    // A tool window of the main window stays above it, and below the messages it raises: a window
    // that stayed above everything would hide the box that takes the next sail number typed.
    : QDialog(parent, Qt::Tool)
    , m_tab(&tab)
{
    setObjectName(QStringLiteral("TSeglerWahlZE"));
    setWindowTitle(QStringLiteral("Seglerwahl für Zieleinlauf"));
    setModal(false);
    // The officer types sail numbers into the result page while the window lists the boats.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Segler in Reihenfolge des Ziel- Durchgangs anklicken. Rang wird dann automatisch zugeordnet."));
    text->setWordWrap(true);
    layout->addWidget(text);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("tvGridZE"));
    m_grid->setModel(&tab.waitingModel());
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    fitColumnsToContents(m_grid->horizontalHeader());
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    auto* row = new QHBoxLayout;
    auto* end = new QPushButton(QStringLiteral("Ende"));
    end->setObjectName(QStringLiteral("BtnEnde"));
    end->setToolTip(QStringLiteral("Beendet die Eingabe nach Ziel-Einlauf und kehrt zur Eingabe nach Segler-Liste "
                                   "zurück."));
    end->setAutoDefault(false);
    // The button stays centred when the window is resized.
    row->addStretch(1);
    row->addWidget(end);
    row->addStretch(1);
    layout->addLayout(row);
    resize(520, 420);

    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (m_tab && index.isValid())
            m_tab->finishOrderClick(index.row());
        m_grid->clearSelection();
    });
    connect(m_grid, &QTableView::activated, this, [this](const QModelIndex& index) {
        if (m_tab && index.isValid())
            m_tab->finishOrderClick(index.row());
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_tab && m_tab->waitingModel().columns().at(static_cast<size_t>(section)).field == QStringLiteral("SNr")) {
            m_descending = !m_descending;
            m_tab->waitingModel().setDescending(m_descending);
        }
    });
    connect(end, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->ActErgListeExecute();
    });
}

void FinishOrderWindow::follow()
{
    const bool wanted = m_tab && m_tab->finishOrderWindowVisible();
    if (wanted && !isVisible()) {
        show();
        // The typing goes on in the result page.
        if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
            main->activateWindow();
    } else if (!wanted && isVisible())
        hide();
    if (wanted)
        m_grid->setEnabled(m_tab->waitingModel().rowCount() > 0);
}

void FinishOrderWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window ends the finish-order input.
    if (m_tab && m_tab->finishOrderMode())
        m_tab->ActErgListeExecute();
    QDialog::closeEvent(event);
}

} // namespace entry::ui
