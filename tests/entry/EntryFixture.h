/*
 * Gives each entry test a data module whose group tables are created as fresh files in a temporary
 * folder, with their views opened and one regatta header row named "Testregatta" posted. SetUp
 * clears the modified flag last, so a test can check whether its own steps mark the data as
 * changed. Tests that need the Clubs, Boote and Stamm tables call openMasters. addClassRow writes
 * classes straight into the class view and then reloads the class settings from it.
 */
#pragma once

#include "ScriptedPrompter.h"
#include "store/DataModule.h"
#include "store/Keys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// An open regatta in a temporary folder: the header row and the group views, no classes yet.
class EntryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are created and their views opened before the header row is written, because
        // the row goes through the Regatta view.
        for (store::TableId id : store::DataModule::groupTables()) {
            dm.table(id).create(dir.filePath(store::DataModule::groupSuffixLetter(id) + QStringLiteral(".db")));
            dm.openViews(id);
        }
        store::View& r = dm.Regatta();
        r.insert();
        r.setValue(QStringLiteral("RegName"), QStringLiteral("Testregatta"));
        r.post();
        // Cleared so that the header row written here does not count as a change made by the test.
        dm.setModified(false);
    }

    void openMasters()
    {
        for (store::TableId id : {store::TableId::Clubs, store::TableId::Boote, store::TableId::Stamm}) {
            // The file name comes from the numeric table id, so an id of 5 gives m5.db in the same
            // temporary folder.
            dm.table(id).create(dir.filePath(QStringLiteral("m%1.db").arg(static_cast<int>(id))));
            dm.openViews(id);
        }
    }

    // Edits the single regatta row in place; the field name is read as Latin-1.
    void setOption(const char* field, const QVariant& value)
    {
        store::View& r = dm.Regatta();
        r.edit();
        r.setValue(QString::fromLatin1(field), value);
        r.post();
    }

    // A class row written straight into the view (the class rules are not installed by every test).
    void addClassRow(int number, const char* kind = "P", const char* crew = "2", const char* wertArt = "K",
                     const char* ergArt = "R")
    {
        store::View& k = dm.Klass();
        k.insert();
        k.setValue(QStringLiteral("KlNr"), number);
        k.setValue(QStringLiteral("KlName"), QStringLiteral("Klasse %1").arg(number));
        k.setValue(QStringLiteral("Kl_Art"), QString::fromLatin1(kind));
        k.setValue(QStringLiteral("Msch_St"), QString::fromLatin1(crew));
        k.setValue(QStringLiteral("Wert_Art"), QString::fromLatin1(wertArt));
        k.setValue(QStringLiteral("Erg_Art"), QString::fromLatin1(ergArt));
        k.setValue(QStringLiteral("Gewert_Wf"), QStringLiteral("000000000000000"));
        k.post();
        // The class settings are reloaded after each post so that code reading classSettings sees
        // the new class, not only the view.
        dm.classSettings().load(dm.Klass());
    }

    int countRows(store::TableId id) { return dm.table(id).rowCount(); }

    QTemporaryDir dir;
    store::DataModule dm;
    testsupport::ScriptedPrompter prompter;
};
