/*
 * Builds the print page in three equally stretched columns: the list group and list choice, the
 * settings for the chosen list, and the remark editor with the output buttons. The widget only
 * passes things on: each user action calls a method of the DruckenTab presenter, and the
 * presenter's changed signal makes refresh rewrite every control from the presenter's state. While
 * refresh runs, m_filling is true, and the handlers of signals that also fire on changes made in
 * code (spin box values, the remark text) ignore them. The presenter can also ask for focus on a
 * field and for the multi-class dialog, and a double-click on m_EdDrKlNr fills and shows a pick
 * list.
 */
#include "DruckenPage.h"

#include "output/DruckenTab.h"
#include "workspace/ui/MultiClassWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace output::ui {

namespace {

// A caption and a control on one row, shown and hidden together.
QWidget* row(const QString& caption, QWidget* control, QWidget* parent)
{
    // Hiding the returned widget hides the caption and the control together; refresh shows and
    // hides these rows.
    auto* w = new QWidget(parent);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, w);
    // The buddy lets the caption's & shortcut move focus to the control.
    label->setBuddy(control);
    // Stretch 1 on the caption pushes the control to the right edge.
    layout->addWidget(label, 1);
    // The control may be created without a parent; the row takes it over.
    control->setParent(w);
    layout->addWidget(control);
    return w;
}

} // namespace

DruckenPage::DruckenPage(DruckenTab& presenter, QWidget* parent)
    : QWidget(parent)
    , m_p(presenter)
{
    setObjectName(QStringLiteral("DruckenPage"));
    // Equal stretch gives the three columns the same share of the width.
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildLists(), 3);
    layout->addWidget(buildSettings(), 3);
    layout->addWidget(buildSide(), 3);
    connect(&m_p, &DruckenTab::changed, this, &DruckenPage::refresh);
    // The presenter's focus requests move the keyboard focus to one of the two entry fields.
    connect(&m_p, &DruckenTab::focusClassNumber, this, [this] { m_EdDrKlNr->setFocus(); });
    connect(&m_p, &DruckenTab::focusRace, this, [this] { m_EdDrWfNr->setFocus(); });
    // Queued: chooseSeveral runs from the event loop after the presenter's emitting call has
    // returned, so the dialog does not open inside that call.
    connect(&m_p, &DruckenTab::multiClassRequested, this, &DruckenPage::chooseSeveral, Qt::QueuedConnection);
    // Shows the presenter's state from the start, before any changed signal arrives.
    refresh();
}

