// The files the program writes for the user: the same list from the batch tool as from the Drucken
// tab, never over a file of an open group, whole or not at all on a full disk, and the race office
// told in German when the disk is full while a race is opened for entry.

#include "ToolFixture.h"
#include "entry/ErgebnisseTab.h"
#include "entry/MasterDatabases.h"
#include "output/DruckenTab.h"
#include "output/ListProducer.h"
#include "platform/TextFile.h"
#include "platform/WholeFile.h"
#include "shell/ListSettings.h"
#include "shell/MainSettings.h"
#include "shell/SettingsLocator.h"
#include "shell/SettingsStorage.h"
#include "store/OutputWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;

QString sample()
{
    return qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv");
}

// Printing lays out text with fonts: the tool's main makes the GUI application, here the test does.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The time stamp of a page ("Stand: 13.12.2025 19:45") differs by the minute the list was made.
QByteArray withoutStamp(QByteArray bytes)
{
    static const QRegularExpression stamp(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}\\s+\\d\\d:\\d\\d(:\\d\\d)?"));
    return QString::fromLatin1(bytes).replace(stamp, QStringLiteral("<Stand>")).toLatin1();
}

#ifdef Q_OS_UNIX
// A disk that takes no more than `bytes` of any file this process writes: writing beyond fails as
// on a full disk (the file is cut there). The signal the limit raises is ignored meanwhile.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};
#endif

} // namespace

// The batch tool's lists read the program's settings and clubs database as the Drucken tab does:
// with the same settings folder both give the same file.
TEST(OutputFiles, ListsOfTheBatchToolAreThoseOfTheDruckenTab)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);

    // The settings as the window program finds them from its home, with the organising club, the
    // header's font sizes and the shipped clubs database.
    const QString home = dir.filePath(QStringLiteral("programm"));
    const QString settingsFolder = dir.filePath(QStringLiteral("einstellungen")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(settingsFolder));
    ASSERT_TRUE(put(home + QStringLiteral("/IniDateiOrdner.ini"),
                    "[Gemeinsamer]\r\nOrdner=" + settingsFolder.toUtf8() + "\r\nErsterStart=0\r\n"));
    ASSERT_TRUE(entry::MasterDatabases::installDefaults(settingsFolder));
    shell::DiskStorage storage;
    const shell::SettingsLocation location = shell::SettingsLocator(storage, home, QStringLiteral("luvora")).locate();
    ASSERT_EQ(location.settingsFolder, settingsFolder);
    {
        shell::MainSettings settings(storage, location.mainFile);
        settings.load();
        settings.setClub({QStringLiteral("SCN"), QStringLiteral("Segel-Club Nordufer"), QStringLiteral("Am Steg 1"),
                          QStringLiteral("12389 Nordufer"), QStringLiteral("0123 4567"),
                          QStringLiteral("Mustersee Nordbucht")});
        settings.setFontSizes(QStringLiteral("432143214"));
        settings.setFolder(QStringLiteral("ClubLesen"), settingsFolder + entry::MasterDatabases::defaultClubsFile());
        settings.save();
    }

    // The extended page header shows the organising club and the racing area.
    {
        ProgramFiles window;
        ASSERT_TRUE(window.files.openFile(group));
        store::View& header = window.dm.Regatta();
        header.first();
        ASSERT_TRUE(header.edit());
        for (const char* option : {"HTM_KopfErweit", "HTM_Club", "HTM_Veranst", "HTM_ErgKl", "ResB2"})
            header.setValue(QString::fromLatin1(option), true);
        ASSERT_TRUE(header.post());
        window.files.save();
        window.files.close();
    }

    const struct {
        int group;
        int index;
        int type;
        output::FileKind kind;
        const char* file;
    } cases[] = {
        {1, 1, 12, output::FileKind::Html, "Mel_Pirat.htm"},
        {1, 1, 12, output::FileKind::Text, "Mel_Pirat.txt"},
        {4, 1, 245, output::FileKind::Html, "Erg_Pirat.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString tabFolder = dir.filePath(QStringLiteral("tab%1%2").arg(c.type).arg(static_cast<int>(c.kind)));
        const QString toolFolder = dir.filePath(QStringLiteral("cli%1%2").arg(c.type).arg(static_cast<int>(c.kind)));
        ASSERT_TRUE(QDir().mkpath(tabFolder));
        {
            // The window program: the settings it found at start, the clubs opened with the group.
            shell::MainSettings settings(storage, location.mainFile);
            settings.load();
            ProgramFiles window;
            ASSERT_TRUE(window.files.openFile(group));
            entry::MasterDatabases masters(window.dm, window.prompter, window.report);
            masters.setClubsFile(settings.folder(QStringLiteral("ClubLesen")));
            masters.autoOpen();
            output::DruckenTab tab(window.dm, window.prompter, window.report, window.dialogs);
            shell::useProgramSettings(tab.producer(), [&settings] { return &settings; });
            tab.RBtnDrGruppeClick(c.group);
            tab.RBtnDrListeClick(c.index);
            ASSERT_EQ(tab.listType(), c.type);
            tab.EdDrKlNrChange(QStringLiteral("5"));
            tab.EdDrKlNrExit();
            window.dialogs.queue(QDir(tabFolder).filePath(QString::fromLatin1(c.file)));
            c.kind == output::FileKind::Html ? tab.BtnDrHtmlClick() : tab.BtnDrTextClick();
            masters.closeAll();
            window.files.close();
        }
        const Result r = runTool(
            {QStringLiteral("list"), group, QStringLiteral("--type"), QString::number(c.type),
             QStringLiteral("--class"), QStringLiteral("5"),
             c.kind == output::FileKind::Html ? QStringLiteral("--html") : QStringLiteral("--text"), toolFolder},
            home);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QByteArray fromTab = contentOf(QDir(tabFolder).filePath(QString::fromLatin1(c.file)));
        const QByteArray fromTool = contentOf(QDir(toolFolder).filePath(QString::fromLatin1(c.file)));
        ASSERT_FALSE(fromTab.isEmpty());
        EXPECT_EQ(withoutStamp(fromTool).toStdString(), withoutStamp(fromTab).toStdString());
        // What the settings and the clubs database bring.
        if (c.type == 12) {
            EXPECT_TRUE(fromTool.contains("Segel-Club Nordufer (Beispiel)"));
        }
        if (c.kind == output::FileKind::Html) {
            EXPECT_TRUE(fromTool.contains("<TITLE>Segel-Club Nordufer</TITLE>"));
            EXPECT_TRUE(fromTool.contains("<font size=4>Segel-Club Nordufer</Font>"));
            EXPECT_TRUE(fromTool.contains("Mustersee Nordbucht"));
        }
    }
}

