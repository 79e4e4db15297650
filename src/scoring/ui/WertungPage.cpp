/*
 * Builds the Wertung tab's page as Qt widgets bound to one WertungTab presenter. The builder
 * methods create the class row, the secondary-class choice, the two rows of race boxes and the
 * side panel. Each widget signal is wired to the presenter method named after that widget. State
 * flows back one way: the presenter's changed signal, and some handlers directly, call refresh,
 * which rewrites every widget from the presenter's getters. All builders must run before the first
 * refresh, because refresh dereferences each widget pointer and indexes both race lists.
 */
#include "WertungPage.h"

#include "platform/ui/WaitCursor.h"
#include "scoring/WertungTab.h"
#include "workspace/ui/FormLayout.h"
#include "workspace/ui/PageGrid.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace scoring::ui {

using scoring::WertungTab;

namespace {
// Number of boxes in each race row. buildRaceRows creates this many per row and refresh indexes
// both lists up to it, so the two must agree.
constexpr int kRaces = 15;
}

WertungPage::WertungPage(WertungTab& presenter, QWidget* parent)
    : QWidget(parent)
    , m_p(presenter)
{
    setObjectName(QStringLiteral("WertungPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildClassRow());
    // Under the class rather than beside the buttons: its captions would widen the page past a
    // screen of 1024 pixels.
    left->addWidget(buildTakeoverChoice());
    left->addWidget(buildRaceRows());
    // Stretch factor 1 gives the left column whatever width the side panel leaves.
    top->addLayout(left, 1);
    top->addWidget(buildSide());
    layout->addLayout(top);

    // The result grid shows the presenter's model read-only with both headers hidden; single
    // selection lets one row be marked but not edited.
    m_StrGridE = new QTableView(this);
    workspace::ui::measureRowsInView(m_StrGridE->horizontalHeader());
    m_StrGridE->setObjectName(QStringLiteral("StrGridE"));
    m_StrGridE->setModel(&m_p.grid());
    m_StrGridE->horizontalHeader()->hide();
    m_StrGridE->verticalHeader()->hide();
    m_StrGridE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_StrGridE->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are one text line plus 6 pixels, so a font 16 pixels high gives rows 22 pixels high.
    m_StrGridE->verticalHeader()->setDefaultSectionSize(m_StrGridE->fontMetrics().height() + 6);
    layout->addWidget(m_StrGridE, 1);

    // Connected before the first refresh so that later presenter changes reach the widgets; the
    // refresh below fills them once with the current state.
    connect(&m_p, &WertungTab::changed, this, &WertungPage::refresh);
    connect(&m_p, &WertungTab::focusClassNumber, this, [this] { m_EdWeKlNr->setFocus(); });
    // A model reset may bring new columns or wider texts, so column widths are recomputed from the
    // new contents after each reset.
    connect(&m_p.grid(), &QAbstractItemModel::modelReset, this, [this] { m_StrGridE->resizeColumnsToContents(); });
    refresh();
}

QWidget* WertungPage::buildClassRow()
{
    auto* box = new QGroupBox(QStringLiteral(" Klasse "), this);
    auto* grid = new QGridLayout(box);
    m_EdWeKlNr = new QLineEdit(box);
    m_EdWeKlNr->setObjectName(QStringLiteral("EdWeKlNr"));
    m_EdWeKlNr->setMaxLength(3);
    // Room for four zeros plus 16 pixels for frame and margins, one digit more than the three
    // characters the field accepts.
    m_EdWeKlNr->setFixedWidth(m_EdWeKlNr->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    workspace::ui::setHint(m_EdWeKlNr,
                           QStringLiteral("Klassen-Nr. für den Wertungslauf eingeben. Doppelklick = Auswahlliste."));
    // The page filters this field's events so that eventFilter can turn a double-click into the
    // pick-list request.
    m_EdWeKlNr->installEventFilter(this);
    m_EdWeKlName = new QLineEdit(box);
    m_EdWeKlName->setObjectName(QStringLiteral("EdWeKlName"));
    // The name and note fields only display what refresh writes, and take no focus so tabbing
    // skips them.
    m_EdWeKlName->setReadOnly(true);
    m_EdWeKlName->setFocusPolicy(Qt::NoFocus);
    auto* label = new QLabel(QStringLiteral("Klassen-&Nr."), box);
    label->setBuddy(m_EdWeKlNr);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_EdWeKlNr, 0, 1);
    grid->addWidget(m_EdWeKlName, 0, 2);
    m_lbxWeKlNr = new QListWidget(box);
    m_lbxWeKlNr->setObjectName(QStringLiteral("lbxWeKlNr"));
    m_lbxWeKlNr->setProperty("luvoraKeepsEnter", true);
    // The pick list starts hidden; refresh shows it only while the presenter reports it visible,
    // and sets its height each time.
    m_lbxWeKlNr->hide();
    grid->addWidget(m_lbxWeKlNr, 1, 1, 1, 2);
    m_MemoKlHinweis = new QPlainTextEdit(box);
    m_MemoKlHinweis->setObjectName(QStringLiteral("MemoKlHinweis"));
    m_MemoKlHinweis->setReadOnly(true);
    m_MemoKlHinweis->setFocusPolicy(Qt::NoFocus);
    // Three text lines plus 12 pixels, so a line spacing of 15 pixels makes the note 57 pixels
    // high.
    m_MemoKlHinweis->setFixedHeight(m_MemoKlHinweis->fontMetrics().lineSpacing() * 3 + 12);
    grid->addWidget(m_MemoKlHinweis, 0, 3, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 2);

    // textEdited fires only on user typing, not on setText, so refresh writing the field never
    // calls back into the presenter.
    connect(m_EdWeKlNr, &QLineEdit::textEdited, this, [this](const QString& t) { m_p.EdWeKlNrChange(t); });
    connect(m_EdWeKlNr, &QLineEdit::editingFinished, this, [this] { m_p.EdWeKlNrExit(); });
    // A mouse click and keyboard activation both pass the item's row to the same presenter method.
    connect(m_lbxWeKlNr, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_p.lbxWeKlNrClick(m_lbxWeKlNr->row(item)); });
    connect(m_lbxWeKlNr, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { m_p.lbxWeKlNrClick(m_lbxWeKlNr->row(item)); });
    return box;
}

QWidget* WertungPage::buildRaceRows()
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // Builds one group of kRaces numbered boxes. fixed picks which presenter method the clicks
    // reach and suffix ends the object names, so race 3 is ChBWeWf3 in the first row and ChBWeWf3F
    // in the second.
    auto row = [&](const QString& caption, QList<QCheckBox*>& boxes, const QString& suffix, bool fixed) {
        auto* group = new QGroupBox(caption, box);
        auto* grid = new QHBoxLayout(group);
        for (int race = 1; race <= kRaces; ++race) {
            auto* check = new QCheckBox(QString::number(race), group);
            check->setObjectName(QStringLiteral("ChBWeWf%1%2").arg(race).arg(suffix));
            grid->addWidget(check);
            boxes.append(check);
            // clicked, unlike toggled, is not emitted by setChecked, so refresh can set the boxes
            // without calling back. The race number and the row flag are captured by value for
            // each box.
            connect(check, &QCheckBox::clicked, this, [this, race, fixed](bool on) {
                if (fixed)
                    m_p.ChBWeWfFClick(race, on);
                else
                    m_p.ChBWeWfClick(race, on);
                // The whole page is refreshed after the presenter has handled the click, since the
                // presenter may change more than this one box.
                refresh();
            });
        }
        grid->addStretch();
        layout->addWidget(group);
        return group;
    };
    row(QStringLiteral("Wettfahrten, die gewertet werden sollen"), m_races, QString(), false);
    // Only the second row's group is kept, because refresh shows or hides that row as a whole.
    m_fixedRow =
        row(QStringLiteral("Wettfahrten, deren Ergebnisse fixiert werden sollen"), m_fixed, QStringLiteral("F"), true);
    return box;
}

