/*
 * Builds the Klassen page in three stacked parts: the regatta header edits, a sorted class grid
 * with its navigator buttons, and the class editor. It keeps all three in step with a KlassenTab.
 * Widgets send user typing, picks, toggles and field exits to the tab, which answers through
 * formChanged, headerChanged and focusRequested, after which showHeader and showForm copy the
 * tab's values back into the widgets. While those methods or showCurrentRow write into widgets,
 * m_showing is set so the signal handlers do not echo the programmatic change back to the tab. The
 * grid reads the Klassen view through ViewTableModel behind a ClassSortModel, so grid rows are
 * mapped to source rows before they reach the tab.
 */
#include "KlassenPage.h"

#include "FieldEvents.h"
#include "entry/ClassCodes.h"
#include "entry/ViewTableModel.h"
#include "platform/Numbers.h"
#include "store/DataModule.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/PageGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::addCaptioned;
using workspace::ui::addNavRow;
using workspace::ui::chainTabOrder;
using workspace::ui::EnterMovesOn;
using workspace::ui::makeLineEdit;
using workspace::ui::makeNavButton;
using workspace::ui::setUpRowGrid;

namespace {

using Header = KlassenTab::HeaderField;

// Sorts numbers as numbers ("2" before "10", "1,25" before "1,5"), everything else as text.
class ClassSortModel : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // Parses both cells, and only when both are numbers is the comparison numeric; a mixed pair
    // such as "2" and "abc" falls back to locale-aware text order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString a = left.data().toString();
        const QString b = right.data().toString();
        const auto x = platform::numbers::parseDecimal(a);
        const auto y = platform::numbers::parseDecimal(b);
        if (x && y)
            return *x < *y;
        return QString::localeAwareCompare(a, b) < 0;
    }
};

// Lists the grid columns as field name, caption and an optional formatter; an empty formatter
// leaves the stored value as it is. The grid shows them in this order, and column 0, KlNr, is the
// initial sort key.
std::vector<ViewTableModel::Column> classColumns()
{
    // Shows "x" only for the value 1; 0, any other number or a null cell gives an empty cell.
    const auto cross = [](const QVariant& v) { return v.toInt() == 1 ? QStringLiteral("x") : QString(); };
    // A missing value stays an empty cell instead of showing zero; a present value such as 1.5 is
    // shown with two decimals.
    const auto factor = [](const QVariant& v) {
        return v.isValid() ? platform::numbers::formatFixed(v.toDouble(), 2) : QString();
    };
    return {
        {QStringLiteral("KlNr"), QStringLiteral("KlNr"), {}},
        {QStringLiteral("KlName"), QStringLiteral("Klassen-Name"), {}},
        {QStringLiteral("W_Art"), QStringLiteral("Wertungs-Art"), {}},
        {QStringLiteral("E_Art"), QStringLiteral("Ergebnis-Art"), {}},
        {QStringLiteral("Pkt_System"), QStringLiteral("Pkt-Syst"), {}},
        {QStringLiteral("RL_Wert"), QStringLiteral("RL-W"), {}},
        {QStringLiteral("Q_Fakt"), QStringLiteral("RL-F"), factor},
        {QStringLiteral("Msch_St"), QStringLiteral("Msch"), {}},
        {QStringLiteral("Jahrgang"), QStringLiteral("Jahrg"), {}},
        {QStringLiteral("Kl_Art"), QStringLiteral("Pri/Sek"), {}},
        {QStringLiteral("ReserveS"), QStringLiteral("Team-W"), cross},
        {QStringLiteral("GR_Wert"), QStringLiteral("GR-W"), {}},
        {QStringLiteral("ReserveB"), QStringLiteral("MO-F"), {}},
        {QStringLiteral("Anz_Segler"), QStringLiteral("Segler"), {}},
    };
}

// The object name matters: focusControl finds controls by it.
QCheckBox* makeCheck(const QString& objectName)
{
    auto* box = new QCheckBox;
    box->setObjectName(objectName);
    return box;
}

QComboBox* makeCombo(const QString& objectName, const QStringList& items)
{
    auto* combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->addItems(items);
    return combo;
}

