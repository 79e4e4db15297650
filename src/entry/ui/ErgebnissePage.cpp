/*
 * Builds the Ergebnisse tab as a view over ErgebnisseTab: the class and race choice row with its
 * mode and delete buttons, the results grid, and the result panel below it. User edits and clicks
 * are passed to the tab's handlers. The tab's changed signal runs show(), which copies text,
 * visibility and enabled state back into the widgets. While show() runs, m_showing keeps the
 * widgets' own signals from echoing into the tab. Focus and multi-class requests are queued until
 * the current event is done, every pick list goes through m_choose, and the finish-order window
 * follows the page while it is visible and is hidden with it.
 */
#include "ErgebnissePage.h"

#include "FieldEvents.h"
#include "FinishOrderWindow.h"
#include "WindowActions.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/MultiClassWindow.h"
#include "workspace/ui/PageGrid.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::addCaptioned;
using workspace::ui::chainTabOrder;
using workspace::ui::EnterMovesOn;
using workspace::ui::makeLineEdit;
using workspace::ui::MultiClassWindow;
using workspace::ui::setUpRowGrid;

namespace {

// QLineEdit::setText moves the cursor to the end, so identical text is left alone to keep the
// cursor where the user is typing.
void setTextKeepingCursor(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

QToolButton* makeToolButton(const QString& objectName, const QString& text, const QString& hint)
{
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

ErgebnissePage::ErgebnissePage(ErgebnisseTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_tab(&tab)
    , m_choose(showPickList)
{
    setObjectName(QStringLiteral("TSheetErgebnissePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildChoice(layout);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("tvGridErg"));
    m_grid->setModel(&tab.gridModel());
    setUpRowGrid(m_grid);
    layout->addWidget(m_grid, 1);
    buildPanel(layout);
    // The finish-order window is a child of the page, so findChild in focusControl can reach its
    // controls as well.
    m_window = new FinishOrderWindow(tab, this);

    // The start-time field is left out of the tab order because it is read-only and takes no
    // focus.
    chainTabOrder(
        {m_klNr, m_wfNr, m_search, m_rank, m_code, m_points, m_zfp, m_finish, m_indStart, m_post, m_cancel, m_grid});
    EnterMovesOn::install(this);

    // Only row changes the user makes reach the tab. Changes made by show() or showCurrentRow
    // (m_showing is set) and changes during a model refresh are ignored, so setting the current
    // row in code does not select again.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_showing && m_tab && current.isValid() && !m_tab->gridModel().isRefreshing())
                    m_tab->selectRow(current.row());
            });
    // A refresh can reset the view's current index, so the model's current row is set on the grid
    // again afterwards.
    connect(&tab.gridModel(), &ViewTableModel::refreshed, this, &ErgebnissePage::showCurrentRow);
    // The section index is used as an index into the model's columns. The focused field runs its
    // exit handler first, so a pending edit is taken before the sort.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_tab)
            return;
        leaveFocusedField();
        m_tab->sortByColumn(m_tab->gridModel().columns().at(static_cast<size_t>(section)).field);
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { openCodePickList(); });
    connect(&tab, &ErgebnisseTab::changed, this, &ErgebnissePage::show);
    // Queued, so the focus moves only after the event that led to the request has finished, and
    // nothing in that event takes the focus back.
    connect(&tab, &ErgebnisseTab::focusRequested, this, [this](const QString& control) {
        QMetaObject::invokeMethod(
            this, [this, control] { focusControl(control); }, Qt::QueuedConnection);
    });
    connect(&tab, &ErgebnisseTab::multiClassRequested, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { openMultiClass(); }, Qt::QueuedConnection);
    });
    connect(&tab, &ErgebnisseTab::searchPickListRequested, this, &ErgebnissePage::openSearchPickList);
    connect(&tab, &ErgebnisseTab::beep, this, [] { QApplication::beep(); });
    // Fills the widgets from the tab's current state once.
    show();
}

ErgebnissePage::~ErgebnissePage() = default;

void ErgebnissePage::buildChoice(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    m_klNr = makeLineEdit(QStringLiteral("EdEKlNr"), 3, 4);
    m_klName = new QLabel;
    m_klName->setObjectName(QStringLiteral("EdEKlName"));
    // The class-name label is kept at least 24 'x' characters wide.
    m_klName->setMinimumWidth(m_klName->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 24);
    m_wfNr = makeLineEdit(QStringLiteral("EdEWfNr"), 3, 4);
    auto* klLabel = new QLabel(QStringLiteral("&Klasse"));
    klLabel->setBuddy(m_klNr);
    auto* wfLabel = new QLabel(QStringLiteral("&Wettfahrt"));
    wfLabel->setBuddy(m_wfNr);
    row->addWidget(klLabel);
    row->addWidget(m_klNr);
    row->addWidget(m_klName);
    row->addWidget(wfLabel);
    row->addWidget(m_wfNr);
    row->addSpacing(12);
    m_list = makeToolButton(QStringLiteral("TBtnErgListe"), QStringLiteral("Segler&liste"),
                            QStringLiteral("Ergebnisse in der Reihenfolge der Seglerliste eingeben."));
    m_finishOrder = makeToolButton(
        QStringLiteral("TBtnErgZE"), QStringLiteral("Zieleinlau&f"),
        QStringLiteral("Segler ohne Ergebnis erscheinen im Zieleinlauf-Fenster. Durch Klick auf einen Segler erfolgt "
                       "eine automatische Rangzuordnung."));
    // Both buttons are checkable, and show() checks exactly one of them according to
    // finishOrderMode().
    m_list->setCheckable(true);
    m_finishOrder->setCheckable(true);
    m_deleteLast = makeToolButton(QStringLiteral("TBtnErgLeDelete"), QStringLiteral("Le&tztes löschen"),
                                  QStringLiteral("Das letzte eingegebene Ergebnis wird gelöscht, z.B. um es zu "
                                                 "korrigieren."));
    m_deleteAll =
        makeToolButton(QStringLiteral("TBtnErgAllDelete"), QStringLiteral("Alle lösc&hen"),
                       QStringLiteral("Alle Ergebnisse der gewählten Klassen und Wettfahrt werden gelöscht."));
    // Alt keys of their own: the letters of the menus and of the fields below are taken.
    m_dnc = new QPushButton(QStringLiteral("D&NC"));
    m_dnc->setObjectName(QStringLiteral("BtnDNC"));
    m_dnc->setToolTip(QStringLiteral("Alle Segler ohne Ergebnis erhalten \"DNC\"."));
    m_dna = new QPushButton(QStringLiteral("DN&A"));
    m_dna->setObjectName(QStringLiteral("BtnDNA"));
    m_dna->setToolTip(QStringLiteral("Alle Segler ohne Ergebnis erhalten \"DNA\"."));
    for (QWidget* w :
         {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_finishOrder), static_cast<QWidget*>(m_deleteLast),
          static_cast<QWidget*>(m_deleteAll), static_cast<QWidget*>(m_dnc), static_cast<QWidget*>(m_dna)})
        row->addWidget(w);
    row->addStretch(1);
    layout->addLayout(row);

