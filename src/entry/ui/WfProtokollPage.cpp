/*
 * Builds the Wf-Protokoll page in three stacked parts (the class row, a grid of the class's
 * protocols with its navigator buttons, and a panel of the current protocol's fields) and binds it
 * to a WfProtokollTab. User edits go to the tab through fieldChange on each keystroke and
 * fieldExit when a field is left. The tab's formChanged, layoutChanged and focusRequested signals
 * drive showForm, showLayout and focusControl. m_showing is raised while the page writes values
 * into its own widgets, so their change signals are not sent back to the tab as user input. m_tab
 * is a QPointer, so every handler checks it before use.
 */
#include "WfProtokollPage.h"

#include "FieldEvents.h"
#include "entry/ViewTableModel.h"
#include "platform/Numbers.h"
#include "store/DataModule.h"
#include "workspace/MultiClassPresenter.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/MultiClassWindow.h"
#include "workspace/ui/PageGrid.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::addCaptioned;
using workspace::ui::addNavRow;
using workspace::ui::chainTabOrder;
using workspace::ui::EnterMovesOn;
using workspace::ui::makeBoldLabel;
using workspace::ui::makeLineEdit;
using workspace::ui::makeNavButton;
using workspace::ui::MultiClassWindow;
using workspace::ui::setUpRowGrid;

namespace {

using F = WfProtokollTab::Field;

// One masked or free-text line edit of the protocol panel. buildPanel creates its widgets from
// this table and showForm refreshes them from it; the status combo and the remark memo are built
// separately.
struct LineSpec {
    F field;
    int maxLength;
    int widthChars;
    const char* mask; // nullptr: free text
};

// maxLength limits the typed characters and widthChars sets the visible width; with "99:99; " a
// field takes two digits, a colon and two digits, and blanks show where nothing is typed.
constexpr LineSpec kLines[] = {
    {F::EdWfNr, 2, 3, nullptr},      {F::EdStartDatum, 8, 8, "99.99.99; "}, {F::EdWfStart, 5, 5, "99:99; "},
    {F::EdWfZiel1, 5, 5, "99:99; "}, {F::EdWfEnde, 5, 5, "99:99; "},        {F::EdWfWind, 5, 6, nullptr},
    {F::EdWfWnd, 5, 6, nullptr},     {F::EdWfWindKn, 5, 6, nullptr},        {F::EdWfWdRicht, 5, 7, nullptr},
    {F::EdWfBahn, 6, 7, nullptr},    {F::EdWfBhn, 6, 7, nullptr},           {F::EdWfStrom, 5, 6, nullptr},
    {F::EdWfGemeld, 3, 4, nullptr},  {F::EdWfGestart, 3, 4, nullptr},
};

// What a line edit holds: with an input mask the blanks count, so that "1 :30" stays what it is.
QString shownText(const QLineEdit* edit)
{
    return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
}

} // namespace

