#pragma once

#include "EntryPanel.h"
#include "EntryRules.h"
#include "WorkspaceTab.h"
#include "store/Table.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <array>
#include <functional>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

class LookupDialogs;

// The working modes of the entry grid.
enum class GridMode { Search, Edit, SingleSelection, MultiSelection };

struct GridModeProperties {
    bool gridEditing;
    bool insertingInGrid;
    bool incrementalSearch;
    bool cellSelection;
    bool invertedCellSelection;
    bool severalRows;
    bool panelEnabled;         // in multiple selection: once rows are marked
    bool navigatorEditButtons; // insert and delete besides post and cancel
};
GridModeProperties gridModeProperties(GridMode mode);

// The commands of the entry grid (menu items and tool buttons of the tab).
enum class SegCommand { Search, Edit, SingleSelection, MultiSelection, DeleteMarked, DeleteAll, Receipts };

// The Segler tab: the class choice, the entry grid with its modes and the entry panel. The panel's
// controls are addressed by their names (entryControls()); every change goes to the current entry
// (or, for crew members 4 to 6, its crew row), and the checks of a control run when it is left.
class SeglerTab : public QObject, public WorkspaceTab, public EntryEditor {
    Q_OBJECT
public:
    SeglerTab(store::DataModule& dm, platform::Prompter& prompter, EntryRules& rules, LookupDialogs* dialogs = nullptr);
    ~SeglerTab() override;

    // "Yardstick immer einsteuern ?" of the program settings.
    void setAlwaysYardstick(bool on) { m_alwaysYardstick = on; }
    bool alwaysYardstick() const { return m_alwaysYardstick; }

