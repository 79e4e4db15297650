/*
 * Looks up values for the entry panel. From the club typed for a person it fills the DSV number,
 * using the DSVNr values of the Cl view. From a DSV number it fills the club, and from a boat type
 * it fills the yardstick from the Bo view. Where no single answer comes, it opens the club or boat
 * search through LookupDialogs and hands it a LookupTarget, whose write callback fills name and
 * number. Every write goes to the view the control edits, picked by viewFor, and only while that
 * view is editing. m_autoActivateBoats carries the boat search's auto-activate choice from one
 * search to the next.
 */
#include "EntryLookups.h"

#include "entry/AddressDialog.h"
#include "entry/BoatSearch.h"
#include "entry/ClassCodes.h"
#include "entry/ClubSearch.h"
#include "entry/EntryPanel.h"
#include "entry/LookupDialogs.h"
#include "platform/Prompter.h"
#include "store/ClassNumber.h"
#include "store/DataModule.h"

namespace entry {

using platform::Answer;
using platform::Buttons;
using platform::MessageKind;
using store::View;

// The choice rests only on the control's crew flag: crew controls write to the Crew view, all
// others to Segler.
store::View& viewFor(store::DataModule& dm, const EntryControl& c)
{
    return c.crew ? dm.Crew() : dm.Segler();
}

EntryLookups::EntryLookups(store::DataModule& dm, platform::Prompter& prompter, LookupDialogs* dialogs,
                           std::function<bool()> storeEntry, std::function<bool(const EntryControl&)> ensureEditing)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_dialogs(dialogs)
    , m_storeEntry(std::move(storeEntry))
    , m_ensureEditing(std::move(ensureEditing))
{}

// A closed regatta view never suppresses; an open one does only when its DSV field is true.
bool EntryLookups::suppressDsv() const
{
    return m_dm.Regatta().isActive() && m_dm.Regatta().boolean(QStringLiteral("DSV"));
}

// Returns false, changing nothing, unless the view of the person's club control is open and
// editing. Otherwise it returns true, also when the Cl view is closed and nothing is looked up.
// Several rows for a club resolve to the one whose Bemerkung starts with '#', but only if exactly
// one does: three rows with one marked give that row's DSVNr, while two marked leave the choice to
// the search window.
bool EntryLookups::club(int person, bool storeAfter)
{
    const EntryControl* clubC = findControl(clubControl(person));
    const EntryControl* dsvC = findControl(dsvControl(person));
    View& v = viewFor(m_dm, *clubC);
    if (!v.isActive() || !v.isEditing())
        return false;
    // An empty number is written as a null value rather than an empty string, the same rule the
    // other writes in this file keep.
    const auto setDsv = [&](const QString& dsv) { v.setValue(dsvC->field, dsv.isEmpty() ? QVariant() : dsv); };
    const QString club = v.text(clubC->field).trimmed();
    if (suppressDsv() || club.isEmpty()) {
        setDsv(QString());
    } else if (m_dm.Cl().isActive()) {
        QStringList numbers;
        QStringList marked;
        {
            View& cl = m_dm.Cl();
            // The keeper lives only for this block, so it ends before the DSV field is written or
            // any window opens.
            View::Keeper keep(cl);
            m_dm.filterClubs(club);
            const int dsvField = cl.fieldIndex(QStringLiteral("DSVNr"));
            const int remarkField = cl.fieldIndex(QStringLiteral("Bemerkung"));
            for (const store::RowId id : cl.rowIds()) {
                const store::Row& row = *cl.table().row(id);
                numbers << row[dsvField].toString();
                if (row[remarkField].toString().startsWith(QLatin1Char('#')))
                    marked << row[dsvField].toString();
            }
        }
        if (numbers.size() == 1) {
            setDsv(numbers.first());
        } else if (numbers.size() > 1 && marked.size() == 1) {
            setDsv(marked.first());
        } else {
            // When nothing is found, the DSV field is emptied before the window opens. Several
            // unresolved matches leave it as it was, and with no dialogs nothing more happens.
            if (numbers.isEmpty())
                setDsv(QString());
            if (m_dialogs) {
                LookupTarget target;
                // The window reports its choice through this callback, which writes nothing once
                // the view has left edit state.
                target.write = [&v, clubC, dsvC](const QString& name, const QString& number) {
                    if (!v.isEditing())
                        return;
                    v.setValue(clubC->field, name.isEmpty() ? QVariant() : name);
                    v.setValue(dsvC->field, number.isEmpty() ? QVariant() : number);
                };
                ClubSearch search(m_dm, m_prompter, target, club, suppressDsv());
                m_dialogs->showClubSearch(search);
            }
        }
    }
    // Crew rows are posted directly, and only if still editing; the entry itself goes through the
    // storeEntry callback.
    if (storeAfter) {
        if (clubC->crew) {
            if (m_dm.Crew().isEditing())
                m_dm.Crew().post();
        } else {
            m_storeEntry();
        }
    }
    return true;
}

// Not editing, a closed Cl view or an empty number count as nothing to check and return true. The
// first row whose DSVNr equals the typed number ignoring case gives the club, so "ab12" matches
// "AB12". The club field is overwritten and the DSV field stays as typed.
bool EntryLookups::dsv(int person)
{
    const EntryControl* clubC = findControl(clubControl(person));
    const EntryControl* dsvC = findControl(dsvControl(person));
    View& v = viewFor(m_dm, *dsvC);
    if (!v.isEditing() || !m_dm.Cl().isActive())
        return true;
    const QString number = v.text(dsvC->field).trimmed();
    if (number.isEmpty())
        return true;
    View& cl = m_dm.Cl();
    QString club;
    bool found = false;
    {
        View::Keeper keep(cl);
        // Filtering is switched off so that every row of the view is searched, whatever club
        // filter was set before.
        cl.setFiltered(false);
        const int dsvField = cl.fieldIndex(QStringLiteral("DSVNr"));
        const int clubField = cl.fieldIndex(QStringLiteral("Club"));
        for (const store::RowId id : cl.rowIds()) {
            const store::Row& row = *cl.table().row(id);
            if (row[dsvField].toString().compare(number, Qt::CaseInsensitive) == 0) {
                club = row[clubField].toString();
                found = true;
                break;
            }
        }
    }
    if (!found) {
        m_prompter.warning(
            QStringLiteral("Die DSV-Nr.  \"%1\"  wurde in der Clubs-Datei  n i c h t  gefunden!").arg(number));
        v.setValue(clubC->field, QVariant());
        v.setValue(dsvC->field, QVariant());
        return false;
    }
    v.setValue(clubC->field, club);
    return true;
}

bool EntryLookups::boat(bool storeAfter)
{
    View& s = m_dm.Segler();
    if (!s.isEditing())
        return false;
    const store::ClassSettings& settings = m_dm.classSettings();
    const int primary = store::parseClassNumber(s.text(QStringLiteral("PKl")).trimmed()).value_or(0);
    bool timed = false;
    bool orc = false;
    if (settings.isDefined(primary)) {
        const store::ClassSetting& c = settings[primary];
        timed = c.resultType == QLatin1Char('Z') || c.resultType == QLatin1Char('U') ||
                c.resultType == QLatin1Char('S') || c.kangaroo;
        orc = c.scoringType == QLatin1Char('I') || c.scoringType == QLatin1Char('G');
    }
    const QString boat = s.text(QStringLiteral("Boot")).trimmed();
    const QString ystField = QStringLiteral("Ystck");
    // The yardstick is cleared when neither the setting nor the class asks for it, for orc
    // classes, and with no boat typed. For example, a class with result type R and the setting off
    // always ends here.
    if (!(m_alwaysYardstick || timed) || orc || boat.isEmpty()) {
        s.setValue(ystField, QVariant());
    } else if (m_dm.Bo().isActive()) {
        View& bo = m_dm.Bo();
        std::vector<store::RowId> found;
        {
            View::Keeper keep(bo);
            m_dm.filterBoats(boat);
            found = bo.rowIds();
        }
        // The search opens with inactive types hidden when nothing matched and shown when several
        // did. The auto-activate choice made in the window is kept for later searches.
        const auto openList = [&](bool showInactive) {
            if (!m_dialogs)
                return;
            LookupTarget target;
            target.write = [&s, &ystField](const QString& name, const QString& number) {
                if (!s.isEditing())
                    return;
                s.setValue(QStringLiteral("Boot"), name.isEmpty() ? QVariant() : name);
                s.setValue(ystField, number.isEmpty() ? QVariant() : number);
            };
            BoatSearch search(m_dm, m_prompter, target, boat, showInactive);
            search.setAutoActivate(m_autoActivateBoats);
            m_dialogs->showBoatSearch(search);
            m_autoActivateBoats = search.autoActivate();
        };
        if (found.empty()) {
            s.setValue(ystField, QVariant());
            openList(false);
        } else if (found.size() == 1) {
            // The row is copied, so the yardstick read further down comes from the row as found,
            // untouched by the activation edit.
            const store::Row row = *bo.table().row(found.front());
            const int activeField = bo.fieldIndex(QStringLiteral("Aktiv"));
            // Any Aktiv value other than x, in either case, counts as inactive. The question is
            // skipped when auto-activation is on.
            if (row[activeField].toString().compare(QStringLiteral("x"), Qt::CaseInsensitive) != 0) {
                bool activate = m_autoActivateBoats;
                if (!activate)
                    activate = m_prompter.ask(MessageKind::Confirmation,
                                              QStringLiteral("Der Boots-Typ   \"%1\"  wurde in der Boote-Datei\rals  i "
                                                             "n a k t i v e r  Eintrag gefunden!\rSoll dieser Bootstyp "
                                                             "in den  a k t i v e n  Bestand übernommen werden ?")
                                                  .arg(boat),
                                              Buttons::YesNo) == Answer::Yes;
                if (activate) {
                    View::Keeper keep(bo);
                    // The filter is dropped so gotoRow can reach the row. If the move or the edit
                    // fails, the type stays inactive.
                    bo.setFiltered(false);
                    if (bo.gotoRow(found.front()) && bo.edit()) {
                        bo.setValue(QStringLiteral("Aktiv"), QStringLiteral("x"));
                        bo.post();
                    }
                }
            }
            // The yardstick is taken even when the user declined to activate the type.
            s.setValue(ystField, row[bo.fieldIndex(QStringLiteral("Ystick"))]);
        } else {
            openList(true);
        }
    }
    if (storeAfter)
        m_storeEntry();
    return true;
}

// Needs dialogs and a control whose view ensureEditing could put into edit. The search starts from
// the untrimmed club text, and its store callback posts the crew row or stores the entry, as club
// does with storeAfter.
bool EntryLookups::openClubList(int person)
{
    const EntryControl* clubC = findControl(clubControl(person));
    if (!m_dialogs || !m_ensureEditing(*clubC))
        return false;
    View& v = viewFor(m_dm, *clubC);
    const EntryControl* dsvC = findControl(dsvControl(person));
    LookupTarget target;
    target.write = [&v, clubC, dsvC](const QString& name, const QString& number) {
        if (!v.isEditing())
            return;
        v.setValue(clubC->field, name.isEmpty() ? QVariant() : name);
        v.setValue(dsvC->field, number.isEmpty() ? QVariant() : number);
    };
    target.store = [this, clubC] {
        if (clubC->crew)
            m_dm.Crew().postIfEditing();
        else
            m_storeEntry();
    };
    ClubSearch search(m_dm, m_prompter, target, v.text(clubC->field), suppressDsv());
    m_dialogs->showClubSearch(search);
    return true;
}

bool EntryLookups::openBoatList()
{
    const EntryControl* boatC = findControl(QStringLiteral("EdBoot"));
    if (!m_dialogs || !m_ensureEditing(*boatC))
        return false;
    View& s = m_dm.Segler();
    LookupTarget target;
    target.write = [&s](const QString& name, const QString& number) {
        if (!s.isEditing())
            return;
        s.setValue(QStringLiteral("Boot"), name.isEmpty() ? QVariant() : name);
        s.setValue(QStringLiteral("Ystck"), number.isEmpty() ? QVariant() : number);
    };
    target.store = [this] { m_storeEntry(); };
    BoatSearch search(m_dm, m_prompter, target, s.text(QStringLiteral("Boot")), false);
    search.setAutoActivate(m_autoActivateBoats);
    m_dialogs->showBoatSearch(search);
    m_autoActivateBoats = search.autoActivate();
    return true;
}

bool EntryLookups::openAddress()
{
    View& s = m_dm.Segler();
    if (!m_dialogs || !s.isActive() || (!s.hasCurrent() && !s.isEditing()))
        return false;
    // An edited entry is stored first, and a refused store keeps the window closed, so the address
    // window opens only on a stored entry.
    if (s.isEditing() && !m_storeEntry())
        return false;
    AddressDialog dialog(s);
    m_dialogs->showAddress(dialog);
    return true;
}

} // namespace entry