// `print --pdf` names a file of the very group it prints (or its lock file): refused before a byte
// is written, and the group stays whole.
TEST(OutputFiles, APdfNeverReplacesAFileOfTheGroupItPrints)
{
    ensureApplication();
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Regatta.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    for (const char* target : {"Regatta.K04", "regatta.S04", "Regatta.lck", "RegattaK.db", "Regatta.sav~"}) {
        SCOPED_TRACE(target);
        const QString path = dir.filePath(QString::fromLatin1(target));
        const QByteArray before = contentOf(path);
        const Result r = runTool({QStringLiteral("--yes"), QStringLiteral("print"), group, QStringLiteral("--type"),
                                  QStringLiteral("245"), QStringLiteral("--class"), QStringLiteral("1"),
                                  QStringLiteral("--pdf"), path});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("gehört zu einer geöffneten Datei-Gruppe und wird nicht überschrieben!")))
            << r.err.toStdString();
        EXPECT_EQ(contentOf(path), before);
        EXPECT_EQ(QFileInfo::exists(path), !before.isEmpty());
    }
    const Result info = runTool({QStringLiteral("info"), group});
    EXPECT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Pirat")));
}

#ifdef Q_OS_UNIX
// A full disk takes a small file only up to where it is full, and tells so only at the last flush:
// no writer hands over a cut file as written, and the file that was there stays.
TEST(OutputFiles, AFullDiskLeavesTheOldFileAndIsReported)
{
    QTemporaryDir dir;
    store::DataModule dm;
    testsupport::ScriptedPrompter prompter;
    platform::ErrorReport report(prompter);
    output::ListProducer producer(dm, prompter, report);
    shell::DiskStorage storage(&prompter);
    const QByteArray large(6000, 'x'); // beyond the full disk, within one buffer of the file
    const QStringList lines(1500, QStringLiteral("Zeile"));
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
        const char* message; // the German message the user sees, if the writer shows one
    } cases[] = {
        {"whole file", [&](const QString& p) { return platform::writeWholeFile(p, large); }, nullptr},
        {"text file", [&](const QString& p) { return platform::textfile::writeLines(p, lines); }, nullptr},
        {"list", [&](const QString& p) { return producer.writeFile(p, large, output::FileKind::Html); },
         "Fehler beim Öffnen der HTML-Datei! "},
        {"pdf", [&](const QString& p) { return producer.writeFile(p, large, output::FileKind::Pdf); },
         "Fehler beim Schreiben der PDF-Datei! "},
        {"output", [&](const QString& p) { return store::OutputWriter(prompter).write(p, large, QString()); },
         "konnte nicht geschrieben werden"},
        {"settings", [&](const QString& p) { return storage.write(p, large); },
         "Die Einstellungen konnten nicht gespeichert werden!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(put(path, "alt"));
        prompter.clear();
        prompter.queue(platform::Answer::Yes); // replace the file
        bool written = true;
        {
            const FullDisk disk(4096);
            written = c.write(path);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(contentOf(path), QByteArray("alt"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), static_cast<qsizetype>(&c - cases + 1))
            << "no half-written file is left beside it";
        if (c.message) {
            EXPECT_TRUE(prompter.saw(QString::fromUtf8(c.message)))
                << prompter.texts().join(QLatin1Char('|')).toStdString();
        }
        // With room on the disk the same writer replaces the file.
        prompter.clear();
        prompter.queue(platform::Answer::Yes);
        EXPECT_TRUE(c.write(path));
        EXPECT_NE(contentOf(path), QByteArray("alt"));
    }
}

// Opening a race for entry writes every entry's working fields; on a full disk that is refused
// with the error report, the race is not open, and the tab goes on once there is room again.
TEST(OutputFiles, AFullDiskWhileARaceIsOpenedForEntryIsReported)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    ProgramFiles window;
    ASSERT_TRUE(window.files.openFile(group));
    entry::ErgebnisseTab tab(window.dm, window.prompter);
    tab.EdEKlNrChange(QStringLiteral("2"));
    tab.EdEKlNrExit();
    ASSERT_TRUE(tab.raceEnabled());
    {
        const FullDisk disk(1);
        tab.EdEWfNrChange(QStringLiteral("6"));
        EXPECT_NO_THROW(tab.EdEWfNrExit());
    }
    EXPECT_FALSE(tab.isReady());
    EXPECT_TRUE(window.prompter.saw(QStringLiteral("Fehler-Nr.:  301")))
        << window.prompter.texts().join(QLatin1Char('|')).toStdString();
    window.prompter.clear();
    tab.EdEWfNrChange(QStringLiteral("6"));
    tab.EdEWfNrExit();
    EXPECT_TRUE(tab.isReady()) << window.prompter.texts().join(QLatin1Char('|')).toStdString();
    window.files.close();
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db"), QStringLiteral("*.lck")}).isEmpty());
}
#endif

// `info` writes stored texts to a terminal: control characters show as what they are instead of
// moving the cursor or turning the line round.
TEST(OutputFiles, InfoShowsControlCharactersVisibly)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample(), group}).status, 0);
    {
        ProgramFiles window;
        ASSERT_TRUE(window.files.openFile(group));
        store::View& header = window.dm.Regatta();
        header.first();
        ASSERT_TRUE(header.edit());
        header.setValue(QStringLiteral("RegName"), QString::fromUtf8("Herbst\x1b[2J\rpokal\x7f \xE2\x80\xAE"
                                                                     "ffo"));
        ASSERT_TRUE(header.post());
        window.files.save();
        window.files.close();
    }
    const Result r = runTool({QStringLiteral("info"), group});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Regatta:       Herbst^[[2J^Mpokal^? <U+202E>ffo\n")))
        << r.out.toStdString();
    for (const QChar c : r.out)
        EXPECT_TRUE(c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.unicode() != 0x202E))
            << "raw U+" << std::hex << static_cast<int>(c.unicode());
}