// QLineEdit::setText moves the cursor to the end and clears the modified flag, so an unchanged
// text is left alone to keep the user's cursor position and flag.
void setTextKeepingCursor(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// m_tab is a QPointer, so every handler below checks it before use in case the tab is destroyed
// before the page.
KlassenPage::KlassenPage(KlassenTab& tab, store::DataModule& dm, QWidget* parent)
    : QWidget(parent)
    , m_tab(&tab)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TSheetKlassenPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // All three parts must exist before chainTabOrder, which takes widgets from each of them; this
    // order is also their top-to-bottom order in the layout.
    buildHeader(layout);
    buildGrid(layout);
    buildEditor(layout);

    // Tab order runs header, editor, navigator buttons and finally the grid, although on screen
    // the grid sits between header and editor.
    chainTabOrder({m_regName, m_regDatum, m_wfLeiter, m_schiedsr, m_klNr,   m_klName, m_wArt,  m_eArt,
                   m_pSyst,   m_msch,     m_priSek,   m_rlWert,   m_qFakt,  m_jahrg,  m_teamW, m_grWert,
                   m_meister, m_post,     m_insert,   m_delete,   m_cancel, m_grid});
    EnterMovesOn::install(this);

    connect(&tab, &KlassenTab::formChanged, this, &KlassenPage::showForm);
    connect(&tab, &KlassenTab::headerChanged, this, &KlassenPage::showHeader);
    connect(&tab, &KlassenTab::focusRequested, this, [this](const QString& control, bool selectAll) {
        // After the field that is being left has finished losing the focus.
        QMetaObject::invokeMethod(
            this, [this, control, selectAll] { focusControl(control, selectAll); }, Qt::QueuedConnection);
    });
    // Fills the widgets once with the tab's current state, since the signals connected above only
    // report later changes.
    showHeader();
    showForm();
}

void KlassenPage::buildHeader(QVBoxLayout* layout)
{
    auto* box = new QGroupBox(QStringLiteral("Regatta"));
    box->setObjectName(QStringLiteral("GroupRegatta"));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    m_regName = makeLineEdit(QStringLiteral("EdRegName"), 0);
    m_regDatum = makeLineEdit(QStringLiteral("EdRegDatum"), 0, 22);
    m_wfLeiter = makeLineEdit(QStringLiteral("EdWfLtr"), 0);
    m_schiedsr = makeLineEdit(QStringLiteral("EdSchRichter"), 0);
    addCaptioned(grid, 0, 0, QStringLiteral("Name der &Veranstaltung"), m_regName);
    addCaptioned(grid, 0, 1, QStringLiteral("D&atum"), m_regDatum);
    addCaptioned(grid, 2, 0, QStringLiteral("&Wettfahrt-Leiter"), m_wfLeiter);
    m_schiedsrLabel = addCaptioned(grid, 2, 1, QStringLiteral("&Obmann des Schiedsgerichts"), m_schiedsr);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    layout->addWidget(box);

    // Each header edit is tied to its header field and to the Regatta column name whose width
    // limits its length.
    const std::tuple<QLineEdit*, Header, const char*> fields[] = {{m_regName, Header::RegName, "RegName"},
                                                                  {m_regDatum, Header::RegDatum, "RegDatum"},
                                                                  {m_wfLeiter, Header::WfLeiter, "WfLeiter"},
                                                                  {m_schiedsr, Header::SchiedsrName, "SchiedsrName"}};
    const store::TableDef& def = m_dm.Regatta().def();
    for (const auto& [edit, field, name] : fields) {
        const Header f = field;
        // The length limit comes from the Regatta table definition, looked up by the column name
        // in the tuple.
        edit->setMaxLength(def.fields[static_cast<size_t>(def.fieldIndex(QString::fromLatin1(name)))].width);
        // textEdited fires only for user typing, not for setText in showHeader, so refilling a
        // field never writes back to the tab.
        connect(edit, &QLineEdit::textEdited, this, [this, f](const QString& text) {
            if (m_tab)
                m_tab->setHeaderText(f, text);
        });
        // The tab is told which header field was left, separately from the per-keystroke text
        // updates.
        FieldEvents::onExit(edit, [this, f] {
            if (m_tab)
                m_tab->headerExit(f);
        });
    }
}

