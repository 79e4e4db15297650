/*
 * Checks withFilterSuffix, which appends the extension of the chosen filter entry to a file name
 * that has none. The filter is a list of description|pattern pairs, and the index picks a pair
 * counting from 0.
 */
#include "platform/FileDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogsTest, ANameWithoutExtensionGetsTheOneOfTheChosenFilter)
{
    const QString exports =
        QStringLiteral("Text-Dateien (*.txt)|*.txt|Excel-Tabellen (*.xlsx)|*.xlsx|HTML (*.htm)|*.htm");
    // An index outside the list, a wildcard pattern or an empty filter leaves the name as it is;
    // with several patterns the first one is used.
    const struct {
        const char* name;
        const char* filter;
        int index;
        const char* expected;
    } cases[]{
        {"/a/Liste", nullptr, 0, "/a/Liste.txt"},
        {"/a/Liste", nullptr, 2, "/a/Liste.htm"},
        {"/a/Liste.csv", nullptr, 1, "/a/Liste.csv"},  // an extension of its own stays
        {"/a.b/Liste", nullptr, 1, "/a.b/Liste.xlsx"}, // a dot in the folder is no extension
        {"/a/Liste", nullptr, 3, "/a/Liste"},          // no such entry
        {"/a/Liste", nullptr, -1, "/a/Liste"},
        {"/a/Liste", "Alle Dateien (*.*)|*.*", 0, "/a/Liste"},
        {"/a/Liste", "Text|*.txt;*.TXT", 0, "/a/Liste.txt"},
        {"/a/Liste", "", 0, "/a/Liste"},
        {"", nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null filter in a case stands for the three-entry export list above.
        const QString filter = c.filter ? QString::fromUtf8(c.filter) : exports;
        EXPECT_EQ(platform::withFilterSuffix(QString::fromUtf8(c.name), filter, c.index),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
