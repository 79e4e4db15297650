/*
 * Builds the Stammdaten page and keeps it in step with StammTab. The page is a bold caption, two
 * checkable mode buttons in one group, and a vertical splitter that holds the master grid above
 * the entries grid; each grid is fed by a ViewTableModel over a DataModule view. User actions go
 * to the tab: commands through runCommand, selections through setMasterSelection and
 * setEntrySelection, and current-row moves through moveTo. The tab's changed signal comes back as
 * showState, which applies the mode, sort order, enabled state and window actions again. Each
 * grid's column layout lives in a Grid record; until setLayoutStore supplies read and write
 * functions, stored layouts are neither restored nor written.
 */
#include "StammPage.h"

#include "ColumnChooser.h"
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
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::makeBoldLabel;
using workspace::ui::setUpRowGrid;

namespace {

using Column = ViewTableModel::Column;

// The "Segel-Nr" caption of a grid sorts it by sail number.
bool isSailNumberColumn(const ViewTableModel& model, int section)
{
    // A section outside the model's columns, such as -1 or one past the end, is never the sail
    // number column, and the bounds check runs before the vector is indexed.
    const auto& columns = model.columns();
    return section >= 0 && static_cast<size_t>(section) < columns.size() &&
           columns[static_cast<size_t>(section)].field == QLatin1String("SNr");
}

// The crew members 2 and 3 of both grids.
void addCrew(std::vector<Column>& columns)
{
    // Two passes add six columns each, twelve in all: the "Vsch" prefix gets number 2 and "Vsch2"
    // gets 3, so the first pass yields field "VschName" with caption "2. Crew Name".
    for (const auto& [prefix, n] : {std::pair{QStringLiteral("Vsch"), 2}, std::pair{QStringLiteral("Vsch2"), 3}}) {
        const QString p = QString::number(n) + QStringLiteral(". ");
        columns.push_back({prefix + QStringLiteral("Name"), p + QStringLiteral("Crew Name"), {}});
        columns.push_back({prefix + QStringLiteral("VName"), p + QStringLiteral("Vorname"), {}});
        columns.push_back({prefix + QStringLiteral("JG"), p + QStringLiteral("JG"), {}});
        columns.push_back({prefix + QStringLiteral("JGL"), p + QStringLiteral("Geb-D"), {}});
        columns.push_back({prefix + QStringLiteral("Club"), p + QStringLiteral("Club"), {}});
        columns.push_back({prefix + QStringLiteral("DSV"), p + QStringLiteral("DSV"), {}});
    }
}

// The sailor columns both grids share, from "Land" to "GPH".
void addSailor(std::vector<Column>& columns)
{
    // Eighteen columns, appended in this order after whatever the caller has already put in the
    // vector.
    const std::vector<Column> sailor{
        {QStringLiteral("Nat"), QStringLiteral("Land"), {}},
        {QStringLiteral("SNr"), QStringLiteral("Segel-Nr"), {}},
        {QStringLiteral("YachtName"), QStringLiteral("Name der Yacht"), {}},
        {QStringLiteral("StmJG"), QStringLiteral("1. JG"), {}},
        {QStringLiteral("StmJGL"), QStringLiteral("1. Geb-D"), {}},
        {QStringLiteral("StmClub"), QStringLiteral("1. Club"), {}},
        {QStringLiteral("StmDSV"), QStringLiteral("1. DSV"), {}},
        {QStringLiteral("StmStrasse"), QStringLiteral("St´mann-Strasse"), {}},
        {QStringLiteral("StmPLZOrt"), QStringLiteral("PLZ Ort"), {}},
        {QStringLiteral("StmTel"), QStringLiteral("Telefon"), {}},
        {QStringLiteral("StmEMail"), QStringLiteral("E-Mail"), {}},
        {QStringLiteral("Sonstiges"), QStringLiteral("Sonstiges"), {}},
        {QStringLiteral("Boot"), QStringLiteral("Bootstyp"), {}},
        {QStringLiteral("Ystck"), QStringLiteral("Yst"), {}},
        {QStringLiteral("YstckK"), QStringLiteral("YK"), {}},
        {QStringLiteral("YKGrund"), QStringLiteral("YK-Grund"), {}},
        {QStringLiteral("ILC"), QStringLiteral("ILC"), {}},
        {QStringLiteral("GPH"), QStringLiteral("GPH"), {}},
    };
    columns.insert(columns.end(), sailor.begin(), sailor.end());
}

// Master order: 4 leading columns, 18 sailor columns, 3 regatta columns and 12 crew columns, 37 in
// all. MasterModel::flags relies on columns 0 to 2 being IndName, St´mann-Name and Vorname.
std::vector<Column> masterColumns()
{
    std::vector<Column> c{{QStringLiteral("IndName"), QStringLiteral("IndName"), {}},
                          {QStringLiteral("StmName"), QStringLiteral("St´mann-Name"), {}},
                          {QStringLiteral("StmVName"), QStringLiteral("Vorname"), {}},
                          {QStringLiteral("SSNr"), QStringLiteral("SSNr"), {}}};
    addSailor(c);
    c.push_back({QStringLiteral("RegName"), QStringLiteral("Regatta-Veranstaltung"), {}});
    c.push_back({QStringLiteral("RegDatum"), QStringLiteral("Regatta-Datum"), {}});
    c.push_back({QStringLiteral("KlName"), QStringLiteral("Wertungsklasse"), {}});
    addCrew(c);
    return c;
}

// Entry order: 4 leading columns, 18 sailor columns, PLT and PLD, then 12 crew columns, 36 in all.
std::vector<Column> entryColumns()
{
    std::vector<Column> c{{QStringLiteral("StmName"), QStringLiteral("St´mann-Name"), {}},
                          {QStringLiteral("StmVName"), QStringLiteral("Vorname"), {}},
                          {QStringLiteral("PKl"), QStringLiteral("Kl"), {}},
                          {QStringLiteral("SSNr"), QStringLiteral("SSNr"), {}}};
    addSailor(c);
    c.push_back({QStringLiteral("PLT"), QStringLiteral("PLT"), {}});
    c.push_back({QStringLiteral("PLD"), QStringLiteral("PLD"), {}});
    addCrew(c);
    return c;
}

// The master grid: its cells take input in edit mode, the names excepted.
class MasterModel : public ViewTableModel {
public:
    // The tab is held by QPointer; once the tab is gone, flags adds no edit flag and setData
    // refuses every value.
    MasterModel(StammTab& tab, store::View& view, QObject* parent)
        : ViewTableModel(view, masterColumns(), parent)
        , m_tab(&tab)
    {}

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = ViewTableModel::flags(index);
        // Editing is allowed only in edit mode and only from column 3 on, so the first three
        // master columns never take input.
        if (index.isValid() && m_tab && m_tab->mode() == StammTab::Mode::Edit && index.column() > 2)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // A value goes to the tab by row id and field name; when the tab refuses it, false is
        // returned and the row is not reported as changed.
        if (role != Qt::EditRole || !m_tab || !index.isValid())
            return false;
        if (!m_tab->setCell(rowId(index.row()), columns()[static_cast<size_t>(index.column())].field, value))
            return false;
        rowChanged(index.row());
        return true;
    }

private:
    QPointer<StammTab> m_tab;
};

