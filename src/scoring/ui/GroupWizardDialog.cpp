/*
 * Runs a GroupWizard step by step in one dialog. Each step has a prebuilt panel in a stacked
 * widget, and showStep picks the panel for the wizard's current step, loads the wizard's stored
 * choices into it and sets the focus. On Weiter or Zurück, takeChoices first copies the panel's
 * input into the wizard's Choices; then the wizard's next or back picks the step, and showStep
 * lays it out again. The outcome of next accepts the dialog, rejects it, or keeps it open. run
 * expects the wizard to be at a step already and shows that step before exec.
 */
#include "GroupWizardDialog.h"

#include "platform/Prompter.h"
#include "scoring/groups/GroupWizard.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace scoring::ui {

using scoring::GroupWizard;

GroupWizardDialog::GroupWizardDialog(GroupWizard& wizard, QWidget* parent)
    : QDialog(parent)
    , m_w(wizard)
{
    setObjectName(QStringLiteral("TDlgGrup"));
    setWindowTitle(QStringLiteral("Gruppen bilden für Gruppenwertung"));
    auto* layout = new QVBoxLayout(this);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("LblHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    // The heading is bold and 1.3 times the normal point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);

    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("LblExplanation"));
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_explanation);

    m_panels = new QStackedWidget(this);
    // The empty page is shown for any step that has no panel of its own, through the switch's
    // default case.
    m_empty = new QWidget(m_panels);
    m_panels->addWidget(m_empty);
    // Button ids follow caption order from 0, so here id 1 means fixed groups, as showStep and
    // takeChoices expect.
    m_kindPanel = choicePanel("PnlArt", m_kind,
                              {QStringLiteral("Wechselnde Gruppenzuordnung der Boote nach dem Meandersystem."),
                               QStringLiteral("Feste Zuordnung der Boote zu den Gruppen B, G, R und Y.")});
    m_groupsPanel = groupsPanel();
    m_wayPanel = choicePanel("PnlAutoManuell", m_way,
                             {QStringLiteral("Automatische Gruppenzuordnung der Boote."),
                              QStringLiteral("Manuelle Gruppenzuordnung der Boote.")});
    // The pairing captions come from the wizard's list, and id 0 stands for pairing 1.
    m_pairsPanel = choicePanel("PnlPaare", m_pairs, GroupWizard::kPairings);
    m_newFixedPanel = choicePanel(
        "PnlNeuBGRY", m_newFixed,
        {QStringLiteral("Neue Gruppenpaare für die nächste Wettfahrt bilden? (normaler Vorgang) "),
         QStringLiteral("Neue Einteilung der Gruppen B, G, R, Y ? (frühestens nach 6 Wettfahrten sinnvoll)")});
    m_finalPanel = finalPanel();
    m_warningPanel = warningPanel();
    layout->addWidget(m_panels, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_back = new QPushButton(QStringLiteral("&Zurück"), this);
    m_back->setObjectName(QStringLiteral("BtnZurueck"));
    m_next = new QPushButton(QStringLiteral("&Weiter"), this);
    m_next->setObjectName(QStringLiteral("BtnWeiter"));
    m_next->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    for (QPushButton* b : {m_back, m_next, m_cancel}) {
        // All three buttons are as wide as the text "Abbrechen" plus 40 pixels, so they match.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("Abbrechen")) + 40);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // The heading of a step follows its choice.
    connect(m_way, &QButtonGroup::idClicked, this, [this](int id) {
        m_w.choices().manual = id == 1;
        m_heading->setText(m_w.heading());
    });
    connect(m_newFixed, &QButtonGroup::idClicked, this, [this](int id) {
        m_w.choices().newLetters = id == 1;
        m_heading->setText(m_w.heading());
    });
    connect(m_next, &QPushButton::clicked, this, &GroupWizardDialog::onNext);
    connect(m_back, &QPushButton::clicked, this, &GroupWizardDialog::onBack);
    // Abbrechen goes through the overridden reject, which cancels the wizard before closing.
    connect(m_cancel, &QPushButton::clicked, this, &GroupWizardDialog::reject);
    resize(580, 360);
}

// Builds a page with one radio button per caption, numbered 0, 1, … in caption order. The button
// group is handed back through group, and the panel is appended to the stack.
QWidget* GroupWizardDialog::choicePanel(const char* name, QButtonGroup*& group, const QStringList& captions)
{
    auto* panel = new QWidget(m_panels);
    panel->setObjectName(QString::fromLatin1(name));
    auto* box = new QVBoxLayout(panel);
    group = new QButtonGroup(panel);
    int id = 0;
    for (const QString& caption : captions) {
        auto* radio = new QRadioButton(caption, panel);
        group->addButton(radio, id++);
        box->addWidget(radio);
    }
    box->addStretch(1);
    m_panels->addWidget(panel);
    return panel;
}

QWidget* GroupWizardDialog::groupsPanel()
{
    auto* panel = new QWidget(m_panels);
    panel->setObjectName(QStringLiteral("PnlGrupZahl"));
    auto* form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_groups = new QSpinBox(panel);
    m_groups->setObjectName(QStringLiteral("SpinEdGrupZahl"));
    // Two to four groups can be planned.
    m_groups->setRange(2, 4);
    m_groups->setAlignment(Qt::AlignRight);
    m_groups->setFixedWidth(m_groups->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 36);
    form->addRow(QStringLiteral("Anzahl der geplanten &Gruppen:"), m_groups);
    m_panels->addWidget(panel);
    return panel;
}

QWidget* GroupWizardDialog::finalPanel()
{
    auto* panel = new QWidget(m_panels);
    panel->setObjectName(QStringLiteral("PnlFinale"));
    auto* form = new QFormLayout(panel);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // Each spin box is right-aligned and wide enough for five digits plus 36 pixels.
    const auto spin = [panel](const char* name, int low, int high) {
        auto* s = new QSpinBox(panel);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(low, high);
        s->setAlignment(Qt::AlignRight);
        s->setFixedWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 36);
        return s;
    };
    // Class numbers run from 1 to 15; the gold count runs from 2 to 200.
    m_gold = spin("SpinEdGoldKlNr", 1, 15);
    m_silver = spin("SpinEdSilberKlNr", 1, 15);
    m_goldCount = spin("SpinEdGoldZahl", 2, 200);
    form->addRow(QStringLiteral("Primärklassen-Nr. für Goldgruppe"), m_gold);
    form->addRow(QStringLiteral("Primärklassen-Nr. für Silbergruppe"), m_silver);
    form->addRow(QStringLiteral("Anzahl Boote für Goldgruppe"), m_goldCount);
    m_panels->addWidget(panel);
    return panel;
}

