/*
 * Shows the entries (Segler) of the chosen class as a class field, four grid-mode buttons, delete
 * buttons, a grid, a field panel and navigator buttons, all driven by a SeglerTab. User input is
 * forwarded to tab methods, and the tab's signals call the show methods, which read the tab's
 * state back into the widgets. The flags m_showing, m_moving and m_typing mark moments when the
 * page itself is changing widgets, so the selection and typing handlers do not send those changes
 * back to the tab. Commands are known by action object names, shared by the page's tool buttons
 * and any matching actions of the enclosing window. Every handler returns early when m_tab is
 * null.
 */
#include "SeglerPage.h"

#include "EntryGridView.h"
#include "EntryPanelView.h"
#include "FieldEvents.h"
#include "WindowActions.h"
#include "entry/ClassPickList.h"
#include "entry/EntryGridModel.h"
#include "platform/ui/WaitCursor.h"
#include "store/DataModule.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/PageGrid.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::addNavRow;
using workspace::ui::chainTabOrder;
using workspace::ui::EnterMovesOn;
using workspace::ui::fitColumnsToContents;
using workspace::ui::makeLineEdit;
using workspace::ui::makeNavButton;

namespace {

// One grid mode with its tool button object name, window command name, caption and tooltip.
struct ModeButton {
    GridMode mode;
    const char* objectName;
    const char* command;
    const char* text;
    const char* hint;
};

// The position in this array is also the index into m_modeButtons, and showMode falls back to the
// third entry for mode values of 4 or more.
const ModeButton kModes[4] = {
    {GridMode::Search, "TBtnSeSearch", "ActSegSearch", "Suchen",
     "Suchen im Datengitter: Suchbegriff in die Spalte eingeben, in der gesucht werden soll."},
    {GridMode::Edit, "TBtnSeEdit", "ActSegEdit", "Editieren",
     "Editieren im Datengitter: Seglerdaten können im Datengitter geändert werden."},
    {GridMode::SingleSelection, "TBtnSeSingleSelect", "ActSegSingleSel", "Einzel-Auswahl",
     "Segler Einzel-Auswahl: Der ausgewählte Segler kann in den unteren Feldern bearbeitet werden."},
    {GridMode::MultiSelection, "TBtnSeMultiSelect", "ActSegMultiSel", "Multi-Auswahl",
     "Segler Multi-Auswahl: Mit Mausklick und Shift- oder Strg-Taste können mehrere Segler markiert werden."},
};

// Commands that set no mode; these names must equal the object names of the matching window
// actions.
const QString kDeleteMarked = QStringLiteral("ActMultSegDelete");
const QString kDeleteAll = QStringLiteral("ActAllSegDelete");
const QString kReceipts = QStringLiteral("ActSegQuittung");

// Identical text is skipped because QLineEdit::setText also clears the modified flag and moves the
// cursor. The cursor is put back, clamped to the new length, only while the field has focus;
// cursor 5 with new text "12" ends at 2.
void setTextKeepingCursor(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text)
        return;
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    if (edit->hasFocus())
        edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

// NoFocus keeps a click from taking the focus, so the field being edited is still focused when the
// click handler runs leaveFocusedField.
QToolButton* makeToolButton(const QString& objectName, const QString& text, const QString& hint)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Both pick lists are shown through m_choose, which starts as showPickList.
SeglerPage::SeglerPage(SeglerTab& tab, store::DataModule& dm, QWidget* parent)
    : QWidget(parent)
    , m_tab(&tab)
    , m_dm(dm)
    , m_choose(showPickList)
{
    setObjectName(QStringLiteral("TSheetSeglerPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The order matters: buildGrid needs the tab for its model, wirePanel needs m_panel, and the
    // tab order below needs the navigator buttons built in buildGrid.
    buildTop(layout);
    buildGrid(layout);
    m_panel = new EntryPanelView;
    layout->addWidget(m_panel);
    wirePanel();

    // The tab order runs from the class field through the panel's controls in panel order, then
    // Speichern, Neuer Segler, Segler löschen, Abbrechen and the grid.
    QWidget* previous = m_classEdit;
    for (QWidget* w : m_panel->order()) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    chainTabOrder({previous, m_post, m_insert, m_delete, m_cancel, m_grid});
    EnterMovesOn::install(this);

    connect(&tab, &SeglerTab::classChanged, this, &SeglerPage::showClass);
    connect(&tab, &SeglerTab::panelChanged, this, &SeglerPage::showPanel);
    connect(&tab, &SeglerTab::layoutChanged, this, &SeglerPage::showLayout);
    connect(&tab, &SeglerTab::modeChanged, this, &SeglerPage::showMode);
    connect(&tab, &SeglerTab::actionsChanged, this, &SeglerPage::updateCommands);
    connect(&tab, &SeglerTab::longRunStarted, this, [] { platform::ui::WaitCursor::set(true); });
    connect(&tab, &SeglerTab::longRunFinished, this, [] { platform::ui::WaitCursor::set(false); });
    connect(&tab, &SeglerTab::sortChanged, this, [this] {
        if (m_tab)
            m_model->setDescending(m_tab->descending());
    });
    connect(&tab, &SeglerTab::focusRequested, this, [this](const QString& control) {
        // Typing in the grid's edit mode, a refused value sends the focus back to its cell.
        QString target = control;
        // Column 0 and controls without a column keep the control name; otherwise the focus target
        // becomes the field name of that grid column.
        if (m_tab && m_tab->mode() == GridMode::Edit && gridHasFocus() && m_model->columnOf(control) > 0)
            target = m_model->columns()[static_cast<size_t>(m_model->columnOf(control))].field;
        // After the field that is being left has finished losing the focus.
        QMetaObject::invokeMethod(
            this, [this, target] { focusControl(target); }, Qt::QueuedConnection);
    });
    // The widgets take the tab's current layout, mode and class before any signal arrives.
    showLayout();
    showMode();
    showClass();
}

QTableView* SeglerPage::grid() const
{
    return m_grid;
}

void SeglerPage::buildTop(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Klasse"));
    m_classEdit = makeLineEdit(QStringLiteral("Ed2KlNr"), 3, 4);
    m_classEdit->setToolTip(QStringLiteral("Klassen-Nr. 1 bis 15 oder \"A\" für Alle Klassen (Doppelklick: Auswahl)"));
    label->setBuddy(m_classEdit);
    m_className = new QLabel;
    m_className->setObjectName(QStringLiteral("LblKlName"));
    m_className->setMinimumWidth(m_className->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 30);
    QFont bold = m_className->font();
    bold.setBold(true);
    m_className->setFont(bold);
    row->addWidget(label);
    row->addWidget(m_classEdit);
    row->addWidget(m_className, 1);

    auto* modes = new QButtonGroup(this);
    modes->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        const ModeButton& m = kModes[i];
        QToolButton* b =
            makeToolButton(QString::fromLatin1(m.objectName), QString::fromLatin1(m.text), QString::fromUtf8(m.hint));
        b->setCheckable(true);
        modes->addButton(b);
        row->addWidget(b);
        m_modeButtons[i] = b;
        const GridMode mode = m.mode;
        // The focused field is left first, so its value is checked before the mode changes.
        // showMode runs even if the tab kept its mode, so the checked button always matches
        // m_tab->mode() rather than the button the group checked on click.
        connect(b, &QToolButton::clicked, this, [this, mode] {
            if (m_tab) {
                leaveFocusedField();
                m_tab->setMode(mode);
            }
            showMode();
        });
    }
    row->addSpacing(12);
    m_deleteMarked = makeToolButton(QStringLiteral("TBtnSeDelMarked"), QStringLiteral("Markierte löschen"),
                                    QStringLiteral("Die markierten Segler werden gelöscht."));
    m_deleteAll = makeToolButton(QStringLiteral("TBtnSeDelAll"), QStringLiteral("Alle löschen"),
                                 QStringLiteral("Alle Segler der selektierten Klasse(n) werden gelöscht."));
    row->addWidget(m_deleteMarked);
    row->addWidget(m_deleteAll);
    connect(m_deleteMarked, &QToolButton::clicked, this, [this] { runCommand(kDeleteMarked); });
    connect(m_deleteAll, &QToolButton::clicked, this, [this] { runCommand(kDeleteAll); });
    layout->addLayout(row);

    // Each keystroke reaches the tab; text set by the page itself does not, since textEdited fires
    // only for user input.
    connect(m_classEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_tab)
            m_tab->Ed2KlNrChange(text);
    });
    // All classes ("A") show every entry of a large regatta: the wait cursor shows meanwhile.
    FieldEvents::onExit(m_classEdit, [this] {
        // Leaving an unchanged field does nothing; the flag is cleared before the exit runs, so a
        // later exit or Enter without new typing does not repeat it.
        if (m_tab && m_classEdit->isModified()) {
            const platform::ui::WaitCursor wait;
            m_classEdit->setModified(false);
            m_tab->Ed2KlNrExit(m_classEdit->text());
        }
    });
    // The grid and panel wake up only once the class is chosen, so Enter chooses it here and then
    // moves on to the grid.
    m_classEdit->setProperty("luvoraKeepsEnter", true);
    // A changed class is checked first, and a refused class keeps the focus here. An unchanged
    // class goes straight to the grid when the grid is enabled.
    connect(m_classEdit, &QLineEdit::returnPressed, this, [this] {
        if (!m_tab)
            return;
        if (m_classEdit->isModified()) {
            const platform::ui::WaitCursor wait;
            m_classEdit->setModified(false);
            if (!m_tab->Ed2KlNrExit(m_classEdit->text()))
                return;
        }
        if (m_tab->gridEnabled())
            m_grid->setFocus(Qt::TabFocusReason);
    });
    FieldEvents::onDoubleClick(m_classEdit, [this] { openClassPickList(); });
}