// m_choose starts as showPickList and can be swapped through setPickListChooser; openClassPickList
// only goes through m_choose.
WfProtokollPage::WfProtokollPage(WfProtokollTab& tab, store::DataModule& dm, QWidget* parent)
    : QWidget(parent)
    , m_tab(&tab)
    , m_dm(dm)
    , m_choose(showPickList)
{
    setObjectName(QStringLiteral("TSheetWfProtokollPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildClassRow(layout);
    buildGrid(layout);
    buildPanel(layout);

    // Focus moves in this fixed order, not in grid order: the status combo follows the race
    // number, and the reported and started counts come before the wind fields.
    chainTabOrder({m_klNr,
                   control(F::EdWfNr),
                   m_status,
                   control(F::EdStartDatum),
                   control(F::EdWfStart),
                   control(F::EdWfZiel1),
                   control(F::EdWfEnde),
                   control(F::EdWfGemeld),
                   control(F::EdWfGestart),
                   control(F::EdWfWind),
                   control(F::EdWfWnd),
                   control(F::EdWfWindKn),
                   control(F::EdWfWdRicht),
                   control(F::EdWfBahn),
                   control(F::EdWfBhn),
                   control(F::EdWfStrom),
                   m_memo,
                   m_post,
                   m_insert,
                   m_delete,
                   m_cancel,
                   m_grid,
                   m_factor});
    // Enter acts as Tab on this page; the class field opts out through the luvoraKeepsEnter
    // property and handles Enter itself.
    EnterMovesOn::install(this);

    // When the tab asks for several classes, a MultiClassWindow is run on its presenter; the tab
    // learns only whether a result came back.
    tab.setClassChooser([this](workspace::MultiClassPresenter& dialog) {
        MultiClassWindow window(this);
        return window.run(dialog).has_value();
    });
    connect(&tab, &WfProtokollTab::formChanged, this, &WfProtokollPage::showForm);
    connect(&tab, &WfProtokollTab::layoutChanged, this, &WfProtokollPage::showLayout);
    connect(&tab, &WfProtokollTab::focusRequested, this, [this](const QString& name) {
        // After the field that is being left has finished losing the focus.
        QMetaObject::invokeMethod(
            this, [this, name] { focusControl(name); }, Qt::QueuedConnection);
    });
    // Sets visibility, units and grid columns once, then fills the form; later updates come
    // through the tab's signals.
    showLayout();
}

void WfProtokollPage::buildClassRow(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("&Klasse"));
    m_klNr = makeLineEdit(QStringLiteral("EdWfKlNr"), 3, 3);
    m_klNr->setToolTip(QStringLiteral("Klassen-Nr. (1 bis 15) oder \"M\" für mehrere Klassen eingeben; "
                                      "Doppelklick öffnet die Auswahlliste."));
    caption->setBuddy(m_klNr);
    m_klName = makeBoldLabel(QStringLiteral("LblWfKlName"));
    // Wide enough for about 28 'x' characters, so long class names do not resize the row as the
    // class changes.
    m_klName->setMinimumWidth(m_klName->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 28);
    m_units = new QLabel;
    m_units->setObjectName(QStringLiteral("LblWfEinheiten"));
    m_factorLabel = new QLabel(QStringLiteral("Strom-&Faktor"));
    m_factor = new QDoubleSpinBox;
    m_factor->setObjectName(QStringLiteral("EdWfStromFaktor"));
    // German locale, so the value is shown and typed with a decimal comma, such as 0,85.
    m_factor->setLocale(QLocale(QLocale::German, QLocale::Germany));
    m_factor->setDecimals(2);
    // With 0.05 steps the arrows give 0.75, 0.80, ... 1.00; values outside the range cannot be
    // entered.
    m_factor->setRange(0.75, 1.00);
    m_factor->setSingleStep(0.05);
    m_factor->setToolTip(QStringLiteral("Gewichtung der Strömung in der Strom-Formel; sinnvoll sind 0,75 bis 1,00."));
    m_factorLabel->setBuddy(m_factor);
    row->addWidget(caption);
    row->addWidget(m_klNr);
    row->addWidget(m_klName);
    row->addStretch(1);
    row->addWidget(m_units);
    row->addSpacing(24);
    row->addWidget(m_factorLabel);
    row->addWidget(m_factor);
    layout->addLayout(row);

    // textEdited fires only for user typing, not for setText from showForm, so this reaches the
    // tab only for real input.
    connect(m_klNr, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_tab)
            m_tab->EdWfKlNrChange(text);
    });
    FieldEvents::onExit(m_klNr, [this] {
        if (m_tab)
            m_tab->EdWfKlNrExit();
    });
    // Enter chooses the class and moves to the race number: while no class is chosen, every other
    // field is disabled, so moving on by Tab would find nothing to go to.
    m_klNr->setProperty("luvoraKeepsEnter", true);
    // The exit is run here directly instead of waiting for focus loss; focus moves to the race
    // number only when the tab reports a valid class.
    connect(m_klNr, &QLineEdit::returnPressed, this, [this] {
        if (!m_tab)
            return;
        m_tab->EdWfKlNrExit();
        if (m_tab->isReady())
            focusControl(QStringLiteral("EdWfNr"));
    });
    FieldEvents::onDoubleClick(m_klNr, [this] { openClassPickList(); });
    // valueChanged also fires when showForm calls setValue, so m_showing keeps that refresh from
    // being stored as a change. The value goes to the tab as text with two decimals.
    connect(m_factor, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (m_tab && !m_showing)
            m_tab->EdWfStromFaktorChange(platform::numbers::formatFixed(value, 2));
    });
}