QWidget* GroupWizardDialog::warningPanel()
{
    auto* panel = new QWidget(m_panels);
    panel->setObjectName(QStringLiteral("PnlWarnung"));
    auto* box = new QVBoxLayout(panel);
    m_hideWarning = new QCheckBox(QStringLiteral("Diese Warnung nicht mehr zeigen."), panel);
    m_hideWarning->setObjectName(QStringLiteral("ChBoxKeineWarnung"));
    box->addSpacing(12);
    box->addWidget(m_hideWarning);
    box->addStretch(1);
    m_panels->addWidget(panel);
    return panel;
}

int GroupWizardDialog::run()
{
    showStep();
    return exec();
}

void GroupWizardDialog::showStep()
{
    const GroupWizard::Choices& c = m_w.choices();
    m_heading->setText(m_w.heading());
    m_explanation->setText(platform::Prompter::displayText(m_w.explanation()));
    QWidget* panel = m_empty;
    QWidget* focus = nullptr;
    // Checks the button with the given id and makes it the focus target. An id with no button
    // checks nothing and leaves the focus to Weiter; for example, pairing 0 gives id -1.
    const auto check = [&](QButtonGroup* group, int id) {
        if (QAbstractButton* b = group->button(id)) {
            b->setChecked(true);
            focus = b;
        }
    };
    switch (m_w.step()) {
    case GroupWizard::KindStep:
        panel = m_kindPanel;
        check(m_kind, c.fixedGroups ? 1 : 0);
        break;
    case GroupWizard::GroupsStep:
        panel = m_groupsPanel;
        m_groups->setValue(c.groups);
        focus = m_groups;
        break;
    case GroupWizard::ChangingWayStep:
    // Both way steps share one panel, and so do the two pair steps.
    case GroupWizard::FixedWayStep:
        panel = m_wayPanel;
        check(m_way, c.manual ? 1 : 0);
        break;
    case GroupWizard::PairsStep:
    case GroupWizard::ManualPairsStep:
        panel = m_pairsPanel;
        // Pairings count from 1 and button ids from 0, so pairing 2 checks id 1.
        check(m_pairs, c.pairing - 1);
        break;
    case GroupWizard::NewFixedStep:
        panel = m_newFixedPanel;
        check(m_newFixed, c.newLetters ? 1 : 0);
        break;
    case GroupWizard::FinalClassesStep:
        panel = m_finalPanel;
        m_gold->setValue(c.goldClass);
        m_silver->setValue(c.silverClass);
        m_goldCount->setValue(c.goldCount);
        focus = m_gold;
        break;
    case GroupWizard::WarningStep:
        panel = m_warningPanel;
        m_hideWarning->setChecked(c.hideWarning);
        focus = m_hideWarning;
        break;
    default:
        break;
    }
    m_panels->setCurrentWidget(panel);
    // Zurück is enabled only where the wizard allows going back.
    m_back->setEnabled(m_w.canGoBack());
    // On the last step the Weiter button reads "Beenden".
    m_next->setText(m_w.isLastStep() ? QStringLiteral("&Beenden") : QStringLiteral("&Weiter"));
    (focus ? focus : static_cast<QWidget*>(m_next))->setFocus();
}

