#include "entry/MasterDatabases.h"

#include "EntryFixture.h"
#include "PipeFeeder.h"
#include "platform/ErrorReport.h"

#include <QFile>

using namespace entry;

TEST_F(EntryFixture, DefaultMastersAreInstalledAndOpenedWithWarningsForMissingFiles)
{
    platform::ErrorReport report(prompter);
    MasterDatabases masters(dm, prompter, report);

    masters.autoOpen();
    EXPECT_TRUE(prompter.saw(QStringLiteral("Das automatische Öffnen der Clubsdatei ist fehlgeschlagen!")));
    EXPECT_TRUE(prompter.saw(QStringLiteral("Das automatische Öffnen der Bootedatei ist fehlgeschlagen!")));

    prompter.clear();
    masters.setClubsFile(dir.filePath(MasterDatabases::defaultClubsFile()));
    masters.setBoatsFile(dir.filePath(MasterDatabases::defaultBoatsFile()));
    masters.autoOpenClubs();
    EXPECT_TRUE(
        prompter.saw(QStringLiteral("wurde  n i c h t  gefunden!\rBitte öffnen Sie die gewünschte Clubsdatei")));

    ASSERT_TRUE(MasterDatabases::installDefaults(dir.path()));
    prompter.clear();
    masters.autoOpen();
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.texts().join(QStringLiteral("|")).toStdString();
    EXPECT_GT(dm.Bo().recordCount(), 1000);
    EXPECT_GE(dm.Cl().recordCount(), 5);
    // Every boat type fits its field and its yardstick is two or three digits; names that occur
    // more than once are numbered.
    EXPECT_TRUE(
        dm.Bo().locate(QStringLiteral("BootIndex"), store::keys::buildBootIndex(QStringLiteral("Comfortina 42"), 3)));
    for (const auto& [id, row] : dm.table(store::TableId::Boote).rows()) {
        EXPECT_LE(row[2].toString().size(), 30);
        EXPECT_GE(row[4].toInt(), 10);
        EXPECT_LT(row[4].toInt(), 1000);
    }

    // A file of another table is refused with the format message and stays closed.
    masters.closeAll();
    masters.setBoatsFile(dir.filePath(MasterDatabases::defaultClubsFile()));
    prompter.clear();
    masters.autoOpenBoats();
    EXPECT_TRUE(prompter.saw(QStringLiteral("entspricht  n i c h t  dem Format einer Bootedatei !")));
    EXPECT_FALSE(dm.Bo().isActive());

#ifdef Q_OS_UNIX
    // A named pipe in place of the file is refused without being opened.
    testsupport::PipeFeeder pipe(dir.filePath(QStringLiteral("Rohr.db")), "SQLite format 3");
    ASSERT_TRUE(pipe.made());
    masters.setClubsFile(dir.filePath(QStringLiteral("Rohr.db")));
    prompter.clear();
    masters.autoOpenClubs();
    EXPECT_TRUE(prompter.saw(QStringLiteral("ist keine gewöhnliche Datei und kann nicht geöffnet werden!")))
        << prompter.texts().join(QStringLiteral("|")).toStdString();
    EXPECT_FALSE(pipe.opened());
    EXPECT_FALSE(dm.Cl().isActive());
#endif
}