void WfProtokollPage::buildGrid(QVBoxLayout* layout)
{
    // The model shows the Wf view with the columns the tab chooses; showLayout replaces them when
    // the layout changes.
    m_model = new ViewTableModel(m_dm.Wf(), m_tab->gridColumns(), this);
    // The grid has an extra empty row for a new protocol, and the selection handler below ignores
    // it.
    m_model->setShowsInsertRow(true);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("tvGridWf"));
    m_grid->setModel(m_model);
    setUpRowGrid(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Only a user move to a real protocol row selects that row in the tab. Moves
                // caused by refreshes, by showCurrentRow (under m_showing) or onto the insert row
                // are ignored, so the tab is not moved back in a loop.
                if (m_showing || !m_tab || !current.isValid() || m_model->isRefreshing() ||
                    m_model->isInsertRow(current.row()))
                    return;
                m_tab->selectRow(current.row());
            });
    // After each refresh of the model the grid selection is moved to the model's current row and
    // the form is filled again.
    connect(m_model, &ViewTableModel::refreshed, this, &WfProtokollPage::showCurrentRow);

    m_insert = makeNavButton(QStringLiteral("NavWfInsert"), QStringLiteral("Neues Protokoll"),
                             QStringLiteral("Ein neues Wettfahrt-Protokoll anlegen (Einfg)"));
    m_delete = makeNavButton(QStringLiteral("NavWfDelete"), QStringLiteral("Protokoll löschen"),
                             QStringLiteral("Das gewählte Wettfahrt-Protokoll löschen"));
    m_post = makeNavButton(QStringLiteral("NavWfPost"), QStringLiteral("Speichern"),
                           QStringLiteral("Das Wettfahrt-Protokoll speichern (Strg+Eingabe)"));
    m_cancel = makeNavButton(QStringLiteral("NavWfCancel"), QStringLiteral("Abbrechen"),
                             QStringLiteral("Die Änderungen des Wettfahrt-Protokolls verwerfen"));
    addNavRow(layout, {m_insert, m_delete, m_post, m_cancel});

    // leaveFocusedField runs the exit handler of the focused field first, so a value still being
    // typed reaches the tab before the new protocol is made.
    const auto insert = [this] {
        if (!m_tab)
            return;
        leaveFocusedField();
        m_tab->insertProtocol();
    };
    const auto post = [this] {
        if (!m_tab)
            return;
        leaveFocusedField();
        // Focus goes back to the grid only when there was an edit and the tab stored it; a refused
        // post leaves focus in the form.
        if (m_tab->isEditing() && m_tab->postProtocol())
            m_grid->setFocus(Qt::OtherFocusReason);
    };
    connect(m_insert, &QPushButton::clicked, this, insert);
    connect(m_post, &QPushButton::clicked, this, post);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->deleteProtocol();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_tab)
            m_tab->cancelProtocol();
    });
    auto* insertKey = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    // These keys work only while focus is inside this page, so Insert or Ctrl+Return in other tabs
    // of the window does not trigger them.
    insertKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insertKey, &QShortcut::activated, this, insert);
    auto* postKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    postKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(postKey, &QShortcut::activated, this, post);
}

