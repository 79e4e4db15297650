#pragma once

#include "RegattaBuilder.h"
#include "ScriptedPrompter.h"
#include "platform/ErrorReport.h"
#include "scoring/SeriesRun.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace scoring::test {

// An open regatta in a temporary folder with the header row; classes, entries and results are
// added with the builder.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (store::TableId id : store::DataModule::groupTables()) {
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
        store::Table& header = dm.table(store::TableId::Regatta);
        store::Row row(static_cast<size_t>(header.def().fieldCount()));
        row[0] = QStringLiteral("Testregatta");
        header.insert(row);
        dm.setModified(false);
        // Building runs in one transaction: one write to the files instead of one per row.
        for (store::TableId id : store::DataModule::groupTables())
            dm.table(id).begin();
        m_building = true;
    }

    void TearDown() override { endBuilding(); }

    void endBuilding()
    {
        if (!m_building)
            return;
        m_building = false;
        for (store::TableId id : store::DataModule::groupTables())
            dm.table(id).commit();
    }

    // Call after building: the class settings table as opening the group leaves it.
    void loadClasses()
    {
        endBuilding();
        dm.classSettings().clear();
        dm.classSettings().load(dm.Klass());
    }

    QString entryText(const QString& key, const char* field) const
    {
        return build.text(store::TableId::Segler, {key}, field);
    }
    QString resultText(const QString& key, int race, const char* field) const
    {
        return build.text(store::TableId::Ergeb, {key, race}, field);
    }
    QString classText(int number, const char* field) const
    {
        return build.text(store::TableId::Klassen, {number}, field);
    }
    QString protocolText(const QString& key, const char* field) const
    {
        return build.text(store::TableId::Wf, {key}, field);
    }

    QTemporaryDir dir;
    store::DataModule dm;
    testsupport::ScriptedPrompter prompter;
    platform::ErrorReport report{prompter};
    RegattaBuilder build{dm};
    SeriesRun run{dm, prompter, report};

private:
    bool m_building = false;
};

} // namespace scoring::test
