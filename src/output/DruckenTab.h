#pragma once

#include "output/ListProducer.h"
#include "workspace/MultiClassPresenter.h"
#include "workspace/WorkspaceTab.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace platform {
class FileDialogs;
}

namespace output {

// What the printed lists are asked for: the list, its settings and the classes in ascending order.
struct ReportJob {
    ListRequest request;
    QList<int> classes;
    int copies = 1;
};

// The printed lists (preview on screen and printer). The report engine fills this port; until it
// comes, UnavailableReports says so.
class ReportPort {
public:
    virtual ~ReportPort() = default;
    virtual void preview(const ReportJob& job) = 0;
    virtual void print(const ReportJob& job) = 0;
};

class UnavailableReports : public ReportPort {
public:
    explicit UnavailableReports(platform::Prompter& prompter)
        : m_prompter(prompter)
    {}
    static QString message();
    void preview(const ReportJob&) override;
    void print(const ReportJob&) override;

private:
    platform::Prompter& m_prompter;
};

// Where "Ergebnisse veröffentlichen..." goes: the publisher, which writes the pages, PDF and JSON
// of the classes into a folder and records the publication.
class PublishPort {
public:
    virtual ~PublishPort() = default;
    virtual bool publishInto(const QList<int>& classes, const QString& folder) = 0;
};

// The Drucken tab: list groups and lists, the class and race choice, the list settings with their
// stored per-class values (`Erg_Status`, `DrProtokoll`, `KlHinweis`) and the four output buttons.
// The page shows what this exposes and forwards its events here.
class DruckenTab : public QObject, public workspace::WorkspaceTab {
    Q_OBJECT
public:
    struct ListChoice {
        int type;
        QString caption;
    };
    // The four groups ("RBtnDrGruppe1" ... 4) with their lists.
    static QStringList groupCaptions();
    static const QList<ListChoice>& lists(int group);
    // Where the receipts are printed: the information given when "Quittung für Segler..." is chosen.
    static QString receiptPointer();

    DruckenTab(store::DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
               platform::FileDialogs& dialogs, QObject* parent = nullptr);
    ~DruckenTab() override;

    ListProducer& producer() { return m_producer; }
    void setReports(ReportPort* reports) { m_reports = reports; }
    void setPublisher(PublishPort* publisher) { m_publisher = publisher; }
    // The folders the text and HTML save dialogs start in: the folder of the last file of the kind
    // (kept in the settings file under TextDatei and HtmlDatei).
    struct Folders {
        QString text;
        QString html;
    };
    Folders& folders() { return m_folders; }

    // List choice: group 1 to 4 and the index of the list within it.
    int group() const { return m_group; }
    int listIndex(int group) const { return m_listIndex.at(static_cast<size_t>(std::clamp(group, 1, 4) - 1)); }
    int listType() const { return m_listType; }
    void RBtnDrGruppeClick(int group);
    void RBtnDrListeClick(int index);
    QString description() const { return m_description; }

    // What the page shows for the chosen list.
    struct Visibility {
        bool race = false, emptyLines = false, columns = false, checkIn = false, status = false, endBlocks = false,
             finishRows = false, boats = false, withoutClubs = false, homeTown = false, entryColumns = false,
             orcChoice = false, remark = false, teamDiscards = false, copies = true, windEnabled = true,
             timesEnabled = true, reasonEnabled = true;
    };
    const Visibility& visible() const { return m_visible; }

    // Class: "&Kl-Nr" with "M" for several classes, the class name and the pick list.
    const QString& classNumberText() const { return m_classText; }
    const QString& className() const { return m_className; }
    bool classFieldsEnabled() const { return m_listType != 0; }
    QList<int> chosenClasses() const;
    void EdDrKlNrChange(const QString& text);
    void EdDrKlNrExit();
    QStringList pickList() const;
    void lbxDrKlNrClick(int row);
    // "M": the page shows this dialog after multiClassRequested and reports its answer.
    workspace::MultiClassPresenter& multiClass() { return m_multi; }
    void multiClassAccepted();

    // "&Wf-Nr".
    const QString& raceText() const { return m_raceText; }
    void EdDrWfNrChange(const QString& text);
    void EdDrWfNrExit();