QWidget* WertungPage::buildTakeoverChoice()
{
    m_GrBoxWe3 = new QGroupBox(QStringLiteral("Wie Sekundärklasse werten? "), this);
    m_GrBoxWe3->setObjectName(QStringLiteral("GrBoxWe3"));
    auto* choice = new QHBoxLayout(m_GrBoxWe3);
    m_RBtnWe1 = new QRadioButton(QStringLiteral("Sekundärklasse eigenständig werten"), m_GrBoxWe3);
    m_RBtnWe1->setObjectName(QStringLiteral("RBtnWe1"));
    m_RBtnWe2 = new QRadioButton(QStringLiteral("Wertung von Primärklasse übernehmen  (empfohlen)"), m_GrBoxWe3);
    m_RBtnWe2->setObjectName(QStringLiteral("RBtnWe2"));
    choice->addWidget(m_RBtnWe1);
    choice->addWidget(m_RBtnWe2);
    choice->addStretch();
    connect(m_RBtnWe1, &QRadioButton::clicked, this, [this] { m_p.RBtnWe1Click(); });
    connect(m_RBtnWe2, &QRadioButton::clicked, this, [this] { m_p.RBtnWe2Click(); });
    return m_GrBoxWe3;
}

QWidget* WertungPage::buildSide()
{
    auto* side = new QWidget(this);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* discards = new QHBoxLayout;
    m_SpinEdWeStreich = new QSpinBox(side);
    m_SpinEdWeStreich->setObjectName(QStringLiteral("SpinEdWeStreich"));
    m_SpinEdWeStreich->setRange(0, 6);
    workspace::ui::setHint(m_SpinEdWeStreich,
                           QStringLiteral("Die Anzahl der zu streichenden Wettfahrten wählen (max. 6 Streicher)."));
    auto* discardsLabel = new QLabel(QStringLiteral("Anzahl S&treicher"), side);
    discardsLabel->setBuddy(m_SpinEdWeStreich);
    discards->addWidget(discardsLabel);
    discards->addWidget(m_SpinEdWeStreich);
    discards->addStretch();
    layout->addLayout(discards);
    // valueChanged also fires on setValue, so the m_filling guard keeps refresh's own update from
    // reaching the presenter as a user change.
    connect(m_SpinEdWeStreich, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_filling)
            m_p.SpinEdWeStreichChange(v);
    });

    auto* details = new QGroupBox(QStringLiteral("Details anzeigen"), side);
    auto* detailLayout = new QGridLayout(details);
    // Each detail box is described by its object name, caption and presenter flag, so the loop
    // below builds all four the same way.
    const struct {
        const char* name;
        const char* caption;
        WertungTab::Detail detail;
    } detailBoxes[] = {
        {"ChBoxWeClub", "Club", WertungTab::DetailClub},
        {"ChBoxWeBoot", "Boot/Yardstick", WertungTab::DetailBoat},
        {"ChBoxWeGesZt", "Gesegelte Zeit", WertungTab::DetailSailedTime},
        {"ChBoxWeBerZt", "Berechnete Zeit", WertungTab::DetailCorrectedTime},
    };
    int i = 0;
    for (const auto& d : detailBoxes) {
        auto* check = new QCheckBox(QString::fromUtf8(d.caption), details);
        check->setObjectName(QString::fromLatin1(d.name));
        // The flag is stored on the box itself so that refresh can map each box back to its
        // detail.
        check->setProperty("detail", static_cast<int>(d.detail));
        // Two columns: i runs from 0 to 3 and gives the cells (0,0), (0,1), (1,0) and (1,1).
        detailLayout->addWidget(check, i / 2, i % 2);
        ++i;
        m_details.append(check);
        // Copied into a named local so the lambda can capture the flag by value; the table is
        // local to this method and gone once it returns.
        const WertungTab::Detail detail = d.detail;
        connect(check, &QCheckBox::clicked, this, [this, detail](bool on) { m_p.setDetail(detail, on); });
    }
    layout->addWidget(details);

    auto* buttons = new QHBoxLayout;
    m_WeStart = new QPushButton(QStringLiteral("&Start"), side);
    m_WeStart->setObjectName(QStringLiteral("WeStart"));
    m_WeAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), side);
    m_WeAbbrechen->setObjectName(QStringLiteral("WeAbbrechen"));
    m_WeHilfe = new QPushButton(QStringLiteral("&Hilfe"), side);
    m_WeHilfe->setObjectName(QStringLiteral("WeHilfe"));
    buttons->addWidget(m_WeStart);
    buttons->addWidget(m_WeAbbrechen);
    buttons->addWidget(m_WeHilfe);
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_WeStart, &QPushButton::clicked, this, [this] {
        // A class number still being typed is taken first.
        m_p.EdWeKlNrExit();
        // The cursor object lives until the lambda ends, so it spans the whole WeStartClick call.
        const platform::ui::WaitCursor wait;
        m_p.WeStartClick();
    });
    connect(m_WeAbbrechen, &QPushButton::clicked, this, [this] { m_p.WeAbbrechenClick(); });
    connect(m_WeHilfe, &QPushButton::clicked, this, [this] { m_p.WeHilfeClick(); });
    return side;
}