// Column i of the view is the model's i-th column. Every column not named in hidden is explicitly
// shown, and a name that matches no field has no effect.
void hideColumns(QTableView* grid, const std::vector<Column>& columns, const QStringList& hidden)
{
    for (size_t i = 0; i < columns.size(); ++i)
        grid->setColumnHidden(static_cast<int>(i), hidden.contains(columns[i].field));
}

} // namespace

StammPage::StammPage(StammTab& tab, store::DataModule& dm, QWidget* parent)
    : QWidget(parent)
    , m_tab(&tab)
{
    // The grids' object names also serve as the keys for layouts in setLayoutStore and
    // storeLayouts.
    setObjectName(QStringLiteral("TabStammdaten"));
    auto* layout = new QVBoxLayout(this);
    m_caption = makeBoldLabel(QStringLiteral("PanelStamm"));
    layout->addWidget(m_caption);

    auto* modes = new QHBoxLayout;
    m_editMode = new QToolButton;
    m_editMode->setObjectName(QStringLiteral("TBStaEdit"));
    m_editMode->setText(QStringLiteral("Stammdaten editieren"));
    m_selectMode = new QToolButton;
    m_selectMode->setObjectName(QStringLiteral("TBStaMulti"));
    m_selectMode->setText(QStringLiteral("Suchen und Multi-Auswahl"));
    // A QButtonGroup is exclusive by default, so at most one mode button is checked; showState
    // sets both from the tab's mode.
    auto* group = new QButtonGroup(this);
    for (QToolButton* b : {m_editMode, m_selectMode}) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        group->addButton(b);
        modes->addWidget(b);
    }
    modes->addStretch(1);
    layout->addLayout(modes);

    auto* split = new QSplitter(Qt::Vertical);
    m_masterModel = new MasterModel(tab, dm.Stamm(), this);
    m_master = new QTableView;
    m_master->setObjectName(QStringLiteral("tvGridStamm"));
    m_master->setModel(m_masterModel);
    setUpRowGrid(m_master);
    m_master->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // IndName and SSNr stay model columns, and the master grid still sorts by SSNr, but both start
    // hidden.
    hideColumns(m_master, m_masterModel->columns(), {QStringLiteral("IndName"), QStringLiteral("SSNr")});
    // A click on the "Segel-Nr" caption sorts the master grid by sail number.
    connect(m_master->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // sectionClicked passes the logical index, so the check still finds "SNr" after the user
        // drags columns around.
        if (m_tab && isSailNumberColumn(*m_masterModel, section))
            m_tab->sortMasterBySailNumber();
    });
    split->addWidget(m_master);

    m_entriesModel = new ViewTableModel(dm.SeSta(), entryColumns(), this);
    m_entries = new QTableView;
    m_entries->setObjectName(QStringLiteral("tvGridStaSe"));
    m_entries->setModel(m_entriesModel);
    connect(m_entries->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_tab && isSailNumberColumn(*m_entriesModel, section))
            m_tab->sortEntriesBySailNumber();
    });
    setUpRowGrid(m_entries);
    m_entries->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Several entries can be selected at once; their row ids go to the tab through
    // entrySelectionChanged.
    m_entries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    hideColumns(m_entries, m_entriesModel->columns(),
                {QStringLiteral("SSNr"), QStringLiteral("PLT"), QStringLiteral("PLD")});
    split->addWidget(m_entries);
    layout->addWidget(split, 1);

    // The buttons never switch the mode themselves. They run the tab's commands, which runCommand
    // drops when the tab reports them disabled.
    connect(m_editMode, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActStaEdit")); });
    connect(m_selectMode, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActStaMultiSelect")); });
    connect(m_master->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StammPage::masterSelectionChanged);
    connect(m_master->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &StammPage::masterRowChanged);
    connect(m_entries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StammPage::entrySelectionChanged);
    // Every change the tab reports is shown again in full; m_showing keeps nested calls out.
    connect(&tab, &StammTab::changed, this, &StammPage::showState);
    // The export writes the columns as the grid shows them.
    tab.setShownColumns([grid = QPointer<QTableView>(m_master), model = m_masterModel] {
        // The grid is guarded by QPointer, so once it is destroyed the export gets an empty list.
        // Visual positions are walked so the export follows the user's column order and leaves out
        // hidden columns.
        std::vector<gridexport::Column> shown;
        if (!grid)
            return shown;
        const QHeaderView* header = grid->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical)) {
                const ViewTableModel::Column& c = model->columns()[static_cast<size_t>(logical)];
                shown.push_back({c.field, c.caption});
            }
        }
        return shown;
    });
    // The defaults are captured before any stored layout is applied, so ColRestore can fall back
    // to the columns as built. "StammTemp" and "StaSeTemp" are the keys for the standard layout,
    // separate from the object-name keys.
    m_masterGrid = {m_master, m_masterModel, captureLayout(m_master, m_masterModel->columns()),
                    QStringLiteral("StammTemp")};
    m_entriesGrid = {m_entries, m_entriesModel, captureLayout(m_entries, m_entriesModel->columns()),
                     QStringLiteral("StaSeTemp")};
    // A grid sizes its columns to the contents until a layout with its own widths is shown.
    for (Grid* grid : {&m_masterGrid, &m_entriesGrid})
        connect(grid->model, &QAbstractItemModel::modelReset, this, [grid] {
            // Once a stored or chosen layout sets fixedWidths, later model resets keep the user's
            // widths.
            if (!grid->fixedWidths)
                grid->view->resizeColumnsToContents();
        });
    // This default runs the chooser modally. Cancelling yields nullopt, which leaves the grid
    // unchanged; tests replace this function.
    chooseColumns = [](ColumnChooser& chooser) -> std::optional<GridLayout> {
        if (chooser.exec() != QDialog::Accepted)
            return std::nullopt;
        return chooser.chosen();
    };
    // showState runs at once, then once more when the event loop is reached, after the constructor
    // and the caller's following steps have finished.
    QTimer::singleShot(0, this, &StammPage::showState);
    showState();
}

