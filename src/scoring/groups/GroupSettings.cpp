/*
 * Reads and writes the group-scoring settings kept in the regatta header row, and picks out the
 * classes that take part in a group scoring. GroupClasses::of scans the class settings in number
 * order. GroupSettings::read and write share one table of header field names and member pointers,
 * so both directions cover the same six integer fields plus the GrupWfn flag. A write touches the
 * header table and marks the data module modified only when the stored row would actually change.
 */
#include "scoring/groups/GroupSettings.h"

#include "store/DataModule.h"

#include <algorithm>

namespace scoring {

namespace {

// Upper bound for the primary group classes and for GrupZahl; read falls back to 2 outside
// 2..kMostGroups.
constexpr int kMostGroups = 4;

struct HeaderField {
    const char* name;
    int GroupSettings::*integer;
};

// Each entry pairs a header field name with the GroupSettings member it fills, so read and write
// loop over the same list and cannot drift apart.
constexpr HeaderField kIntegerFields[] = {
    {"GrupArt", &GroupSettings::kind},           {"GrupZahl", &GroupSettings::groups},
    {"GrupPaare", &GroupSettings::pairing},      {"GrupGoldZahl", &GroupSettings::goldCount},
    {"GrupGoldKlNr", &GroupSettings::goldClass}, {"GrupSilberKlNr", &GroupSettings::silverClass},
};

} // namespace

GroupClasses GroupClasses::of(const store::ClassSettings& classes)
{
    GroupClasses found;
    for (int k = 1; k <= store::ClassSettings::kClasses; ++k) {
        if (!classes.isDefined(k) || !classes[k].groupScoring)
            continue;
        // Class kind 'S' is secondary: only the first marked one becomes the overall class. Every
        // other marked kind counts as a group class until four are found, e.g. marked classes 1..5
        // and secondary 6 give groups {1,2,3,4} and overall 6, and class 5 is dropped.
        if (classes[k].kind == QLatin1Char('S')) {
            if (found.overall == 0)
                found.overall = k;
        } else if (static_cast<int>(found.groups.size()) < kMostGroups) {
            found.groups.push_back(k);
        }
    }
    return found;
}

QString GroupClasses::joined(const std::vector<int>& numbers)
{
    // Two numbers get the wider "  und  " spacing. Other counts are joined by commas with " und "
    // before the last, e.g. {1,2,3} gives "1, 2 und 3", {4} gives "4" and an empty list gives an
    // empty string.
    if (numbers.size() == 2)
        return QStringLiteral("%1  und  %2").arg(numbers[0]).arg(numbers[1]);
    QString text;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            text += i + 1 == numbers.size() ? QStringLiteral(" und ") : QStringLiteral(", ");
        text += QString::number(numbers[i]);
    }
    return text;
}

GroupSettings GroupSettings::read(store::DataModule& dm)
{
    GroupSettings settings;
    const store::Table& header = dm.table(store::TableId::Regatta);
    if (!header.isOpen() || header.rows().empty())
        return settings;
    // Only the first header row is read; an unopened or empty header table leaves the defaults.
    const store::Row& row = header.rows().begin()->second;
    const auto field = [&](const char* name) {
        return row[static_cast<size_t>(header.def().fieldIndex(QString::fromLatin1(name)))];
    };
    for (const HeaderField& f : kIntegerFields)
        settings.*f.integer = field(f.name).toInt();
    settings.racesSailed = field("GrupWfn").toBool();
    // A stored count outside 2..4, e.g. 0 for an unset field, is reported as 2.
    if (settings.groups < 2 || settings.groups > kMostGroups)
        settings.groups = 2;
    return settings;
}

void GroupSettings::write(store::DataModule& dm) const
{
    store::Table& header = dm.table(store::TableId::Regatta);
    if (!header.isOpen() || header.rows().empty())
        return;
    const auto& [id, stored] = *header.rows().begin();
    store::Row row = stored;
    const auto set = [&](const char* name, const QVariant& value) {
        const auto i = static_cast<size_t>(header.def().fieldIndex(QString::fromLatin1(name)));
        // Values are normalized by the field definition so that the comparison with the stored row
        // below is made in stored form.
        row[i] = store::normalizeValue(header.def().fields[i], value);
    };
    for (const HeaderField& f : kIntegerFields)
        set(f.name, this->*f.integer);
    set("GrupWfn", racesSailed);
    // Unchanged settings leave the table untouched and do not mark the data module modified.
    if (row == stored)
        return;
    header.update(id, std::move(row));
    dm.markModified();
}

} // namespace scoring