bool WertungPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a double-click on the class field is handled here. Returning true keeps the event from
    // the line edit, and every other event goes on to the default filter.
    if (watched == m_EdWeKlNr && event->type() == QEvent::MouseButtonDblClick) {
        m_p.EdWeKlNrDblClick();
        // The presenter may now show the pick list, so the page is refreshed at once.
        refresh();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WertungPage::refresh()
{
    // Set while the widgets are rewritten, so the spin box handler can tell refresh updates from
    // user input; cleared again at the end.
    m_filling = true;
    // The text is replaced only when it differs, because setText moves the cursor to the end, and
    // refresh runs on every change while the user types.
    if (m_EdWeKlNr->text() != m_p.classNumberText())
        m_EdWeKlNr->setText(m_p.classNumberText());
    m_EdWeKlName->setText(m_p.className());
    m_MemoKlHinweis->setPlainText(m_p.classHint());
    // The pick list is rebuilt from scratch each time, so it never keeps entries from an earlier
    // state.
    m_lbxWeKlNr->clear();
    m_lbxWeKlNr->addItems(m_p.pickList());
    m_lbxWeKlNr->setFixedHeight(m_p.pickListHeight());
    m_lbxWeKlNr->setVisible(m_p.pickListVisible());
    // Race numbers start at 1 and the lists at 0, so race 1 is element 0 and race 15 is element
    // 14.
    for (int race = 1; race <= kRaces; ++race) {
        m_races[race - 1]->setChecked(m_p.raceChecked(race));
        m_races[race - 1]->setEnabled(m_p.raceEnabled(race));
        m_fixed[race - 1]->setChecked(m_p.fixedChecked(race));
        m_fixed[race - 1]->setEnabled(m_p.fixedEnabled(race));
    }
    m_fixedRow->setVisible(m_p.fixedBoxesVisible());
    m_SpinEdWeStreich->setValue(m_p.discards());
    m_SpinEdWeStreich->setEnabled(m_p.discardsEnabled());
    m_GrBoxWe3->setVisible(m_p.takeoverChoiceVisible());
    m_RBtnWe1->setChecked(!m_p.primaryTakeover());
    m_RBtnWe2->setChecked(m_p.primaryTakeover());
    // Details are bit flags: a box is checked when its bit is set in the presenter's mask.
    for (QCheckBox* check : m_details) {
        const auto detail = static_cast<WertungTab::Detail>(check->property("detail").toInt());
        check->setEnabled(m_p.detailEnabled(detail));
        check->setChecked((m_p.details() & detail) != 0);
    }
    m_filling = false;
}

} // namespace scoring::ui