QStringList StammPage::layoutCommands()
{
    // The three names starting "ActStaSe" belong to the entries grid; gridOf depends on that
    // prefix.
    return {QStringLiteral("ActStaAddCol"),   QStringLiteral("ActStaColSave"),   QStringLiteral("ActStaColRestore"),
            QStringLiteral("ActStaSeAddCol"), QStringLiteral("ActStaSeColSave"), QStringLiteral("ActStaSeColRestore")};
}

StammPage::Grid& StammPage::gridOf(const QString& command)
{
    // Any other name, including one that is not a layout command, maps to the master grid.
    return command.startsWith(QLatin1String("ActStaSe")) ? m_entriesGrid : m_masterGrid;
}

void StammPage::setLayoutStore(LayoutStore store)
{
    // Both grids are restored at once under their object names, "tvGridStamm" and "tvGridStaSe".
    m_store = std::move(store);
    restore(m_masterGrid, m_master->objectName());
    restore(m_entriesGrid, m_entries->objectName());
}

void StammPage::storeLayouts()
{
    // Only write is needed here; without it nothing is stored.
    if (!m_store.write)
        return;
    for (const Grid* grid : {&m_masterGrid, &m_entriesGrid})
        m_store.write(grid->view->objectName(), captureLayout(grid->view, grid->model->columns()).encode());
}