    // WorkspaceTab
    QString caption() const override { return QStringLiteral("Segler"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;
    void optionsChanged() override { relayout(); }

    // Class choice (Ed2KlNr).
    void Ed2KlNrChange(const QString& text);
    bool Ed2KlNrExit(const QString& text);
    QString classText() const { return m_classText; }
    QString classNameDisplay() const { return m_nameDisplay; }
    bool classChosen() const { return m_chosenClass >= 0; }
    // The class choice kept across the closing and reopening of the tables when the group is saved.
    void rememberClass();
    void restoreClass();
    bool panelEnabled() const;
    bool gridEnabled() const { return m_classChosenEnabled; }

    // Entry panel.
    const PanelLayout& layout() const { return m_layout; }
    void relayout();
    QString text(const QString& control) const;
    void setText(const QString& control, const QString& text);
    // Runs the checks of a control that was changed; false after a refusal (the control is cleared).
    bool exitField(const QString& control);
    bool checked(const QString& control) const;
    void setChecked(const QString& control, bool on);
    bool isPending(const QString& control) const { return m_pending.contains(control); }

    // Navigator and current row.
    bool newEntry();
    bool storeEntry();
    void cancelEntry();
    bool deleteEntry();
    void selectRow(int position);

    // Double clicks.
    void openClubList(int person);
    void openBoatList();
    void openAddress();
    // Class-field pick lists: the rows and what choosing one writes.
    QStringList classFieldChoices(const QString& control) const;
    void chooseClassField(const QString& control, const QString& row);

    // Grid modes, marks, bulk editing.
    GridMode mode() const { return m_mode; }
    void setMode(GridMode mode);
    void setMarked(const QList<int>& positions);
    int markedCount() const { return static_cast<int>(m_marked.size()); }
    bool bulkCommandsEnabled() const { return m_mode == GridMode::MultiSelection && !m_marked.isEmpty(); }
    // Closed entries: nothing. An empty grid (or no class chosen): single selection only. Otherwise
    // all modes and "delete all"; deleting the marked entries needs a current entry, or in multiple
    // selection a marked one.
    bool commandEnabled(SegCommand command) const;
    bool bulkControlEnabled(const QString& control) const;
    bool bulkPending() const;
    // The navigator's post in multiple selection.
    bool postBulk();
    bool deleteMarked();
    bool deleteAll();
    // "&Quittung drucken": the receipts of the marked entries (outside multiple selection, of the
    // entry chosen in the grid) go to the receipt printer by their keys, after the values typed for
    // them are stored; afterwards nothing is marked any more. False when there is nothing to print,
    // no printer is set or a typed value is refused.
    bool printReceipts();
    using ReceiptPrinter = std::function<void(const QStringList& entryKeys)>;
    void setReceiptPrinter(ReceiptPrinter printer) { m_receiptPrinter = std::move(printer); }

    // Header clicks of the grid.
    void sortBySailNumber();
    void sortByBirth();
    bool descending() const { return m_descending; }

    // EntryEditor
    int chosenClass() const override { return m_chosenClass > 0 ? m_chosenClass : 0; }
    bool gridEditing() const override { return m_mode == GridMode::Edit && m_gridCellEditing; }
    bool multiSelection() const override { return m_mode == GridMode::MultiSelection; }
    bool runPendingFieldChecks() override;
    void runPendingLookups() override;
    void focusNewEntry() override;
    void focusSailNumber() override { emit focusRequested(QStringLiteral("EdSNr")); }
    void updateActions() override { emit actionsChanged(); }
    void entryStored(bool keyChanged) override;
    void entriesClosed() override;

    // The grid edits a cell directly (look-ups are run by the cell's own exit instead).
    void setGridCellEditing(bool on) { m_gridCellEditing = on; }

    // Club and boat-type look-ups of the panel (also for grid cells).
    void clubLookup(int person, bool storeAfter);
    void dsvLookup(int person);
    void boatLookup(bool storeAfter);

signals:
    void panelChanged();
    void layoutChanged();
    void classChanged();
    void focusRequested(const QString& control);
    void actionsChanged();
    void modeChanged(GridMode mode);
    void sortChanged();
    // A run over many entries begins and ends (the window shows the wait cursor meanwhile).
    void longRunStarted();
    void longRunFinished();

private:
    class BulkRun;
    store::View& viewFor(const EntryControl& c) const;
    bool ensureEditing(const EntryControl& c);
    QString fieldText(const EntryControl& c) const;
    void writeField(const QString& control, const QVariant& value);
    void refuse(const QString& control, const QString& message);
    bool checkControl(const EntryControl& c, bool store);
    bool checkClassField(const EntryControl& c, const QString& text);
    bool checkBirthDate(const EntryControl& c);
    bool checkCorrection(const EntryControl& c);
    // The control's typed text is handled: it is neither pending nor typed any more.
    void settle(const QString& control);
    bool checkDecimal(const EntryControl& c, const QString& text);
    bool crewEditable();
    void clearBulk();
    // An empty grid offers single selection only, so the grid goes into that mode.
    void followEmptyGrid();
    QString deleteQuestion() const;
    bool countryCodes() const;
    bool suppressDsv() const;

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    EntryRules& m_rules;
    LookupDialogs* m_dialogs;
    bool m_alwaysYardstick = false;
    bool m_autoActivateBoats = true;

    int m_chosenClass = -1; // -1 none, 0 all classes, 1..15
    QString m_classText;
    QString m_nameDisplay;
    QString m_rememberedClass;
    bool m_classChosenEnabled = false;
    PanelLayout m_layout;
    QHash<QString, QString> m_typed; // text of changed controls until their checks ran
    QSet<QString> m_pending;
    bool m_sailTouched = false;
    bool m_gridCellEditing = false;
    bool m_storing = false;

    GridMode m_mode = GridMode::SingleSelection;
    QList<store::RowId> m_marked;
    ReceiptPrinter m_receiptPrinter;
    QHash<QString, QString> m_bulk; // control → pending bulk value
    bool m_descending = false;
    QString m_sortIndex;
};

} // namespace entry
