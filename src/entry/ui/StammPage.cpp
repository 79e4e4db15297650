#include "StammPage.h"

#include "FormLayout.h"
#include "PageGrid.h"
#include "WindowActions.h"
#include "entry/ViewTableModel.h"
#include "store/View.h"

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

namespace {

using Column = ViewTableModel::Column;

// The crew members 2 and 3 of both grids.
void addCrew(std::vector<Column>& columns)
{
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
    MasterModel(StammTab& tab, store::View& view, QObject* parent)
        : ViewTableModel(view, masterColumns(), parent)
        , m_tab(&tab)
    {}

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = ViewTableModel::flags(index);
        if (index.isValid() && m_tab && m_tab->mode() == StammTab::Mode::Edit && index.column() > 2)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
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
    hideColumns(m_master, m_masterModel->columns(), {QStringLiteral("IndName"), QStringLiteral("SSNr")});
    split->addWidget(m_master);

    m_entriesModel = new ViewTableModel(dm.SeSta(), entryColumns(), this);
    m_entries = new QTableView;
    m_entries->setObjectName(QStringLiteral("tvGridStaSe"));
    m_entries->setModel(m_entriesModel);
    setUpRowGrid(m_entries);
    m_entries->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_entries->setSelectionMode(QAbstractItemView::ExtendedSelection);
    hideColumns(m_entries, m_entriesModel->columns(),
                {QStringLiteral("SSNr"), QStringLiteral("PLT"), QStringLiteral("PLD")});
    split->addWidget(m_entries);
    layout->addWidget(split, 1);

    connect(m_editMode, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActStaEdit")); });
    connect(m_selectMode, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActStaMultiSelect")); });
    connect(m_master->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StammPage::masterSelectionChanged);
    connect(m_master->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &StammPage::masterRowChanged);
    connect(m_entries->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StammPage::entrySelectionChanged);
    connect(&tab, &StammTab::changed, this, &StammPage::showState);
    // The export writes the columns as the grid shows them.
    tab.setShownColumns([grid = QPointer<QTableView>(m_master), model = m_masterModel] {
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
    for (ViewTableModel* model : {m_masterModel, m_entriesModel})
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            m_master->resizeColumnsToContents();
            m_entries->resizeColumnsToContents();
        });
    QTimer::singleShot(0, this, &StammPage::showState);
    showState();
}

void StammPage::runCommand(const QString& name)
{
    if (!m_tab || !m_tab->commandEnabled(name))
        return;
    QWidget* focused = QApplication::focusWidget();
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
    m_entries->setEnabled(t.entriesOpen());
    m_master->setSelectionMode(edit ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    m_master->setEditTriggers(edit ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    // The column layouts are the window's own commands (they say they are not
    // there yet): they stay enabled while the tab is shown.
    static const QStringList windowOwn{QStringLiteral("ActStaExport"),      QStringLiteral("ActStaAddCol"),
                                       QStringLiteral("ActStaColSave"),     QStringLiteral("ActStaColRestore"),
                                       QStringLiteral("ActStaSeAddCol"),    QStringLiteral("ActStaSeColSave"),
                                       QStringLiteral("ActStaSeColRestore")};
    if (m_windowActions.isEmpty())
        m_windowActions = windowActions(this, StammTab::commandNames() + windowOwn);
    for (const QPointer<QAction>& action : m_windowActions)
        if (action)
            action->setEnabled(windowOwn.contains(action->objectName()) || t.commandEnabled(action->objectName()));
    m_showing = false;
}

namespace {

std::vector<store::RowId> selectedIds(QTableView* grid, ViewTableModel* model)
{
    std::vector<store::RowId> rows;
    for (const QModelIndex& index : grid->selectionModel()->selectedRows()) {
        const store::RowId id = model->rowId(index.row());
        if (id >= 0)
            rows.push_back(id);
    }
    return rows;
}

} // namespace

void StammPage::masterSelectionChanged()
{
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
    if (!m_tab || m_masterModel->isRefreshing() || m_tab->mode() != StammTab::Mode::Edit)
        return;
    const QModelIndex current = m_master->currentIndex();
    if (!current.isValid())
        return;
    const store::RowId id = m_masterModel->rowId(current.row());
    if (id >= 0 && !m_tab->moveTo(id)) {
        const int back = m_masterModel->currentRow();
        QTimer::singleShot(0, this, [this, back] {
            if (back >= 0 && back < m_masterModel->rowCount())
                m_master->setCurrentIndex(m_masterModel->index(back, m_master->currentIndex().column()));
        });
    }
}

} // namespace entry::ui
