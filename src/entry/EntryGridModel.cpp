/*
 * Table model of the entry grid over the entries view. layOut turns the visible non-crew entry
 * controls into columns after the fixed LNr column, and keeps a parallel list of control names so
 * each column maps back to its control. A cell edit goes through the SeglerTab, which selects the
 * row, sets the control and runs its field exit, so grid input passes the same rules as the panel.
 */
#include "EntryGridModel.h"

#include "EntryPanel.h"
#include "SeglerTab.h"
#include "platform/Numbers.h"

namespace entry {

namespace {

// Column captions of the person fields: a short person name and the field.
QString personCaption(int person, const QString& field)
{
    // The person index picks the prefix, and the field's ending picks the caption: person 1's
    // field ending in "Club" gives "Vsch-Club". A field with no known ending keeps its own name.
    static const char* const persons[] = {"Stm", "Vsch", "3.Crew"};
    // "VName" must come before "Name", since a field ending in "VName" also ends in "Name".
    static const std::pair<const char*, const char*> fields[] = {
        {"VName", "Vorname"}, {"Name", "Name"}, {"JGL", "Geb.-Dat"}, {"JG", "JG"}, {"Club", "Club"}, {"DSV", "DSV"}};
    for (const auto& [suffix, caption] : fields)
        if (field.endsWith(QLatin1String(suffix)))
            return QString::fromLatin1(persons[person]) + QLatin1Char('-') + QString::fromLatin1(caption);
    return field;
}

} // namespace

EntryGridModel::EntryGridModel(store::View& entries, SeglerTab& tab, QObject* parent)
    : ViewTableModel(entries, {{QStringLiteral("LNr"), QStringLiteral("LNr"), {}}}, parent)
    , m_tab(&tab)
    , m_controls{QString()}
{
    // A new entry typed into the grid shows as the last row until it is stored.
    setShowsInsertRow(true);
}

void EntryGridModel::layOut(const PanelLayout& layout)
{
    std::vector<Column> columns{{QStringLiteral("LNr"), QStringLiteral("LNr"), {}}};
    QStringList controls{QString()};
    for (const EntryControl& c : entryControls()) {
        if (c.crew || !layout.isVisible(c.name))
            continue;
        Column column{c.field, c.caption.trimmed(), {}};
        if (c.name == QStringLiteral("EdYachtName")) {
            // The yacht-name column shows whichever field and caption the layout chose.
            column.field = layout.yachtField;
            column.caption = layout.yachtCaption.trimmed();
        } else if (c.person >= 0) {
            column.caption = personCaption(c.person, c.field);
        }
        if (c.kind == ControlKind::Fee)
            column.format = [](const QVariant& v) {
                return v.isValid() ? platform::numbers::formatFixed(v.toDouble(), 2) : QString();
            };
        else if (c.kind == ControlKind::Decimal) {
            // ILC shows 4 decimals, PLT 3 and other decimal fields 1. Null and zero values show as
            // empty.
            const int decimals = c.field == QStringLiteral("ILC") ? 4 : c.field == QStringLiteral("PLT") ? 3 : 1;
            column.format = [decimals](const QVariant& v) {
                return v.isValid() && v.toDouble() != 0.0 ? platform::numbers::formatFixed(v.toDouble(), decimals)
                                                          : QString();
            };
        } else if (c.kind == ControlKind::Quali)
            column.format = [](const QVariant& v) { return v.toInt() == 0 ? QString() : QString::number(v.toInt()); };
        columns.push_back(std::move(column));
        controls << c.name;
    }
    m_controls = controls;
    setColumns(std::move(columns));
}

QString EntryGridModel::controlOf(int column) const
{
    return m_controls.value(column);
}

int EntryGridModel::columnOf(const QString& fieldOrControl) const
{
    const int byControl = static_cast<int>(m_controls.indexOf(fieldOrControl));
    // Index 0 is the LNr column's empty name, so only matches above 0 count. An empty text falls
    // through to the field search, which ignores case.
    if (byControl > 0)
        return byControl;
    for (int i = 0; i < static_cast<int>(columns().size()); ++i)
        if (columns()[static_cast<size_t>(i)].field.compare(fieldOrControl, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = ViewTableModel::flags(index);
    const QString control = controlOf(index.column());
    const EntryControl* c = findControl(control);
    // A cell is editable only in GridMode::Edit, never in a yardstick column, and in the
    // primary-class column only when the layout allows. The LNr column has no control and keeps
    // the base model's flags.
    if (!m_tab || !c || m_tab->mode() != GridMode::Edit || c->kind == ControlKind::Yardstick)
        return f;
    if (c->kind == ControlKind::PrimaryClass && !m_tab->layout().primaryClassEditable)
        return f;
    return f | Qt::ItemIsEditable;
}

bool EntryGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    SeglerTab& tab = *m_tab;
    const QString control = controlOf(index.column());
    const EntryControl* c = findControl(control);
    if (index.row() != currentRow()) {
        // Leaving the row being edited stores it first; a refused store keeps it and its input.
        const store::RowId id = rowId(index.row());
        if (id < 0)
            return false;
        tab.selectRow(index.row());
        // If the selection did not reach the row, the edit is rejected.
        if (rowId(currentRow()) != id)
            return false;
    }
    const QString text = value.toString();
    // Unchanged text is accepted without running the field exit.
    if (text == data(index, Qt::EditRole).toString())
        return true;
    // The change is bracketed so the tab knows the input comes from a grid cell.
    tab.setGridCellEditing(true);
    if (c->kind == ControlKind::Check) {
        // In a check column, any non-blank text ticks the box and blank text clears it.
        tab.setChecked(control, !text.trimmed().isEmpty());
    } else {
        tab.setText(control, text);
        tab.exitField(control);
    }
    tab.setGridCellEditing(false);
    // The whole current row is refreshed, not only the edited cell.
    rowChanged(currentRow());
    return true;
}

} // namespace entry