void WfProtokollPage::buildPanel(QVBoxLayout* layout)
{
    m_panel = new QGroupBox(QStringLiteral("Wettfahrt-Protokoll"));
    m_panel->setObjectName(QStringLiteral("GroupWfProtokoll"));
    auto* grid = new QGridLayout(m_panel);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(12);

    for (const LineSpec& spec : kLines) {
        QLineEdit* edit = makeLineEdit(WfProtokollTab::controlName(spec.field), spec.maxLength, spec.widthChars);
        if (spec.mask)
            edit->setInputMask(QString::fromLatin1(spec.mask));
        // m_controls is indexed by the field's enum value, the same index control(), showLayout
        // and m_labels use.
        m_controls[static_cast<size_t>(spec.field)] = edit;
        const F field = spec.field;
        // On each keystroke the shown text, blanks of the mask included, goes to the tab, which
        // may accept or refuse it.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, field] {
            if (!m_tab || m_showing)
                return;
            m_tab->fieldChange(field, shownText(edit));
            // A refused text (a race number outside 1 to 15) is cleared where it was typed.
            if (m_tab->text(field) != shownText(edit)) {
                edit->setText(m_tab->text(field));
                // Marking the field unmodified lets showForm overwrite it again even while it has
                // focus.
                edit->setModified(false);
            }
        });
        FieldEvents::onExit(edit, [this, edit, field] {
            // After leaving, the field is unmodified again, so the next showForm writes the tab's
            // stored text into it, such as a value the tab reformatted on exit.
            edit->setModified(false);
            if (m_tab)
                m_tab->fieldExit(field);
        });
    }
    m_status = new QComboBox;
    m_status->setObjectName(WfProtokollTab::controlName(F::ComboWfArt));
    // The two entries are the tab's own status texts, so showForm can find the stored status with
    // findText.
    m_status->addItems({WfProtokollTab::kValid, WfProtokollTab::kAbandoned});
    m_controls[static_cast<size_t>(F::ComboWfArt)] = m_status;
    // activated fires only when the user picks an item; a combo has no separate leaving step, so
    // change and exit are sent together.
    connect(m_status, &QComboBox::activated, this, [this](int position) {
        if (!m_tab || m_showing)
            return;
        m_tab->fieldChange(F::ComboWfArt, m_status->itemText(position));
        m_tab->fieldExit(F::ComboWfArt);
    });
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(WfProtokollTab::controlName(F::MemoWfBemerk));
    // About three text lines tall, plus a little room for the frame.
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 3 + 12);
    // Tab leaves the memo instead of inserting a tab character, so the focus chain set in the
    // constructor goes on past it.
    m_memo->setTabChangesFocus(true);
    m_controls[static_cast<size_t>(F::MemoWfBemerk)] = m_memo;
    // textChanged also fires for setPlainText in showForm, which is why this handler needs the
    // m_showing guard.
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_tab && !m_showing)
            m_tab->fieldChange(F::MemoWfBemerk, m_memo->toPlainText());
    });
    FieldEvents::onExit(m_memo, [this] {
        if (m_tab)
            m_tab->fieldExit(F::MemoWfBemerk);
    });

    // Places a caption and its control in the grid and keeps the caption, so showLayout can hide
    // both together.
    const auto place = [&](F field, int row, int column) {
        m_labels[static_cast<size_t>(field)] =
            addCaptioned(grid, row, column, WfProtokollTab::caption(field), control(field));
    };
    place(F::EdWfNr, 0, 0);
    place(F::ComboWfArt, 0, 1);
    place(F::EdStartDatum, 0, 2);
    place(F::EdWfStart, 0, 3);
    place(F::EdWfZiel1, 0, 4);
    place(F::EdWfEnde, 0, 5);
    place(F::EdWfGemeld, 0, 6);
    place(F::EdWfGestart, 0, 7);
    // Only one wind unit and one course unit are shown; they share their places.
    place(F::EdWfWind, 2, 0);
    place(F::EdWfWnd, 2, 0);
    place(F::EdWfWindKn, 2, 0);
    place(F::EdWfWdRicht, 2, 1);
    place(F::EdWfBahn, 2, 2);
    place(F::EdWfBhn, 2, 2);
    place(F::EdWfStrom, 2, 3);
    m_labels[static_cast<size_t>(F::MemoWfBemerk)] = new QLabel(WfProtokollTab::caption(F::MemoWfBemerk));
    m_labels[static_cast<size_t>(F::MemoWfBemerk)]->setBuddy(m_memo);
    // The remark caption and memo span all nine columns under the two rows of fields; column 8
    // takes the spare width, so the fields stay packed to the left.
    grid->addWidget(m_labels[static_cast<size_t>(F::MemoWfBemerk)], 4, 0, 1, 9);
    grid->addWidget(m_memo, 5, 0, 1, 9);
    grid->setColumnStretch(8, 1);
    layout->addWidget(m_panel);
}

void WfProtokollPage::showLayout()
{
    if (!m_tab)
        return;
    // Walks every field index below kFieldCount; each one must have both a control and a label set
    // up in buildPanel for this loop to work.
    for (int i = 0; i < WfProtokollTab::kFieldCount; ++i) {
        const auto field = static_cast<F>(i);
        const bool visible = m_tab->isVisible(field);
        control(field)->setVisible(visible);
        m_labels[static_cast<size_t>(i)]->setVisible(visible);
    }
    // Shows only the unit captions the tab reports for wind and course, separated by three blanks.
    m_units->setText(m_tab->windUnitCaption() + QStringLiteral("   ") + m_tab->courseUnitCaption());
    // The current factor and its caption appear only when the tab says so.
    const bool current = m_tab->currentShown();
    m_factor->setVisible(current);
    m_factorLabel->setVisible(current);
    m_model->setColumns(m_tab->gridColumns());
    showForm();
}

