// Publishing results: versions, states and times per class in the group's publication record, the
// changes since the last publication, the pages of the publication folder, the publication line on
// every result list, and the explanation of a boat's scoring from the batch tool.

#include "RegattaBuilder.h"
#include "ToolFixture.h"
#include "output/Publications.h"
#include "store/FileGroup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

using clitest::ProgramFiles;
using clitest::Result;

// Printing lays out text with fonts: the tool's main makes the GUI application, here the test does.
Result runTool(const QStringList& arguments)
{
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    return clitest::runTool(arguments);
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString pdfText(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Class 5 of the sample regatta (Pirat): ten boats, four races.
constexpr int kClass = 5;

class Publishing : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString sample = qEnvironmentVariable("LUVORA_SOURCE_DIR") + QStringLiteral("/data/sample/Beispiel.csv");
        ASSERT_EQ(runTool({QStringLiteral("import-csv"), sample, group}).status, 0);
    }

    Result publish(const QString& folder, const QStringList& more = {}, const QString& answer = QString())
    {
        QStringList arguments;
        if (!answer.isEmpty())
            arguments << answer;
        arguments << QStringLiteral("publish") << group << dir.filePath(folder) << QStringLiteral("--class")
                  << QString::number(kClass) << more;
        return runTool(arguments);
    }

    output::PublicationRecord record()
    {
        QString error;
        auto read = output::PublicationRecord::read(store::FileGroup::publicationFile(base()), error);
        EXPECT_TRUE(read.has_value()) << error.toStdString();
        return read.value_or(output::PublicationRecord{});
    }

    QString base() const { return group.left(group.size() - 4); }

    // The key and sail number of the boat at a place of the class's scoring.
    std::pair<QString, QString> boatAtRank(int rank)
    {
        const Result scored = runTool({QStringLiteral("score"), group, QStringLiteral("--class"),
                                       QString::number(kClass), QStringLiteral("--json"), QStringLiteral("-")});
        const QString json = scored.out.mid(scored.out.indexOf(QStringLiteral("{\n")));
        const QJsonArray entries = QJsonDocument::fromJson(json.toUtf8())
                                       .object()[QStringLiteral("classes")]
                                       .toArray()[0][QStringLiteral("entries")]
                                       .toArray();
        for (const QJsonValue e : entries)
            if (e[QStringLiteral("rank")].toInt() == rank)
                return {e[QStringLiteral("key")].toString(), e[QStringLiteral("sailNumber")].toString()};
        ADD_FAILURE() << "no boat at rank " << rank;
        return {};
    }

    // A protest decided after a publication: the boat's race 1 becomes a DSQ.
    void disqualify(const QString& key, int race)
    {
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder(program.dm).updateResult(key, race, {{"DNF", QStringLiteral("DSQ")}});
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }

    QTemporaryDir dir;
    const QString group = dir.filePath(QStringLiteral("Beispiel.R04"));
};

