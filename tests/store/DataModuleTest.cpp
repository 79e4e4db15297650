/*
 * Tests the data module against a fresh set of group tables in a temporary folder. Each fixture
 * creates every group table, opens its views, adds classes 1 to 3 with crew size 2 and loads the
 * class settings. The tests then add entries through the Segler view and check recounting, class
 * lookups, crew row moves and the shared entry filters.
 */
#include "store/DataModule.h"

#include "store/Keys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace store;

namespace {

class DataModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (TableId id : DataModule::groupTables()) {
            // Each table file is named by its group suffix letter plus ".db" in the temporary
            // folder, and its views are opened only after the file exists.
            dm.table(id).create(dir.filePath(DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
        for (int n : {1, 2, 3}) {
            View& k = dm.Klassen();
            k.insert();
            k.setValue(QStringLiteral("KlNr"), n);
            k.setValue(QStringLiteral("Msch_St"), QStringLiteral("2"));
            k.post();
        }
        // Settings are loaded after all three classes are posted, so classes 1 to 3 are defined
        // for the counts below.
        dm.classSettings().load(dm.Klass());
    }

    QString addEntry(const char* snr, const char* pkl, const char* sk1 = "", const char* sk2 = "")
    {
        View& v = dm.Segler();
        v.insert();
        // An empty PKl converts to class 0 through toInt, so the key of an entry without a primary
        // class still builds.
        const QString key = keys::buildSSNr(QString::fromLatin1(snr), QString(), QString::fromLatin1(pkl).toInt());
        v.setValue(QStringLiteral("SSNr"), key);
        v.setValue(QStringLiteral("PKl"), QString::fromLatin1(pkl));
        v.setValue(QStringLiteral("SK1"), QString::fromLatin1(sk1));
        v.setValue(QStringLiteral("SK2"), QString::fromLatin1(sk2));
        v.post();
        return key;
    }

    // Declared before dm, dir is destroyed after it, so the folder outlives the data module.
    QTemporaryDir dir;
    DataModule dm;
};

} // namespace

TEST_F(DataModuleTest, RecountsPrimaryAndSecondaryMembership)
{
    addEntry("1", "2", "2");
    addEntry("2", "1", "3");
    addEntry("3", "", "3", "1");
    dm.markModified();
    dm.filterEntriesByClass(dm.Seg(), 3);
    dm.recountEntries();
    // Indexed by class number; class 1 gets entry 2 as primary and entry 3 as secondary, class 3
    // gets entries 2 and 3 by SK1.
    const int expected[] = {0, 2, 2, 2};
    dm.Klass().first();
    while (!dm.Klass().eof()) {
        const int n = dm.Klass().integer(QStringLiteral("KlNr"));
        EXPECT_EQ(dm.Klass().integer(QStringLiteral("Anz_Segler")), expected[n]) << n;
        EXPECT_EQ(dm.classSettings()[n].entryCount, expected[n]);
        dm.Klass().next();
    }
    // The view's filter is back.
    EXPECT_EQ(dm.Seg().recordCount(), 2);
}

TEST_F(DataModuleTest, ClassHasEntriesCountsSecondaryClassesAndRestoresTheView)
{
    addEntry("1", "1", "2");
    dm.Seg().setIndexName(QStringLiteral("YACHTNAME"));
    EXPECT_TRUE(dm.classHasEntries(1));
    EXPECT_TRUE(dm.classHasEntries(2));
    EXPECT_FALSE(dm.classHasEntries(3));
    EXPECT_EQ(dm.Seg().indexName(), QStringLiteral("YACHTNAME"));
    EXPECT_FALSE(dm.Seg().isFiltered());
}

TEST_F(DataModuleTest, MovesFillsAndJudgesCrewRows)
{
    const QString a = addEntry("1", "1");
    const QString b = addEntry("2", "1");
    dm.fillCrewTable();
    Table& crew = dm.table(TableId::Crew);
    EXPECT_EQ(crew.rowCount(), 2);
    EXPECT_TRUE(dm.crewRowsEmpty());

    // A named crew member moves with the entry's new key.
    Row row = *crew.row(*crew.findKey({a}));
    row[1] = QStringLiteral("Meier");
    crew.update(*crew.findKey({a}), row);
    EXPECT_FALSE(dm.crewRowsEmpty());
    const QString renamed = keys::buildSSNr(QStringLiteral("11"), QString(), 1);
    dm.moveCrewRow(renamed, a);
    ASSERT_TRUE(crew.findKey({renamed}));
    EXPECT_EQ(crew.row(*crew.findKey({renamed}))->at(1).toString(), QStringLiteral("Meier"));
    EXPECT_FALSE(crew.findKey({a}));

    // Moving onto an existing key replaces that row.
    dm.moveCrewRow(b, renamed);
    EXPECT_EQ(crew.rowCount(), 1);
    EXPECT_EQ(crew.row(*crew.findKey({b}))->at(1).toString(), QStringLiteral("Meier"));
    // An empty target key drops the row instead of moving it.
    dm.moveCrewRow({}, b);
    EXPECT_EQ(crew.rowCount(), 0);
    EXPECT_TRUE(dm.Crew().masterLinkActive());
}

TEST_F(DataModuleTest, SharedFiltersUseTheirIndexes)
{
    addEntry("1", "1");
    // PKl 12 lies outside 1 to 5, so the range filter below keeps only one entry.
    addEntry("2", "12");
    dm.filterEntriesByClassRange(1, 5);
    EXPECT_EQ(dm.Seg().indexName(), QStringLiteral("PKl"));
    EXPECT_EQ(dm.Seg().recordCount(), 1);
    dm.filterEntriesByClassRange(16, 16);
    EXPECT_EQ(dm.Seg().recordCount(), 0);
    dm.filterEntriesByWorkMark(0, 0);
    EXPECT_EQ(dm.Seg().recordCount(), 2);
    dm.filterEntriesByWorkMark(1000, 1999);
    EXPECT_EQ(dm.Seg().indexName(), QStringLiteral("COUNT"));
    EXPECT_EQ(dm.Seg().recordCount(), 0);
}
