#pragma once

#include "ProtocolRules.h"
#include "ProtocolUnits.h"
#include "ViewTableModel.h"
#include "workspace/WorkspaceTab.h"

#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Prompter;
}
namespace store {
class DataModule;
}

namespace workspace {
class MultiClassPresenter;
}

namespace entry {

// The Wf-Protokoll tab: one class (or several, "M") chosen, its race protocols in a grid and the
// fields of the current protocol. Typing into a field starts the edit of the protocol (or a new
// one when the class has none); leaving a changed field runs its rules.
class WfProtokollTab : public QObject, public workspace::WorkspaceTab, public ProtocolEditor {
    Q_OBJECT
public:
    enum class Field {
        EdWfNr,
        ComboWfArt,
        EdStartDatum,
        EdWfStart,
        EdWfZiel1,
        EdWfEnde,
        EdWfWind,   // Beaufort
        EdWfWnd,    // metres per second
        EdWfWindKn, // knots
        EdWfWdRicht,
        EdWfBahn, // nautical miles
        EdWfBhn,  // kilometres
        EdWfStrom,
        EdWfGemeld,
        EdWfGestart,
        MemoWfBemerk,
    };
    static constexpr int kFieldCount = 16;

    static const QString kValid;     // "Gültige Wf"
    static const QString kAbandoned; // "Abgebrochen"

    // Shows the multiple-class dialog; true on OK.
    using ClassChooser = std::function<bool(workspace::MultiClassPresenter&)>;

    WfProtokollTab(store::DataModule& dm, platform::Prompter& prompter, ProtocolRules& rules);
    ~WfProtokollTab() override;

    void setClassChooser(ClassChooser chooser) { m_chooseClasses = std::move(chooser); }
    // The program setting that keeps the current factor.
    void setCurrentFactorStore(std::function<void(const QString&)> store) { m_storeFactor = std::move(store); }
    // Where the current factor is read when a group opens or the options change (the settings).
    void setCurrentFactorSource(std::function<QString()> source) { m_factorSource = std::move(source); }

    // workspace::WorkspaceTab
    QString caption() const override { return QStringLiteral("Wf-Protokoll"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;

    // Class choice.
    const QString& klNrText() const { return m_klNrText; }
    const QString& klName() const { return m_klName; }
    void EdWfKlNrChange(const QString& text);
    void EdWfKlNrExit();
    void pickClass(const QString& row);
    QStringList classPickList() const;
    // A class is chosen: the panel and the grid can be used.
    bool isReady() const { return m_ready; }
    bool isMixed() const { return m_mixed; }
    // Saving closes and reopens the tables: the chosen class is kept across.
    void rememberClass();
    void restoreClass();
    void rememberSelection() override { rememberClass(); }
    void restoreSelection() override { restoreClass(); }

    // The fields of the current protocol.
    static QString controlName(Field field);
    static QString fieldName(Field field); // the Wf column it edits
    static QString caption(Field field);
    QString text(Field field) const;
    bool isVisible(Field field) const;
    bool isEnabled(Field field) const;
    void fieldChange(Field field, const QString& text);
    void fieldExit(Field field);
    // Runs the exit of every field typed into and not yet left.
    void finishTyping();

    // Units laid out for the leading class and the regatta's options.
    protocolunits::WindUnit windUnit() const { return m_windUnit; }
    bool courseInKilometres() const { return m_courseKm; }
    bool currentShown() const { return m_currentShown; }
    QString windUnitCaption() const;   // "Windstärke in Kn", ...
    QString courseUnitCaption() const; // "Bahnlänge in sm" or "Bahnlänge in km"
    // The options changed the units: the fields and the grid follow.
    void relayout();
    void optionsChanged() override;
    std::vector<ViewTableModel::Column> gridColumns() const;

    // The current factor of the current formula (a program setting, not part of the record).
    const QString& currentFactor() const { return m_currentFactor; }
    void setCurrentFactor(const QString& text); // from the settings or the options dialog
    void EdWfStromFaktorChange(const QString& text);

    // Navigator.
    bool isEditing() const;
    bool insertProtocol();
    bool postProtocol();
    void cancelProtocol();
    bool deleteProtocol();
    void selectRow(int position);

    // ProtocolEditor
    int leadingClass() const override { return m_leading; }
    void focusRaceNumber() override { emit focusRequested(QStringLiteral("EdWfNr")); }
    bool unitFieldsModified() const override { return m_unitModified; }
    void protocolScrolling() override;
    void protocolScrolled() override;
    void protocolsClosed() override;

signals:
    void formChanged();
    // The shown fields, the grid columns or the enabled state changed.
    void layoutChanged();
    void focusRequested(const QString& control);

private:
    bool applyClass(const QString& text, bool quiet);
    void failClass();
    void layoutUnits();
    void setReady(bool ready);
    bool ensureEditing();
    void resetTyping();
    void writeField(Field field, const QString& value);
    void exitWind(Field field, const QString& text);
    void exitCourse(Field field, const QString& text);
    void copyToOtherClasses(Field field);
    QString storedText(Field field) const;

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ProtocolRules& m_rules;
    ClassChooser m_chooseClasses;
    std::function<void(const QString&)> m_storeFactor;
    std::function<QString()> m_factorSource;

    QString m_klNrText;
    QString m_klName;
    bool m_klNrChanged = false;
    int m_leading = 0;
    bool m_mixed = false;
    bool m_ready = false;
    struct Remembered {
        int leading = 0;
        bool mixed = false;
    } m_remembered;
    protocolunits::WindUnit m_windUnit = protocolunits::WindUnit::Knots;
    bool m_courseKm = false;
    bool m_currentShown = false;
    QString m_currentFactor;

    std::array<std::optional<QString>, kFieldCount> m_typed{};
    // What a field showed before it was typed into, for copying changes to the other classes.
    std::array<QString, kFieldCount> m_entered{};
    bool m_unitModified = false;
};

} // namespace entry