// Three publications of a class with a protest between the first and the second: each gets the
// next version, its state and time; the changes since the last publication name the protested boat
// with its old and new race score, total and rank, before publishing and on the publication's own
// page; a final result that has changed is published as final again only when the question is
// answered with yes.
TEST_F(Publishing, VersionsAndChangesAcrossAProtest)
{
    const auto [winner, winnerSail] = boatAtRank(1);
    ASSERT_FALSE(winner.isEmpty());

    Result first = publish(QStringLiteral("web1"));
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_TRUE(runTool({QStringLiteral("changes"), group, QStringLiteral("--class"), QString::number(kClass)})
                    .out.contains(QStringLiteral("Keine Änderungen")));

    const output::PublishedBoat before = record().latest(kClass)->boats.front();
    ASSERT_EQ(before.key, winner);
    const QString protested = QStringLiteral("WF 1: %1 → DSQ 11,0").arg(before.races.front());
    disqualify(winner, 1);
    const Result changes =
        runTool({QStringLiteral("changes"), group, QStringLiteral("--class"), QString::number(kClass)});
    ASSERT_EQ(changes.status, 0) << changes.err.toStdString();
    const QStringList changeLines = changes.out.split(QLatin1Char('\n'));
    const QStringList winnerLines = changeLines.filter(winnerSail);
    ASSERT_EQ(winnerLines.size(), 1) << changes.out.toStdString();
    EXPECT_TRUE(winnerLines[0].contains(protested)) << winnerLines[0].toStdString();
    EXPECT_TRUE(winnerLines[0].contains(QStringLiteral("Rang: 1 → "))) << winnerLines[0].toStdString();
    EXPECT_TRUE(winnerLines[0].contains(QStringLiteral("Gesamt: "))) << winnerLines[0].toStdString();

    Result second = publish(QStringLiteral("web2"), {QStringLiteral("--state"), QStringLiteral("endgültig")});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    const QString changesPage =
        QString::fromUtf8(contentOf(dir.filePath(QStringLiteral("web2/klasse-%1-aenderungen.html").arg(kClass))));
    EXPECT_TRUE(changesPage.contains(winnerSail));
    EXPECT_TRUE(changesPage.contains(protested));
    const QString firstChanges =
        QString::fromUtf8(contentOf(dir.filePath(QStringLiteral("web1/klasse-%1-aenderungen.html").arg(kClass))));
    EXPECT_TRUE(firstChanges.contains(QStringLiteral("Erste Veröffentlichung")));

    // A second protest after the final publication: no is the safe answer, and nothing changes.
    const QString second2 = boatAtRank(1).first;
    disqualify(second2, 2);
    const Result refused = publish(QStringLiteral("web3"), {QStringLiteral("--state"), QStringLiteral("endgültig")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("bereits endgültig veröffentlicht"))) << refused.err.toStdString();
    EXPECT_EQ(record().publications().size(), 2u);
    const Result third = publish(QStringLiteral("web3"), {QStringLiteral("--state"), QStringLiteral("endgültig")},
                                 QStringLiteral("--yes"));
    ASSERT_EQ(third.status, 0) << third.err.toStdString();

    const output::PublicationRecord published = record();
    ASSERT_EQ(published.publications().size(), 3u);
    struct Expected {
        int version;
        output::PublicationState state;
    } expected[] = {{1, output::PublicationState::Provisional},
                    {2, output::PublicationState::Final},
                    {3, output::PublicationState::Final}};
    for (std::size_t i = 0; i < 3; ++i) {
        const output::Publication& p = published.publications()[i];
        EXPECT_EQ(p.classNumber, kClass);
        EXPECT_EQ(p.version, expected[i].version);
        EXPECT_EQ(p.state, expected[i].state);
        EXPECT_TRUE(p.time.isValid());
        EXPECT_EQ(p.boats.size(), 10u);
    }
    // The second protest moved the boat that led after the first one off the top.
    EXPECT_NE(published.latest(kClass)->boats.front().key, second2);
    const QString index = QString::fromUtf8(contentOf(dir.filePath(QStringLiteral("web3/index.html"))));
    EXPECT_TRUE(index.contains(QStringLiteral("<td>endgültig</td><td class=\"n\">3</td>"))) << index.toStdString();

    // The record goes with a copy of the group.
    ProgramFiles program;
    ASSERT_TRUE(program.files.openFile(group));
    const auto copy = program.files.storeCopyBeside(QStringLiteral("_Kopie"));
    program.files.close();
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(contentOf(store::FileGroup::publicationFile(copy->left(copy->size() - 4))),
              contentOf(store::FileGroup::publicationFile(base())));
}