    // Settings of the lists.
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = std::clamp(copies, 1, 99); }
    int resultStatus() const { return static_cast<int>(m_request.status); }
    void ComboDrErgebnisChange(int index);
    int checkInFilter() const { return m_checkIn; }
    void ComboDrCheckInChange(int index);
    int columns() const { return m_columns; }
    void setColumns(int index) { m_columns = std::clamp(index, 0, 3); }
    int emptyLines() const { return m_emptyLines; }
    void setEmptyLines(int lines) { m_emptyLines = std::clamp(lines, 0, 150); }
    int finishRows() const { return m_finishRows; }
    void setFinishRows(int rows) { m_finishRows = std::clamp(rows, 0, 500); }
    bool endBlock(EndBlock block) const { return (m_request.endBlocks & block) != 0; }
    void ChBDrEndeClick(EndBlock block, bool on);
    EntryColumns entryColumns() const { return m_request.entryColumns; }
    void setEntryColumns(EntryColumns choice);
    BoatSelection boats() const { return m_request.boats; }
    void setBoats(BoatSelection boats)
    {
        m_request.boats = boats;
        emit changed();
    }
    int firstBoats() const { return m_request.firstBoats; }
    void setFirstBoats(int boats) { m_request.firstBoats = std::clamp(boats, 1, 500); }
    bool withoutClubs() const { return m_request.withoutClubs; }
    void setWithoutClubs(bool on) { m_request.withoutClubs = on; }
    bool homeTown() const { return m_request.homeTown; }
    void setHomeTown(bool on) { m_request.homeTown = on; }
    int teamDiscards() const { return m_teamDiscards; }
    void setTeamDiscards(int discards) { m_teamDiscards = std::clamp(discards, 0, 3); }

    // The class remark "Hinweis für die Ergebnisliste dieser Klasse ...".
    const QString& remark() const { return m_remark; }
    bool remarkButtonsEnabled() const { return m_remarkChanged; }
    void MemoDrHinweisChange(const QString& text);
    void BtnDrUebernehmenClick();
    void BtnDrAbbrechenClick();

    // The four buttons.
    bool previewEnabled() const;
    bool textEnabled() const;
    bool htmlEnabled() const;
    void BtnDrVorschauClick() { runReport(false); }
    void BtnDrDruckenClick() { runReport(true); }
    void BtnDrTextClick() { writeFiles(FileKind::Text); }
    void BtnDrHtmlClick() { writeFiles(FileKind::Html); }
    // "Ergebnisse veröffentlichen...": the chosen classes (every class when none is chosen) into a
    // folder the user picks.
    bool publishEnabled() const { return m_publisher != nullptr; }
    void BtnDrVeroeffentlichenClick();
    // The folder of the last publication (kept in the settings file under WebOrdner).
    QString& publishFolder() { return m_publishFolder; }

    // Whether the chosen list may be printed for a class: asks when the list has too few race
    // columns for the class's scored races.
    bool raceCountCheck(int classNumber);

    // On the workspace: entering chooses the list again; opening or closing a group starts afresh.
    QString caption() const override { return QStringLiteral("Drucken"); }
    void enter() override;
    void groupOpened() override { reset(); }
    void groupClosed() override { reset(); }
    void reset();

signals:
    void changed();
    void focusClassNumber();
    void focusRace();
    void multiClassRequested();

private:
    void chooseList();
    void chooseClass(const QString& text);
    void clearClass();
    void loadClassSettings(int classNumber);
    void storeClassField(const char* field, const QVariant& value, const QList<int>& classes);
    QString classText(int classNumber, const char* field) const;
    bool primaryOnly() const;
    bool resultList() const { return isResultList(m_listType) && m_listType != listtype::kCertificates; }
    void writeFiles(FileKind kind);
    void runReport(bool print);
    // The team list: every chosen class has more boats in each team than the team discards.
    bool teamCheck();

    store::DataModule& m_dm;
    platform::Prompter& m_prompter;
    platform::FileDialogs& m_dialogs;
    ListProducer m_producer;
    UnavailableReports m_unavailable;
    ReportPort* m_reports;
    PublishPort* m_publisher = nullptr;
    QString m_publishFolder;
    workspace::MultiClassPresenter m_multi;

    int m_group = 3;
    std::array<int, 4> m_listIndex{1, 0, 2, 1};
    int m_listType = 0;
    QString m_description;
    Visibility m_visible;
    QString m_classText;
    bool m_classTextChanged = false;
    QString m_className;
    int m_currentClass = 0;
    bool m_several = false;
    QString m_raceText;
    bool m_raceTextChanged = false;
    int m_copies = 1;
    int m_checkIn = 0;
    int m_columns = 0;
    int m_emptyLines = 0;
    int m_finishRows = 0;
    int m_teamDiscards = 0;
    ListRequest m_request;
    QString m_remark;
    bool m_remarkChanged = false;
    bool m_loading = false;
    Folders m_folders;
};

} // namespace output