void KlassenPage::buildGrid(QVBoxLayout* layout)
{
    // The model reads the Klassen view directly and the proxy in front sorts it, so view row
    // numbers and grid row numbers differ.
    m_model = new ViewTableModel(m_dm.Klassen(), classColumns(), this);
    m_sorted = new ClassSortModel(this);
    m_sorted->setSourceModel(m_model);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("tvGridKl"));
    m_grid->setModel(m_sorted);
    setUpRowGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSortingEnabled(true);
    m_grid->sortByColumn(0, Qt::AscendingOrder);
    // The indicator would widen every column; the grid must fit the smallest screen.
    m_grid->horizontalHeader()->setSortIndicatorShown(false);
    layout->addWidget(m_grid, 1);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Ignored while showCurrentRow moves the selection itself, while the model
                // refreshes, and for an invalid index, so only a user's row change selects a class
                // in the tab.
                if (m_showing || !m_tab || !current.isValid() || m_model->isRefreshing())
                    return;
                // The tab works in source rows, hence the mapping back through the proxy.
                m_tab->selectRow(m_sorted->mapToSource(current).row());
            });
    // After each refresh the grid selection is set again to the model's current row and the editor
    // is refilled.
    connect(m_model, &ViewTableModel::refreshed, this, &KlassenPage::showCurrentRow);

    m_insert = makeNavButton(QStringLiteral("NavKlInsert"), QStringLiteral("Neue Klasse"),
                             QStringLiteral("Eine neue Klasse anlegen (Einfg)"));
    m_delete = makeNavButton(QStringLiteral("NavKlDelete"), QStringLiteral("Klasse löschen"),
                             QStringLiteral("Die gewählte Klasse löschen"));
    m_post = makeNavButton(QStringLiteral("NavKlPost"), QStringLiteral("Speichern"),
                           QStringLiteral("Die Klasse speichern (Strg+Eingabe)"));
    m_cancel = makeNavButton(QStringLiteral("NavKlCancel"), QStringLiteral("Abbrechen"),
                             QStringLiteral("Die Änderungen der Klasse verwerfen"));
    addNavRow(layout, {m_insert, m_delete, m_post, m_cancel});

    connect(m_insert, &QPushButton::clicked, this, &KlassenPage::insertClass);
    connect(m_post, &QPushButton::clicked, this, &KlassenPage::postClass);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->deleteClass();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->cancelClass();
    });
    auto* insertKey = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    // Active only while focus is inside this page, so the same key on other pages does not insert
    // a class here.
    insertKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insertKey, &QShortcut::activated, this, &KlassenPage::insertClass);
    auto* postKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    postKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(postKey, &QShortcut::activated, this, &KlassenPage::postClass);
}