// Every page of the folder is well-formed (parsed as XML), names scripts nowhere, carries the
// hostile names of the regatta as text, fits a phone's width and links the class's PDF, changes
// page and charts; the JSON is the batch tool's.
TEST_F(Publishing, PagesAreEscapedAndWellFormed)
{
    const QString hostile = QStringLiteral("<script>alert('x')</script> & \"Co\"");
    {
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        b.setHeader({{"RegName", hostile}});
        b.updateClass(kClass, {{"KlName", hostile}});
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }
    const auto [key, sail] = boatAtRank(1);
    {
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder(program.dm).updateEntry(key, {{"StmName", hostile}});
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }
    const Result published = publish(QStringLiteral("web"));
    ASSERT_EQ(published.status, 0) << published.err.toStdString();

    const QDir web(dir.filePath(QStringLiteral("web")));
    EXPECT_TRUE(web.exists(QStringLiteral("klasse-%1.pdf").arg(kClass)));
    for (const QString& name : web.entryList({QStringLiteral("*.html")})) {
        SCOPED_TRACE(name.toStdString());
        QXmlStreamReader xml(contentOf(web.filePath(name)));
        QString text;
        QStringList elements;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement())
                elements << xml.name().toString();
            if (xml.isCharacters())
                text += xml.text();
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " line " << xml.lineNumber();
        EXPECT_FALSE(elements.contains(QStringLiteral("script")));
        EXPECT_TRUE(text.contains(hostile));
        EXPECT_TRUE(contentOf(web.filePath(name)).contains("name=\"viewport\" content=\"width=device-width"));
        if (name == QStringLiteral("klasse-%1.html").arg(kClass)) {
            // A chart per boat, each linked from the boat's row.
            EXPECT_EQ(elements.count(QStringLiteral("svg")), 10);
            EXPECT_TRUE(contentOf(web.filePath(name)).contains("<a href=\"#b1\">"));
            EXPECT_TRUE(contentOf(web.filePath(name)).contains("href=\"klasse-5.pdf\""));
        }
    }
    const QJsonObject json =
        QJsonDocument::fromJson(contentOf(web.filePath(QStringLiteral("ergebnisse.json")))).object();
    const QJsonArray classes = json[QStringLiteral("classes")].toArray();
    ASSERT_EQ(classes.size(), 1);
    // The class name is cut to the length of its field.
    const QString className = classes[0][QStringLiteral("name")].toString();
    EXPECT_TRUE(className.size() > 10 && hostile.startsWith(className)) << className.toStdString();
    EXPECT_EQ(classes[0][QStringLiteral("entries")].toArray().size(), 10);
    EXPECT_EQ(classes[0][QStringLiteral("publication")][QStringLiteral("version")].toInt(), 1);
}

// Each result list, as text, HTML and printed PDF and in German and English, says which publication
// it shows, or that the class is not published.
TEST_F(Publishing, EveryListKindShowsThePublication)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto listText = [&](const QString& kind, const QString& language) {
        const QString folder = dir.filePath(kind + language);
        QDir().mkpath(folder);
        QStringList arguments{kind == QLatin1String("pdf") ? QStringLiteral("print") : QStringLiteral("list"),
                              group,
                              QStringLiteral("--type"),
                              QStringLiteral("235"),
                              QStringLiteral("--class"),
                              QString::number(kClass),
                              QStringLiteral("--lang"),
                              language};
        if (kind == QLatin1String("pdf")) {
            arguments << QStringLiteral("--pdf") << folder + QStringLiteral("/list.pdf");
        } else {
            arguments << QStringLiteral("--") + kind << folder;
        }
        const Result r = runTool(arguments);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        if (kind == QLatin1String("pdf"))
            return pdfText(folder + QStringLiteral("/list.pdf"));
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (files.isEmpty())
            return QString();
        const QByteArray bytes = contentOf(QDir(folder).filePath(files.first()));
        // The text lists are Windows-1252, the HTML pages too, with the umlauts as entities.
        return QString::fromLatin1(bytes)
            .replace(QStringLiteral("&ouml;"), QStringLiteral("ö"))
            .replace(QStringLiteral("&auml;"), QStringLiteral("ä"));
    };
    struct Case {
        const char* kind;
        const char* language;
        const char* before;
        const char* after;
    } cases[] = {
        {"text", "de", "nicht veröffentlicht", "Veröffentlichung 1, vorläufig, "},
        {"html", "de", "nicht veröffentlicht", "Veröffentlichung 1, vorläufig, "},
        {"pdf", "de", "nicht veröffentlicht", "Veröffentlichung 1, vorläufig, "},
        {"text", "en", "not published", "Publication 1, provisional, "},
        {"html", "en", "not published", "Publication 1, provisional, "},
        {"pdf", "en", "not published", "Publication 1, provisional, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.language);
        const QString text = listText(QString::fromLatin1(c.kind), QString::fromLatin1(c.language));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.before))) << text.left(3000).toStdString();
    }
    ASSERT_EQ(publish(QStringLiteral("web")).status, 0);
    const QString stamp = record().latest(kClass)->time.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.language + " published");
        QDir(dir.filePath(QString::fromLatin1(c.kind) + QString::fromLatin1(c.language))).removeRecursively();
        const QString text = listText(QString::fromLatin1(c.kind), QString::fromLatin1(c.language));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.after) + stamp)) << text.left(3000).toStdString();
    }
}