// Copies the current panel's input into the wizard's choices. It reads m_w.step(), so it must run
// before next() or back() moves the wizard.
void GroupWizardDialog::takeChoices()
{
    GroupWizard::Choices& c = m_w.choices();
    switch (m_w.step()) {
    case GroupWizard::KindStep:
        // With no button checked, checkedId is -1, which counts as changing groups.
        c.fixedGroups = m_kind->checkedId() == 1;
        break;
    case GroupWizard::GroupsStep:
        c.groups = m_groups->value();
        break;
    case GroupWizard::ChangingWayStep:
    case GroupWizard::FixedWayStep:
        c.manual = m_way->checkedId() == 1;
        break;
    case GroupWizard::PairsStep:
    case GroupWizard::ManualPairsStep:
        // With no button checked, checkedId is -1, and max with 0 turns that into pairing 1. A
        // checked id of 2 gives pairing 3.
        c.pairing = std::max(m_pairs->checkedId(), 0) + 1;
        break;
    case GroupWizard::NewFixedStep:
        c.newLetters = m_newFixed->checkedId() == 1;
        break;
    case GroupWizard::FinalClassesStep:
        c.goldClass = m_gold->value();
        c.silverClass = m_silver->value();
        c.goldCount = m_goldCount->value();
        break;
    case GroupWizard::WarningStep:
        c.hideWarning = m_hideWarning->isChecked();
        break;
    default:
        break;
    }
}

void GroupWizardDialog::onNext()
{
    takeChoices();
    switch (m_w.next()) {
    case GroupWizard::Outcome::Finished:
        accept();
        break;
    case GroupWizard::Outcome::Closed:
        // The base reject is called here, so cancel is not called for a Closed outcome.
        QDialog::reject();
        break;
    case GroupWizard::Outcome::Open:
        showStep();
        break;
    }
}

void GroupWizardDialog::onBack()
{
    // The input is stored before going back, so showStep can load it from the choices again when
    // this step returns.
    takeChoices();
    m_w.back();
    showStep();
}

// Every call of this override cancels the wizard before the dialog closes.
void GroupWizardDialog::reject()
{
    m_w.cancel();
    QDialog::reject();
}

} // namespace scoring::ui
