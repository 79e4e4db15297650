// The shipped sample regatta with the batch tool: its classes scored in the orders a user may
// choose give the results of scoring them all at once, and the group steps act on the ILCA fleet
// alone.

#include "RegattaBuilder.h"
#include "ToolFixture.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

QString sample()
{
    return qEnvironmentVariable("LUVORA_SOURCE_DIR") + s("/data/sample/Beispiel.csv");
}

// The classes of the sample: the ILCA groups 6 and 7 with their overall class 8, the Korsar final
// class 10 and fleet class 11 with the overall class 12; class 9 (the qualification) has no boats
// left and so no results.
const QList<int> kScoredClasses{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
const std::set<int> kIlca{6, 7, 8};

// A class's result as the --json file gives it: per boat the rank, the total and each race's
// code and points.
using ClassResult = QStringList;

std::map<int, ClassResult> resultsOf(const QString& json)
{
    QFile file(json);
    std::map<int, ClassResult> byClass;
    if (!file.open(QIODevice::ReadOnly))
        return byClass;
    for (const QJsonValue c : QJsonDocument::fromJson(file.readAll()).object().value(s("classes")).toArray()) {
        ClassResult& lines = byClass[c[s("class")].toInt()];
        for (const QJsonValue e : c[s("entries")].toArray()) {
            QString line = QStringLiteral("%1 %2 %3 =")
                               .arg(e[s("sailNumber")].toString())
                               .arg(e[s("rank")].toInt())
                               .arg(e[s("total")].toDouble());
            for (const QJsonValue r : e[s("races")].toArray())
                line += QStringLiteral(" %1:%2%3")
                            .arg(r[s("race")].toInt())
                            .arg(r[s("code")].toString())
                            .arg(r[s("points")].toDouble());
            lines << line;
        }
    }
    return byClass;
}

// Takes the computed results of a race out of classes, as if its results had been entered but the
// classes never scored it: the race status, and the points, computed rank and split of every row.
void unscore(const QString& group, const std::vector<std::pair<int, int>>& classRaces)
{
    ProgramFiles program;
    ASSERT_TRUE(program.files.openFile(group));
    scoring::test::RegattaBuilder b(program.dm);
    const store::Table& segler = program.dm.table(store::TableId::Segler);
    const auto field = [&segler](const char* name) {
        return static_cast<size_t>(segler.def().fieldIndex(QString::fromLatin1(name)));
    };
    for (const auto& [k, race] : classRaces) {
        QString statuses = b.text(store::TableId::Klassen, {k}, "Gewert_Wf");
        statuses[race - 1] = QLatin1Char('0');
        b.updateClass(k, {{"Gewert_Wf", statuses}});
        for (const auto& [id, row] : segler.rows())
            if (row[field("PKl")].toInt() == k)
                b.updateResult(row[field("SSNr")].toString(), race,
                               {{"WfPkt", QString()}, {"BerechRang", QString()}, {"PKlGr", QString()}});
    }
    program.dm.markModified();
    program.files.save();
    program.files.close();
}

// One order of scoring: the batch tool runs one after the other, each with its classes (none:
// every class).
struct Order {
    const char* name;
    QList<QList<int>> runs;
    std::vector<std::pair<int, int>> unscored; // class and race taken out of the scoring first
};

QList<QList<int>> oneByOne(const QList<int>& classes)
{
    QList<QList<int>> runs;
    for (const int k : classes)
        runs << QList<int>{k};
    return runs;
}

const QList<int> kReversed{12, 11, 10, 8, 7, 6, 5, 4, 3, 2, 1};
const std::vector<std::pair<int, int>> kFinalRunsUnscored{{6, 6}, {7, 6}, {10, 5}, {11, 5}};

const Order kOrders[] = {
    {"all classes at once", {{}}, {}},
    {"one by one by number", oneByOne(kScoredClasses), {}},
    {"overall classes first", oneByOne({8, 12, 1, 2, 3, 4, 5, 6, 7, 10, 11}), {}},
    {"reversed", oneByOne(kReversed), {}},
    {"overall and sub-classes in one run", {{12, 11, 10, 8, 7, 6}}, {}},
    {"group overall class alone, last race unscored", {{8}}, kFinalRunsUnscored},
    {"final-series overall class alone, final unscored", {{12}}, kFinalRunsUnscored},
    {"reversed, last races unscored", oneByOne(kReversed), kFinalRunsUnscored},
};

class SampleRegatta : public ::testing::Test {
protected:
    QString imported(const QString& name)
    {
        const QString group = dir.filePath(name + s(".R04"));
        const Result r = runTool({s("import-csv"), sample(), group});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return group;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(SampleRegatta, ScoresEveryClassRightInAnyOrder)
{
    const QString reference = imported(s("Referenz"));
    const QString referenceJson = dir.filePath(s("Referenz.json"));
    const Result all = runTool({s("score"), reference, s("--json"), referenceJson});
    ASSERT_EQ(all.status, 0) << all.err.toStdString();
    const std::map<int, ClassResult> right = resultsOf(referenceJson);
    for (const int k : kScoredClasses)
        ASSERT_FALSE(right.count(k) == 0 || right.at(k).isEmpty()) << k;

    for (const Order& order : kOrders) {
        SCOPED_TRACE(order.name);
        const QString group = imported(s("Reihenfolge"));
        unscore(group, order.unscored);
        std::set<int> scored;
        for (const QList<int>& classes : order.runs) {
            const QString json = dir.filePath(s("Lauf.json"));
            QFile::remove(json);
            QStringList arguments{s("score"), group};
            for (const int k : classes)
                arguments << s("--class") << QString::number(k);
            arguments << s("--json") << json;
            const Result r = runTool(arguments);
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(s("Fehler: "))) << r.err.toStdString();
            EXPECT_FALSE(r.err.contains(s("Warnung: "))) << r.err.toStdString();
            for (const auto& [k, result] : resultsOf(json)) {
                EXPECT_EQ(result, right.at(k)) << "class " << k;
                scored.insert(k);
            }
        }
        for (const QList<int>& classes : order.runs)
            for (const int k : classes)
                EXPECT_TRUE(scored.count(k)) << k;
        QFile::remove(group);
        for (const char* suffix : {"K04", "S04", "E04", "W04", "M04", "C04"})
            QFile::remove(dir.filePath(s("Reihenfolge.") + s(suffix)));
    }
}

namespace {

// Every row of the boats outside the ILCA fleet and of the classes outside it, as the group holds them.
struct OtherFleets {
    std::map<QString, store::Row> boats;
    std::map<std::pair<QString, int>, store::Row> results;
    std::map<int, store::Row> classes;
    bool operator==(const OtherFleets&) const = default;
};

OtherFleets otherFleets(const QString& group)
{
    OtherFleets o;
    ProgramFiles program;
    EXPECT_TRUE(program.files.openFile(group));
    const store::Table& segler = program.dm.table(store::TableId::Segler);
    const auto pkl = static_cast<size_t>(segler.def().fieldIndex(s("PKl")));
    const auto key = static_cast<size_t>(segler.def().fieldIndex(s("SSNr")));
    for (const auto& [id, row] : segler.rows())
        if (!kIlca.count(row[pkl].toInt()))
            o.boats.emplace(row[key].toString(), row);
    const store::Table& ergeb = program.dm.table(store::TableId::Ergeb);
    const auto resultKey = static_cast<size_t>(ergeb.def().fieldIndex(s("SSNr")));
    const auto race = static_cast<size_t>(ergeb.def().fieldIndex(s("Wfx")));
    for (const auto& [id, row] : ergeb.rows())
        if (o.boats.count(row[resultKey].toString()))
            o.results.emplace(std::pair{row[resultKey].toString(), row[race].toInt()}, row);
    const store::Table& klassen = program.dm.table(store::TableId::Klassen);
    for (const auto& [id, row] : klassen.rows())
        if (!kIlca.count(row[0].toInt()))
            o.classes.emplace(row[0].toInt(), row);
    program.files.close();
    return o;
}

} // namespace

// The sample's ILCA fleet sailed its gold and silver runs: a new split and new final runs are
// asked about first (the final runs have begun) and then made among its 60 boats; the other
// fleets of the regatta keep every row.
TEST_F(SampleRegatta, GroupStepsActOnTheIlcaFleetAlone)
{
    struct Step {
        const char* name;
        QStringList arguments;
    };
    const Step steps[] = {
        {"new split", {s("new")}},
        {"final runs", {s("final"), s("--count"), s("20")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QString group = imported(s("Gruppen"));
        const OtherFleets before = otherFleets(group);
        ASSERT_FALSE(before.boats.empty());

        // Without --yes the question of the final runs takes the safe answer.
        const Result asked = runTool(QStringList{s("groups"), group} + step.arguments);
        EXPECT_EQ(asked.status, 1);
        EXPECT_TRUE(asked.err.contains(s("In der Gruppenwertung haben bereits die Finalläufe begonnen!")))
            << asked.err.toStdString();
        EXPECT_FALSE(asked.err.contains(s("lückenhaft"))) << asked.err.toStdString();

        const Result done = runTool(QStringList{s("--yes"), s("groups"), group} + step.arguments);
        ASSERT_EQ(done.status, 0) << done.err.toStdString();
        EXPECT_FALSE(done.err.contains(s("Fehler: "))) << done.err.toStdString();
        EXPECT_TRUE(otherFleets(group) == before);

        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        const store::Table& segler = program.dm.table(store::TableId::Segler);
        const auto pkl = static_cast<size_t>(segler.def().fieldIndex(s("PKl")));
        std::map<int, int> perClass;
        for (const auto& [id, row] : segler.rows())
            if (kIlca.count(row[pkl].toInt()))
                ++perClass[row[pkl].toInt()];
        program.files.close();
        if (step.arguments.first() == s("final"))
            EXPECT_EQ(perClass, (std::map<int, int>{{6, 20}, {7, 40}}));
        else
            EXPECT_EQ(perClass, (std::map<int, int>{{6, 30}, {7, 30}}));
        for (const char* suffix : {"R04", "K04", "S04", "E04", "W04", "M04", "C04"})
            QFile::remove(dir.filePath(s("Gruppen.") + s(suffix)));
    }
}
