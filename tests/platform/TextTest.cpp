/*
 * Tests Windows-1252 conversion and the text files written in that code page. Every byte must
 * survive decode and encode, characters outside the page become '?', and writeLines ends each
 * line, the last one too, with CR LF. readLines accepts LF, CR and CR LF alike and reports a
 * failure text for a missing file.
 */
#include "platform/Cp1252.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Cp1252, RoundTripsTheWholeCodePage)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // All 256 byte values, including those the code page leaves unassigned, must come back
    // unchanged.
    EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
    EXPECT_EQ(cp1252::decode(QByteArray("\x80\x9a\xe4", 3)), QStringLiteral("€šä"));
    EXPECT_EQ(cp1252::encode(QStringLiteral("Känguruh €")), QByteArray("K\xe4nguruh \x80"));
    EXPECT_EQ(cp1252::encode(QStringLiteral("Ωx")), QByteArray("?x"));
    EXPECT_FALSE(cp1252::canEncode(QStringLiteral("Ω")));
}

TEST(TextFile, WritesCrLfAndSplitsAnyLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(textfile::writeLines(path, {QStringLiteral("Müller"), QString(), QStringLiteral("x;")}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("M\xfcller\r\n\r\nx;\r\n"));
    file.close();

    QStringList lines;
    ASSERT_TRUE(textfile::readLines(path, lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Müller"), QString(), QStringLiteral("x;")}));

    QFile mixed(dir.filePath(QStringLiteral("b.txt")));
    ASSERT_TRUE(mixed.open(QIODevice::WriteOnly));
    mixed.write("a\nb\rc\r\nd");
    mixed.close();
    ASSERT_TRUE(textfile::readLines(mixed.fileName(), lines));
    // The last line needs no line end to be read, and no empty line is added after it.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));

    QString error;
    EXPECT_FALSE(textfile::readLines(dir.filePath(QStringLiteral("missing.txt")), lines, &error));
    EXPECT_FALSE(error.isEmpty());
}