void KlassenPage::buildEditor(QVBoxLayout* layout)
{
    auto* box = new QGroupBox(QStringLiteral("Wertungs-Klasse"));
    box->setObjectName(QStringLiteral("GroupKlasse"));
    m_editor = box;
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);

    m_klNr = makeLineEdit(QStringLiteral("EdKlNr"), 2, 4);
    m_klName = makeLineEdit(QStringLiteral("EdKlName"), 25);
    // Wide enough for about 25 'x' characters of the field's font.
    m_klName->setMinimumWidth(m_klName->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 25);
    // These two combos pass the picked index to the tab, while m_pSyst and m_priSek pass the item
    // text instead.
    m_wArt = makeCombo(QStringLiteral("Combo_WArt"), classcodes::scoringTypes());
    m_eArt = makeCombo(QStringLiteral("Combo_EArt"), classcodes::resultTypes());
    m_pSyst = makeCombo(QStringLiteral("ComboPSyst"), classcodes::pointSystems());
    m_rlWert = makeCheck(QStringLiteral("CheckEditRLWert"));
    m_qFakt = makeLineEdit(QStringLiteral("EdQFakt"), 4, 5);
    m_msch = new QSpinBox;
    m_msch->setObjectName(QStringLiteral("ComboMsch"));
    // Crew count 1 to 6; a value from showForm outside this range is clamped by QSpinBox.
    m_msch->setRange(1, 6);
    m_jahrg = makeCheck(QStringLiteral("CheckEditJahrg"));
    m_priSek = makeCombo(QStringLiteral("ComboPriSek"), {QStringLiteral("P"), QStringLiteral("S")});
    m_teamW = makeCheck(QStringLiteral("CheckEditTeamW"));
    m_grWert = makeCheck(QStringLiteral("CheckEditGRWert"));
    m_meister = makeCheck(QStringLiteral("CheckEditMeister"));

    addCaptioned(grid, 0, 0, QStringLiteral("&KlNr"), m_klNr);
    addCaptioned(grid, 0, 1, QStringLiteral("Klassen-&Name"), m_klName);
    addCaptioned(grid, 0, 2, QStringLiteral("W&ertungs-Art"), m_wArt);
    addCaptioned(grid, 0, 3, QStringLiteral("Er&gebnis-Art"), m_eArt);
    addCaptioned(grid, 0, 4, QStringLiteral("&Pkt-Syst"), m_pSyst);
    grid->setColumnStretch(1, 1);

    auto* second = new QGridLayout;
    second->setVerticalSpacing(2);
    addCaptioned(second, 0, 0, QStringLiteral("&Msch"), m_msch);
    addCaptioned(second, 0, 1, QStringLiteral("P / &S"), m_priSek);
    addCaptioned(second, 0, 2, QStringLiteral("&RL-W"), m_rlWert);
    addCaptioned(second, 0, 3, QStringLiteral("RL-&F"), m_qFakt);
    addCaptioned(second, 0, 4, QStringLiteral("&Jahrg"), m_jahrg);
    addCaptioned(second, 0, 5, QStringLiteral("&Team-W"), m_teamW);
    addCaptioned(second, 0, 6, QStringLiteral("GR-&W"), m_grWert);
    addCaptioned(second, 0, 7, QStringLiteral("M&O-F"), m_meister);
    second->setHorizontalSpacing(14);
    second->setColumnStretch(8, 1);
    grid->addLayout(second, 2, 0, 1, 5);
    layout->addWidget(box);

    connect(m_klNr, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_tab)
            m_tab->EdKlNrChange(t);
    });
    FieldEvents::onExit(m_klNr, [this] {
        // On the way to "Abbrechen" the number is not checked: the edit is given up anyway.
        if (m_tab && QApplication::focusWidget() != m_cancel)
            m_tab->EdKlNrExit();
    });
    connect(m_klName, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_tab)
            m_tab->EdKlNameChange(t);
    });
    // A name ending with a blank reaches the class with the next character, or when it is left.
    FieldEvents::onExit(m_klName, [this] {
        // Only a user-changed name is sent, and only while the class is being edited; trimming
        // drops trailing blanks, so "Opti " is sent as "Opti".
        if (m_tab && m_klName->isModified() && m_tab->isEditing())
            m_tab->EdKlNameChange(m_klName->text().trimmed());
        // Cleared even when nothing was sent, so a later exit without new typing sends nothing.
        m_klName->setModified(false);
    });
    // Connects a combo's user pick to a tab handler; activated fires only for user picks, and the
    // m_showing check is a second guard.
    const auto onCombo = [this](QComboBox* combo, auto handler) {
        connect(combo, &QComboBox::activated, this, [this, handler](int position) {
            if (m_tab && !m_showing)
                handler(*m_tab, position);
        });
    };
    onCombo(m_wArt, [](KlassenTab& t, int p) { t.Combo_WArtChange(p); });
    onCombo(m_eArt, [](KlassenTab& t, int p) { t.Combo_EArtChange(p); });
    onCombo(m_pSyst, [this](KlassenTab& t, int p) { t.ComboPSystChange(m_pSyst->itemText(p)); });
    onCombo(m_priSek, [this](KlassenTab& t, int p) { t.ComboPriSekChange(m_priSek->itemText(p)); });
    // valueChanged also fires for showForm's setValue, so the m_showing check is what keeps a
    // refill from calling the tab.
    connect(m_msch, &QSpinBox::valueChanged, this, [this](int crew) {
        if (m_tab && !m_showing)
            m_tab->ComboMschChange(crew);
    });
    // toggled also fires on setChecked, so checks are guarded by m_showing like the spin box; the
    // handler is a KlassenTab member called on the current tab.
    const auto onCheck = [this](QCheckBox* check, void (KlassenTab::*handler)(bool)) {
        connect(check, &QCheckBox::toggled, this, [this, handler](bool on) {
            if (m_tab && !m_showing)
                (m_tab->*handler)(on);
        });
    };
    onCheck(m_rlWert, &KlassenTab::CheckEditRLWertClick);
    onCheck(m_jahrg, &KlassenTab::CheckEditJahrgClick);
    onCheck(m_teamW, &KlassenTab::CheckEditTeamWClick);
    onCheck(m_grWert, &KlassenTab::CheckEditGRWertClick);
    onCheck(m_meister, &KlassenTab::CheckEditMeisterClick);
    FieldEvents::onExit(m_qFakt, [this] {
        // Only typed text goes to the tab; clearing the flag first means a later exit with no new
        // typing sends nothing.
        if (m_tab && m_qFakt->isModified()) {
            m_qFakt->setModified(false);
            m_tab->EdQFaktExit(m_qFakt->text());
        }
    });
}

