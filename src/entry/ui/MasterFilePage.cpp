/*
 * Shows the Clubs or Boote master database as a grid with a mode switch and a navigator,
 * forwarding each action to a MasterFileTab. MasterGridModel, a ViewTableModel over the tab's
 * view, lets cells be edited only in edit mode and writes each edited cell through the tab's
 * setCell. The tab's changed signal drives showState, which sets mode buttons, selection
 * behaviour, edit triggers, navigator buttons and the window's actions from the tab. Grid
 * selection and current-row changes go back to the tab as row ids, and commands first commit a
 * cell editor that is still open.
 */
#include "MasterFilePage.h"

#include "WindowActions.h"
#include "entry/ViewTableModel.h"
#include "store/View.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/PageGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::addNavRow;
using workspace::ui::makeBoldLabel;
using workspace::ui::makeNavButton;
using workspace::ui::setUpRowGrid;

namespace {

// The grid of a master database: its cells take input in edit mode and go to the tab.
class MasterGridModel : public ViewTableModel {
public:
    // Columns come from the tab's kind, and an extra insert row is shown in the grid.
    MasterGridModel(MasterFileTab& tab, QObject* parent)
        : ViewTableModel(tab.view(), columnsOf(tab.kind()), parent)
        , m_tab(&tab)
    {
        setShowsInsertRow(true);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = ViewTableModel::flags(index);
        // Cells become editable only in the tab's edit mode with a database open; otherwise the
        // base flags apply unchanged.
        if (index.isValid() && m_tab && m_tab->mode() == MasterFileTab::Mode::Edit && m_tab->isOpen())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only edits from a cell editor are taken; any other role is refused.
        if (role != Qt::EditRole || !m_tab || !index.isValid())
            return false;
        // The column index picks the field name, and the model row is turned into the row id the
        // tab works with.
        const QString field = columns()[static_cast<size_t>(index.column())].field;
        if (!m_tab->setCell(rowId(index.row()), field, value))
            return false;
        // Only a cell the tab accepted marks its row changed; a refused value returns false and
        // the row is not marked.
        rowChanged(index.row());
        return true;
    }

    // Enter in a cell (and leaving the row while typing) closes its editor with a submit: an
    // edited row is written then. A new row waits for "Speichern" or for the row to be left, so
    // that its fields can be typed one after the other.
    bool submit() override
    {
        // Any view state other than Edit reports success without posting, which is how a new row
        // stays open for further typing.
        if (!m_tab || !m_tab->isOpen() || m_tab->view().state() != store::View::State::Edit)
            return true;
        return m_tab->postRow();
    }

private:
    static std::vector<Column> columnsOf(MasterFileTab::Kind kind)
    {
        std::vector<Column> out;
        // Each grid column's caption is the field name itself.
        for (const MasterFileTab::Column& c : MasterFileTab::columns(kind))
            out.push_back({c.field, c.field, {}});
        return out;
    }

    QPointer<MasterFileTab> m_tab;
};

} // namespace

