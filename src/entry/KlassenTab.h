#pragma once

#include "ClassRules.h"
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

// The Klassen tab: the regatta header fields, the class grid and the class editor. Every handler
// acts on the Klassen view; typing into a field of a stored class starts its edit.
class KlassenTab : public QObject, public workspace::WorkspaceTab, public ClassNumberEditor {
    Q_OBJECT
public:
    enum class HeaderField { RegName, RegDatum, WfLeiter, SchiedsrName };

    // What the class editor shows for the current class.
    struct Form {
        QString klNr;
        QString klName;
        int wArt = -1; // position in the scoring-type list
        int eArt = -1; // position in the result-type list
        QString pSyst; // "LPS" / "BPS"
        bool rlWert = false;
        QString qFakt; // two decimals, comma
        int msch = 1;  // crew size 1..6
        bool jahrg = false;
        QString priSek; // "P" / "S"
        bool teamW = false;
        bool grWert = false;
        bool meister = false;
    };

    KlassenTab(store::DataModule& dm, platform::Prompter& prompter, ClassRules& rules);
    ~KlassenTab() override;

    // Creates the crew table of the group when a class needs more than three crew members.
    void setEnsureCrewTable(std::function<void()> ensure) { m_ensureCrewTable = std::move(ensure); }
    // The final-series role of a class with championship final (0 when it has none).
    void setFinalRoleSource(std::function<int(int classNumber)> source) { m_finalRole = std::move(source); }

    // workspace::WorkspaceTab
    QString caption() const override { return QStringLiteral("Klassen"); }
    bool leave() override;
    void enter() override;
    void groupOpened() override;
    void groupClosed() override;
    void optionsChanged() override { emit headerChanged(); }

    // Regatta header fields.
    QString headerText(HeaderField field) const;
    void setHeaderText(HeaderField field, const QString& text);
    void headerExit(HeaderField field);
    bool refereeVisible() const;

    // Class editor.
    Form form() const;
    bool isEditing() const;
    void EdKlNrChange(const QString& text);
    void EdKlNrExit();
    void EdKlNameChange(const QString& text);
    void Combo_WArtChange(int position);
    void Combo_EArtChange(int position);
    void ComboPSystChange(const QString& text);
    void CheckEditRLWertClick(bool on);
    void EdQFaktExit(const QString& text);
    void ComboMschChange(int crew);
    void CheckEditJahrgClick(bool on);
    void ComboPriSekChange(const QString& kind);
    void CheckEditTeamWClick(bool on);
    void CheckEditGRWertClick(bool on);
    void CheckEditMeisterClick(bool on);

    // Navigator.
    bool insertClass();
    bool postClass();
    void cancelClass();
    bool deleteClass();
    void selectRow(int position);

    // Rebuilds the class settings table from the classes, with everything that hangs on it.
    void loadClassSettings();
    bool gruppenVisible() const { return m_gruppenVisible; }
    bool finaleVisible() const { return m_finaleVisible; }

    // ClassNumberEditor
    QString classNumberText() const override;
    bool classNumberModified() const override { return m_klNrModified; }
    void clearClassNumberModified() override { m_klNrModified = false; }
    void focusClassNumber(bool selectAll) override;
    void focusClassName() override { emit focusRequested(QStringLiteral("EdKlName"), false); }

signals:
    void formChanged();
    void headerChanged();
    void focusRequested(const QString& control, bool selectAll);
    void tabsVisibilityChanged(bool gruppen, bool finale);
    // The class settings table was rebuilt (the Segler tab lays out its panel again).
    void classesReloaded();

private:
    bool ensureEditing();
    void setField(const QString& field, const QVariant& value);
    static QString headerFieldName(HeaderField field);

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    ClassRules& m_rules;
    std::function<void()> m_ensureCrewTable;
    std::function<int(int)> m_finalRole;
    QString m_klNrText;
    bool m_klNrModified = false;
    bool m_klNrTyped = false;
    bool m_headerModified = false;
    bool m_numberRefused = false;
    bool m_gruppenVisible = false;
    bool m_finaleVisible = false;
};

} // namespace entry