    // textEdited fires only for user input, not for setText in show(), so updates made by show()
    // are not sent back to the tab.
    connect(m_klNr, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_tab)
            m_tab->EdEKlNrChange(text);
    });
    FieldEvents::onExit(m_klNr, [this] {
        if (m_tab)
            m_tab->EdEKlNrExit();
    });
    // A double click on the class number opens the class pick list.
    FieldEvents::onDoubleClick(m_klNr, [this] { openClassPickList(); });
    connect(m_wfNr, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_tab)
            m_tab->EdEWfNrChange(text);
    });
    FieldEvents::onExit(m_wfNr, [this] {
        if (m_tab)
            m_tab->EdEWfNrExit();
    });
    // These buttons go through runCommand, which does nothing when the tab reports the command
    // disabled and otherwise runs the focused field's exit first.
    connect(m_list, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActErgListe")); });
    connect(m_finishOrder, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActErgZE")); });
    connect(m_deleteLast, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActErgLeDelete")); });
    connect(m_deleteAll, &QToolButton::clicked, this, [this] { runCommand(QStringLiteral("ActErgAllDelete")); });
    // DNC and DNA call the tab directly. Their enabled state comes from show() alone: the race
    // must be ready and finishing-order mode must be off.
    connect(m_dnc, &QPushButton::clicked, this, [this] {
        leaveFocusedField();
        if (m_tab)
            m_tab->BtnDNCClick();
    });
    connect(m_dna, &QPushButton::clicked, this, [this] {
        leaveFocusedField();
        if (m_tab)
            m_tab->BtnDNAClick();
    });
}

void ErgebnissePage::buildPanel(QVBoxLayout* layout)
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    m_current = new QLabel;
    m_current->setObjectName(QStringLiteral("LblECurrent"));
    m_search = makeLineEdit(QStringLiteral("EdESNr"), 10, 10);
    m_rank = makeLineEdit(QStringLiteral("EdERang"), 3, 5);
    m_code = makeLineEdit(QStringLiteral("EdEDNF"), 3, 5);
    m_points = makeLineEdit(QStringLiteral("EdEWiedGut"), 5, 7);
    m_zfp = new QSpinBox;
    m_zfp->setObjectName(QStringLiteral("SpinEdEAnzZFP"));
    // The range 1..5 matches show(), which raises any value below 1 to 1.
    m_zfp->setRange(1, 5);
    m_finish = makeLineEdit(QStringLiteral("EdEGestZt"), 8, 9);
    m_start = makeLineEdit(QStringLiteral("EdEStartZt"), 8, 9);
    // The start time is shown only, so it is read-only and takes no focus.
    m_start->setReadOnly(true);
    m_start->setFocusPolicy(Qt::NoFocus);
    m_indStart = makeLineEdit(QStringLiteral("EdEIndStartZt"), 8, 9);
    addCaptioned(grid, 0, 0, QStringLiteral("S&uche S-Nr"), m_search);
    // The labels are kept so that show() can hide them with their fields or change their text.
    m_rankLabel = addCaptioned(grid, 0, 1, QStringLiteral("&Rang"), m_rank);
    addCaptioned(grid, 0, 2, QStringLiteral("&DNF.."), m_code);
    m_pointsLabel = addCaptioned(grid, 0, 3, QStringLiteral("W´&GutPkt"), m_points);
    m_zfpLabel = addCaptioned(grid, 0, 4, QStringLiteral("Anzahl ZFP"), m_zfp);
    m_finishLabel = addCaptioned(grid, 0, 5, QStringLiteral("&Ziel-Zeit"), m_finish);
    m_startLabel = addCaptioned(grid, 0, 6, QStringLiteral("Startzeit"), m_start);
    m_indStartLabel = addCaptioned(grid, 0, 7, QStringLiteral("&Startzeit"), m_indStart);
    m_post = new QPushButton(QStringLiteral("Spe&ichern"));
    m_post->setObjectName(QStringLiteral("BtnEPost"));
    m_post->setToolTip(QStringLiteral("Das Ergebnis speichern (Eingabe in einem Ergebnisfeld)"));
    m_cancel = new QPushButton(QStringLiteral("Abbr&echen"));
    m_cancel->setObjectName(QStringLiteral("BtnECancel"));
    m_cancel->setToolTip(QStringLiteral("Die Änderungen des Ergebnisses verwerfen"));
    grid->addWidget(m_post, 1, 8);
    grid->addWidget(m_cancel, 1, 9);
    grid->setColumnStretch(10, 1);
    layout->addWidget(m_current);
    layout->addLayout(grid);

    // Enter in the search field takes the sail number and moves on to its result; Enter in a result
    // field stores the entry.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_tab)
            m_tab->EdESNrChange(text);
    });
    FieldEvents::onEnter(m_search, [this] {
        if (m_tab)
            m_tab->EdESNrEnter();
    });
    // Moving on from the search field into a result field runs the search.
    FieldEvents::onExit(m_search, [this] {
        // A blank search field runs no search when the user leaves it.
        if (m_tab && !m_tab->searchText().trimmed().isEmpty())
            m_tab->searchSailNumber();
    });
    // Marks the field with the EnterMovesOn property, so Enter stays in the field and
    // returnPressed stores the result. Every user edit is passed to the tab's own handler for that
    // field through the member pointer.
    const auto edited = [this](QLineEdit* edit, void (ErgebnisseTab::*change)(const QString&)) {
        edit->setProperty("luvoraKeepsEnter", true);
        connect(edit, &QLineEdit::textEdited, this, [this, change](const QString& text) {
            if (m_tab)
                (m_tab.data()->*change)(text);
        });
        connect(edit, &QLineEdit::returnPressed, this, [this] { store(); });
    };
    edited(m_rank, &ErgebnisseTab::EdERangChange);
    edited(m_code, &ErgebnisseTab::EdEDNFChange);
    edited(m_points, &ErgebnisseTab::EdEWiedGutChange);
    edited(m_finish, &ErgebnisseTab::EdEGestZtChange);
    edited(m_indStart, &ErgebnisseTab::EdEIndStartZtChange);
    // Leaving the code field runs the tab's handler for it; store() also runs it when Enter is
    // pressed in that field.
    FieldEvents::onExit(m_code, [this] {
        if (m_tab)
            m_tab->EdEDNFExit();
    });
    FieldEvents::onDoubleClick(m_code, [this] { openCodePickList(); });
    // valueChanged also fires for setValue in show(), so m_showing blocks that echo into the tab.
    connect(m_zfp, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_tab && !m_showing)
            m_tab->SpinEdEAnzZFPChange(value);
    });
    FieldEvents::onEnter(m_zfp, [this] {
        // Without interpretText, digits typed but not yet applied would not be in value() when the
        // result is stored.
        m_zfp->interpretText();
        store();
    });
    connect(m_post, &QPushButton::clicked, this, [this] { store(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->cancelResult();
    });
}