MasterFilePage::MasterFilePage(MasterFileTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_tab(&tab)
{
    // The kind decides all object and command names: Clubs uses the Cl names, every other kind the
    // Bo names.
    const bool clubs = tab.kind() == MasterFileTab::Kind::Clubs;
    setObjectName(clubs ? QStringLiteral("TabClubs") : QStringLiteral("TabBoote"));
    auto* layout = new QVBoxLayout(this);

    m_caption = makeBoldLabel(clubs ? QStringLiteral("PanelClubs") : QStringLiteral("PanelBoote"));
    layout->addWidget(m_caption);

    auto* modes = new QHBoxLayout;
    m_editMode = new QToolButton;
    m_editMode->setObjectName(clubs ? QStringLiteral("TBClEdit") : QStringLiteral("TBBoEdit"));
    m_editMode->setText(QStringLiteral("Editieren"));
    m_editMode->setToolTip(QStringLiteral("Editieren und Einzel-Auswahl"));
    m_selectMode = new QToolButton;
    m_selectMode->setObjectName(clubs ? QStringLiteral("TBClMulti") : QStringLiteral("TBBoMulti"));
    m_selectMode->setText(QStringLiteral("Suchen und Multi-Auswahl"));
    m_selectMode->setToolTip(QStringLiteral("Suchen und Multi-Auswahl"));
    // A QButtonGroup is exclusive by default, so only one of the two mode buttons stays checked.
    auto* group = new QButtonGroup(this);
    for (QToolButton* b : {m_editMode, m_selectMode}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        group->addButton(b);
        modes->addWidget(b);
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    m_model = new MasterGridModel(tab, this);
    m_grid = new QTableView;
    m_grid->setObjectName(clubs ? QStringLiteral("tvGridCl") : QStringLiteral("tvGridBo"));
    m_grid->setModel(m_model);
    setUpRowGrid(m_grid);
    // Over a thousand boat types: the columns get their widths once, not from every row.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Columns the tab marks hidden are hidden by index, matching the model's column order.
    const auto columns = MasterFileTab::columns(tab.kind());
    for (size_t i = 0; i < columns.size(); ++i)
        m_grid->setColumnHidden(static_cast<int>(i), columns[i].hidden);
    layout->addWidget(m_grid, 1);
    // The export writes the columns as the grid shows them.
    tab.setShownColumns([grid = QPointer<QTableView>(m_grid), model = QPointer<ViewTableModel>(m_model)] {
        std::vector<gridexport::Column> shown;
        if (!grid || !model)
            return shown;
        const QHeaderView* header = grid->horizontalHeader();
        // Walks header sections in visual order, so a column the user dragged elsewhere is
        // exported where it is shown; the logical index picks the model column.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical)) {
                const ViewTableModel::Column& c = model->columns()[static_cast<size_t>(logical)];
                shown.push_back({c.field, c.caption});
            }
        }
        return shown;
    });

    m_insert =
        makeNavButton(QStringLiteral("NavInsert"), QStringLiteral("Einfügen"), QStringLiteral("Neue Zeile (Einfg)"));
    m_post = makeNavButton(QStringLiteral("NavPost"), QStringLiteral("Speichern"),
                           QStringLiteral("Zeile speichern (Eingabe, Strg+Eingabe)"));
    m_cancel =
        makeNavButton(QStringLiteral("NavCancel"), QStringLiteral("Abbrechen"), QStringLiteral("Änderung verwerfen"));
    addNavRow(layout, {m_insert, m_post, m_cancel});

    connect(m_editMode, &QToolButton::clicked, this, [this] {
        runCommand(m_tab->kind() == MasterFileTab::Kind::Clubs ? QStringLiteral("ActClEdit")
                                                               : QStringLiteral("ActBoEdit"));
    });
    connect(m_selectMode, &QToolButton::clicked, this, [this] {
        runCommand(m_tab->kind() == MasterFileTab::Kind::Clubs ? QStringLiteral("ActClMultiSelect")
                                                               : QStringLiteral("ActBoMultiSelect"));
    });
    // Shared by the button and the Insert key; the visibility check makes the key do nothing in
    // select mode, where the button is hidden.
    const auto insert = [this] {
        if (!m_tab || !m_insert->isVisible() || !m_insert->isEnabled())
            return;
        takeTypedCell();
        // On success the current cell moves to the new row, in column 1 for clubs and column 2
        // otherwise, ready for typing.
        if (m_tab->insertRow()) {
            const int row = m_model->currentRow();
            if (row >= 0)
                m_grid->setCurrentIndex(m_model->index(row, m_tab->kind() == MasterFileTab::Kind::Clubs ? 1 : 2));
        }
    };
    // Commits an open cell editor first, so its text is part of the saved row.
    const auto post = [this] {
        if (!m_tab)
            return;
        takeTypedCell();
        m_tab->postRow();
    };
    connect(m_insert, &QPushButton::clicked, this, insert);
    connect(m_post, &QPushButton::clicked, this, post);
    // The keys of the other pages' navigators.
    auto* insertKey = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    insertKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insertKey, &QShortcut::activated, this, insert);
    auto* postKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    postKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(postKey, &QShortcut::activated, this, post);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->cancelRow();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MasterFilePage::selectionChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MasterFilePage::currentRowChanged);
    connect(&tab, &MasterFileTab::changed, this, &MasterFilePage::showState);
    // After each model reset the column widths are measured again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_grid->resizeColumnsToContents(); });
    // The window's actions exist once the page sits in it.
    QTimer::singleShot(0, this, &MasterFilePage::showState);
    // Called now and again once the event loop runs, because windowActions finds nothing before
    // the page is placed in its window.
    showState();
    m_grid->resizeColumnsToContents();
}