void SeglerPage::buildGrid(QVBoxLayout* layout)
{
    // The model shows the Segler table of the data module through the same tab.
    m_model = new EntryGridModel(m_dm.Segler(), *m_tab, this);
    m_grid = new EntryGridView;
    m_grid->setObjectName(QStringLiteral("tvGridSe"));
    m_grid->setModel(m_model);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    fitColumnsToContents(m_grid->horizontalHeader());
    m_grid->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_grid, 1);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Changes made by the page itself, refreshes, marking in multi-selection and moves
                // to the insert row are not passed to the tab.
                if (m_showing || !m_tab || !current.isValid() || m_tab->mode() == GridMode::MultiSelection ||
                    m_model->isRefreshing() || m_model->isInsertRow(current.row()))
                    return;
                const store::RowId wanted = m_model->rowId(current.row());
                // m_moving makes showCurrentRow, called from tab signals during selectRow, leave
                // the grid alone while the tab changes rows. The row id is compared afterwards
                // because the tab may stay on the previous row; the queued call then moves the
                // grid back after the selection model has finished its own change.
                m_moving = true;
                m_tab->selectRow(current.row());
                m_moving = false;
                if (m_model->rowId(m_model->currentRow()) == wanted)
                    showCurrentRow();
                else // the row being edited was not stored: the grid goes back to it
                    QMetaObject::invokeMethod(this, &SeglerPage::showCurrentRow, Qt::QueuedConnection);
            });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SeglerPage::marksChanged);
    connect(m_model, &ViewTableModel::refreshed, this, [this] {
        showCurrentRow();
        // Marks that the grid moved or dropped with their rows are taken over afterwards.
        marksChanged();
    });
    // Returns false, leaving the move to the grid, unless the mode inserts in the grid and Neuer
    // Segler is enabled.
    m_grid->setBelowLastRow([this] {
        if (!m_tab || !gridModeProperties(m_tab->mode()).insertingInGrid || !m_insert->isEnabled())
            return false;
        // On the new row itself there is nothing below to go to.
        if (!m_model->isInsertRow(m_grid->currentIndex().row()))
            newEntry();
        return true;
    });
    connect(m_grid, &QTableView::doubleClicked, this, &SeglerPage::gridDoubleClicked);
    // Only the sail-number column and the two birth-year columns sort; clicks on other headers are
    // ignored.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!m_tab)
            return;
        const QString control = m_model->controlOf(column);
        if (control == QStringLiteral("EdSNr"))
            m_tab->sortBySailNumber();
        else if (control == QStringLiteral("EdStmJG") || control == QStringLiteral("EdStmJGL"))
            m_tab->sortByBirth();
    });

    m_insert = makeNavButton(QStringLiteral("NavSeInsert"), QStringLiteral("Neuer Segler"),
                             QStringLiteral("Einen neuen Segler anlegen (Einfg)"));
    m_delete = makeNavButton(QStringLiteral("NavSeDelete"), QStringLiteral("Segler löschen"),
                             QStringLiteral("Den gewählten Segler mit seinen Ergebnissen löschen"));
    m_post = makeNavButton(QStringLiteral("NavSePost"), QStringLiteral("Speichern"),
                           QStringLiteral("Den Segler speichern (Strg+Eingabe)"));
    m_cancel = makeNavButton(QStringLiteral("NavSeCancel"), QStringLiteral("Abbrechen"),
                             QStringLiteral("Die Änderungen verwerfen (Esc)"));
    addNavRow(layout, {m_insert, m_delete, m_post, m_cancel});

    connect(m_insert, &QPushButton::clicked, this, &SeglerPage::newEntry);
    connect(m_post, &QPushButton::clicked, this, &SeglerPage::postEntry);
    connect(m_cancel, &QPushButton::clicked, this, &SeglerPage::cancelEntry);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->deleteEntry();
    });
    // WidgetWithChildrenShortcut makes these keys work only while the focus is inside this page.
    const auto shortcut = [this](QKeySequence key, void (SeglerPage::*slot)()) {
        auto* s = new QShortcut(key, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_Insert), &SeglerPage::newEntry);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &SeglerPage::postEntry);
    shortcut(QKeySequence(Qt::Key_Escape), &SeglerPage::cancelEntry);
}

