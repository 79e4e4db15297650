/*
 * Installs content rules on the Clubs, Boote and Stamm views of a data module. One shared
 * MasterState remembers the key-relevant field values taken at beforeEdit, or placeholders at
 * beforeInsert, so that beforePost can skip rebuilding a key when nothing relevant changed. For
 * clubs and boat types, beforePost checks the required input inside report.guard, filters a
 * look-up view (Cl or Bo) on the entered name, scans its rows for a duplicate (clubs only) and for
 * the first free sequence number, and writes the built key into the edit buffer. Returning false
 * from beforePost leaves the row in its edit state with the user's input.
 */
#include "MasterRules.h"

#include "platform/ErrorReport.h"
#include "platform/ErrorSteps.h"
#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <memory>

namespace store {

namespace {

// Held through a shared_ptr that every handler captures by value, so it lives as long as any
// installed handler does.
struct MasterState {
    QString oldClub;
    QString oldDsv;
    QString oldBoat;
    QString oldYst;
    QString oldSailNumber;
};

// The first free sequence number of a club or boat-type key among the rows a look-up view shows
// (filtered on one name, key order): numbers are taken from 01 upward until a gap is found.
// The row being edited does not count, so editing a row never moves it to another number.
int nextSequence(View& lookup, const QString& indexField, RowId self)
{
    // Example with rows numbered 1, 2, 4 in key order: 1 gives 2, 2 gives 3, then 4 > 3 stops the
    // walk and 3 is returned. An empty view returns 1.
    int sequence = 1;
    const int field = lookup.fieldIndex(indexField);
    for (const RowId id : lookup.rowIds()) {
        if (id == self)
            continue;
        // Reads through the table by row id, so the look-up view's cursor is not moved.
        const auto number = keys::indexSequence(lookup.table().row(id)->at(field).toString());
        if (!number)
            continue;
        // This early stop relies on the rows arriving in ascending key order: the first number
        // above the running candidate marks a gap.
        if (*number > sequence)
            break;
        sequence = *number + 1;
    }
    return sequence;
}

// Takes the filter off a look-up view when the rule is left, also on a refusal or an exception.
struct Unfilter {
    View& view;
    ~Unfilter()
    {
        // The destructor also runs during unwinding, where an escaping exception would end the
        // program, so any failure of clearing the filter is swallowed.
        try {
            view.applyFilter(QString());
        } catch (...) {
        }
    }
};

} // namespace

void installMasterRules(DataModule& dm, platform::Prompter& prompter, platform::ErrorReport& report,
                        MasterGridHooks* hooks)
{
    auto state = std::make_shared<MasterState>();
    // The handlers capture grid by reference, so a function-local static is used to keep a null
    // hooks argument valid for the program's lifetime. Caller-supplied hooks, dm, prompter and
    // report must likewise outlive the handlers.
    static MasterGridHooks noHooks;
    MasterGridHooks& grid = hooks ? *hooks : noHooks;

    auto& clubs = dm.Clubs().events();
    clubs.beforeInsert.push_back([state, &grid](View&) {
        state->oldClub = QStringLiteral("XXXX");
        state->oldDsv.clear();
        grid.focusFirstClubColumn();
        return true;
    });
    clubs.beforeEdit.push_back([state](View& v) {
        // Stored upper-cased so that beforePost compares case-insensitively. A change of case
        // alone therefore does not rebuild the key.
        state->oldClub = v.text(QStringLiteral("Club")).toUpper();
        state->oldDsv = v.text(QStringLiteral("DSVNr")).toUpper();
        return true;
    });
    clubs.beforePost.push_back([state, &dm, &prompter, &report, &grid](View& v) {
        const bool inserting = v.state() == View::State::Insert;
        const QString club = v.text(QStringLiteral("Club"));
        const QString dsv = v.text(QStringLiteral("DSVNr")).toUpper();
        // A new row always gets its key, even when its values happen to equal the placeholders.
        if (!inserting && club.toUpper() == state->oldClub && dsv == state->oldDsv)
            return true;
        // Stays false on every early return inside the guarded body, so each such path refuses the
        // post.
        bool accepted = false;
        report.guard(platform::errorstep::kCheckClub, [&] {
            if (club.trimmed().isEmpty()) {
                prompter.warning(QStringLiteral("Bitte eine Club-Abkürzung eingeben!\rDies Feld darf nicht leer "
                                                "bleiben!"));
                return;
            }
            // The upper-cased DSV number goes back into the buffer before the check, so the stored
            // value matches what was compared.
            v.setValue(QStringLiteral("DSVNr"), dsv);
            View& cl = dm.Cl();
            Unfilter unfilter{cl};
            dm.filterClubs(club);
            // On insert the new row has no stored id yet. -1 is the view's value for no row and
            // excludes nothing.
            const RowId self = inserting ? -1 : v.currentId();
            const int dsvField = cl.fieldIndex(QStringLiteral("DSVNr"));
            for (const RowId id : cl.rowIds()) {
                // A duplicate is another row with this club name and the same DSV number, compared
                // case-insensitively. The row being edited is skipped, so a row never clashes with
                // itself.
                if (id != self && cl.table().row(id)->at(dsvField).toString().toUpper() == dsv) {
                    prompter.warning(QStringLiteral("Die Clubabkürzung \"%1\" mit der DSV-Nr \"%2\"\rexistiert "
                                                    "bereits!\rEine doppelte Speicherung ist  n i c h t  möglich.")
                                         .arg(club, dsv));
                    grid.clubRefused();
                    return;
                }
            }
            v.setValue(QStringLiteral("ClubIndex"),
                       keys::buildClubIndex(club, nextSequence(cl, QStringLiteral("ClubIndex"), self)));
            accepted = true;
        });
        return accepted;
    });
    // Runs only after a successful store, so a refused post does not notify the grid.
    clubs.afterPost.push_back([&grid](View&) { grid.clubsStored(); });

    auto& boote = dm.Boote().events();
    boote.beforeInsert.push_back([state, &grid](View&) {
        state->oldBoat = QStringLiteral("xxxxxx");
        state->oldYst.clear();
        grid.focusFirstBoatColumn();
        return true;
    });
    boote.beforeEdit.push_back([state](View& v) {
        state->oldBoat = v.text(QStringLiteral("Boot")).toUpper();
        state->oldYst = v.text(QStringLiteral("Yst"));
        return true;
    });
    boote.beforePost.push_back([state, &dm, &prompter, &report](View& v) {
        const QString active = v.text(QStringLiteral("Aktiv"));
        // The Aktiv field must be empty or an x of either case. This runs before the unchanged
        // shortcut, so it applies to every post.
        if (!active.isEmpty() && active.compare(QStringLiteral("x"), Qt::CaseInsensitive) != 0) {
            prompter.error(QStringLiteral("Bitte ein \"x\" eingeben, um diesen Bootstyp zu aktivieren\roder "
                                          "Leereingabe, um diesen Bootstyp zu deaktivieren!"));
            return false;
        }
        const bool inserting = v.state() == View::State::Insert;
        const QString boat = v.text(QStringLiteral("Boot"));
        const QString yst = v.text(QStringLiteral("Yst"));
        // The boat name is compared case-insensitively and Yst as exact text.
        if (!inserting && boat.toUpper() == state->oldBoat && yst == state->oldYst)
            return true;
        bool accepted = false;
        report.guard(platform::errorstep::kCheckBoatType, [&] {
            if (boat.trimmed().isEmpty()) {
                prompter.warning(QStringLiteral("Bitte einen Bootstyp eingeben!\rDies Feld darf nicht leer bleiben!"));
                return;
            }
            // Non-numeric text converts to 0, so it gets the missing-value message rather than the
            // range message.
            const int yardstick = v.integer(QStringLiteral("Yst"));
            if (yardstick == 0) {
                prompter.warning(QStringLiteral("Bitte eine Yardstickzahl eingeben.\rOhne diese Angabe macht das "
                                                "Speichern keinen Sinn!"));
                return;
            }
            // Only two- or three-digit values pass: 9 is refused, 105 is accepted.
            if (yardstick < 10 || yardstick >= 1000) {
                prompter.error(QStringLiteral("Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!"));
                return;
            }
            // Stores the number as normalised text, e.g. an entry of "095" becomes "95".
            v.setValue(QStringLiteral("Ystick"), QString::number(yardstick));
            View& bo = dm.Bo();
            Unfilter unfilter{bo};
            dm.filterBoats(boat);
            // Boat types get no duplicate check, only the next free sequence number among rows of
            // the same name.
            const RowId self = inserting ? -1 : v.currentId();
            v.setValue(QStringLiteral("BootIndex"),
                       keys::buildBootIndex(boat, nextSequence(bo, QStringLiteral("BootIndex"), self)));
            accepted = true;
        });
        return accepted;
    });

    auto& stamm = dm.Stamm().events();
    stamm.beforeEdit.push_back([state](View& v) {
        state->oldSailNumber = v.text(QStringLiteral("SNr")).toUpper();
        return true;
    });
    stamm.beforePost.push_back([state](View& v) {
        const QString sail = v.text(QStringLiteral("SNr"));
        // A new master row gets its key as well, so that it sorts by sail number like the others.
        if (v.state() == View::State::Insert || sail.toUpper() != state->oldSailNumber)
            v.setValue(QStringLiteral("SSNr"), keys::masterSailKey(sail));
        return true;
    });
}

} // namespace store
