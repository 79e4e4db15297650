#include "cli/BatchTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Runs the batch tool and captures what it writes.
struct Result {
    int status = 0;
    QString out;
    QString err;
};

QString slurp(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, static_cast<qsizetype>(n));
    std::fclose(f);
    return QString::fromLocal8Bit(bytes);
}

Result runTool(const QStringList& arguments)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Result r;
    r.status = cli::run(arguments, out, err);
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

QString sample()
{
    return qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv");
}

} // namespace

TEST(BatchTool, NewInfoAndWrongCalls)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Leer.R04"));
    EXPECT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Leer.W04"))));
    // A second new onto the same name is refused unless --yes allows the overwrite.
    EXPECT_EQ(runTool({QStringLiteral("new"), group}).status, 1);
    EXPECT_EQ(runTool({QStringLiteral("--yes"), QStringLiteral("new"), group}).status, 0);

    const Result info = runTool({QStringLiteral("info"), group});
    EXPECT_EQ(info.status, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Meldungen: 0")));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.db")}).isEmpty()); // no working files left

    EXPECT_EQ(runTool({}).status, 2);
    EXPECT_EQ(runTool({QStringLiteral("info")}).status, 2);
    EXPECT_EQ(runTool({QStringLiteral("dance"), group}).status, 2);
    const Result missing = runTool({QStringLiteral("info"), dir.filePath(QStringLiteral("Fehlt.R04"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("wurde nicht gefunden")));
}

TEST(BatchTool, ImportsExportsAndReimportsTheSample)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
    const Result imported = runTool({QStringLiteral("import-csv"), sample(), group});
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    const Result info = runTool({QStringLiteral("info"), group});
    ASSERT_EQ(info.status, 0);
    EXPECT_FALSE(info.out.contains(QStringLiteral("Meldungen: 0")));

    const QString csv = dir.filePath(QStringLiteral("Zurueck.csv"));
    ASSERT_EQ(runTool({QStringLiteral("export-csv"), group, csv}).status, 0);
    const QString again = dir.filePath(QStringLiteral("Nochmal.R04"));
    ASSERT_EQ(runTool({QStringLiteral("import-csv"), csv, again}).status, 0);
    const Result info2 = runTool({QStringLiteral("info"), again});
    // Same counts, only the file name differs.
    EXPECT_EQ(info2.out.section(QLatin1Char('\n'), 1), info.out.section(QLatin1Char('\n'), 1));
}

TEST(BatchTool, LeavesWorkingFilesOfAnOpenGroupAlone)
{
    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Offen.R04"));
    ASSERT_EQ(runTool({QStringLiteral("new"), group}).status, 0);
    QFile::copy(dir.filePath(QStringLiteral("Offen.R04")), dir.filePath(QStringLiteral("OffenR.db")));
    const Result r = runTool({QStringLiteral("info"), group});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Arbeitsdateien")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("OffenR.db"))));
}

TEST(BatchTool, ABrokenCsvFileStoresNoGroup)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("Kaputt.csv"));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#Reg_V4.6;Test;;\r\n#Kla;eins;x;\r\n");
    file.close();
    const QString group = dir.filePath(QStringLiteral("Kaputt.R04"));
    const Result r = runTool({QStringLiteral("import-csv"), csv, group});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Fehler-Nr.:")));
    EXPECT_FALSE(QFile::exists(group));
    EXPECT_EQ(runTool({QStringLiteral("import-csv"), dir.filePath(QStringLiteral("fehlt.csv")), group}).status, 1);
}
