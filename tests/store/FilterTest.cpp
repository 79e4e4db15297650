/*
 * Checks that Filter parses a filter text against the segler schema and evaluates it on rows, and
 * that malformed texts throw StoreError. Rows come from entry(), which puts each value through its
 * field's normalization, so the filter compares values in the form the store holds. Each case sets
 * the text, the row, the case mode and the expected matches() result. A blank text is no error and
 * gives an empty filter.
 */
#include "store/Filter.h"

#include "store/Schema.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// Sets only four fields of a segler row and leaves every other field at its default. Each value
// passes through normalizeValue for its field definition, as stored rows do.
Row entry(const char* pkl, const char* sk1, int count, const char* club = "")
{
    const auto& def = schema::segler();
    Row row(def.fieldCount());
    // Looks up the field index by name and writes the normalized value there.
    auto set = [&](const char* field, QVariant v) {
        row[def.fieldIndex(QString::fromLatin1(field))] =
            normalizeValue(def.fields[def.fieldIndex(QString::fromLatin1(field))], v);
    };
    set("PKl", QString::fromLatin1(pkl));
    set("SK1", QString::fromLatin1(sk1));
    set("Count", count);
    set("StmClub", QString::fromLatin1(club));
    return row;
}

} // namespace

TEST(Filter, EvaluatesTheFilterTextsOfTheViews)
{
    // One row of the table below: the text, the row it is tested on, the case mode given to the
    // constructor and the expected result.
    struct Case {
        const char* filter;
        Row row;
        Qt::CaseSensitivity cs;
        bool expected;
    } cases[] = {
        {"PKl = 3 or SK1 = 3", entry("3", "", 0), Qt::CaseSensitive, true},
        {"PKl = 3 or SK1 = 3", entry("1", "3", 0), Qt::CaseSensitive, true},
        {"PKl = 3 or SK1 = 3", entry("13", "", 0), Qt::CaseSensitive, false},
        {"PKl = 3 or SK1 = 3", entry("", "", 0), Qt::CaseSensitive, false},
        // Class numbers are compared by value: class 10 lies outside 1..5.
        {"PKl >= 1 and PKl <= 5", entry("10", "", 0), Qt::CaseSensitive, false},
        {"PKl >= 1 and PKl <= 5", entry("05", "", 0), Qt::CaseSensitive, true},
        {"Count >= 1000 and Count < 1999", entry("", "", 1000), Qt::CaseSensitive, true},
        {"Count >= 1000 and Count < 1999", entry("", "", 1999), Qt::CaseSensitive, false},
        {"Count = 3000", entry("", "", 3000), Qt::CaseSensitive, true},
        {"StmClub = 'SCN'", entry("", "", 0, "scn"), Qt::CaseSensitive, false},
        {"StmClub = 'SCN'", entry("", "", 0, "scn"), Qt::CaseInsensitive, true},
        {"not (PKl = 1) and (SK1 = 2 or SK1 = 3)", entry("2", "3", 0), Qt::CaseSensitive, true},
        {"StmClub = 'O''Neil'", entry("", "", 0, "O'Neil"), Qt::CaseSensitive, true},
        {"StmClub = ''", entry("", "", 0, ""), Qt::CaseSensitive, true},
        {"StmClub <> ''", entry("", "", 0, "X"), Qt::CaseSensitive, true},
    };
    for (const auto& c : cases) {
        // The trace carries the filter text, so a failure names its case among the many.
        SCOPED_TRACE(c.filter);
        // A Filter is built for each case because the case sensitivity is fixed when the filter is
        // constructed.
        const Filter filter(QString::fromLatin1(c.filter), schema::segler(), c.cs);
        EXPECT_EQ(filter.matches(c.row), c.expected);
    }
}

TEST(Filter, RefusesMalformedTexts)
{
    // In order: a missing operand, an unknown field, an unclosed quote, a dangling "or", an
    // unclosed parenthesis, an unknown operator and a text literal against the numeric Count
    // field; each must throw from the constructor.
    for (const char* text : {"PKl =", "Nope = 1", "PKl = 'x", "PKl = 1 or", "(PKl = 1", "PKl ? 1", "Count = 'abc'"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Filter(QString::fromLatin1(text), schema::segler(), Qt::CaseSensitive), StoreError);
    }
    // A text of only spaces builds a filter that reports isEmpty() instead of throwing.
    EXPECT_TRUE(Filter(QStringLiteral("  "), schema::segler(), Qt::CaseSensitive).isEmpty());
}
