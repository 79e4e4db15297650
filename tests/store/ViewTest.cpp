/*
 * Tests the views that the data module opens over its tables. Several views on one table each keep
 * their own sort index, filter and cursor. A post that is refused or fails leaves the row in its
 * edit state, and event hooks run in a fixed order around insert, post and delete. A crew view
 * follows the current entry until its master link is lifted, a Keeper restores view settings even
 * when an exception leaves its scope, and disabled controls hold back change notifications. SetUp
 * creates each table before opening its views.
 */
#include "store/DataModule.h"
#include "store/Keys.h"
#include "store/StoreError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace store;

namespace {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each table gets its own file in the temporary directory, named by its group suffix
        // letter plus ".db".
        for (TableId id : {TableId::Segler, TableId::Crew, TableId::Ergeb}) {
            dm.table(id).create(dir.filePath(DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
    }

    // The key is built from the sail number, "GER" and pkl, so the same snr and pkl give a
    // duplicate key. A pkl of 0 stores an empty class.
    void addEntry(const char* snr, int pkl, const char* sk1 = "")
    {
        View& v = dm.SeSta();
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(v.insert());
        v.setValue(QStringLiteral("SSNr"), keys::buildSSNr(QString::fromLatin1(snr), QStringLiteral("GER"), pkl));
        v.setValue(QStringLiteral("SNr"), QString::fromLatin1(snr));
        v.setValue(QStringLiteral("PKl"), pkl ? QString::number(pkl) : QString());
        v.setValue(QStringLiteral("SK1"), QString::fromLatin1(sk1));
        ASSERT_TRUE(v.post());
    }

    // Walks the view from first to eof, so the view's cursor ends past the last row.
    QStringList sailNumbers(View& v)
    {
        QStringList out;
        v.first();
        while (!v.eof()) {
            out << v.text(QStringLiteral("SNr"));
            v.next();
        }
        return out;
    }

    QTemporaryDir dir;
    DataModule dm;
};

} // namespace

TEST_F(ViewTest, ViewsKeepTheirOwnOrderFilterAndPosition)
{
    addEntry("300", 1);
    addEntry("20", 2);
    addEntry("1", 1, "2");
    View& a = dm.Segler();
    View& b = dm.Seg();
    // Entries were added as 300, 20, 1, but this view lists them in its own index order.
    EXPECT_EQ(sailNumbers(a), (QStringList{QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("300")}));
    // Expected: "20" passes by PKl 2 and "1" by SK1 "2", while "300" (PKl 1, no SK1) is dropped.
    dm.filterEntriesByClass(b, 2);
    EXPECT_EQ(sailNumbers(b), (QStringList{QStringLiteral("1"), QStringLiteral("20")}));
    a.last();
    b.first();
    EXPECT_EQ(a.text(QStringLiteral("SNr")), QStringLiteral("300"));
    EXPECT_EQ(b.text(QStringLiteral("SNr")), QStringLiteral("1"));
    // Under the PKl index, "1" (class 1) still comes before "20" (class 2), and view a keeps its
    // cursor on "300".
    b.setIndexName(QStringLiteral("PKl"));
    EXPECT_EQ(sailNumbers(b), (QStringList{QStringLiteral("1"), QStringLiteral("20")}));
    EXPECT_EQ(a.text(QStringLiteral("SNr")), QStringLiteral("300"));
}

TEST_F(ViewTest, ARefusedPostKeepsTheInputInEditState)
{
    addEntry("7", 1);
    View& v = dm.Segler();
    v.events().beforePost.push_back(
        [](View& view) { return view.text(QStringLiteral("SNr")) != QStringLiteral("bad"); });
    v.first();
    ASSERT_TRUE(v.edit());
    v.setValue(QStringLiteral("SNr"), QStringLiteral("bad"));
    // The beforePost hook returns false for "bad", so nothing is stored.
    EXPECT_FALSE(v.post());
    EXPECT_EQ(v.state(), View::State::Edit);
    EXPECT_EQ(v.text(QStringLiteral("SNr")), QStringLiteral("bad"));
    EXPECT_TRUE(v.isModified(QStringLiteral("SNr")));
    EXPECT_FALSE(v.isModified(QStringLiteral("PKl")));
    // Moving on must not silently drop or store the refused row.
    EXPECT_FALSE(v.next());
    EXPECT_EQ(v.state(), View::State::Edit);
    v.cancel();
    EXPECT_EQ(v.text(QStringLiteral("SNr")), QStringLiteral("7"));
    // A duplicate key is a store error, and the row stays editable.
    ASSERT_TRUE(v.insert());
    // This key equals the one of entry "7" in class 1, so the store rejects it with a StoreError
    // instead of a false return.
    v.setValue(QStringLiteral("SSNr"), keys::buildSSNr(QStringLiteral("7"), QStringLiteral("GER"), 1));
    EXPECT_THROW(v.post(), StoreError);
    EXPECT_EQ(v.state(), View::State::Insert);
    v.cancel();
    // Cancelling the insert leaves only the original row.
    EXPECT_EQ(v.recordCount(), 1);
}

TEST_F(ViewTest, EventsRunInOrderAndSetDefaults)
{
    View& v = dm.Segler();
    QStringList log;
    v.events().beforeInsert.push_back([&](View&) {
        log << QStringLiteral("beforeInsert");
        return true;
    });
    v.events().newRecord.push_back([&](View& view) {
        log << QStringLiteral("newRecord");
        view.setValue(QStringLiteral("Nat"), QStringLiteral("GER"));
    });
    v.events().beforePost.push_back([&](View&) {
        log << QStringLiteral("beforePost");
        return true;
    });
    v.events().afterPost.push_back([&](View&) { log << QStringLiteral("afterPost"); });
    v.events().beforeDelete.push_back([&](View&) {
        log << QStringLiteral("beforeDelete");
        return true;
    });
    v.events().afterDelete.push_back([&](View&) { log << QStringLiteral("afterDelete"); });
    ASSERT_TRUE(v.insert());
    EXPECT_EQ(v.text(QStringLiteral("Nat")), QStringLiteral("GER"));
    // A value set by a newRecord hook counts as a default, not as a change.
    EXPECT_FALSE(v.isModified(QStringLiteral("Nat")));
    v.setValue(QStringLiteral("SSNr"), QStringLiteral("k"));
    ASSERT_TRUE(v.post());
    ASSERT_TRUE(v.remove());
    EXPECT_EQ(
        log, (QStringList{QStringLiteral("beforeInsert"), QStringLiteral("newRecord"), QStringLiteral("beforePost"),
                          QStringLiteral("afterPost"), QStringLiteral("beforeDelete"), QStringLiteral("afterDelete")}));
    // After remove() the view is no longer editing, so writing a field throws.
    EXPECT_THROW(v.setValue(QStringLiteral("SNr"), QStringLiteral("x")), StoreError); // not editing
}

TEST_F(ViewTest, CrewFollowsTheCurrentEntryUntilTheLinkIsLifted)
{
    addEntry("1", 1);
    addEntry("2", 1);
    dm.moveCrewRow(keys::buildSSNr(QStringLiteral("1"), QStringLiteral("GER"), 1), {});
    dm.moveCrewRow(keys::buildSSNr(QStringLiteral("2"), QStringLiteral("GER"), 1), {});
    View& crew = dm.Crew();
    dm.Segler().first();
    EXPECT_EQ(crew.recordCount(), 1);
    EXPECT_EQ(crew.text(QStringLiteral("SSNr")), dm.Segler().text(QStringLiteral("SSNr")));
    dm.Segler().next();
    crew.first();
    EXPECT_EQ(crew.text(QStringLiteral("SSNr")), dm.Segler().text(QStringLiteral("SSNr")));
    {
        // On leaving this scope the Keeper restores the master link, and the count drops back to
        // 1.
        View::Keeper keep(crew);
        crew.setMasterLinkActive(false);
        EXPECT_EQ(crew.recordCount(), 2);
    }
    EXPECT_EQ(crew.recordCount(), 1);
}

TEST_F(ViewTest, KeeperRestoresSettingsAfterAnException)
{
    addEntry("1", 1);
    addEntry("2", 2);
    View& v = dm.Seg();
    dm.filterEntriesByClass(v, 2);
    try {
        View::Keeper keep(v);
        v.setFiltered(false);
        v.setIndexName(QStringLiteral("COUNT"));
        throw StoreError(QStringLiteral("x"));
    } catch (const StoreError&) {
    }
    EXPECT_TRUE(v.isFiltered());
    EXPECT_TRUE(v.indexName().isEmpty());
    // With the filter restored, only entry "2" (class 2) remains, and the index name is back to
    // empty.
    EXPECT_EQ(v.recordCount(), 1);
}

TEST_F(ViewTest, DisabledControlsSilenceNotifications)
{
    addEntry("1", 1);
    int notified = 0;
    QObject::connect(&dm.Segler(), &View::changed, [&] { ++notified; });
    dm.Segler().disableControls();
    dm.Segler().first();
    dm.Segler().next();
    EXPECT_EQ(notified, 0);
    dm.Segler().enableControls();
    // Re-enabling sends one notification for both moves together.
    EXPECT_EQ(notified, 1);
}
