/*
 * Shows the presenter's change log as a table in a top-level window. It offers filters for class,
 * race, sail number and start time, fields for the reason of the selected action and of the next
 * action, and buttons to undo, restore and export. Each user edit goes to the presenter. The
 * presenter's changed signal calls refresh, which rewrites every widget from the presenter's
 * state. m_filling is true during refresh, so that the signals refresh itself causes are not
 * echoed back. UndoKeyFilter, defined here too, lets Ctrl+Z and Ctrl+Y pass from a line edit with
 * nothing to undo or redo on to the window's shortcuts.
 */
#include "ChangeLogWindow.h"

#include "shell/ChangeLogPresenter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace shell::ui {

// Qt::Window makes this a separate top-level window even though it has a parent, so it is still
// deleted together with that parent.
ChangeLogWindow::ChangeLogWindow(ChangeLogPresenter& presenter, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_presenter(presenter)
    , m_class(new QComboBox(this))
    , m_race(new QSpinBox(this))
    , m_sail(new QLineEdit(this))
    , m_since(new QLineEdit(this))
    , m_table(new QTableWidget(this))
    , m_reason(new QLineEdit(this))
    , m_nextReason(new QLineEdit(this))
    , m_undo(new QPushButton(QStringLiteral("Diese Aktion &rückgängig machen"), this))
    , m_restore(new QPushButton(QStringLiteral("&Stand vom ... wiederherstellen"), this))
{
    setObjectName(QStringLiteral("ChangeLogWindow"));
    setWindowTitle(QStringLiteral("Änderungsprotokoll"));
    resize(1000, 560);

    m_class->setObjectName(QStringLiteral("LogClass"));
    m_race->setObjectName(QStringLiteral("LogRace"));
    // Value 0 shows the special text "Alle" and means no race filter; values 1 to 99 filter by
    // that race.
    m_race->setRange(0, 99);
    m_race->setSpecialValueText(QStringLiteral("Alle"));
    m_sail->setObjectName(QStringLiteral("LogSail"));
    m_sail->setPlaceholderText(QStringLiteral("alle"));
    m_sail->setMaximumWidth(110);
    m_since->setObjectName(QStringLiteral("LogSince"));
    m_since->setPlaceholderText(QStringLiteral("TT.MM.JJJJ hh:mm"));
    m_since->setMaximumWidth(150);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("&Klasse:"), this));
    filters->addWidget(m_class);
    filters->addWidget(new QLabel(QStringLiteral("&Wettfahrt:"), this));
    filters->addWidget(m_race);
    filters->addWidget(new QLabel(QStringLiteral("Segel-&Nr.:"), this));
    filters->addWidget(m_sail);
    filters->addWidget(new QLabel(QStringLiteral("a&b:"), this));
    filters->addWidget(m_since);
    filters->addStretch();
    // The labels sit at layout positions 0, 2, 4 and 6 ahead of their fields, and these casts
    // depend on that order. The buddies make each label's & mnemonic focus its field.
    static_cast<QLabel*>(filters->itemAt(0)->widget())->setBuddy(m_class);
    static_cast<QLabel*>(filters->itemAt(2)->widget())->setBuddy(m_race);
    static_cast<QLabel*>(filters->itemAt(4)->widget())->setBuddy(m_sail);
    static_cast<QLabel*>(filters->itemAt(6)->widget())->setBuddy(m_since);

    m_table->setObjectName(QStringLiteral("LogTable"));
    // The column count comes from the presenter's titles. Only the first four columns get a width
    // here; the last one stretches.
    m_table->setColumnCount(static_cast<int>(ChangeLogPresenter::columnTitles().size()));
    m_table->setHorizontalHeaderLabels(ChangeLogPresenter::columnTitles());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->setAlternatingRowColors(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 150);
    m_table->setColumnWidth(1, 150);
    m_table->setColumnWidth(2, 200);
    m_table->setColumnWidth(3, 330);

    m_reason->setObjectName(QStringLiteral("LogReason"));
    m_reason->setPlaceholderText(QStringLiteral("z. B. Protest 12 (Enter speichert)"));
    m_nextReason->setObjectName(QStringLiteral("LogNextReason"));
    m_nextReason->setPlaceholderText(QStringLiteral("wird bei der nächsten Änderung vermerkt"));
    auto* reasons = new QFormLayout;
    reasons->addRow(QStringLiteral("&Grund der gewählten Aktion:"), m_reason);
    reasons->addRow(QStringLiteral("Grund der &nächsten Aktion:"), m_nextReason);

    auto* textExport = new QPushButton(QStringLiteral("Als &Text..."), this);
    auto* pdfExport = new QPushButton(QStringLiteral("Als &PDF..."), this);
    auto* close = new QPushButton(QStringLiteral("S&chließen"), this);
    m_undo->setObjectName(QStringLiteral("LogUndo"));
    m_restore->setObjectName(QStringLiteral("LogRestore"));
    textExport->setObjectName(QStringLiteral("LogText"));
    pdfExport->setObjectName(QStringLiteral("LogPdf"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_undo);
    buttons->addWidget(m_restore);
    buttons->addStretch();
    buttons->addWidget(textExport);
    buttons->addWidget(pdfExport);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addLayout(reasons);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not on setCurrentIndex in refresh, so no m_filling
    // guard is needed. Index 0 sends 0 (all classes); any other item sends its leading number, so
    // an item "12 ..." sends 12.
    connect(m_class, &QComboBox::activated, this, [this](int index) {
        const QString text = m_class->itemText(index);
        m_presenter.setClassFilter(index == 0 ? 0 : text.section(QLatin1Char(' '), 0, 0).toInt());
    });
    // valueChanged also fires when refresh sets the value, hence the m_filling guard.
    connect(m_race, &QSpinBox::valueChanged, this, [this](int race) {
        if (!m_filling)
            m_presenter.setRaceFilter(race);
    });
    connect(m_sail, &QLineEdit::editingFinished, this, [this] { m_presenter.setSailFilter(m_sail->text()); });
    // Text that the presenter rejects stays in the field, selected, so the user can type over it.
    connect(m_since, &QLineEdit::editingFinished, this, [this] {
        if (!m_presenter.setSinceFilter(m_since->text()))
            m_since->selectAll();
    });
    // Selection changes made by refresh are ignored. A user clearing the selection sends -1.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        if (m_filling)
            return;
        const auto rows = m_table->selectionModel()->selectedRows();
        m_presenter.select(rows.isEmpty() ? -1 : rows.first().row());
    });
    // The reason of the selected action is stored only on Enter; leaving the field stores nothing,
    // and the next refresh shows the stored reason again.
    connect(m_reason, &QLineEdit::returnPressed, this, [this] { m_presenter.setReason(m_reason->text()); });
    // The next reason is stored on editingFinished, that is, on Enter or when focus leaves the
    // field.
    connect(m_nextReason, &QLineEdit::editingFinished, this,
            [this] { m_presenter.setNextReason(m_nextReason->text()); });
    connect(m_undo, &QPushButton::clicked, this, [this] { m_presenter.undoSelected(); });
    connect(m_restore, &QPushButton::clicked, this, [this] { m_presenter.restoreSelected(); });
    connect(textExport, &QPushButton::clicked, this, [this] { m_presenter.exportText(); });
    connect(pdfExport, &QPushButton::clicked, this, [this] { m_presenter.exportPdf(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_presenter, &ChangeLogPresenter::changed, this, &ChangeLogWindow::refresh);
    refresh();
}

// Rewrites every widget from the presenter under m_filling, then clears the flag at the very end,
// after setVisible.
void ChangeLogWindow::refresh()
{
    m_filling = true;
    const QStringList classes = m_presenter.classChoices();
    QStringList shown;
    // The combo is cleared and refilled only when the presenter's list differs from the items
    // shown.
    for (int i = 0; i < m_class->count(); ++i)
        shown << m_class->itemText(i);
    if (shown != classes) {
        m_class->clear();
        m_class->addItems(classes);
    }
    const int klass = m_presenter.filter().classNumber;
    // The combo first falls back to "all" (index 0) and then moves to the item whose leading
    // number matches the filter. If nothing matches, index 0 stays; if several items match, the
    // last one wins.
    m_class->setCurrentIndex(0);
    for (int i = 1; i < classes.size(); ++i)
        if (classes[i].section(QLatin1Char(' '), 0, 0).toInt() == klass)
            m_class->setCurrentIndex(i);
    m_race->setValue(m_presenter.filter().race);

    const auto& entries = m_presenter.entries();
    // setRowCount drops the surplus rows. The existing items are reused, and an item is created
    // only where a cell has none.
    m_table->setRowCount(static_cast<int>(entries.size()));
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const QStringList cells = m_presenter.row(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = m_table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(cells[c]);
            item->setToolTip(cells[c]);
            QFont font = item->font();
            // An undone action is struck through in every cell of its row.
            font.setStrikeOut(entries[static_cast<size_t>(r)].action.undone);
            item->setFont(font);
        }
    }
    // selectRow and clearSelection emit itemSelectionChanged, which m_filling keeps from being
    // sent back to select.
    const int selected = m_presenter.selected();
    if (selected >= 0)
        m_table->selectRow(selected);
    else
        m_table->clearSelection();
    m_reason->setEnabled(selected >= 0);
    // With no selection, the reason field is empty and disabled, and so are the undo and restore
    // buttons.
    m_reason->setText(selected >= 0 ? entries[static_cast<size_t>(selected)].action.reason : QString());
    m_undo->setEnabled(selected >= 0);
    m_restore->setEnabled(selected >= 0);
    // The restore button names the first cell of the selected row.
    m_restore->setText(selected >= 0
                           ? QStringLiteral("&Stand vom %1 wiederherstellen").arg(m_presenter.row(selected).value(0))
                           : QStringLiteral("&Stand vom ... wiederherstellen"));
    // Visibility follows the presenter, so the presenter's show or hide takes effect through this
    // refresh.
    setVisible(m_presenter.isVisible());
    m_filling = false;
}