// Shows the layout stored under the name; nothing stored, or a damaged line, leaves the grid as it is.
void StammPage::restore(Grid& grid, const QString& name)
{
    if (!m_store.read)
        return;
    QStringList fields;
    for (const ViewTableModel::Column& c : grid.model->columns())
        fields << c.field;
    // decode is given the model's fields in column order. Only a decoded layout is applied and
    // fixes the widths.
    if (const auto layout = GridLayout::decode(m_store.read(name), fields)) {
        applyLayout(grid.view, grid.model->columns(), *layout);
        grid.fixedWidths = true;
    }
}

void StammPage::runLayoutCommand(const QString& name)
{
    Grid& grid = gridOf(name);
    // The name is dispatched by suffix: AddCol opens the chooser, ColSave stores the standard
    // layout, and anything else, that is ColRestore, restores it.
    if (name.endsWith(QLatin1String("AddCol"))) {
        const QString dialog = &grid == &m_masterGrid ? QStringLiteral("TDlgStaCol") : QStringLiteral("TDlgStaSeCol");
        // The chooser starts from the grid's current layout rather than from the defaults.
        ColumnChooser chooser(dialog, grid.model->columns(), captureLayout(grid.view, grid.model->columns()), this);
        if (const auto chosen = chooseColumns(chooser)) {
            applyLayout(grid.view, grid.model->columns(), *chosen);
            grid.fixedWidths = true;
        }
    } else if (name.endsWith(QLatin1String("ColSave"))) {
        // The layout is saved under the standard name, not under the object name that storeLayouts
        // uses.
        if (m_store.write)
            m_store.write(grid.standardName, captureLayout(grid.view, grid.model->columns()).encode());
    } else {
        // Without a stored standard the grid goes back to its columns as built.
        QStringList fields;
        for (const ViewTableModel::Column& c : grid.model->columns())
            fields << c.field;
        // Without a read function the line is empty and the defaults are used.
        const QString line = m_store.read ? m_store.read(grid.standardName) : QString();
        if (const auto layout = GridLayout::decode(line, fields)) {
            applyLayout(grid.view, grid.model->columns(), *layout);
            grid.fixedWidths = true;
        } else {
            applyLayout(grid.view, grid.model->columns(), grid.defaults);
            grid.fixedWidths = false;
            // Widths go back to automatic: the flag lets later resets resize again, and the grid
            // is resized now.
            grid.view->resizeColumnsToContents();
        }
    }
}

void StammPage::runCommand(const QString& name)
{
    // Layout commands skip the tab's commandEnabled. They depend only on whether their grid's
    // database is open, the same rule showState uses for their actions.
    if (layoutCommands().contains(name)) {
        // The master grid's commands need the master open, the entries grid's the group.
        if (m_tab && (gridOf(name).view == m_master ? m_tab->masterOpen() : m_tab->entriesOpen()))
            runLayoutCommand(name);
        return;
    }
    if (!m_tab || !m_tab->commandEnabled(name))
        return;
    QWidget* focused = QApplication::focusWidget();
    // When focus sits in a child of the master grid, such as an open cell editor, moving focus to
    // the grid lets the editor hand its text over before the tab runs the command.
    if (focused && focused != m_master && m_master->isAncestorOf(focused))
        m_master->setFocus();
    m_tab->runCommand(name);
    // The transfers clear the selection they worked on.
    if (name == QLatin1String("ActSeToStamm"))
        m_entries->clearSelection();
    else if (name == QLatin1String("ActStammToSe"))
        m_master->clearSelection();
}