QWidget* DruckenPage::buildLists()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* groups = new QGroupBox(QStringLiteral(" Listen-Gruppe "), column);
    auto* groupLayout = new QVBoxLayout(groups);
    const QStringList captions = DruckenTab::groupCaptions();
    // Groups are numbered 1 to 4 for the presenter, and m_groups holds them at index g − 1;
    // groupCaptions() must give at least four entries.
    for (int g = 1; g <= 4; ++g) {
        auto* button = new QRadioButton(captions[g - 1], groups);
        button->setObjectName(QStringLiteral("RBtnDrGruppe%1").arg(g));
        groupLayout->addWidget(button);
        m_groups << button;
        // Radio buttons with the same parent box are exclusive among themselves through Qt's
        // auto-exclusivity.
        connect(button, &QRadioButton::clicked, this, [this, g] { m_p.RBtnDrGruppeClick(g); });
    }
    layout->addWidget(groups);
    // One panel per group, in the same order, so refresh selects the panel at group − 1.
    m_listPanels = new QStackedWidget(column);
    for (int g = 1; g <= 4; ++g) {
        auto* panel = new QGroupBox(QStringLiteral(" Liste "), m_listPanels);
        panel->setObjectName(QStringLiteral("PnlDrListen%1").arg(g));
        auto* panelLayout = new QVBoxLayout(panel);
        // Each panel has its own buttons, so lists of different groups are not exclusive with each
        // other, and refresh checks each panel's own choice.
        QList<QRadioButton*> buttons;
        const auto& lists = DruckenTab::lists(g);
        for (int i = 0; i < lists.size(); ++i) {
            auto* button = new QRadioButton(lists[i].caption, panel);
            // The object name carries the list's type, but a click passes the list's index i
            // within its group.
            button->setObjectName(QStringLiteral("RBtnDrListe%1_%2").arg(g).arg(lists[i].type));
            panelLayout->addWidget(button);
            buttons << button;
            connect(button, &QRadioButton::clicked, this, [this, i] { m_p.RBtnDrListeClick(i); });
        }
        panelLayout->addStretch(1);
        m_lists << buttons;
        m_listPanels->addWidget(panel);
    }
    layout->addWidget(m_listPanels, 1);
    auto* description = new QGroupBox(QStringLiteral(" Beschreibung ... "), column);
    auto* descriptionLayout = new QVBoxLayout(description);
    m_MemoDrBeschreibung = new QPlainTextEdit(description);
    m_MemoDrBeschreibung->setObjectName(QStringLiteral("MemoDrBeschreibung"));
    m_MemoDrBeschreibung->setReadOnly(true);
    m_MemoDrBeschreibung->setFocusPolicy(Qt::NoFocus);
    // A fixed height of six lines keeps the description from taking height away from the list
    // panels.
    m_MemoDrBeschreibung->setFixedHeight(m_MemoDrBeschreibung->fontMetrics().lineSpacing() * 6 + 12);
    descriptionLayout->addWidget(m_MemoDrBeschreibung);
    layout->addWidget(description);
    return column;
}