void ChangeLogWindow::changeEvent(QEvent* event)
{
    // Changes made meanwhile in the main window show when the window is looked at again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_presenter.isVisible())
        m_presenter.refresh();
    QWidget::changeEvent(event);
}

void ChangeLogWindow::closeEvent(QCloseEvent* event)
{
    // Closing only tells the presenter to hide; the window itself survives and is shown again
    // through the presenter.
    m_presenter.hide();
    event->accept();
}

} // namespace shell::ui

namespace shell::ui {

// On ShortcutOverride, ignoring the event and returning true tells Qt that the line edit does not
// want the key, so the application shortcut of the window's action fires instead.
bool UndoKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* field = qobject_cast<QLineEdit*>(watched)) {
            const bool undo = key->matches(QKeySequence::Undo);
            // Ctrl+Y is checked explicitly, because QKeySequence::Redo need not include it on
            // every platform.
            const bool redo = key->matches(QKeySequence::Redo) ||
                              (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
            if ((undo && !field->isUndoAvailable()) || (redo && !field->isRedoAvailable())) {
                // Not taken by the field: the shortcut of the window's action fires.
                event->ignore();
                return true;
            }
        }
    }
    // All other events, and the events of widgets that are not line edits, go to default handling
    // and are not filtered.
    return QObject::eventFilter(watched, event);
}

} // namespace shell::ui
