/*
 * Lists the boat types of the Bo view for picking one, and adds new boat types to the Boote view.
 * build fills m_rows with tab-joined texts (type, yardstick, AB, Def, category, remark) and m_ids
 * with the matching row ids, index for index. choose uses that pairing to map a picked row back to
 * its table row. Choosing, saving or cancelling a new boat each hands values to the target's write
 * callback and sets m_done, which stops close from clearing the target afterwards.
 */
#include "BoatSearch.h"

#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/rules/ValueChecks.h"

namespace entry {

BoatSearch::BoatSearch(store::DataModule& dm, platform::Prompter& prompter, LookupTarget target, const QString& typed,
                       bool showInactive)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_target(std::move(target))
    , m_typed(typed)
    , m_onlyActive(!showInactive)
{
    build();
}

QStringList BoatSearch::categories()
{
    return {QStringLiteral("Jolle/Jollenkreuzer"), QStringLiteral("Katamaran"), QStringLiteral("Offenes Kielboot"),
            QStringLiteral("Rennyacht"),           QStringLiteral("Fun Boat"),  QStringLiteral("Kielyacht")};
}

void BoatSearch::setOnlyActive(bool on)
{
    m_onlyActive = on;
    build();
}

void BoatSearch::build()
{
    m_rows.clear();
    m_ids.clear();
    store::View& bo = m_dm.Bo();
    if (!bo.isActive())
        return;
    // While keep is in scope, the filter and the index name are cleared before rowIds is walked.
    store::View::Keeper keep(bo);
    bo.setFiltered(false);
    bo.setIndexName(QString());
    const store::Table& table = bo.table();
    const auto f = [&table](const char* name) { return table.def().fieldIndex(QString::fromLatin1(name)); };
    const int boot = f("Boot"), yst = f("Ystick"), ab = f("AB"), def = f("Def"), cat = f("Kategorie"),
              remark = f("Bemerkung"), active = f("Aktiv");
    const QString wanted = m_typed.trimmed().toUpper();
    m_startRow = -1;
    for (const store::RowId id : bo.rowIds()) {
        const store::Row& row = *table.row(id);
        // When only active boats are wanted, a row counts as active only when its Aktiv field is
        // x, in either case.
        if (m_onlyActive && row[active].toString().compare(QStringLiteral("x"), Qt::CaseInsensitive) != 0)
            continue;
        // The start row is the first listed row whose upper-cased type sorts at or after the typed
        // text. Typed "lase" with rows J22 and LASER starts at row 1.
        if (m_startRow < 0 && !wanted.isEmpty() && row[boot].toString().toUpper() >= wanted)
            m_startRow = static_cast<int>(m_rows.size());
        m_rows << QStringList{row[boot].toString(), row[yst].toString(), row[ab].toString(),
                              row[def].toString(),  row[cat].toString(), row[remark].toString()}
                      .join(QLatin1Char('\t'));
        m_ids.push_back(id);
    }
    // When nothing sorts at or after the typed text, the list starts at its last row. An empty
    // typed text, or an empty list, starts at 0.
    if (m_startRow < 0)
        m_startRow = wanted.isEmpty() ? 0 : std::max(0, static_cast<int>(m_rows.size()) - 1);
}

void BoatSearch::choose(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QStringList parts = m_rows[row].split(QLatin1Char('\t'));
    QString digits;
    // Only the digits of the yardstick text are passed on: " 112" gives "112".
    for (const QChar c : parts.value(1))
        if (c.isDigit())
            digits += c;
    if (m_target.write)
        m_target.write(parts.value(0), digits);
    // With auto-activation, the chosen boat type gets Aktiv set to x when it lacks it and the view
    // allows the edit.
    if (m_autoActivate) {
        store::View& bo = m_dm.Bo();
        store::View::Keeper keep(bo);
        bo.setFiltered(false);
        if (bo.gotoRow(m_ids[static_cast<size_t>(row)]) &&
            bo.text(QStringLiteral("Aktiv")).compare(QStringLiteral("x"), Qt::CaseInsensitive) != 0 && bo.edit()) {
            bo.setValue(QStringLiteral("Aktiv"), QStringLiteral("x"));
            bo.post();
        }
    }
    if (m_target.store)
        m_target.store();
    m_done = true;
}

void BoatSearch::close()
{
    // Closing without a choice writes an empty type and yardstick to the target.
    if (!m_done && m_target.write)
        m_target.write(QString(), QString());
    m_done = true;
}

bool BoatSearch::yardstickExit(const QString& text)
{
    const QString t = text.trimmed();
    // Any text that digitsOnly refuses is rejected; an empty text passes both checks.
    if (!store::valuechecks::digitsOnly(nullptr, t, false)) {
        m_prompter.error(QStringLiteral("Yardstick-Zahl nur als numerischen Wert eingeben!"));
        return false;
    }
    // A non-empty yardstick needs two or three characters: "9" and "1050" are refused, while "98"
    // and "105" pass.
    if (!t.isEmpty() && (t.size() < 2 || t.size() > 3)) {
        m_prompter.error(QStringLiteral("Bitte die Yardstickzahl als zwei- oder dreistelligen Wert eingeben!"));
        return false;
    }
    return true;
}

bool BoatSearch::saveNewBoat(const NewBoat& boat)
{
    QString type = boat.type;
    // Only trailing blanks are removed from the type; leading blanks stay.
    while (type.endsWith(QLatin1Char(' ')))
        type.chop(1);
    const QString yst = boat.yardstick.trimmed();
    if (type.isEmpty()) {
        // Each refusal writes what is known so far: a missing type clears both values, while a
        // missing yardstick keeps the type.
        if (m_target.write)
            m_target.write(QString(), QString());
        m_prompter.warning(
            QStringLiteral("Bitte einen Boots-Typ eingeben.\rOhne diese Angabe ist das Speichern nicht möglich!"));
        return false;
    }
    if (yst.isEmpty()) {
        if (m_target.write)
            m_target.write(type, QString());
        m_prompter.warning(
            QStringLiteral("Bitte eine Yardstickzahl eingeben.\rOhne diese Angabe macht das Speichern keinen Sinn!"));
        return false;
    }
    if (!yardstickExit(yst))
        return false;
    if (m_target.write)
        m_target.write(type, yst);
    store::View& boote = m_dm.Boote();
    if (!boote.isActive())
        return false;
    {
        store::View& bo = m_dm.Bo();
        store::View::Keeper keep(bo);
        // Duplicates are looked for among the Bo rows that filterBoats leaves for this type.
        // Yardsticks are compared as numbers, so "098" and "98" count as the same.
        m_dm.filterBoats(type);
        const int field = bo.fieldIndex(QStringLiteral("Yst"));
        for (const store::RowId id : bo.rowIds()) {
            if (bo.table().row(id)->at(field).toInt() == yst.toInt()) {
                m_prompter.warning(QStringLiteral("Der Bootstyp \"%1\" mit dem Yardstick \"%2\"\rexistiert "
                                                  "schon!\r\rEine Doppeleingabe ist nicht möglich.")
                                       .arg(type, yst));
                return false;
            }
        }
    }
    // A pending edit of Boote is posted before the new row is inserted.
    boote.postIfEditing();
    boote.insert();
    boote.setValue(QStringLiteral("Boot"), type);
    boote.setValue(QStringLiteral("Yst"), yst.toInt());
    boote.setValue(QStringLiteral("Aktiv"), QStringLiteral("x"));
    // AB and Def are stored upper-cased, the yardstick as a number, and the new type is marked
    // active.
    boote.setValue(QStringLiteral("AB"), boat.ab.toUpper());
    boote.setValue(QStringLiteral("Def"), boat.definition.toUpper());
    boote.setValue(QStringLiteral("Kategorie"), boat.category);
    boote.setValue(QStringLiteral("Bemerkung"), boat.remark);
    // A refused post cancels the insert and leaves m_done unset.
    if (!boote.post()) {
        boote.cancel();
        return false;
    }
    if (m_target.store)
        m_target.store();
    m_done = true;
    return true;
}

void BoatSearch::cancelNewBoat(const QString& type)
{
    // Cancelling informs the user, clears the target and marks the search done, so a later close
    // writes nothing more.
    m_prompter.information(QStringLiteral("Der Boots-Typ  \"%1\"  wurde  n i c h t  gespeichert!").arg(type));
    if (m_target.write)
        m_target.write(QString(), QString());
    m_done = true;
}

} // namespace entry