void KlassenPage::showHeader()
{
    if (!m_tab)
        return;
    // Header edits are enabled only while the Regatta view is active, but their texts are still
    // refreshed when disabled.
    const bool open = m_dm.Regatta().isActive();
    for (QLineEdit* e : {m_regName, m_regDatum, m_wfLeiter, m_schiedsr})
        e->setEnabled(open);
    setTextKeepingCursor(m_regName, m_tab->headerText(Header::RegName));
    setTextKeepingCursor(m_regDatum, m_tab->headerText(Header::RegDatum));
    setTextKeepingCursor(m_wfLeiter, m_tab->headerText(Header::WfLeiter));
    setTextKeepingCursor(m_schiedsr, m_tab->headerText(Header::SchiedsrName));
    // The referee field and its caption are shown or hidden together.
    const bool referee = m_tab->refereeVisible();
    m_schiedsr->setVisible(referee);
    m_schiedsrLabel->setVisible(referee);
}

void KlassenPage::showForm()
{
    if (!m_tab)
        return;
    // Set for the whole refill so the toggled and valueChanged signals from the setters below are
    // not sent back to the tab.
    m_showing = true;
    const store::View& k = m_dm.Klassen();
    const bool open = k.isActive();
    // A class is shown when the view is open and either being edited or positioned on a row;
    // delete follows the same rule, while save and cancel need an edit in progress.
    const bool hasClass = open && (k.isEditing() || k.hasCurrent());
    m_editor->setEnabled(hasClass);
    m_insert->setEnabled(open);
    m_delete->setEnabled(hasClass);
    m_post->setEnabled(open && k.isEditing());
    m_cancel->setEnabled(open && k.isEditing());
    m_grid->setEnabled(open);

    const KlassenTab::Form f = m_tab->form();
    // A field the user is typing in keeps its text until it is left.
    if (!(m_klNr->hasFocus() && m_klNr->isModified()))
        setTextKeepingCursor(m_klNr, f.klNr);
    if (!(m_klName->hasFocus() && m_klName->isModified()))
        setTextKeepingCursor(m_klName, f.klName);
    if (!(m_qFakt->hasFocus() && m_qFakt->isModified()))
        setTextKeepingCursor(m_qFakt, f.qFakt);
    m_wArt->setCurrentIndex(f.wArt);
    m_eArt->setCurrentIndex(f.eArt);
    // findText gives -1 for a value not in the list, which QComboBox shows as no selection.
    m_pSyst->setCurrentIndex(m_pSyst->findText(f.pSyst));
    m_rlWert->setChecked(f.rlWert);
    m_msch->setValue(f.msch);
    m_jahrg->setChecked(f.jahrg);
    m_priSek->setCurrentIndex(m_priSek->findText(f.priSek));
    m_teamW->setChecked(f.teamW);
    m_grWert->setChecked(f.grWert);
    m_meister->setChecked(f.meister);
    m_showing = false;
}

void KlassenPage::showCurrentRow()
{
    // Keeps the grid's currentRowChanged handler from sending this programmatic move back to the
    // tab.
    m_showing = true;
    const int row = m_model->currentRow();
    // With no current row (-1) the grid selection is left as it is.
    if (row >= 0) {
        // The model counts source rows, so the row is mapped into the sorted proxy before it is
        // selected.
        const QModelIndex index = m_sorted->mapFromSource(m_model->index(row, 0));
        m_grid->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(index);
    }
    m_showing = false;
    // Called after m_showing is cleared, since showForm sets and clears the flag itself.
    showForm();
}

void KlassenPage::focusControl(const QString& name, bool selectAll)
{
    // Controls are found by object name, so "EdKlNr" finds m_klNr. An unknown name, a hidden field
    // such as the referee edit, or a disabled control is left alone.
    auto* control = findChild<QWidget*>(name);
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && selectAll)
        edit->selectAll();
}

void KlassenPage::leaveFocusedField()
{
    FieldEvents::runFocusedExit(this);
}

void KlassenPage::insertClass()
{
    if (!m_tab)
        return;
    // The focused field's exit runs first, so its pending text reaches the tab before the new
    // class replaces the form.
    leaveFocusedField();
    // Focus goes to the number field with its text selected only when the tab reports the insert
    // succeeded.
    if (m_tab->insertClass())
        focusControl(QStringLiteral("EdKlNr"), true);
}

void KlassenPage::postClass()
{
    if (!m_tab)
        return;
    leaveFocusedField();
    // Nothing is saved unless the tab is editing; after a successful save, focus returns to the
    // grid.
    if (m_tab->isEditing() && m_tab->postClass())
        m_grid->setFocus(Qt::OtherFocusReason);
}

} // namespace entry::ui
