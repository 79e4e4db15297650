/*
 * Checks GridLayout's text form: encode writes each column as name:width, joined by commas, with a
 * leading minus for columns whose flag is set. decode reads such a line back against a list of
 * known field names and gives a result that tests false when the line is malformed.
 */
#include "entry/GridLayout.h"

#include <gtest/gtest.h>

using entry::GridLayout;

namespace {

// The names decode accepts; a field outside this list makes the whole line fail, as the Unbekannt
// case shows.
const QStringList kFields{QStringLiteral("IndName"), QStringLiteral("StmName"), QStringLiteral("SNr")};

TEST(GridLayoutTest, ALayoutReadsBackAndNamesOnlyTheFieldsOfItsLine)
{
    const GridLayout layout{{{QStringLiteral("SNr"), 80, false},
                             {QStringLiteral("IndName"), 40, true},
                             {QStringLiteral("StmName"), 150, false}}};
    EXPECT_EQ(layout.encode(), QStringLiteral("SNr:80,-IndName:40,StmName:150"));
    EXPECT_EQ(GridLayout::decode(layout.encode(), kFields), layout);

    // A layout stored before a column was added leaves that column to the grid.
    const auto older = GridLayout::decode(QStringLiteral(" SNr:80 , -IndName:40 "), kFields);
    ASSERT_TRUE(older);
    EXPECT_EQ(*older, (GridLayout{{{QStringLiteral("SNr"), 80, false}, {QStringLiteral("IndName"), 40, true}}}));
}

TEST(GridLayoutTest, AnEmptyOrDamagedLineGivesNoLayout)
{
    // Each line breaks one rule: a missing name or width, a non-numeric, zero, negative or too
    // large width, an unknown or repeated field, an empty item between commas, or a minus with no
    // name.
    for (const char* line : {"", "   ", "SNr", "SNr:", ":80", "SNr:abc", "SNr:0", "SNr:-5", "SNr:99999", "Unbekannt:80",
                             "SNr:80,SNr:90", "SNr:80,,StmName:90", "-:80"})
        EXPECT_FALSE(GridLayout::decode(QString::fromLatin1(line), kFields)) << line;
}

} // namespace