void WfProtokollPage::showForm()
{
    if (!m_tab)
        return;
    // From here to the end the page only mirrors the tab's state; the raised m_showing flag keeps
    // widget signals from echoing it back.
    m_showing = true;
    const store::View& wf = m_dm.Wf();
    // Nothing can be edited until a class is chosen and the Wf view is open. Delete also needs a
    // protocol, either current or being edited, and post and cancel need an edit in progress.
    const bool ready = m_tab->isReady() && wf.isActive();
    const bool hasRow = ready && (wf.isEditing() || wf.hasCurrent());
    m_grid->setEnabled(ready);
    // A class has at most a few dozen protocols; their columns follow what they show.
    m_grid->resizeColumnsToContents();
    m_panel->setEnabled(ready);
    m_insert->setEnabled(ready);
    m_delete->setEnabled(hasRow);
    m_post->setEnabled(ready && wf.isEditing());
    m_cancel->setEnabled(ready && wf.isEditing());
    // The class field is rewritten only when its text differs and the user is not typing in it
    // with unsaved changes.
    if (!(m_klNr->hasFocus() && m_klNr->isModified()) && m_klNr->text() != m_tab->klNrText())
        m_klNr->setText(m_tab->klNrText());
    m_klName->setText(m_tab->klName());
    // When the stored factor cannot be parsed, the spin box shows 0.75, the lower end of its
    // range.
    const double factor = platform::numbers::parseDecimal(m_tab->currentFactor()).value_or(0.75);
    m_factor->setValue(factor);

    for (const LineSpec& spec : kLines) {
        auto* edit = static_cast<QLineEdit*>(control(spec.field));
        edit->setEnabled(m_tab->isEnabled(spec.field));
        const QString text = m_tab->text(spec.field);
        // A field the user is typing in keeps its text until it is left.
        if (edit->hasFocus() && edit->isModified())
            continue;
        // Rewritten only when neither the masked display text nor the plain text matches. A masked
        // field that already shows the tab's value is therefore left alone.
        if (shownText(edit) != text && edit->text() != text)
            edit->setText(text);
    }
    // findText gives -1 for a status not in the list, and setCurrentIndex(-1) then leaves the
    // combo empty.
    const int status = m_status->findText(m_tab->text(F::ComboWfArt));
    m_status->setCurrentIndex(status);
    m_status->setEnabled(m_tab->isEnabled(F::ComboWfArt));
    const QString memo = m_tab->text(F::MemoWfBemerk);
    // setPlainText runs only on a real difference and moves the cursor to the end; it also fires
    // textChanged, which m_showing keeps from reaching the tab.
    if (m_memo->toPlainText() != memo) {
        m_memo->setPlainText(memo);
        m_memo->moveCursor(QTextCursor::End);
    }
    m_memo->setEnabled(m_tab->isEnabled(F::MemoWfBemerk));
    m_showing = false;
}

void WfProtokollPage::showCurrentRow()
{
    // Setting the current index below would fire currentRowChanged; with m_showing raised the grid
    // handler ignores it and does not send the row back to the tab.
    m_showing = true;
    // A negative row means no current record, and the selection is then left as it is.
    const int row = m_model->currentRow();
    if (row >= 0) {
        const QModelIndex index = m_model->index(row, 0);
        m_grid->selectionModel()->setCurrentIndex(index,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(index);
    }
    m_showing = false;
    showForm();
}

void WfProtokollPage::focusControl(const QString& name)
{
    // Fields are found by object name, so names from the tab must match the names given in
    // buildPanel. Missing, hidden or disabled targets are ignored.
    auto* widget = findChild<QWidget*>(name);
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return;
    // Moving to another protocol sends the focus to the date, unless the class is being chosen.
    if (name == QStringLiteral("EdStartDatum") && m_klNr->hasFocus())
        return;
    widget->setFocus(Qt::OtherFocusReason);
    // Selecting the text lets the next keystroke replace the whole value.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
}

void WfProtokollPage::leaveFocusedField()
{
    // Runs the exit handler of whichever field in this page has focus, as if it had been left.
    FieldEvents::runFocusedExit(this);
}

void WfProtokollPage::openClassPickList()
{
    // The pick list needs the open Wf view; without it a double click does nothing.
    if (!m_tab || !m_dm.Wf().isActive())
        return;
    const QStringList rows = m_tab->classPickList();
    // m_choose returns the chosen row's index in rows, or a negative value when the list is closed
    // without a choice.
    const int chosen = m_choose(m_klNr, rows);
    if (chosen < 0)
        return;
    // Clearing the modified flag stops the typed text from blocking the refresh in showForm, so
    // the picked class's number is shown.
    m_klNr->setModified(false);
    m_tab->pickClass(rows[chosen]);
}

} // namespace entry::ui