// Stores the result through the tab. When the code field has focus, its exit handler runs first,
// so a typed code is taken into account before postResult.
void ErgebnissePage::store()
{
    if (!m_tab)
        return;
    QWidget* focused = focusWidget();
    if (focused == m_code)
        FieldEvents::runExit(m_code);
    m_tab->postResult();
}

void ErgebnissePage::show()
{
    if (!m_tab)
        return;
    // m_showing stays set until the widgets are filled, so signals from setValue and from the grid
    // are not sent back to the tab.
    m_showing = true;
    const ErgebnisseTab& t = *m_tab;
    setTextKeepingCursor(m_klNr, t.classText());
    m_klName->setText(t.className());
    setTextKeepingCursor(m_wfNr, t.raceText());
    m_wfNr->setEnabled(t.raceEnabled());
    m_grid->setEnabled(t.isReady());
    const ErgebnisseTab::Panel& p = t.panel();
    // While the panel is enabled, this shows the sail number and the helmsman with three spaces
    // between them; otherwise it is empty.
    m_current->setText(p.enabled ? QStringLiteral("Segel-Nr %1   %2").arg(p.sailNumber, p.helmsman) : QString());
    setTextKeepingCursor(m_search, t.searchText());
    m_search->setEnabled(t.isReady());
    setTextKeepingCursor(m_rank, p.rank);
    setTextKeepingCursor(m_code, p.code);
    setTextKeepingCursor(m_points, p.points);
    // The spin box cannot go below 1, so a zfp value of 0 or less shows as 1.
    m_zfp->setValue(std::max(1, p.zfp));
    setTextKeepingCursor(m_finish, p.finish);
    setTextKeepingCursor(m_start, p.start);
    setTextKeepingCursor(m_indStart, p.indStart);
    m_rank->setVisible(p.rankVisible);
    m_rankLabel->setVisible(p.rankVisible);
    m_finish->setVisible(p.finishVisible);
    m_finishLabel->setVisible(p.finishVisible);
    m_start->setVisible(p.startVisible);
    m_startLabel->setVisible(p.startVisible);
    m_startLabel->setText(p.startCaption);
    m_indStart->setVisible(p.indStartVisible);
    m_indStartLabel->setVisible(p.indStartVisible);
    m_pointsLabel->setText(p.pointsCaption);
    m_zfp->setVisible(p.zfpVisible);
    m_zfpLabel->setVisible(p.zfpVisible);
    for (QWidget* w : {static_cast<QWidget*>(m_rank), static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_finish),
                       static_cast<QWidget*>(m_post), static_cast<QWidget*>(m_cancel)})
        w->setEnabled(p.enabled);
    // The individual start time and the points field also need their own flags, on top of the
    // panel being enabled.
    m_indStart->setEnabled(p.enabled && p.indStartEditable);
    m_points->setEnabled(p.enabled && p.pointsEnabled);
    m_zfp->setEnabled(p.enabled);
    m_list->setChecked(!t.finishOrderMode());
    m_finishOrder->setChecked(t.finishOrderMode());
    m_dnc->setEnabled(t.isReady() && !t.finishOrderMode());
    m_dna->setEnabled(t.isReady() && !t.finishOrderMode());
    // Actions deleted since showEvent collected them are null QPointers and are skipped.
    for (const QPointer<QAction>& action : m_windowActions)
        if (action)
            action->setEnabled(t.commandEnabled(action->objectName()));
    m_list->setEnabled(t.commandEnabled(QStringLiteral("ActErgListe")));
    m_finishOrder->setEnabled(t.commandEnabled(QStringLiteral("ActErgZE")));
    m_deleteLast->setEnabled(t.commandEnabled(QStringLiteral("ActErgLeDelete")));
    m_deleteAll->setEnabled(t.commandEnabled(QStringLiteral("ActErgAllDelete")));
    // m_showing is cleared before showCurrentRow, which sets and clears it itself.
    m_showing = false;
    showCurrentRow();
    // The finish-order window follows only while the page is visible, since hideEvent hides it.
    if (isVisible())
        m_window->follow();
}