void MasterFilePage::takeTypedCell()
{
    // Focus inside the grid but not on the grid itself means a cell editor is open; moving focus
    // to the grid closes that editor, which commits its text through setData.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != m_grid && m_grid->isAncestorOf(focused))
        m_grid->setFocus();
}

void MasterFilePage::runCommand(const QString& name)
{
    // A command the tab reports as disabled is ignored before anything is committed.
    if (!m_tab || !m_tab->commandEnabled(name))
        return;
    // A cell being typed in is taken before the command.
    takeTypedCell();
    m_tab->runCommand(name);
}

void MasterFilePage::showState()
{
    // The guard stops showState from running again while it is still changing widgets, in case a
    // change below leads back to the tab's changed signal.
    if (!m_tab || m_showing)
        return;
    m_showing = true;
    MasterFileTab& t = *m_tab;
    const bool edit = t.mode() == MasterFileTab::Mode::Edit;
    m_caption->setText(t.panelCaption());
    m_editMode->setChecked(edit);
    m_selectMode->setChecked(!edit);
    const bool clubs = t.kind() == MasterFileTab::Kind::Clubs;
    m_editMode->setEnabled(t.commandEnabled(clubs ? QStringLiteral("ActClEdit") : QStringLiteral("ActBoEdit")));
    m_selectMode->setEnabled(
        t.commandEnabled(clubs ? QStringLiteral("ActClMultiSelect") : QStringLiteral("ActBoMultiSelect")));
    m_grid->setEnabled(t.gridEnabled());
    // Edit mode allows one selected row and starts editing on double click, the edit key or
    // typing; select mode allows multi-row selection with no editing.
    m_grid->setSelectionMode(edit ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    // Save and cancel are offered only while an edit of the open database is in progress.
    const bool pending = t.isOpen() && t.view().isEditing();
    m_insert->setEnabled(t.insertEnabled());
    m_insert->setVisible(edit);
    m_post->setVisible(edit);
    m_cancel->setVisible(edit);
    m_post->setEnabled(edit && pending);
    m_cancel->setEnabled(edit && pending);
    // Fetched on every call until the list is non-empty; each action is then enabled by using its
    // object name as a command name.
    if (m_windowActions.isEmpty())
        m_windowActions = windowActions(this, MasterFileTab::commandNames(t.kind()));
    for (const QPointer<QAction>& action : m_windowActions)
        if (action)
            action->setEnabled(t.commandEnabled(action->objectName()));
    m_showing = false;
}

void MasterFilePage::selectionChanged()
{
    // Skipped while the model refreshes, when the selection changes without the user.
    if (!m_tab || m_model->isRefreshing())
        return;
    std::vector<store::RowId> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows()) {
        const store::RowId id = m_model->rowId(index.row());
        // Rows without an id (negative) are left out of the selection sent to the tab.
        if (id >= 0)
            rows.push_back(id);
    }
    m_tab->setSelection(std::move(rows));
}

void MasterFilePage::currentRowChanged()
{
    if (!m_tab || m_model->isRefreshing())
        return;
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    const store::RowId id = m_model->rowId(current.row());
    // No move happens for a row without an id, or for the row the view already stands on when
    // nothing is being edited.
    if (id < 0 || (m_tab->view().currentId() == id && !m_tab->view().isEditing()))
        return;
    // Leaving a row stores it; a refused row keeps the grid on it.
    if (!m_tab->moveTo(id)) {
        // On refusal, the row the model still calls current is the one to return to.
        const int back = m_model->currentRow();
        if (back >= 0)
            QTimer::singleShot(0, this, [this, back] {
                if (back < m_model->rowCount())
                    m_grid->setCurrentIndex(m_model->index(back, m_grid->currentIndex().column()));
            });
    }
}

} // namespace entry::ui