QWidget* DruckenPage::buildSettings()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* classBox = new QGroupBox(QStringLiteral(" Klasse "), column);
    auto* grid = new QGridLayout(classBox);
    m_EdDrKlNr = new QLineEdit(classBox);
    m_EdDrKlNr->setObjectName(QStringLiteral("EdDrKlNr"));
    // At most three characters; the width fits four zeros plus 16 pixels.
    m_EdDrKlNr->setMaxLength(3);
    m_EdDrKlNr->setFixedWidth(m_EdDrKlNr->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    m_EdDrKlNr->setToolTip(QStringLiteral("Klassen-Nr. oder M für mehrere Klassen. Doppelklick = Auswahlliste."));
    // The page filters the field's events to catch the double-click that opens the pick list.
    m_EdDrKlNr->installEventFilter(this);
    auto* label = new QLabel(QStringLiteral("&Kl-Nr"), classBox);
    label->setBuddy(m_EdDrKlNr);
    m_EdDrKlName = new QLineEdit(classBox);
    m_EdDrKlName->setObjectName(QStringLiteral("EdDrKlName"));
    m_EdDrKlName->setReadOnly(true);
    m_EdDrKlName->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_EdDrKlNr, 0, 1);
    grid->addWidget(m_EdDrKlName, 0, 2);
    // The pick list stays hidden until eventFilter has entries to show.
    m_lbxDrKlNr = new QListWidget(classBox);
    m_lbxDrKlNr->setObjectName(QStringLiteral("lbxDrKlNr"));
    m_lbxDrKlNr->setProperty("luvoraKeepsEnter", true);
    m_lbxDrKlNr->hide();
    grid->addWidget(m_lbxDrKlNr, 1, 1, 1, 2);
    // Created without a parent; row() adopts it.
    m_EdDrWfNr = new QLineEdit;
    m_EdDrWfNr->setObjectName(QStringLiteral("EdDrWfNr"));
    m_EdDrWfNr->setMaxLength(3);
    // The same fixed width as m_EdDrKlNr.
    m_EdDrWfNr->setFixedWidth(m_EdDrKlNr->width());
    m_raceRow = row(QStringLiteral("&Wf-Nr"), m_EdDrWfNr, classBox);
    grid->addWidget(m_raceRow, 2, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addWidget(classBox);

    auto* settings = new QGroupBox(QStringLiteral(" Einstellungen "), column);
    auto* s = new QVBoxLayout(settings);
    m_SpinEdDrKopien = new QSpinBox;
    m_SpinEdDrKopien->setObjectName(QStringLiteral("SpinEdDrKopien"));
    m_SpinEdDrKopien->setRange(1, 99);
    m_copiesRow = row(QStringLiteral("Ko&pien"), m_SpinEdDrKopien, settings);
    m_ComboDrErgebnis = new QComboBox;
    m_ComboDrErgebnis->setObjectName(QStringLiteral("ComboDrErgebnis"));
    // The item index goes to the presenter as it is, and refresh sets the index back from the
    // presenter, so the item order must match the presenter's numbering; the same holds for the
    // two combo boxes below.
    m_ComboDrErgebnis->addItems({QStringLiteral("Vorl. Zwischen-Ergebnis"), QStringLiteral("Zwischen-Ergebnis"),
                                 QStringLiteral("End-Ergebnis")});
    m_statusRow = row(QStringLiteral("&Ergebnis"), m_ComboDrErgebnis, settings);
    m_ComboDrCheckIn = new QComboBox;
    m_ComboDrCheckIn->setObjectName(QStringLiteral("ComboDrCheckIn"));
    m_ComboDrCheckIn->addItems(
        {QStringLiteral("Alle"), QStringLiteral("Nur mit Check-In"), QStringLiteral("Nur ohne Check-In")});
    m_checkInRow = row(QStringLiteral("Segler dr&ucken"), m_ComboDrCheckIn, settings);
    m_ComboDrSpalten = new QComboBox;
    m_ComboDrSpalten->setObjectName(QStringLiteral("ComboDrSpalten"));
    // Index 0 is Auto and 1 to 3 are the column counts, passed on as the index.
    m_ComboDrSpalten->addItems({QStringLiteral("Auto"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    m_columnsRow = row(QStringLiteral("&Spalten"), m_ComboDrSpalten, settings);
    m_SpinEdDrLeerz = new QSpinBox;
    m_SpinEdDrLeerz->setObjectName(QStringLiteral("SpinEdDrLeerz"));
    m_SpinEdDrLeerz->setRange(0, 150);
    m_emptyRow = row(QStringLiteral("&Leerzeilen"), m_SpinEdDrLeerz, settings);
    m_SpinEdDrZiel = new QSpinBox;
    m_SpinEdDrZiel->setObjectName(QStringLiteral("SpinEdDrZiel"));
    m_SpinEdDrZiel->setRange(0, 500);
    m_finishRow = row(QStringLiteral("Max. Anzahl Boote für Zieleinlauf"), m_SpinEdDrZiel, settings);
    m_SpinEdDrTeamStr = new QSpinBox;
    m_SpinEdDrTeamStr->setObjectName(QStringLiteral("SpinEdTeamStreich"));
    m_SpinEdDrTeamStr->setRange(0, 3);
    m_SpinEdDrTeamStr->setToolTip(QStringLiteral("Anzahl Team-Streicher. Pro Team werden die Boote mit den "
                                                 "schlechtesten  Gesamtpunkten gestrichen und in der Teamwertung nicht "
                                                 "berücksichtigt."));
    m_teamRow = row(QStringLiteral("Streicher für Teamwertung"), m_SpinEdDrTeamStr, settings);
    // The order of this list is the order of the rows on screen.
    for (QWidget* w : {m_copiesRow, m_statusRow, m_checkInRow, m_columnsRow, m_emptyRow, m_finishRow, m_teamRow})
        s->addWidget(w);

    m_endBlocks = new QGroupBox(QStringLiteral(" Drucken am Ende der Liste ... "), settings);
    auto* e = new QVBoxLayout(m_endBlocks);
    // A table of the end blocks: object name, caption and the block each box switches.
    const struct {
        const char* name;
        const char* caption;
        EndBlock block;
    } ends[] = {{"ChBDrWind", "Wind- und Bahn-Daten", WindAndCourse},
                {"ChBDrZeiten", "Wettfahrt-Zeiten", RaceTimes},
                {"ChBDrHinweis", "Hinweis zur Regatta", Remark}};
    // m_endBoxes keeps this order, and refresh addresses the boxes by index 0 to 2, so the table
    // must stay in this order.
    for (const auto& end : ends) {
        auto* box = new QCheckBox(QString::fromUtf8(end.caption), m_endBlocks);
        box->setObjectName(QString::fromLatin1(end.name));
        e->addWidget(box);
        m_endBoxes << box;
        const EndBlock block = end.block;
        // clicked fires only on user clicks, not on setChecked in refresh, so no m_filling guard
        // is needed.
        connect(box, &QCheckBox::clicked, this, [this, block](bool on) { m_p.ChBDrEndeClick(block, on); });
    }
    s->addWidget(m_endBlocks);

    m_entryColumns = new QGroupBox(QStringLiteral(" Drucken von ... "), settings);
    auto* c = new QVBoxLayout(m_entryColumns);
    const struct {
        const char* name;
        const char* caption;
        EntryColumns choice;
    } choices[] = {{"RBtnDrClub", "Segelclub-Namen oder ...", EntryColumns::ClubNames},
                   {"RBtnDrBoot", "Bootstyp, Klassen-Zuordnung", EntryColumns::BoatAndClasses},
                   {"RBtnDrYK", "Grund für Yardstick-Korrektur", EntryColumns::YardstickReason},
                   {"RBtnDrORC", "ORC Club mit Faktoren", EntryColumns::OrcFactors}};
    // refresh compares the index in m_entryChoices with the EntryColumns value and reaches indices
    // 2 and 3 directly, so the table must follow the enum's order.
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.caption), m_entryColumns);
        button->setObjectName(QString::fromLatin1(choice.name));
        c->addWidget(button);
        m_entryChoices << button;
        const EntryColumns value = choice.choice;
        connect(button, &QRadioButton::clicked, this, [this, value] { m_p.setEntryColumns(value); });
    }
    s->addWidget(m_entryColumns);

    m_boats = new QGroupBox(QStringLiteral(" Drucken ... "), settings);
    auto* b = new QGridLayout(m_boats);
    const QStringList boatCaptions{QStringLiteral("Alle Boote der Klasse"),
                                   QStringLiteral("Das erste Drittel der Boote"), QStringLiteral("Die ersten")};
    // The index i is cast to BoatSelection, so the captions must follow its values; refresh
    // enables the count only for FirstN.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(boatCaptions[i], m_boats);
        button->setObjectName(QStringLiteral("RBtnDrBoote%1").arg(i + 1));
        b->addWidget(button, i, 0);
        m_boatChoices << button;
        connect(button, &QRadioButton::clicked, this, [this, i] { m_p.setBoats(static_cast<BoatSelection>(i)); });
    }
    m_SpinEdDrErsten = new QSpinBox(m_boats);
    m_SpinEdDrErsten->setObjectName(QStringLiteral("SpinEdDrErsten"));
    m_SpinEdDrErsten->setRange(1, 500);
    // The count sits beside the third choice.
    b->addWidget(m_SpinEdDrErsten, 2, 1);
    b->addWidget(new QLabel(QStringLiteral("Boote"), m_boats), 2, 2);
    m_ChBDrOhneClub = new QCheckBox(QStringLiteral("Ohne Club-Abkürz. u. DSV-Nr."), m_boats);
    m_ChBDrOhneClub->setObjectName(QStringLiteral("ChBDrOhneClub"));
    b->addWidget(m_ChBDrOhneClub, 3, 0, 1, 3);
    m_ChBDrWohnort = new QCheckBox(QStringLiteral("Wohnort des Steuermannes"), m_boats);
    m_ChBDrWohnort->setObjectName(QStringLiteral("ChBDrWohnort"));
    b->addWidget(m_ChBDrWohnort, 4, 0, 1, 3);
    s->addWidget(m_boats);
    s->addStretch(1);
    layout->addWidget(settings, 1);

    // textEdited fires only on user edits, so refresh's setText is not sent back to the presenter;
    // editingFinished reports that the user left the field.
    connect(m_EdDrKlNr, &QLineEdit::textEdited, this, [this](const QString& t) { m_p.EdDrKlNrChange(t); });
    connect(m_EdDrKlNr, &QLineEdit::editingFinished, this, [this] { m_p.EdDrKlNrExit(); });
    connect(m_lbxDrKlNr, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row is read before the list is hidden, then the presenter gets the row index.
        const int r = m_lbxDrKlNr->row(item);
        m_lbxDrKlNr->hide();
        m_p.lbxDrKlNrClick(r);
    });
    connect(m_EdDrWfNr, &QLineEdit::textEdited, this, [this](const QString& t) { m_p.EdDrWfNrChange(t); });
    connect(m_EdDrWfNr, &QLineEdit::editingFinished, this, [this] { m_p.EdDrWfNrExit(); });
    // valueChanged also fires on setValue in refresh, which is why this spin box and the ones
    // below are guarded by m_filling.
    connect(m_SpinEdDrKopien, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_p.setCopies(v);
    });
    // activated fires only on a user choice, not on setCurrentIndex, so the combo boxes need no
    // guard.
    connect(m_ComboDrErgebnis, &QComboBox::activated, this, [this](int i) { m_p.ComboDrErgebnisChange(i); });
    connect(m_ComboDrCheckIn, &QComboBox::activated, this, [this](int i) { m_p.ComboDrCheckInChange(i); });
    connect(m_ComboDrSpalten, &QComboBox::activated, this, [this](int i) { m_p.setColumns(i); });
    connect(m_SpinEdDrLeerz, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_p.setEmptyLines(v);
    });
    connect(m_SpinEdDrZiel, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_p.setFinishRows(v);
    });
    connect(m_SpinEdDrTeamStr, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_p.setTeamDiscards(v);
    });
    connect(m_SpinEdDrErsten, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_p.setFirstBoats(v);
    });
    connect(m_ChBDrOhneClub, &QCheckBox::clicked, this, [this](bool on) { m_p.setWithoutClubs(on); });
    connect(m_ChBDrWohnort, &QCheckBox::clicked, this, [this](bool on) { m_p.setHomeTown(on); });
    return column;
}