void SeglerPage::wirePanel()
{
    // Line edits forward each keystroke and their exit, check boxes forward user clicks, and combo
    // boxes forward the chosen text and exit at once, since a choice ends the field. Double clicks
    // open the club list for the control's person, the boat list, the class pick list, or the
    // address window for the two name fields.
    for (const EntryControl& c : entryControls()) {
        QWidget* w = m_panel->control(c.name);
        const QString name = c.name;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
                if (!m_tab)
                    return;
                // Starting the edit of a stored entry refreshes the panel before the typed text
                // is recorded; the field keeps what the user typed.
                m_typing = name;
                m_tab->setText(name, text);
                // m_typing is cleared right after, so later panel refreshes update this field
                // again.
                m_typing.clear();
                // The grid's row shows the input as it is typed.
                m_model->currentRowTyped();
                // A value refused while it is typed (a birth year with a letter) leaves the field.
                if (!m_tab->isPending(name))
                    showPanel();
            });
            FieldEvents::onExit(edit, [this, name] {
                if (m_tab)
                    m_tab->exitField(name);
            });
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            connect(box, &QCheckBox::clicked, this, [this, name](bool on) {
                if (m_tab)
                    m_tab->setChecked(name, on);
            });
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            connect(combo, &QComboBox::activated, this, [this, name, combo](int index) {
                if (!m_tab)
                    return;
                m_tab->setText(name, combo->itemText(index));
                m_tab->exitField(name);
            });
        }
        if (c.kind == ControlKind::Club)
            FieldEvents::onDoubleClick(w, [this, person = c.person] {
                if (m_tab)
                    m_tab->openClubList(person);
            });
        else if (c.kind == ControlKind::Boat)
            FieldEvents::onDoubleClick(w, [this] {
                if (m_tab)
                    m_tab->openBoatList();
            });
        else if (c.kind == ControlKind::PrimaryClass || c.kind == ControlKind::SecondaryClass)
            FieldEvents::onDoubleClick(w, [this, name] { openFieldPickList(name); });
        else if (name == QStringLiteral("EdStmName") || name == QStringLiteral("EdStmVName"))
            FieldEvents::onDoubleClick(w, [this] {
                if (m_tab)
                    m_tab->openAddress();
            });
    }
}