void StammPage::showState()
{
    // Setting widgets and models here can emit signals that lead back into this method; m_showing
    // makes those nested calls return at once.
    if (!m_tab || m_showing)
        return;
    m_showing = true;
    StammTab& t = *m_tab;
    const bool edit = t.mode() == StammTab::Mode::Edit;
    m_caption->setText(t.panelCaption());
    m_editMode->setChecked(edit);
    m_selectMode->setChecked(!edit);
    m_editMode->setEnabled(t.commandEnabled(QStringLiteral("ActStaEdit")));
    m_selectMode->setEnabled(t.commandEnabled(QStringLiteral("ActStaMultiSelect")));
    m_master->setEnabled(t.masterOpen());
    const StammTab::MasterOrder order = t.masterOrder();
    // MasterOrder::File means no sort field; both other orders sort by SSNr. setDescending is
    // called only when the flag actually differs.
    m_masterModel->setSortField(order == StammTab::MasterOrder::File ? QString() : QStringLiteral("SSNr"));
    if (m_masterModel->descending() != (order == StammTab::MasterOrder::Descending))
        m_masterModel->setDescending(order == StammTab::MasterOrder::Descending);
    // The entries grid always sorts by SSNr; only the direction comes from the tab.
    m_entriesModel->setSortField(QStringLiteral("SSNr"));
    if (m_entriesModel->descending() != t.entriesDescending())
        m_entriesModel->setDescending(t.entriesDescending());
    m_entries->setEnabled(t.entriesOpen());
    // Edit mode edits one row by double click or typing; the other mode allows multi-selection and
    // no editing.
    m_master->setSelectionMode(edit ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    m_master->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    // The column commands of a grid are there while its database is open.
    if (m_windowActions.isEmpty())
        m_windowActions = windowActions(this, StammTab::commandNames() + layoutCommands());
    for (const QPointer<QAction>& action : m_windowActions) {
        if (!action)
            continue;
        const QString name = action->objectName();
        // The six layout commands are enabled by their grid's open state, and all other commands
        // by the tab.
        if (layoutCommands().contains(name))
            action->setEnabled(name.startsWith(QLatin1String("ActStaSe")) ? t.entriesOpen() : t.masterOpen());
        else
            action->setEnabled(t.commandEnabled(name));
    }
    m_showing = false;
}

namespace {

std::vector<store::RowId> selectedIds(QTableView* grid, ViewTableModel* model)
{
    std::vector<store::RowId> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows()) {
        // Rows whose id is negative are left out of the selection handed to the tab.
        const store::RowId id = model->rowId(index.row());
        if (id >= 0)
            rows.push_back(id);
    }
    return rows;
}

} // namespace

void StammPage::masterSelectionChanged()
{
    // Selection changes during a model refresh are not reported to the tab.
    if (m_tab && !m_masterModel->isRefreshing())
        m_tab->setMasterSelection(selectedIds(m_master, m_masterModel));
}

void StammPage::entrySelectionChanged()
{
    if (m_tab && !m_entriesModel->isRefreshing())
        m_tab->setEntrySelection(selectedIds(m_entries, m_entriesModel));
}

void StammPage::masterRowChanged()
{
    // The tab follows the current row only in edit mode; during a refresh, or in the selection
    // mode, row moves are ignored.
    if (!m_tab || m_masterModel->isRefreshing() || m_tab->mode() != StammTab::Mode::Edit)
        return;
    const QModelIndex current = m_master->currentIndex();
    if (!current.isValid())
        return;
    const store::RowId id = m_masterModel->rowId(current.row());
    if (id >= 0 && !m_tab->moveTo(id)) {
        // When the tab refuses the move, the model's current row is taken now. The grid is set
        // back to it after this signal handler returns, keeping the current column.
        const int back = m_masterModel->currentRow();
        QTimer::singleShot(0, this, [this, back] {
            // The rows may have changed before the timer fires, so the saved row is checked
            // against the row count again.
            if (back >= 0 && back < m_masterModel->rowCount())
                m_master->setCurrentIndex(m_masterModel->index(back, m_master->currentIndex().column()));
        });
    }
}

} // namespace entry::ui