QWidget* DruckenPage::buildSide()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_remarkBox = new QGroupBox(QStringLiteral(" Hinweis für die Ergebnisliste dieser Klasse ... "), column);
    auto* r = new QGridLayout(m_remarkBox);
    m_MemoDrHinweis = new QPlainTextEdit(m_remarkBox);
    m_MemoDrHinweis->setObjectName(QStringLiteral("MemoDrHinweis"));
    r->addWidget(m_MemoDrHinweis, 0, 0, 1, 2);
    m_BtnDrUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), m_remarkBox);
    m_BtnDrUebernehmen->setObjectName(QStringLiteral("BtnDrUebernehmen"));
    m_BtnDrAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), m_remarkBox);
    m_BtnDrAbbrechen->setObjectName(QStringLiteral("BtnDrAbbrechen"));
    r->addWidget(m_BtnDrUebernehmen, 1, 0);
    r->addWidget(m_BtnDrAbbrechen, 1, 1);
    layout->addWidget(m_remarkBox, 1);

    auto* buttons = new QGroupBox(QStringLiteral(" Ausgabe "), column);
    auto* b = new QVBoxLayout(buttons);
    // Makes a named push button in the output box; the buttons appear in the order of the calls.
    auto button = [buttons, b](const char* name, const char* caption) {
        auto* p = new QPushButton(QString::fromUtf8(caption), buttons);
        p->setObjectName(QString::fromLatin1(name));
        b->addWidget(p);
        return p;
    };
    m_BtnDrVorschau = button("BtnDrVorschau", "&Vorschau");
    // Alt+D is the menu "Datei": the print button takes Alt+R.
    m_BtnDrDrucken = button("BtnDrDrucken", "D&rucken");
    m_BtnDrText = button("BtnDrText", "&Text-Datei");
    m_BtnDrHtml = button("BtnDrHtml", "&HTML-Datei");
    m_BtnDrVeroeffentlichen = button("BtnDrVeroeffentlichen", "Ergebnisse veröffentlichen...");
    layout->addWidget(buttons);
    layout->addStretch(1);

    // textChanged also fires on setPlainText, so the guard keeps refresh's changes from going back
    // to the presenter.
    connect(m_MemoDrHinweis, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_p.MemoDrHinweisChange(m_MemoDrHinweis->toPlainText());
    });
    connect(m_BtnDrUebernehmen, &QPushButton::clicked, this, [this] { m_p.BtnDrUebernehmenClick(); });
    connect(m_BtnDrAbbrechen, &QPushButton::clicked, this, [this] { m_p.BtnDrAbbrechenClick(); });
    connect(m_BtnDrVorschau, &QPushButton::clicked, this, [this] { m_p.BtnDrVorschauClick(); });
    connect(m_BtnDrDrucken, &QPushButton::clicked, this, [this] { m_p.BtnDrDruckenClick(); });
    connect(m_BtnDrText, &QPushButton::clicked, this, [this] { m_p.BtnDrTextClick(); });
    connect(m_BtnDrHtml, &QPushButton::clicked, this, [this] { m_p.BtnDrHtmlClick(); });
    connect(m_BtnDrVeroeffentlichen, &QPushButton::clicked, this, [this] { m_p.BtnDrVeroeffentlichenClick(); });
    return column;
}