// A record that is no record is reported and left as it is; the lists say so.
TEST_F(Publishing, DamagedRecordIsReportedAndKept)
{
    const QString path = store::FileGroup::publicationFile(base());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"publications\": [ {\"class\": 5");
    }
    const Result r = publish(QStringLiteral("web"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("beschädigt"))) << r.err.toStdString();
    EXPECT_EQ(contentOf(path), QByteArray("{\"publications\": [ {\"class\": 5"));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("web"))).exists(QStringLiteral("index.html")));
}

// The explanation of the batch tool: the lines, and the JSON whose race points less the discards
// give the total of the scoring.
TEST_F(Publishing, ExplainsABoat)
{
    const auto [key, sail] = boatAtRank(2);
    const Result lines = runTool({QStringLiteral("explain"), group, QStringLiteral("--class"), QString::number(kClass),
                                  QStringLiteral("--boat"), sail});
    ASSERT_EQ(lines.status, 0) << lines.err.toStdString();
    EXPECT_TRUE(lines.out.startsWith(QStringLiteral("Segel-Nr GER ") + sail)) << lines.out.toStdString();
    EXPECT_TRUE(lines.out.contains(QStringLiteral("; Rang 2"))) << lines.out.toStdString();

    const Result json = runTool({QStringLiteral("explain"), group, QStringLiteral("--class"), QString::number(kClass),
                                 QStringLiteral("--boat"), sail, QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject boat = QJsonDocument::fromJson(json.out.toUtf8()).object();
    double counted = 0;
    for (const QJsonValue race : boat[QStringLiteral("races")].toArray())
        if (!race[QStringLiteral("discarded")].toBool())
            counted += race[QStringLiteral("points")].toDouble();
    EXPECT_NEAR(counted, boat[QStringLiteral("total")].toDouble(), 0.005);
    EXPECT_EQ(boat[QStringLiteral("rank")].toInt(), 2);
    EXPECT_EQ(boat[QStringLiteral("rankAfterRace")].toArray().size(), boat[QStringLiteral("races")].toArray().size());

    struct Wrong {
        QStringList arguments;
        const char* message;
    } wrong[] = {
        {{QStringLiteral("--class"), QString::number(kClass), QStringLiteral("--boat"), QStringLiteral("NOPE")},
         "kein Boot mit der Segel-Nr NOPE"},
        {{QStringLiteral("--class"), QString::number(kClass)}, "--boat SEGELNR"},
    };
    for (const Wrong& w : wrong) {
        const Result r = runTool(QStringList{QStringLiteral("explain"), group} + w.arguments);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(w.message))) << r.err.toStdString();
    }
}

} // namespace
