/*
 * Builds the Finale page's widgets and binds them to a FinaleTab presenter. User actions are
 * forwarded as presenter calls: the plan box, the three buttons, the fleet box, each parameter
 * edit's value change and each edit's focus-out. The presenter's changed signal drives refresh,
 * which writes values and enabled states back. addEdit registers the parameter edits in m_edits
 * and m_labels, keyed by FinalEdit, and refresh, eventFilter and the focusEdit handler all walk
 * those maps. Two flags stop loops: m_refreshing holds back editChange while refresh sets values,
 * and m_leaving keeps a nested focus-out from calling editExit again.
 */
#include "FinalePage.h"

#include "scoring/FinaleTab.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/PageGrid.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace scoring::ui {

using scoring::FinalEdit;
using scoring::FinaleTab;

namespace {

QSpinBox* spin(int from, int to, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(from, to);
    box->setAlignment(Qt::AlignRight);
    // The width fits four digits plus 40 pixels for the arrows and margins.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
    return box;
}

// Reads either kind of spin box as a double, so that refresh can compare a box with its parameter
// value whatever its class. Any box that is not a QDoubleSpinBox is taken to be a QSpinBox.
double valueOf(const QAbstractSpinBox* box)
{
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(box))
        return d->value();
    return static_cast<const QSpinBox*>(box)->value();
}

} // namespace

