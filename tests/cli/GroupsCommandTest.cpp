#include "RegattaBuilder.h"
#include "ToolFixture.h"
#include "store/DataModule.h"
#include "store/FileGroup.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using clitest::ProgramFiles;
using clitest::Result;
using clitest::runTool;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// A group scoring of eight boats in the group classes 1 and 2 with the overall class 3.
class GroupsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        group = dir.filePath(s("Gruppen.R04"));
        ASSERT_EQ(runTool({s("new"), group}).status, 0);
        ProgramFiles program;
        ASSERT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        b.addClass(1, s("Gruppe Blau"), {{"GR_Wert", true}});
        b.addClass(2, s("Gruppe Gelb"), {{"GR_Wert", true}});
        b.addClass(3, s("Gesamt"), {{"GR_Wert", true}, {"Kl_Art", s("S")}});
        for (int boat = 1; boat <= 8; ++boat)
            keys << b.addEntry(QString::number(300 + boat), s("GER"), 1, {{"QualRg", 9 - boat}});
        program.dm.markModified();
        program.files.save();
        program.files.close();
    }

    // A field of every boat as the group file holds it now.
    QStringList column(const char* field)
    {
        ProgramFiles program;
        EXPECT_TRUE(program.files.openFile(group));
        scoring::test::RegattaBuilder b(program.dm);
        QStringList values;
        for (const QString& key : keys)
            values << b.text(store::TableId::Segler, {key}, field);
        program.files.close();
        return values;
    }

    QTemporaryDir dir;
    QString group;
    QStringList keys;
};

} // namespace

TEST_F(GroupsCommand, SplitsDrawsAndResetsAsTheTabDoes)
{
    const Result fixed = runTool({s("groups"), group, s("first"), s("--pairs"), s("1")});
    ASSERT_EQ(fixed.status, 0) << fixed.err.toStdString();
    EXPECT_TRUE(fixed.err.contains(s("Info über die Verwendung von Klassen:")));
    // Qualification 8 ... 1: the letters B, G, R, Y, Y, R, G, B run up from the last boat.
    EXPECT_EQ(column("Gruppe"), QStringList({s("B"), s("G"), s("R"), s("Y"), s("Y"), s("R"), s("G"), s("B")}));
    EXPECT_EQ(column("PKl"), QStringList({s("1"), s("1"), s("2"), s("2"), s("2"), s("2"), s("1"), s("1")}));
    EXPECT_EQ(column("SK1"), QStringList(8, s("3")));

    // Questions take the safe answer without --yes: nothing is drawn or cleared.
    EXPECT_EQ(runTool({s("groups"), group, s("random")}).status, 1);
    EXPECT_EQ(column("QualRg"), QStringList({s("8"), s("7"), s("6"), s("5"), s("4"), s("3"), s("2"), s("1")}));
    const Result drawn = runTool({s("--yes"), s("groups"), group, s("random")});
    ASSERT_EQ(drawn.status, 0) << drawn.err.toStdString();
    QStringList ranks = column("QualRg");
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, QStringList({s("1"), s("2"), s("3"), s("4"), s("5"), s("6"), s("7"), s("8")}));

    ASSERT_EQ(runTool({s("--yes"), s("groups"), group, s("reset")}).status, 0);
    EXPECT_EQ(column("PKl"), QStringList(8, QString()));

    // A new split needs sailed races; the refusal is the tab's message and nothing is saved.
    const Result refused = runTool({s("groups"), group, s("new")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(s("In der Gruppenwertung wurden bisher noch keine Wettfahrten gesegelt")));

    const Result wrong = runTool({s("groups"), group, s("first")});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(runTool({s("groups"), group, s("first"), s("--groups"), s("5")}).status, 2);
    EXPECT_EQ(runTool({s("groups"), group, s("spread")}).status, 2);
}