// Returns the four mode commands in kModes order, then the two delete commands and the receipts
// command: seven names.
QStringList SeglerPage::commandNames()
{
    QStringList names;
    for (const ModeButton& m : kModes)
        names << QString::fromLatin1(m.command);
    return names << kDeleteMarked << kDeleteAll << kReceipts;
}

// Unknown names and a missing tab give false, so actions with other object names are disabled by
// updateCommands.
bool SeglerPage::commandEnabled(const QString& name) const
{
    static const std::pair<QString, SegCommand> commands[] = {
        {QStringLiteral("ActSegSearch"), SegCommand::Search},
        {QStringLiteral("ActSegEdit"), SegCommand::Edit},
        {QStringLiteral("ActSegSingleSel"), SegCommand::SingleSelection},
        {QStringLiteral("ActSegMultiSel"), SegCommand::MultiSelection},
        {kDeleteMarked, SegCommand::DeleteMarked},
        {kDeleteAll, SegCommand::DeleteAll},
        {kReceipts, SegCommand::Receipts}};
    for (const auto& [command, id] : commands)
        if (command == name)
            return m_tab && m_tab->commandEnabled(id);
    return false;
}

void SeglerPage::runCommand(const QString& name)
{
    // Disabled or unknown commands are ignored. A mode command such as ActSegEdit only sets its
    // mode; each of the other three runs its tab method. Either way the buttons and actions are
    // brought up to date afterwards.
    if (!m_tab || !commandEnabled(name))
        return;
    leaveFocusedField();
    for (const ModeButton& m : kModes)
        if (name == QLatin1String(m.command))
            m_tab->setMode(m.mode);
    if (name == kDeleteMarked)
        m_tab->deleteMarked();
    else if (name == kDeleteAll)
        m_tab->deleteAll();
    else if (name == kReceipts)
        m_tab->printReceipts();
    showMode();
    updateCommands();
}

void SeglerPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Inside the main window the menu commands of the grid are kept in step with the page.
    m_windowActions = windowActions(this, commandNames());
    updateCommands();
}

void SeglerPage::updateCommands()
{
    // Actions destroyed meanwhile are skipped through their null QPointer.
    for (const QPointer<QAction>& action : m_windowActions)
        if (action)
            action->setEnabled(commandEnabled(action->objectName()));
    m_deleteMarked->setEnabled(commandEnabled(kDeleteMarked));
    m_deleteAll->setEnabled(commandEnabled(kDeleteAll));
    for (int i = 0; i < 4; ++i)
        m_modeButtons[i]->setEnabled(commandEnabled(QString::fromLatin1(kModes[i].command)));
}

void SeglerPage::showClass()
{
    if (!m_tab)
        return;
    // Text the user is typing in the focused class field is not overwritten by the tab's class
    // text.
    if (!m_classEdit->hasFocus() || !m_classEdit->isModified())
        setTextKeepingCursor(m_classEdit, m_tab->classText());
    // The class field is usable only while the Segler table is active.
    m_classEdit->setEnabled(m_dm.Segler().isActive());
    m_className->setText(m_tab->classNameDisplay());
    m_grid->setEnabled(m_tab->gridEnabled());
    showPanel();
}

void SeglerPage::showLayout()
{
    if (!m_tab)
        return;
    // Panel and model get the same layout, and the sort direction is applied again.
    m_panel->applyLayout(m_tab->layout());
    m_model->layOut(m_tab->layout());
    m_model->setDescending(m_tab->descending());
    showPanel();
}

