/*
 * Creates one widget for each entry in entryControls(): check boxes, a payment-way combo box, and
 * line edits for all other kinds. These widgets are placed in three grid bands: the boat, the
 * persons and the classes. The construction order also builds m_order, the list Enter moves
 * through: boat band, then person rows, then class band. applyLayout later shows or hides each
 * control and its caption according to a PanelLayout, and sets the yacht caption and the person
 * column heads.
 */
#include "EntryPanelView.h"

#include "entry/EntryPanel.h"
#include "workspace/ui/FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::addCaptioned;
using workspace::ui::makeLineEdit;

namespace {

// Width in characters of a field's edit; long fields get less than their length.
int widthFor(const EntryControl& c)
{
    // Boat, fee and birth date get fixed widths. Any other field uses its length clamped to 2..16,
    // so a length of 30 gives 16 and a length of 1 gives 2.
    switch (c.kind) {
    case ControlKind::Boat:
        return 18;
    case ControlKind::Fee:
        return 6;
    case ControlKind::BirthDate:
        return 8;
    default:
        return std::clamp(c.maxLength, 2, 16);
    }
}

// Every control gets the control's name as its object name, so later lookups by name find it
// whatever its kind.
QWidget* makeControl(const EntryControl& c)
{
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Check:
        w = new QCheckBox;
        break;
    case ControlKind::PaymentWay: {
        auto* combo = new QComboBox;
        // The empty first item leaves the payment way unset.
        combo->addItems(
            {QString(), QStringLiteral("B"), QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("F")});
        combo->setToolTip(QStringLiteral("B bar, S Scheck, U Überweisung, F frei"));
        w = combo;
        break;
    }
    default: {
        auto* edit = makeLineEdit(c.name, c.maxLength, widthFor(c));
        if (c.kind == ControlKind::Yardstick) {
            // Set by the boat-type look-up only.
            edit->setReadOnly(true);
            // Without focus, Enter and Tab pass over the field.
            edit->setFocusPolicy(Qt::NoFocus);
        }
        if (c.kind == ControlKind::BirthDate)
            edit->setPlaceholderText(QStringLiteral("TT/MM/JJ"));
        w = edit;
    }
    }
    w->setObjectName(c.name);
    return w;
}

} // namespace

EntryPanelView::EntryPanelView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelSegler"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // Names let each band look up its caption. Every name used in the bands below must exist in
    // entryControls(); otherwise value() returns null and ->caption dereferences it.
    QHash<QString, const EntryControl*> byName;
    for (const EntryControl& c : entryControls()) {
        m_controls.insert(c.name, makeControl(c));
        byName.insert(c.name, &c);
    }
    // Each band control gets its caption in row 0 of its grid, a label kept for hiding, and a
    // place at the end of m_order. The column order of a band is therefore also its Enter order.
    const auto captioned = [&](QGridLayout* grid, int column, const QString& name) {
        QLabel* label = addCaptioned(grid, 0, column, byName.value(name)->caption.trimmed(), m_controls.value(name));
        m_captions.insert(name, label);
        m_order << m_controls.value(name);
    };

    // Boat and handicap.
    auto* boat = new QGridLayout;
    boat->setVerticalSpacing(1);
    int column = 0;
    for (const char* name : {"EdNat", "EdSNr", "EdYachtName", "EdBoot", "EdYst", "EdYstK", "EdYKGrund", "EdILC",
                             "EdGPH", "EdPLT", "EdPLD"})
        captioned(boat, column++, QString::fromLatin1(name));
    // The stretch column after the last control keeps the band packed to the left.
    boat->setColumnStretch(column, 1);
    layout->addLayout(boat);

    // One row per person: the person's caption, then name, first name, birth year or date, club, DSV number.
    auto* persons = new QGridLayout;
    persons->setVerticalSpacing(1);
    const QStringList heads = {QStringLiteral("Name"),     QStringLiteral("Vorname"), QStringLiteral("JG"),
                               QStringLiteral("Geb.-Dat"), QStringLiteral("Club"),    QStringLiteral("DSV")};
    for (int i = 0; i < heads.size(); ++i) {
        auto* head = new QLabel(heads[i]);
        head->setObjectName(QStringLiteral("LblPersonHead%1").arg(i));
        // Row 0 holds the column heads, so the fields of person p go in row p + 1 from column 1
        // on, with the person's caption in column 0.
        persons->addWidget(head, 0, i + 1, Qt::AlignLeft | Qt::AlignBottom);
    }
    // Each of the persons 0..5 must have at least one control, since the caption comes from
    // names.first().
    for (int p = 0; p < 6; ++p) {
        QStringList names;
        for (const EntryControl& c : entryControls())
            if (c.person == p)
                names << c.name;
        // The order of the fields in the row: Name, Vorname, JG, JGL, Club, DSV as in the control list.
        auto* caption = new QLabel(byName.value(names.first())->caption);
        caption->setObjectName(QStringLiteral("LblPerson%1").arg(p));
        // The person caption's buddy is the row's first field, so the caption's mnemonic focuses
        // that field.
        caption->setBuddy(m_controls.value(names.first()));
        m_personCaptions << caption;
        persons->addWidget(caption, p + 1, 0);
        for (int i = 0; i < names.size(); ++i) {
            persons->addWidget(m_controls.value(names[i]), p + 1, i + 1);
            m_order << m_controls.value(names[i]);
        }
    }
    // The stretch column after the last head keeps the person rows packed to the left.
    persons->setColumnStretch(heads.size() + 1, 1);
    layout->addLayout(persons);

    // Classes, qualification, team, fee and marks.
    auto* classes = new QGridLayout;
    classes->setVerticalSpacing(1);
    column = 0;
    for (const char* name : {"EdPKl", "EdSK1", "EdSK2", "EdSK3", "EdSK4", "EdSK5", "EdQuali", "EdTeam", "EdStGeld",
                             "ComboZA", "CheckEditMelK", "CheckEditSAnw", "CheckEditChIn"})
        captioned(classes, column++, QString::fromLatin1(name));
    classes->setColumnStretch(column, 1);
    layout->addLayout(classes);
}

void EntryPanelView::applyLayout(const PanelLayout& layout)
{
    // Each control and its caption follow layout.isVisible(). Person fields have no entry in
    // m_captions, so for them only the control itself is toggled.
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const bool visible = layout.isVisible(it.key());
        it.value()->setVisible(visible);
        if (QLabel* caption = m_captions.value(it.key()))
            caption->setVisible(visible);
    }
    // Only the first crewRows person captions are shown, whatever the visibility of the fields in
    // the rows after them.
    for (int p = 0; p < m_personCaptions.size(); ++p)
        m_personCaptions[p]->setVisible(p < layout.crewRows);
    if (QLabel* yacht = m_captions.value(QStringLiteral("EdYachtName")))
        yacht->setText(layout.yachtCaption.trimmed());
    // The column heads of the person rows follow the helmsman's fields.
    const QStringList helmsman = {QStringLiteral("EdStmName"), QStringLiteral("EdStmVName"),
                                  QStringLiteral("EdStmJG"),   QStringLiteral("EdStmJGL"),
                                  QStringLiteral("EdStmClub"), QStringLiteral("EdStmDSV")};
    // The heads are found by the object names given in the constructor. Head i is shown only while
    // helmsman field i is visible.
    for (int i = 0; i < helmsman.size(); ++i)
        if (auto* head = findChild<QLabel*>(QStringLiteral("LblPersonHead%1").arg(i)))
            head->setVisible(layout.isVisible(helmsman[i]));
}

} // namespace entry::ui