void DruckenPage::refresh()
{
    // Set for the whole refresh so the guarded handlers ignore the values written here.
    m_filling = true;
    const int group = m_p.group();
    for (int g = 1; g <= 4; ++g)
        m_groups[g - 1]->setChecked(g == group);
    // group must be 1 to 4, since it picks the panel at group − 1.
    m_listPanels->setCurrentIndex(group - 1);
    // Every panel shows its own selected list, hidden panels included, so switching groups shows
    // the right choice.
    for (int g = 1; g <= 4; ++g)
        for (int i = 0; i < m_lists[g - 1].size(); ++i)
            m_lists[g - 1][i]->setChecked(i == m_p.listIndex(g));
    m_MemoDrBeschreibung->setPlainText(m_p.description());

    const auto& v = m_p.visible();
    // The presenter reports changes only after the field was left or a choice was made.
    if (m_EdDrKlNr->text() != m_p.classNumberText())
        m_EdDrKlNr->setText(m_p.classNumberText());
    m_EdDrKlNr->setEnabled(m_p.classFieldsEnabled());
    m_EdDrKlName->setText(m_p.className());
    m_raceRow->setVisible(v.race);
    // The text is replaced only when it differs, because setText moves the cursor to the end while
    // the user is typing.
    if (m_EdDrWfNr->text() != m_p.raceText())
        m_EdDrWfNr->setText(m_p.raceText());
    m_copiesRow->setVisible(v.copies);
    // setValue emits valueChanged, which the m_filling guard swallows.
    m_SpinEdDrKopien->setValue(m_p.copies());
    m_statusRow->setVisible(v.status);
    m_ComboDrErgebnis->setCurrentIndex(m_p.resultStatus());
    m_checkInRow->setVisible(v.checkIn);
    m_ComboDrCheckIn->setCurrentIndex(m_p.checkInFilter());
    m_columnsRow->setVisible(v.columns);
    m_ComboDrSpalten->setCurrentIndex(m_p.columns());
    m_emptyRow->setVisible(v.emptyLines);
    m_SpinEdDrLeerz->setValue(m_p.emptyLines());
    m_finishRow->setVisible(v.finishRows);
    m_SpinEdDrZiel->setValue(m_p.finishRows());
    m_teamRow->setVisible(v.teamDiscards);
    m_SpinEdDrTeamStr->setValue(m_p.teamDiscards());
    // The end-block box is also shown when the team discard row is.
    m_endBlocks->setVisible(v.endBlocks || v.teamDiscards);
    m_endBoxes[0]->setChecked(m_p.endBlock(WindAndCourse));
    // Enabling is separate from checking: a box can be checked and disabled at the same time.
    m_endBoxes[0]->setEnabled(v.windEnabled);
    m_endBoxes[1]->setChecked(m_p.endBlock(RaceTimes));
    m_endBoxes[1]->setEnabled(v.timesEnabled);
    m_endBoxes[2]->setChecked(m_p.endBlock(Remark));
    m_entryColumns->setVisible(v.entryColumns);
    for (int i = 0; i < m_entryChoices.size(); ++i)
        m_entryChoices[i]->setChecked(static_cast<int>(m_p.entryColumns()) == i);
    // The presenter's flags can disable the third choice and hide the fourth.
    m_entryChoices[2]->setEnabled(v.reasonEnabled);
    m_entryChoices[3]->setVisible(v.orcChoice);
    m_boats->setVisible(v.boats);
    for (int i = 0; i < m_boatChoices.size(); ++i)
        m_boatChoices[i]->setChecked(static_cast<int>(m_p.boats()) == i);
    m_SpinEdDrErsten->setValue(m_p.firstBoats());
    // The count can be edited only while the third choice, FirstN, is selected.
    m_SpinEdDrErsten->setEnabled(m_p.boats() == BoatSelection::FirstN);
    m_ChBDrOhneClub->setVisible(v.withoutClubs);
    m_ChBDrOhneClub->setChecked(m_p.withoutClubs());
    m_ChBDrWohnort->setVisible(v.homeTown);
    m_ChBDrWohnort->setChecked(m_p.homeTown());
    m_remarkBox->setVisible(v.remark);
    // Replacing the remark only when it differs keeps the editor's cursor and undo history while
    // the user types.
    if (m_MemoDrHinweis->toPlainText() != m_p.remark())
        m_MemoDrHinweis->setPlainText(m_p.remark());
    m_BtnDrUebernehmen->setEnabled(m_p.remarkButtonsEnabled());
    m_BtnDrAbbrechen->setEnabled(m_p.remarkButtonsEnabled());
    m_BtnDrVorschau->setEnabled(m_p.previewEnabled());
    // The print button has the same enabled state as the preview button.
    m_BtnDrDrucken->setEnabled(m_p.previewEnabled());
    m_BtnDrText->setEnabled(m_p.textEnabled());
    m_BtnDrHtml->setEnabled(m_p.htmlEnabled());
    m_BtnDrVeroeffentlichen->setEnabled(m_p.publishEnabled());
    // Cleared only here at the end; refresh has no early return.
    m_filling = false;
}

void DruckenPage::chooseSeveral()
{
    // The dialog lives only for this call and is parented to the page.
    workspace::ui::MultiClassWindow window(this);
    window.setWindowTitle(QStringLiteral("Drucklisten / Dateiausgaben für Klassen . ."));
    // The presenter's multi-class state goes to the dialog; multiClassAccepted is called only when
    // run returns true.
    if (window.run(m_p.multiClass()))
        m_p.multiClassAccepted();
}

bool DruckenPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a double-click on m_EdDrKlNr is handled here; every other event goes to QWidget's
    // filter.
    if (watched == m_EdDrKlNr && event->type() == QEvent::MouseButtonDblClick) {
        // The list is rebuilt from pickList on each double-click and shown only when it has
        // entries.
        m_lbxDrKlNr->clear();
        for (const QString& line : m_p.pickList())
            m_lbxDrKlNr->addItem(line);
        m_lbxDrKlNr->setVisible(m_lbxDrKlNr->count() > 0);
        // The event is consumed, so the line edit does not also handle the double-click.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace output::ui