// Moves the grid to the model's current row. It does nothing when the model has no current row
// (below 0) or the grid is already on it, so it makes no needless selection change or scroll.
void ErgebnissePage::showCurrentRow()
{
    if (!m_tab)
        return;
    const int row = m_tab->gridModel().currentRow();
    const QModelIndex current = m_grid->currentIndex();
    if (row < 0 || (current.isValid() && current.row() == row))
        return;
    m_showing = true;
    m_grid->setCurrentIndex(m_tab->gridModel().index(row, 0));
    m_grid->scrollTo(m_grid->currentIndex());
    m_showing = false;
}

void ErgebnissePage::focusControl(const QString& name)
{
    if (name.isEmpty())
        return;
    // A name with no matching child, or a control that is hidden or disabled, is ignored. The
    // control may be in the finish-order window, so that window is activated first.
    if (auto* w = findChild<QWidget*>(name); w && w->isVisible() && w->isEnabled()) {
        if (!w->isActiveWindow())
            w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        // Selecting all the text lets the next typed value replace it.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
}

void ErgebnissePage::leaveFocusedField()
{
    FieldEvents::runFocusedExit(this);
}

void ErgebnissePage::runCommand(const QString& name)
{
    if (!m_tab || !m_tab->commandEnabled(name))
        return;
    leaveFocusedField();
    m_tab->runCommand(name);
}

void ErgebnissePage::openCodePickList()
{
    // The code pick list opens only while the result panel is enabled.
    if (!m_tab || !m_tab->panel().enabled)
        return;
    // The chosen index refers to codePickList(); a negative value means nothing was chosen.
    const int chosen = m_choose(m_code, ErgebnisseTab::codePickList());
    if (chosen >= 0)
        m_tab->chooseCode(chosen);
}

void ErgebnissePage::openClassPickList()
{
    if (!m_tab || !m_klNr->isEnabled())
        return;
    const QStringList rows = m_tab->classPickList();
    const int chosen = m_choose(m_klNr, rows);
    if (chosen < 0)
        return;
    // The modified flag is cleared before the chosen row is passed to the tab as the class.
    m_klNr->setModified(false);
    m_tab->pickClass(rows[chosen]);
}

void ErgebnissePage::openSearchPickList()
{
    if (!m_tab)
        return;
    QStringList rows;
    // Rows keep the order of searchMatches(), so the chosen index refers to the same match.
    for (const ErgebnisseTab::Match& m : m_tab->searchMatches())
        rows << m.text;
    const int chosen = m_choose(m_search, rows);
    if (chosen >= 0)
        m_tab->chooseSearchMatch(chosen);
}

void ErgebnissePage::openMultiClass()
{
    if (!m_tab)
        return;
    MultiClassWindow window(this);
    // multiClassAccepted is called only when the window's run returns true.
    if (window.run(m_tab->multiClassDialog()))
        m_tab->multiClassAccepted();
}

void ErgebnissePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The page's actions are collected again on each show, and show() then sets their enabled
    // state.
    m_windowActions = windowActions(this, commandNames());
    show();
}

void ErgebnissePage::hideEvent(QHideEvent* event)
{
    // Leaving the tab hides the finish-order window.
    m_window->hide();
    QWidget::hideEvent(event);
}

} // namespace entry::ui
