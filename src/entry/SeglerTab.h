#pragma once

#include "EntryPanel.h"
#include "EntryRules.h"
#include "entries/BulkEntries.h"
#include "entries/EntryFieldChecks.h"
#include "entries/EntryLookups.h"
#include "entries/EntrySession.h"
#include "entries/EntrySorting.h"
#include "entries/GridModes.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <functional>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace entry {

class LookupDialogs;

// The Segler tab: the class choice, the entry grid with its modes and the entry panel. The panel's
// controls are addressed by their names (entryControls()); every change goes to the current entry
// (or, for crew members 4 to 6, its crew row), and the checks of a control run when it is left.
//
// The tab coordinates its parts in entries/, which share the working state (EntrySession): the
// field checks (EntryFieldChecks), the look-ups (EntryLookups), what the grid's mode allows
// (GridModes), multiple selection (BulkEntries) and the order of the grid (EntrySorting).
class SeglerTab : public QObject, public workspace::WorkspaceTab, public EntryEditor {
    Q_OBJECT
public:
    SeglerTab(store::DataModule& dm, platform::Prompter& prompter, EntryRules& rules, LookupDialogs* dialogs = nullptr);
    ~SeglerTab() override;

    // "Yardstick immer einsteuern ?" of the program settings.
    void setAlwaysYardstick(bool on) { m_lookups.setAlwaysYardstick(on); }
    bool alwaysYardstick() const { return m_lookups.alwaysYardstick(); }

    // workspace::WorkspaceTab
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
    bool classChosen() const { return m_s.chosenClass >= 0; }
    // The class choice kept across the closing and reopening of the tables when the group is saved.
    void rememberClass();
    void restoreClass();
    void rememberSelection() override { rememberClass(); }
    void restoreSelection() override { restoreClass(); }
    bool panelEnabled() const { return m_modes.panelEnabled(); }
    bool gridEnabled() const { return m_s.classChosenEnabled; }

    // Entry panel.
    const PanelLayout& layout() const { return m_s.layout; }
    void relayout();
    QString text(const QString& control) const;
    void setText(const QString& control, const QString& text);
    // Runs the checks of a control that was changed; false after a refusal (the control is cleared).
    bool exitField(const QString& control);
    bool checked(const QString& control) const;
    void setChecked(const QString& control, bool on);
    bool isPending(const QString& control) const { return m_s.pending.contains(control); }

    // Navigator and current row.
    bool newEntry();
    bool storeEntry();
    void cancelEntry();
    bool deleteEntry();
    void selectRow(int position);
    bool navigatorEnabled(SegNavButton button) const { return m_modes.navigatorEnabled(button); }

    // Double clicks.
    void openClubList(int person);
    void openBoatList();
    void openAddress();
    // Class-field pick lists: the rows and what choosing one writes.
    QStringList classFieldChoices(const QString& control) const;
    void chooseClassField(const QString& control, const QString& row);

    // Grid modes, marks, bulk editing.
    GridMode mode() const { return m_s.mode; }
    void setMode(GridMode mode);
    void setMarked(const QList<int>& positions);
    int markedCount() const { return static_cast<int>(m_s.marked.size()); }
    bool bulkCommandsEnabled() const { return m_bulk.commandsEnabled(); }
    bool commandEnabled(SegCommand command) const { return m_modes.commandEnabled(command); }
    bool bulkControlEnabled(const QString& control) const { return m_bulk.controlEnabled(control); }
    bool bulkPending() const { return m_bulk.pending(); }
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
    bool descending() const { return m_s.descending; }

    // EntryEditor
    int chosenClass() const override { return m_s.chosenClass > 0 ? m_s.chosenClass : 0; }
    bool gridEditing() const override { return m_s.mode == GridMode::Edit && m_s.gridCellEditing; }
    bool multiSelection() const override { return m_s.multiSelection(); }
    bool runPendingFieldChecks() override;
    void runPendingLookups() override;
    void focusNewEntry() override;
    void focusSailNumber() override { emit focusRequested(QStringLiteral("EdSNr")); }
    void updateActions() override { emit actionsChanged(); }
    void entryStored(bool keyChanged) override;
    void entriesClosed() override;

    // The grid edits a cell directly (look-ups are run by the cell's own exit instead).
    void setGridCellEditing(bool on) { m_s.gridCellEditing = on; }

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
    store::View& viewFor(const EntryControl& c) const { return entry::viewFor(m_dm, c); }
    bool ensureEditing(const EntryControl& c);
    QString fieldText(const EntryControl& c) const;
    void writeField(const QString& control, const QVariant& value);
    void refuse(const QString& control, const QString& message);
    // Applies the verdict of a field check; false when the field was refused.
    bool apply(const EntryControl& c, const FieldVerdict& verdict);
    bool checkControl(const EntryControl& c, bool store);
    bool exitBulkField(const EntryControl& c);
    bool checkBirthDate(const EntryControl& c);
    void settle(const QString& control) { m_s.settle(control); }
    bool crewEditable();
    // An empty grid offers single selection only, so the grid goes into that mode.
    void followEmptyGrid();
    QString deleteQuestion() const;
    bool countryCodes() const;

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    EntryRules& m_rules;

    EntrySession m_s;
    QString m_classText;
    QString m_nameDisplay;
    QString m_rememberedClass;
    ReceiptPrinter m_receiptPrinter;

    EntryFieldChecks m_checks;
    EntryLookups m_lookups;
    GridModes m_modes;
    BulkEntries m_bulk;
    EntrySorting m_sorting;
};

} // namespace entry
