#pragma once

#include "QtPrinters.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedPrompter.h"
#include "platform/Launcher.h"
#include "shell/MainPresenter.h"
#include "shell/SettingsStorage.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelltest {

class FakeLauncher : public platform::Launcher {
public:
    bool open(const QString& path) override
    {
        opened << path;
        return works;
    }
    QStringList opened;
    bool works = true; // false: no program is set up to open the file
};

// A started shell on a temporary program folder, with scripted messages and dialogs.
class ShellFixture : public ::testing::Test {
protected:
    ShellFixture()
        : shell({prompter, dialogs, launcher, storage}, {dir.path(), QStringLiteral("luvora"), QString()})
    {
        shell.start();
        shell.fileGroup().setWorkingFolder(dir.path());
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A new group, saved as "Regatta.R04" and still open.
    void savedGroup(const QString& name = QStringLiteral("Regatta.R04"))
    {
        shell.trigger(QStringLiteral("ActFileNew"));
        dialogs.queue(path(name));
        shell.trigger(QStringLiteral("ActFileSave"));
        ASSERT_TRUE(shell.fileGroup().isOpen());
        ASSERT_FALSE(shell.fileGroup().isModified());
    }

    // Stores a changed event name, which marks the group modified.
    void changeHeader(const QString& name = QStringLiteral("Kieler Woche"))
    {
        store::View& header = shell.dataModule().Regatta();
        ASSERT_TRUE(header.edit());
        header.setValue(QStringLiteral("RegName"), name);
        ASSERT_TRUE(header.post());
    }

    QTemporaryDir dir;
    testsupport::ScriptedPrompter prompter;
    testsupport::ScriptedFileDialogs dialogs;
    FakeLauncher launcher;
    shell::DiskStorage storage;
    shell::MainPresenter shell;
};

} // namespace shelltest
