/*
 * Backs the Klassen tab by writing the regatta header fields and the class editor directly into
 * the Regatta and Klassen views of the data module, then announcing each change through
 * formChanged or headerChanged. The class number is held twice: as the raw typed text (m_klNrText
 * with m_klNrTyped) and as the parsed value in KlNr, so a partial or unusable entry still shows as
 * typed. Leaving the number field asks ClassRules to check it, and a refusal cancels the pending
 * edit. Leaving the tab posts pending edits and calls loadClassSettings, which rebuilds the class
 * settings and decides whether the Gruppen and Finale tabs show.
 */
#include "KlassenTab.h"

#include "ClassCodes.h"
#include "platform/Numbers.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"
#include "store/StoreError.h"

namespace entry {

using store::ClassSettings;
using store::View;

KlassenTab::KlassenTab(store::DataModule& dm, platform::Prompter& prompter, ClassRules& rules)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_rules(rules)
{
    // Registers this tab as the rules' number editor; the destructor unregisters it again so the
    // rules never keep a pointer to a destroyed tab.
    m_rules.setEditor(this);
    connect(&m_dm.Klassen(), &View::changed, this, [this] {
        // Once the Klassen view is no longer editing (after a post, a cancel or a move), the typed
        // text is dropped and form() shows the stored KlNr again.
        if (!m_dm.Klassen().isEditing())
            m_klNrTyped = false;
        emit formChanged();
    });
    // Closing the classes resets all typed-number state, so nothing from the previous class set
    // carries over.
    connect(&m_rules, &ClassRules::classesClosed, this, [this] {
        m_klNrText.clear();
        m_klNrModified = false;
        m_klNrTyped = false;
        emit formChanged();
    });
}

KlassenTab::~KlassenTab()
{
    m_rules.setEditor(nullptr);
}

QString KlassenTab::headerFieldName(HeaderField field)
{
    // Maps each header field to its Regatta column; SchiedsrName and any other value fall to the
    // default branch.
    switch (field) {
    case HeaderField::RegName:
        return QStringLiteral("RegName");
    case HeaderField::RegDatum:
        return QStringLiteral("RegDatum");
    case HeaderField::WfLeiter:
        return QStringLiteral("WfLeiter");
    default:
        return QStringLiteral("SchiedsrName");
    }
}

QString KlassenTab::headerText(HeaderField field) const
{
    View& r = m_dm.Regatta();
    // An inactive Regatta view gives an empty text rather than a read.
    return r.isActive() ? r.text(headerFieldName(field)) : QString();
}

void KlassenTab::setHeaderText(HeaderField field, const QString& text)
{
    View& r = m_dm.Regatta();
    // There is nothing to write to when the Regatta view is closed, or when it is neither editing
    // nor on a row.
    if (!r.isActive() || (!r.isEditing() && !r.hasCurrent()))
        return;
    // An unchanged text returns before edit(), so re-setting the same text neither starts an edit
    // nor marks the header as modified.
    if (r.text(headerFieldName(field)) == text)
        return;
    // If no edit can be started, the text is dropped silently.
    if (!r.isEditing() && !r.edit())
        return;
    r.setValue(headerFieldName(field), text);
    m_headerModified = true;
}

void KlassenTab::headerExit(HeaderField)
{
    // The flag gathers the changes of every header field, so markModified and headerChanged fire
    // once when a field is left rather than on each keystroke; which field was left does not
    // matter.
    if (m_headerModified) {
        m_headerModified = false;
        m_dm.markModified();
        emit headerChanged();
    }
}

bool KlassenTab::refereeVisible() const
{
    View& r = m_dm.Regatta();
    return r.isActive() && r.boolean(QStringLiteral("Schiedsrichter"));
}

QString KlassenTab::classNumberText() const
{
    // While the user types, the raw text wins; for example "0" keeps showing even though KlNr was
    // not changed.
    if (m_klNrTyped)
        return m_klNrText;
    const QVariant value = m_dm.Klassen().value(QStringLiteral("KlNr"));
    // A null KlNr shows as empty; otherwise the integer is shown, so a stored 7 becomes "7".
    return value.isValid() ? QString::number(value.toInt()) : QString();
}

KlassenTab::Form KlassenTab::form() const
{
    Form f;
    View& k = m_dm.Klassen();
    // With no class to show, the default Form is returned (positions -1, crew 1).
    if (!k.isActive() || (!k.isEditing() && !k.hasCurrent()))
        return f;
    f.klNr = classNumberText();
    f.klName = k.text(QStringLiteral("KlName"));
    f.wArt = classcodes::scoringTypePosition(k.text(QStringLiteral("W_Art")));
    f.eArt = classcodes::resultTypePosition(k.text(QStringLiteral("E_Art")));
    f.pSyst = k.text(QStringLiteral("Pkt_System"));
    f.rlWert = k.boolean(QStringLiteral("RL_Wert"));
    // A null factor shows as empty; otherwise it is formatted with two decimals.
    f.qFakt = k.isNull(QStringLiteral("Q_Fakt")) ? QString()
                                                 : platform::numbers::formatFixed(k.real(QStringLiteral("Q_Fakt")), 2);
    bool ok = false;
    // Msch_St is stored as text; empty or unparseable text falls back to a crew size of 1.
    const int crew = k.text(QStringLiteral("Msch_St")).toInt(&ok);
    f.msch = ok ? crew : 1;
    f.jahrg = k.boolean(QStringLiteral("Jahrgang"));
    f.priSek = k.text(QStringLiteral("Kl_Art"));
    // ReserveS is an integer flag; only the value 1 counts as team scoring.
    f.teamW = k.integer(QStringLiteral("ReserveS")) == 1;
    f.grWert = k.boolean(QStringLiteral("GR_Wert"));
    f.meister = k.boolean(QStringLiteral("ReserveB"));
    return f;
}

bool KlassenTab::isEditing() const
{
    return m_dm.Klassen().isEditing();
}

// Returns true when an edit is already open; otherwise it starts one only on an existing current
// row. Callers drop their input on false.
bool KlassenTab::ensureEditing()
{
    View& k = m_dm.Klassen();
    if (!k.isActive())
        return false;
    if (k.isEditing())
        return true;
    return k.hasCurrent() && k.edit();
}

void KlassenTab::setField(const QString& field, const QVariant& value)
{
    if (!ensureEditing())
        return;
    m_dm.Klassen().setValue(field, value);
    emit formChanged();
}

void KlassenTab::EdKlNrChange(const QString& text)
{
    if (!ensureEditing())
        return;
    // The text is kept exactly as typed, blanks included, for classNumberText and for the later
    // checkClassNumber.
    m_klNrText = text;
    m_klNrTyped = true;
    m_klNrModified = true;
    const QString t = text.trimmed();
    // An unparseable number is treated as 0.
    const int number = store::parseClassNumber(t).value_or(0);
    // Empty text clears KlNr and a number of 1 or more is stored. Anything else, such as "0",
    // leaves the previous KlNr in place while the field shows the typed text.
    if (t.isEmpty())
        m_dm.Klassen().setValue(QStringLiteral("KlNr"), QVariant());
    else if (number >= 1)
        m_dm.Klassen().setValue(QStringLiteral("KlNr"), number);
    emit formChanged();
}

void KlassenTab::focusClassNumber(bool selectAll)
{
    // The class rules ask for the number field after refusing it (and when a class is inserted).
    m_numberRefused = true;
    emit focusRequested(QStringLiteral("EdKlNr"), selectAll);
}

void KlassenTab::EdKlNrExit()
{
    // Only a number edited within an open edit is checked; passing through an untouched field does
    // nothing.
    if (!m_klNrModified || !isEditing())
        return;
    // The rules receive the raw typed text, not the parsed KlNr.
    if (m_rules.checkClassNumber(m_klNrText)) {
        m_klNrModified = false;
        emit formChanged();
    } else {
        // A refused number takes the pending edit back, so that neither leaving the field again,
        // "Abbrechen" nor another tab brings the message back.
        focusClassNumber(true);
        cancelClass();
    }
}

void KlassenTab::EdKlNameChange(const QString& text)
{
    // A trailing blank waits for the next character.
    if (!text.isEmpty() && text.endsWith(QLatin1Char(' ')))
        return;
    // Empty text is still written, which clears the name.
    setField(QStringLiteral("KlName"), text);
}

void KlassenTab::Combo_WArtChange(int position)
{
    // Out-of-range positions, such as -1 from a combo with no selection, are ignored before any
    // edit is started.
    if (position < 0 || position >= classcodes::scoringTypes().size() || !ensureEditing())
        return;
    View& k = m_dm.Klassen();
    k.setValue(QStringLiteral("W_Art"), classcodes::scoringTypes().at(position));
    // The shown text W_Art and its code Wert_Art are written together so the two stay matched.
    k.setValue(QStringLiteral("Wert_Art"), classcodes::scoringTypeCode(position));
    // Handicap scoring needs times.
    if (position != 0 && position != 3 && k.text(QStringLiteral("E_Art")) == QStringLiteral("Rangplatz")) {
        k.setValue(QStringLiteral("E_Art"), QStringLiteral("Gestoppte Zeit"));
        k.setValue(QStringLiteral("Erg_Art"), QStringLiteral("Z"));
    }
    emit formChanged();
}

void KlassenTab::Combo_EArtChange(int position)
{
    if (position < 0 || position >= classcodes::resultTypes().size() || !ensureEditing())
        return;
    View& k = m_dm.Klassen();
    k.setValue(QStringLiteral("E_Art"), classcodes::resultTypes().at(position));
    const QString code = classcodes::resultTypeCode(position);
    // An empty code leaves Erg_Art at its previous value.
    if (!code.isEmpty())
        k.setValue(QStringLiteral("Erg_Art"), code);
    emit formChanged();
}

void KlassenTab::ComboPSystChange(const QString& text)
{
    // Trimmed and case-insensitive, so " lps" is stored as "LPS"; any other text keeps the stored
    // system.
    const QString upper = text.trimmed().toUpper();
    if (upper == QStringLiteral("LPS") || upper == QStringLiteral("BPS"))
        setField(QStringLiteral("Pkt_System"), upper);
}

void KlassenTab::CheckEditRLWertClick(bool on)
{
    setField(QStringLiteral("RL_Wert"), on);
}

void KlassenTab::EdQFaktExit(const QString& text)
{
    if (!isEditing() && !ensureEditing())
        return;
    // Blank text stores null, which form() shows as empty.
    if (text.trimmed().isEmpty()) {
        setField(QStringLiteral("Q_Fakt"), QVariant());
        return;
    }
    const auto value = platform::numbers::parseDecimal(text);
    // The accepted range is 1.0 to 2.0 inclusive; 2.5 or unparseable text is rejected with focus
    // on the field and its text selected, and Q_Fakt keeps its previous value.
    if (!value || *value < 1.0 || *value > 2.0) {
        m_prompter.error(QStringLiteral("Der Ranglisten-Faktor muss zwischen  1,00  und  2,00  liegen!\rBeispiel:  "
                                        "1,25"));
        emit focusRequested(QStringLiteral("EdQFakt"), true);
        emit formChanged();
        return;
    }
    setField(QStringLiteral("Q_Fakt"), *value);
}

void KlassenTab::ComboMschChange(int crew)
{
    // Only crew sizes 1 to 6 are accepted; they are stored as text, which form() reads back with
    // toInt.
    if (crew >= 1 && crew <= 6)
        setField(QStringLiteral("Msch_St"), QString::number(crew));
}

void KlassenTab::CheckEditJahrgClick(bool on)
{
    setField(QStringLiteral("Jahrgang"), on);
}

void KlassenTab::ComboPriSekChange(const QString& kind)
{
    const QString upper = kind.trimmed().toUpper();
    // Only P or S (in either case) is stored; any other input is ignored.
    if (upper == QStringLiteral("P") || upper == QStringLiteral("S"))
        setField(QStringLiteral("Kl_Art"), upper);
}

void KlassenTab::CheckEditTeamWClick(bool on)
{
    // Stored as the integer 1 or 0, matching the == 1 test in form().
    setField(QStringLiteral("ReserveS"), on ? 1 : 0);
}

void KlassenTab::CheckEditGRWertClick(bool on)
{
    setField(QStringLiteral("GR_Wert"), on);
}

void KlassenTab::CheckEditMeisterClick(bool on)
{
    setField(QStringLiteral("ReserveB"), on);
}

bool KlassenTab::insertClass()
{
    View& k = m_dm.Klassen();
    if (!k.isActive())
        return false;
    m_klNrText.clear();
    // Setting the typed flag with empty text makes the new row's number field show empty, whatever
    // KlNr the insert puts in.
    m_klNrTyped = true;
    const bool ok = k.insert();
    emit formChanged();
    return ok;
}

bool KlassenTab::postClass()
{
    View& k = m_dm.Klassen();
    if (!k.isActive() || !k.isEditing())
        return true;
    // Cleared before the post, so only a refusal during this post counts.
    m_numberRefused = false;
    const bool ok = k.post();
    if (ok) {
        m_klNrModified = false;
        m_klNrTyped = false;
    } else if (m_numberRefused) {
        cancelClass();
        return false;
    }
    emit formChanged();
    return ok;
}

void KlassenTab::cancelClass()
{
    m_dm.Klassen().cancel();
    m_klNrModified = false;
    m_klNrTyped = false;
    emit formChanged();
}

bool KlassenTab::deleteClass()
{
    View& k = m_dm.Klassen();
    // Deleting needs either a stored current row or a pending insert.
    if (!k.isActive() || (!k.hasCurrent() && k.state() != View::State::Insert))
        return false;
    // A class not yet stored is simply dropped; a stored one goes only when it has no entries and
    // the user says so.
    if (k.state() != View::State::Insert) {
        // Number and name are read from the stored row, not from pending edit values, so the check
        // and the question name the class as it is stored.
        const store::Row& stored = *k.table().row(k.currentId());
        const int number = stored[k.fieldIndex(QStringLiteral("KlNr"))].toInt();
        if (!m_rules.checkDeletable(number))
            return false;
        const QString name = stored[k.fieldIndex(QStringLiteral("KlName"))].toString().trimmed();
        // An empty name leaves out the quoted part; number 5 with name Jugend gives "Soll die
        // Klasse  5  "Jugend"  wirklich gelöscht werden?".
        const QString named = name.isEmpty() ? QString() : QStringLiteral("\"%1\"  ").arg(name);
        if (m_prompter.askWithDefault(
                platform::MessageKind::Confirmation,
                QStringLiteral("Soll die Klasse  %1  %2wirklich gelöscht werden?").arg(number).arg(named),
                platform::Buttons::YesNo, platform::Answer::No) != platform::Answer::Yes)
            return false;
    }
    // The typed-number state is reset whether or not the removal succeeds.
    const bool ok = k.remove();
    m_klNrModified = false;
    m_klNrTyped = false;
    emit formChanged();
    return ok;
}

void KlassenTab::selectRow(int position)
{
    View& k = m_dm.Klassen();
    if (k.isActive())
        k.moveTo(position);
}

void KlassenTab::loadClassSettings()
{
    View& klass = m_dm.Klass();
    if (!klass.isActive())
        return;
    ClassSettings& settings = m_dm.classSettings();
    // The settings are loaded from the Klass view before the markers and roles below are adjusted.
    settings.load(klass);

    // A scored-race marker shorter than fifteen races is padded and stored back.
    store::Table& table = m_dm.table(store::TableId::Klassen);
    const int marker = table.def().fieldIndex(QStringLiteral("Gewert_Wf"));
    // Changes are collected first and written after the loop, so the table is not changed while
    // its rows are being iterated.
    std::vector<std::pair<store::RowId, store::Row>> padded;
    for (const auto& [id, row] : table.rows()) {
        const QString text = row[marker].toString();
        if (text.size() < 15) {
            store::Row changed = row;
            // Pads on the right with zeros to fifteen characters; for example "1101" becomes
            // "110100000000000".
            changed[marker] = text.leftJustified(15, QLatin1Char('0'));
            padded.emplace_back(id, std::move(changed));
        }
    }
    if (!padded.empty()) {
        // All padded rows are written in one transaction, which is committed once.
        store::Transaction tx({&table});
        for (auto& [id, row] : padded)
            table.update(id, row);
        tx.commit();
    }

    bool anyGroup = false;
    bool anyFinal = false;
    for (int n = 1; n <= ClassSettings::kClasses; ++n) {
        store::ClassSetting& c = settings[n];
        if (!c.defined)
            continue;
        // The role is recomputed on every load. Kind S always gets 5; other kinds ask m_finalRole,
        // and without that source the role stays 0.
        c.finalRole = 0;
        if (c.championshipFinal) {
            if (c.kind == QLatin1Char('S'))
                c.finalRole = 5;
            else if (m_finalRole)
                c.finalRole = m_finalRole(n);
        }
        // Only defined classes count toward the tab flags.
        anyGroup = anyGroup || c.groupScoring;
        anyFinal = anyFinal || c.championshipFinal;
    }
    // The crew table is created only when a class has more than three crew, the table is not
    // already open, and a callback has been set.
    if (settings.largestCrewSize() > 3 && !m_dm.table(store::TableId::Crew).isOpen() && m_ensureCrewTable)
        m_ensureCrewTable();

    const View& regatta = m_dm.Regatta();
    const bool finalFormed = regatta.isActive() && regatta.boolean(QStringLiteral("ResB4"));
    // The Gruppen tab stays hidden once the regatta flag ResB4 is set, even when classes use group
    // scoring.
    m_gruppenVisible = anyGroup && !finalFormed;
    m_finaleVisible = anyFinal;
    emit tabsVisibilityChanged(m_gruppenVisible, m_finaleVisible);
    settings.classUnderEdit = ClassSettings::kNone;
    emit classesReloaded();
}

bool KlassenTab::leave()
{
    View& k = m_dm.Klassen();
    if (k.isActive() && k.isEditing()) {
        // The number check runs before the post, so an edited number is checked even when the tab
        // is left straight from its field.
        EdKlNrExit();
        // A refused class number has taken its edit back; any other refusal keeps the input.
        if (!postClass() && k.isEditing())
            return false;
    }
    View& r = m_dm.Regatta();
    // A pending header edit is posted; its result does not stop leaving the tab.
    if (r.isActive() && r.isEditing())
        r.post();
    // Every departure rebuilds the settings, so other tabs see the classes as just edited.
    loadClassSettings();
    return true;
}

void KlassenTab::enter()
{
    emit formChanged();
    emit headerChanged();
}

void KlassenTab::groupOpened()
{
    // Typed-number state from the previous group is dropped before the new group's classes are
    // loaded.
    m_klNrText.clear();
    m_klNrModified = false;
    m_klNrTyped = false;
    loadClassSettings();
    emit headerChanged();
    emit formChanged();
}

void KlassenTab::groupClosed()
{
    m_klNrText.clear();
    m_klNrModified = false;
    m_klNrTyped = false;
    // With no group open, neither the Gruppen nor the Finale tab is marked visible.
    m_gruppenVisible = false;
    m_finaleVisible = false;
    emit headerChanged();
    emit formChanged();
}

} // namespace entry