void SeglerPage::showMode()
{
    if (!m_tab)
        return;
    const GridMode mode = m_tab->mode();
    const GridModeProperties p = gridModeProperties(mode);
    for (int i = 0; i < 4; ++i)
        m_modeButtons[i]->setChecked(kModes[i].mode == mode);
    // Only the four mode actions become checkable; the action of the current mode is checked.
    for (const QPointer<QAction>& action : m_windowActions)
        if (action && action->objectName() != kDeleteMarked && action->objectName() != kDeleteAll &&
            action->objectName() != kReceipts) {
            action->setCheckable(true);
            // The mode's integer value indexes kModes; values of 4 or more fall back to the third
            // entry, ActSegSingleSel.
            action->setChecked(action->objectName() ==
                               QLatin1String(kModes[static_cast<int>(mode) < 4 ? static_cast<int>(mode) : 2].command));
        }
    m_grid->setIncrementalSearch(p.incrementalSearch);
    m_grid->setSelectionBehavior(p.cellSelection ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(p.severalRows ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Double clicks on the name, club and boat columns open their windows, so editing starts by typing.
    m_grid->setEditTriggers(p.gridEditing ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                                QAbstractItemView::SelectedClicked
                                          : QAbstractItemView::NoEditTriggers);
    // In search mode the selection shows where the search is; the row under edit is not marked.
    m_grid->setStyleSheet(p.invertedCellSelection ? QStringLiteral("QTableView#tvGridSe { selection-background-color: "
                                                                   "palette(text); selection-color: palette(base); }")
                                                  : QString());
    m_insert->setVisible(p.navigatorEditButtons);
    m_delete->setVisible(p.navigatorEditButtons);
    // Marks of the previous mode are dropped; showCurrentRow then selects the current row again,
    // except in multi-selection, where it returns and leaves no marks.
    m_grid->clearSelection();
    showCurrentRow();
    updateCommands();
}

void SeglerPage::showPanel()
{
    if (!m_tab)
        return;
    // While m_showing is set, the selection handlers ignore the changes made here.
    m_showing = true;
    const bool multi = m_tab->mode() == GridMode::MultiSelection;
    const bool enabled = m_tab->panelEnabled();
    m_panel->setEnabled(enabled);
    const PanelLayout& layout = m_tab->layout();
    for (const EntryControl& c : entryControls()) {
        QWidget* w = m_panel->control(c.name);
        // In multi-selection each control is enabled by the tab's bulk rule; otherwise all are
        // enabled except the primary class, which depends on the layout.
        if (multi)
            w->setEnabled(m_tab->bulkControlEnabled(c.name));
        else
            w->setEnabled(c.kind != ControlKind::PrimaryClass || layout.primaryClassEditable);
        // A control is skipped only when it is hidden and the layout also hides it.
        if (!w->isVisible() && !layout.isVisible(c.name))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A field keeps what the user types until its checks have run.
            if (c.name != m_typing && !(edit->hasFocus() && edit->isModified() && m_tab->isPending(c.name)))
                setTextKeepingCursor(edit, m_tab->text(c.name));
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setChecked(m_tab->checked(c.name));
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A text not in the list gives findText -1, which shows the first item.
            combo->setCurrentIndex(std::max(0, combo->findText(m_tab->text(c.name))));
        }
    }
    m_insert->setEnabled(m_tab->navigatorEnabled(SegNavButton::Insert));
    m_delete->setEnabled(m_tab->navigatorEnabled(SegNavButton::Delete));
    m_post->setEnabled(m_tab->navigatorEnabled(SegNavButton::Post));
    m_cancel->setEnabled(m_tab->navigatorEnabled(SegNavButton::Cancel));
    m_showing = false;
    // Starting or dropping a new entry changes what the grid's commands can do.
    updateCommands();
}

void SeglerPage::showCurrentRow()
{
    // Skipped while the tab selects a row from the grid, and in multi-selection, where the marks
    // are the user's.
    if (!m_tab || m_moving || m_tab->mode() == GridMode::MultiSelection)
        return;
    m_showing = true;
    const int row = m_model->currentRow();
    if (row >= 0) {
        const QModelIndex current = m_grid->currentIndex();
        const int column = current.isValid() ? current.column() : 0;
        const QModelIndex index = m_model->index(row, column);
        // In row selection the whole row is selected; in cell selection only the current cell, in
        // the column that was current before, or column 0 if none was.
        m_grid->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect |
                       (m_grid->selectionBehavior() == QAbstractItemView::SelectRows ? QItemSelectionModel::Rows
                                                                                     : QItemSelectionModel::NoUpdate));
        m_grid->scrollTo(index);
    }
    m_showing = false;
    showPanel();
}

void SeglerPage::marksChanged()
{
    // Only marks made by the user in multi-selection are passed on, as the row numbers of all
    // selected rows.
    if (!m_tab || m_showing || m_tab->mode() != GridMode::MultiSelection || m_model->isRefreshing())
        return;
    QList<int> rows;
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        rows << index.row();
    m_tab->setMarked(rows);
}

bool SeglerPage::gridHasFocus() const
{
    const QWidget* focused = QApplication::focusWidget();
    // An open cell editor is a child of the grid, so it counts as grid focus.
    return focused && (focused == m_grid || m_grid->isAncestorOf(focused));
}