FinalePage::FinalePage(FinaleTab& presenter, QWidget* parent)
    : QWidget(parent)
    , m_p(presenter)
{
    setObjectName(QStringLiteral("TSheetMO_F"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    m_CbFinalParam = new QCheckBox(QStringLiteral("Soll die nächste Wettfahrt als Finale gesegelt werden?"), this);
    m_CbFinalParam->setObjectName(QStringLiteral("CbFinalParam"));
    QFont bold = m_CbFinalParam->font();
    bold.setBold(true);
    m_CbFinalParam->setFont(bold);
    workspace::ui::setHint(m_CbFinalParam, QStringLiteral("Ankreuzen, um das Finale zu planen; Kreuz entfernen, um die "
                                                          "Planung rückgängig zu machen."));
    layout->addWidget(m_CbFinalParam);

    auto* top = new QHBoxLayout;
    // The parameter box takes the spare width, and the button column keeps its own width.
    top->addWidget(buildParameters(), 1);
    top->addWidget(buildSide());
    layout->addLayout(top);

    // The heading of the grid shares its row with the fleet-final box, which keeps the page
    // within a screen of 1024 pixels.
    auto* headingRow = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Bisheriges Ergebnis der Meisterschaft "), this);
    heading->setFont(bold);
    headingRow->addWidget(heading);
    headingRow->addStretch(1);
    m_ChBoxFinalFlotte = new QCheckBox(QStringLiteral("Das Flottenfinale wurde  n i c h t  durchgeführt !"), this);
    m_ChBoxFinalFlotte->setObjectName(QStringLiteral("ChBoxFinalFlotte"));
    workspace::ui::setHint(m_ChBoxFinalFlotte, QStringLiteral("Ankreuzen, wenn das Flottenfinale nicht gesegelt wurde: "
                                                              "jedes Boot der Flotte erhält 20 Punkte."));
    headingRow->addWidget(m_ChBoxFinalFlotte);
    layout->addLayout(headingRow);
    m_tvGridSeMei = new QTableView(this);
    workspace::ui::measureRowsInView(m_tvGridSeMei->horizontalHeader());
    m_tvGridSeMei->setObjectName(QStringLiteral("tvGridSeMei"));
    // The table shows the presenter's grid model directly, and editing is switched off.
    m_tvGridSeMei->setModel(&m_p.grid());
    m_tvGridSeMei->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tvGridSeMei->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tvGridSeMei->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tvGridSeMei->verticalHeader()->hide();
    // Rows are the font height plus 6 pixels.
    m_tvGridSeMei->verticalHeader()->setDefaultSectionSize(m_tvGridSeMei->fontMetrics().height() + 6);
    m_tvGridSeMei->horizontalHeader()->setSectionsClickable(true);
    m_tvGridSeMei->horizontalHeader()->setSortIndicatorShown(true);
    m_tvGridSeMei->horizontalHeader()->setHighlightSections(false);
    // A click on a caption sorts by it; a second click turns the order round.
    connect(m_tvGridSeMei->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // again is true only when the clicked column is already the sort column in ascending
        // order; that click sorts descending, and any other click sorts ascending. Clicking column
        // 2 three times gives ascending, descending, then ascending.
        const bool again = m_p.grid().sortColumn() == column && m_p.grid().sortOrder() == Qt::AscendingOrder;
        m_p.grid().sort(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(&m_p.grid(), &QAbstractItemModel::modelReset, this, [this] {
        // After every reset, the header's sort indicator is taken from the model, whatever caused
        // the reset.
        m_tvGridSeMei->horizontalHeader()->setSortIndicator(m_p.grid().sortColumn(), m_p.grid().sortOrder());
        m_tvGridSeMei->resizeColumnsToContents();
        // The names take what room is left; the class columns stay narrow.
        m_tvGridSeMei->horizontalHeader()->setSectionResizeMode(scoring::FinaleGridModel::Name, QHeaderView::Stretch);
    });
    layout->addWidget(m_tvGridSeMei, 1);

    // These connections need the buttons that buildSide created above; if they were made before
    // buildSide, the senders would still be null.
    connect(m_CbFinalParam, &QCheckBox::clicked, this, [this](bool checked) { m_p.CbFinalParamClick(checked); });
    connect(m_BtnFinalUebernehmen, &QPushButton::clicked, this, [this] { m_p.BtnFinalUebernehmenClick(); });
    connect(m_BtnFinalAbbr, &QPushButton::clicked, this, [this] { m_p.BtnFinalAbbrClick(); });
    connect(m_BtnFinalHilfe, &QPushButton::clicked, this, [this] { m_p.BtnFinalHilfeClick(); });
    connect(m_ChBoxFinalFlotte, &QCheckBox::clicked, this,
            [this](bool checked) { m_p.ChBoxFinalFlotteClick(checked); });
    connect(&m_p, &FinaleTab::changed, this, &FinalePage::refresh);
    // The presenter names an edit by its object name, which addEdit set from finalEditName. The
    // matching box gets the focus with its text selected, ready to be typed over. A name that
    // matches no box does nothing.
    connect(&m_p, &FinaleTab::focusEdit, this, [this](const QString& name) {
        for (QAbstractSpinBox* box : std::as_const(m_edits))
            if (box->objectName() == name) {
                box->setFocus();
                box->selectAll();
            }
    });
    // Fills the widgets once from the presenter before any changed signal arrives.
    refresh();
}

void FinalePage::addEdit(QGridLayout* grid, int row, int column, FinalEdit edit, const QString& caption,
                         QAbstractSpinBox* box)
{
    // This name is the one the focusEdit handler matches against.
    box->setObjectName(scoring::finalEditName(edit));
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
    // Registers the box and its label under the edit. A second call with the same edit would
    // replace the earlier entries in both maps.
    m_edits.insert(edit, box);
    m_labels.insert(edit, label);
    // The page watches this box's events, so that leaving the box reaches editExit through
    // eventFilter.
    box->installEventFilter(this);
    // The two spin box classes have differently typed valueChanged signals, so each class gets its
    // own connection. Both forward the new value unless refresh is the one setting it.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box))
        connect(d, &QDoubleSpinBox::valueChanged, this, [this, edit](double v) {
            if (!m_refreshing)
                m_p.editChange(edit, v);
        });
    else
        connect(static_cast<QSpinBox*>(box), &QSpinBox::valueChanged, this, [this, edit](int v) {
            if (!m_refreshing)
                m_p.editChange(edit, v);
        });
}

QWidget* FinalePage::buildParameters()
{
    auto* box = new QGroupBox(QStringLiteral(" Parameter für das Finale "), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    auto* multiplier = new QDoubleSpinBox(box);
    // The German locale makes the decimal separator a comma, so the arrows step through 1,0, 1,5
    // and 2,0.
    multiplier->setLocale(QLocale(QLocale::German, QLocale::Germany));
    multiplier->setRange(1.0, 2.0);
    multiplier->setSingleStep(0.5);
    multiplier->setDecimals(1);
    multiplier->setAlignment(Qt::AlignRight);
    multiplier->setFixedWidth(multiplier->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
    addEdit(grid, 0, 0, FinalEdit::Race, QStringLiteral("Wettfahrt-Nr. für das Finale"), spin(0, 15, box));
    addEdit(grid, 1, 0, FinalEdit::Boats, QStringLiteral("Boote für das Finale"), spin(2, 99, box));
    addEdit(grid, 2, 0, FinalEdit::Multiplier, QStringLiteral("Multiplikator für Punkte der Finalwettfahrt"),
            multiplier);
    // The class edits take two digits, so that a number above 15 is answered with a message.
    addEdit(grid, 3, 0, FinalEdit::FinalClass, QStringLiteral("Primärklassen-Nr. für das Finale"), spin(0, 99, box));
    // Row 4 is skipped. It remains an 8-pixel gap, set below, between the class rows and the
    // overall row.
    addEdit(grid, 5, 0, FinalEdit::Overall, QStringLiteral("Sekundärklassen-Nr. für Gesamtergebnis"), spin(0, 99, box));
    // The second set starts at column 3; addEdit puts its labels there and its boxes in column 4,
    // leaving column 2 as the gap.
    addEdit(grid, 0, 3, FinalEdit::Groups, QStringLiteral("Anzahl Gruppen für das Flottenfinale"), spin(1, 3, box));
    addEdit(grid, 1, 3, FinalEdit::Fleet1, QStringLiteral("Primärklassen-Nr. für Flotten-Gruppe 1"), spin(0, 99, box));
    addEdit(grid, 2, 3, FinalEdit::Fleet2, QStringLiteral("Primärklassen-Nr. für Flotten-Gruppe 2"), spin(0, 99, box));
    addEdit(grid, 3, 3, FinalEdit::Fleet3, QStringLiteral("Primärklassen-Nr. für Flotten-Gruppe 3"), spin(0, 99, box));
    addEdit(grid, 5, 3, FinalEdit::FleetOverall, QStringLiteral("Sekundärklassen-Nr. für Flotten-Gesamtergebnis"),
            spin(0, 99, box));
    // The two columns of edits keep their labels close; the room between them grows.
    grid->setRowMinimumHeight(4, 8);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(2, 1);
    return box;
}

QWidget* FinalePage::buildSide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 6, 0, 0);
    m_BtnFinalUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), side);
    m_BtnFinalUebernehmen->setObjectName(QStringLiteral("BtnFinalUebernehmen"));
    workspace::ui::setHint(m_BtnFinalUebernehmen,
                           QStringLiteral("Parameter speichern und die Boote den Klassen des Finales zuordnen."));
    m_BtnFinalAbbr = new QPushButton(QStringLiteral("Zurücksetzen"), side);
    m_BtnFinalAbbr->setObjectName(QStringLiteral("BtnFinalAbbr"));
    workspace::ui::setHint(m_BtnFinalAbbr, QStringLiteral("Die Planung des Finales rückgängig machen."));
    m_BtnFinalHilfe = new QPushButton(QStringLiteral("Hilfe"), side);
    m_BtnFinalHilfe->setObjectName(QStringLiteral("BtnFinalHilfe"));
    for (QPushButton* b : {m_BtnFinalUebernehmen, m_BtnFinalAbbr, m_BtnFinalHilfe}) {
        // The three buttons share one minimum width of 120 pixels.
        b->setMinimumWidth(120);
        column->addWidget(b);
    }
    column->addStretch(1);
    return side;
}

// Turns a focus-out of a registered edit into editExit for its FinalEdit. interpretText runs
// first, so a changed typed value can already have reached editChange through valueChanged.
bool FinalePage::eventFilter(QObject* watched, QEvent* event)
{
    // m_leaving blocks re-entry: if editExit moves the focus, for example through focusEdit, the
    // focus-out that follows does not call editExit a second time.
    if (event->type() == QEvent::FocusOut && !m_leaving) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a menu taking the focus is not leaving the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
                if (it.value() != watched)
                    continue;
                // The typed text counts, also when it was not confirmed.
                it.value()->interpretText();
                m_leaving = true;
                m_p.editExit(it.key());
                m_leaving = false;
                // Each box is registered once, so the search stops at the first match.
                break;
            }
        }
    }
    // The event is always passed on, so the box still handles its own focus-out.
    return QWidget::eventFilter(watched, event);
}

