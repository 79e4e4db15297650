#pragma once

#include "RunFixture.h"
#include "scoring/core/GroupAssignment.h"
#include "scoring/groups/GroupSplitter.h"

#include <QStringList>
#include <map>

namespace scoring::test {

// A regatta scored in groups: the primary classes 1 and 2 (and 4 when asked for) with the group
// mark sail the groups, the secondary class 3 with the mark holds the overall result. Boats are
// added in the order the Gruppen grid shows them.
class GroupFixture : public RunFixture {
protected:
    void SetUp() override { RunFixture::SetUp(); }

    void addGroupClasses(bool fourth = false, bool overall = true)
    {
        build.addClass(1, QStringLiteral("Gruppe Blau"), {{"GR_Wert", true}});
        build.addClass(2, QStringLiteral("Gruppe Gelb"), {{"GR_Wert", true}});
        if (overall)
            build.addClass(3, QStringLiteral("Gesamt"), {{"GR_Wert", true}, {"Kl_Art", QStringLiteral("S")}});
        if (fourth)
            build.addClass(4, QStringLiteral("Gruppe Rot"), {{"GR_Wert", true}});
    }

    // Boats "B1", "B2", ... with the given qualification ranks (0: none).
    void addBoats(std::initializer_list<int> qualification)
    {
        for (const int q : qualification) {
            const QString key = build.addEntry(QStringLiteral("%1").arg(100 + keys.size() + 1), QStringLiteral("GER"),
                                               1, {{"StmName", QStringLiteral("B%1").arg(keys.size() + 1)}});
            build.updateEntry(key, {{"PKl", QVariant()}});
            if (q > 0)
                build.updateEntry(key, {{"QualRg", q}});
            keys << key;
        }
    }

    // The grid's rows: the boats in the order they were added.
    GroupSplitter::Rows rows()
    {
        GroupSplitter::Rows ids;
        for (const QString& key : keys)
            ids.push_back(*dm.table(store::TableId::Segler).findKey({key}));
        return ids;
    }
    store::RowId rowOf(int boat) { return rows().at(static_cast<size_t>(boat)); }

    QString entry(int boat, const char* field) const { return entryText(keys.at(boat), field); }
    QStringList column(const char* field) const
    {
        QStringList values;
        for (const QString& key : keys)
            values << entryText(key, field);
        return values;
    }
    GroupSettings settings() const { return GroupSettings::read(const_cast<store::DataModule&>(dm)); }

    // Everything the splitter may write, to show that a refused step wrote nothing.
    struct Snapshot {
        std::map<store::RowId, store::Row> segler, klassen, regatta;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot()
    {
        return {dm.table(store::TableId::Segler).rows(), dm.table(store::TableId::Klassen).rows(),
                dm.table(store::TableId::Regatta).rows()};
    }

    static QStringList texts(std::initializer_list<const char*> values)
    {
        QStringList list;
        for (const char* v : values)
            list << QString::fromUtf8(v);
        return list;
    }

    QStringList keys;
    GroupSplitter splitter{dm, prompter, report};
};

} // namespace scoring::test