void SeglerPage::focusControl(const QString& name)
{
    // Names that are neither the class field nor a panel control are grid columns; "Land" looks up
    // the "Nat" column. Nothing happens without such a column or without a current row.
    if (name != QStringLiteral("Ed2KlNr") && !m_panel->control(name)) {
        // A cell of the row being edited ("Land" is the nationality of a new entry).
        const int column = m_model->columnOf(name == QStringLiteral("Land") ? QStringLiteral("Nat") : name);
        const int row = m_model->currentRow();
        if (column >= 0 && row >= 0) {
            m_grid->setCurrentIndex(m_model->index(row, column));
            m_grid->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    QWidget* control = name == QStringLiteral("Ed2KlNr") ? m_classEdit : m_panel->control(name);
    if (!control || !control->isVisible() || !control->isEnabled())
        return;
    control->setFocus(Qt::OtherFocusReason);
    // The text is selected, so typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

void SeglerPage::leaveFocusedField()
{
    // An open cell editor is committed before the focused field's exit runs, so the tab sees the
    // last typed value before a mode change, command, new entry or store.
    m_grid->commitEditing();
    FieldEvents::runFocusedExit(this);
}

void SeglerPage::openClassPickList()
{
    if (!m_tab || !m_dm.Segler().isActive())
        return;
    const QStringList rows = classPickList(m_dm.classSettings(), PickListTab::Segler);
    const int chosen = m_choose(m_classEdit, rows);
    if (chosen < 0)
        return;
    const PickListChoice choice = pickListChoice(rows[chosen]);
    m_classEdit->setText(choice.number);
    // The modified flag is cleared, so leaving the field later does not repeat the exit below;
    // change then exit is the same sequence as typing and leaving.
    m_classEdit->setModified(false);
    m_tab->Ed2KlNrChange(choice.number);
    // The grid gets the focus only if the tab accepts the class.
    if (m_tab->Ed2KlNrExit(choice.number))
        m_grid->setFocus(Qt::OtherFocusReason);
}

void SeglerPage::openFieldPickList(const QString& control)
{
    // Disabled fields open no list; an empty list returns -1 from showPickList without showing
    // anything.
    if (!m_tab || !m_panel->control(control)->isEnabled())
        return;
    const QStringList rows = m_tab->classFieldChoices(control);
    const int chosen = m_choose(m_panel->control(control), rows);
    if (chosen < 0)
        return;
    m_tab->chooseClassField(control, rows[chosen]);
    // After an accepted choice the focus moves on to the next control in the focus chain.
    if (m_tab->exitField(control))
        m_panel->control(control)->nextInFocusChain()->setFocus(Qt::TabFocusReason);
}

void SeglerPage::newEntry()
{
    // The insert button is visible only in modes with navigator edit buttons, so other modes
    // ignore Einfg.
    if (!m_tab || !m_insert->isVisible())
        return;
    leaveFocusedField();
    if (!m_tab->newEntry())
        return;
    // The first field of the new entry is the nationality when the layout shows it, else the sail
    // number: in Edit mode the grid cells "Land" or "SNr", otherwise the panel controls.
    const bool countries = m_tab->layout().isVisible(QStringLiteral("EdNat"));
    if (m_tab->mode() == GridMode::Edit)
        focusControl(countries ? QStringLiteral("Land") : QStringLiteral("SNr"));
    else
        focusControl(countries ? QStringLiteral("EdNat") : QStringLiteral("EdSNr"));
}

void SeglerPage::postEntry()
{
    if (!m_tab)
        return;
    leaveFocusedField();
    // In multi-selection the changes go to all marked entries, and the marks are then cleared.
    if (m_tab->mode() == GridMode::MultiSelection) {
        m_tab->postBulk();
        m_grid->clearSelection();
        return;
    }
    // The focus is read before storing; only a store started from the focused Speichern button
    // moves the focus on.
    const bool fromButton = m_post->hasFocus();
    if (m_tab->storeEntry() && fromButton && m_insert->isVisible())
        // Enter on "Speichern" leaves the focus on "Neuer Segler": the next Enter starts the next entry.
        m_insert->setFocus(Qt::TabFocusReason);
}

void SeglerPage::cancelEntry()
{
    if (!m_tab)
        return;
    // In multi-selection, Escape or Abbrechen sets the same mode again and clears the marks
    // instead of cancelling an entry.
    if (m_tab->mode() == GridMode::MultiSelection) {
        m_tab->setMode(GridMode::MultiSelection);
        m_grid->clearSelection();
        return;
    }
    m_tab->cancelEntry();
}

void SeglerPage::gridDoubleClicked(const QModelIndex& index)
{
    // The grid's edit triggers leave out double clicks, so this handler decides what a double
    // click does, and only in Edit mode.
    if (!m_tab || !index.isValid() || m_tab->mode() != GridMode::Edit)
        return;
    const QString control = m_model->controlOf(index.column());
    const EntryControl* c = findControl(control);
    // The row is selected in the tab first, so the window opens for the clicked entry; any other
    // column starts editing the cell.
    if (index.row() != m_model->currentRow())
        m_tab->selectRow(index.row());
    if (control == QStringLiteral("EdStmName") || control == QStringLiteral("EdStmVName"))
        m_tab->openAddress();
    else if (c && c->kind == ControlKind::Club)
        m_tab->openClubList(c->person);
    else if (c && c->kind == ControlKind::Boat)
        m_tab->openBoatList();
    else
        m_grid->edit(index);
}

} // namespace entry::ui