void FinalePage::refresh()
{
    // While this is set, the valueChanged handlers do not call editChange for the values written
    // below.
    m_refreshing = true;
    const scoring::FinalParameters& p = m_p.parameters();
    m_CbFinalParam->setChecked(m_p.planChecked());
    m_CbFinalParam->setEnabled(m_p.planEnabled());
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const FinalEdit edit = it.key();
        QAbstractSpinBox* box = it.value();
        // The value starts from classOf. Race, Boats, Multiplier and Groups take their own
        // parameter fields instead.
        double value = p.classOf(edit);
        if (edit == FinalEdit::Race)
            value = p.finalRace;
        else if (edit == FinalEdit::Boats)
            value = p.finalBoats;
        else if (edit == FinalEdit::Multiplier)
            value = static_cast<double>(p.multiplier);
        else if (edit == FinalEdit::Groups)
            value = p.fleetGroups;
        // A box is written only when its value differs, so a box that already matches is left
        // untouched.
        if (valueOf(box) != value) {
            if (auto* d = qobject_cast<QDoubleSpinBox*>(box))
                d->setValue(value);
            else
                static_cast<QSpinBox*>(box)->setValue(static_cast<int>(value));
        }
        box->setEnabled(m_p.editEnabled(edit));
        // The label follows its box's enabled state.
        m_labels.value(edit)->setEnabled(m_p.editEnabled(edit));
    }
    m_BtnFinalUebernehmen->setEnabled(m_p.takeOverEnabled());
    m_BtnFinalAbbr->setEnabled(m_p.resetEnabled());
    // Hilfe is the only control the presenter does not enable or disable.
    m_BtnFinalHilfe->setEnabled(true);
    m_ChBoxFinalFlotte->setChecked(m_p.fleetBoxChecked());
    m_ChBoxFinalFlotte->setEnabled(m_p.fleetBoxEnabled());
    m_refreshing = false;
}

} // namespace scoring::ui
