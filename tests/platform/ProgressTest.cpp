/*
 * Tests progress reporting. ConsoleProgress writes lines through a callback and reads the time
 * from a clock callback, and ProgressRun begins an operation on construction and ends it on
 * destruction. Lines come at most once a second per operation, and not at all for work under a
 * second. Nested operations each report under their own caption.
 */
#include "platform/Progress.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The batch tool's feedback with a clock the test moves by hand.
struct ConsoleFixture {
    // Clock value in milliseconds, moved by the test. The lambdas capture this, so the fixture
    // must not be copied.
    std::int64_t now = 0;
    QStringList lines;
    platform::ConsoleProgress progress{[this](const QString& line) { lines << line; }, [this] { return now; }};
};

TEST(ConsoleProgressTest, QuietForShortWorkThenAtMostOneLineASecond)
{
    ConsoleFixture f;
    {
        platform::ProgressRun run(f.progress, QStringLiteral("Wertung"), 15);
        for (int i = 0; i < 15; ++i) {
            f.now += 50;
            run.step();
        }
    }
    // 15 steps of 50 take 750, so not even a closing line is written.
    EXPECT_TRUE(f.lines.isEmpty()) << "work of under a second writes nothing";

    f.now = 0;
    {
        platform::ProgressRun run(f.progress, QStringLiteral("Listen drucken"), 40);
        for (int i = 0; i < 40; ++i) {
            f.now += 100;
            run.step();
        }
    }
    // Steps at 1.0 s, 2.0 s, 3.0 s, 4.0 s; the 10th step is the first after a second.
    EXPECT_EQ(f.lines,
              (QStringList{QStringLiteral("Listen drucken: 10 von 40"), QStringLiteral("Listen drucken: 20 von 40"),
                           QStringLiteral("Listen drucken: 30 von 40"), QStringLiteral("Listen drucken: 40 von 40"),
                           QStringLiteral("Listen drucken: fertig")}));
}

TEST(ConsoleProgressTest, AnInnerOperationReportsUnderItsOwnCaptionAndTheOuterOneGoesOn)
{
    ConsoleFixture f;
    // A total of 3 gives "n von 3" lines, while the inner operation's total of 0 gives the count
    // alone.
    f.progress.begin(QStringLiteral("Klassen"), 3, platform::Progress::Stop::No);
    f.now = 1500;
    f.progress.begin(QStringLiteral("Seiten"), 0, platform::Progress::Stop::No);
    f.now = 2600;
    // The inner line comes at 2600, 1100 after the inner begin at 1500. The outer advance at 2700
    // prints too, since the outer operation keeps its own timing from its begin at 0.
    EXPECT_TRUE(f.progress.advance(7));
    f.progress.end();
    f.now = 2700;
    f.progress.advance(2);
    f.progress.end();
    EXPECT_EQ(f.lines, (QStringList{QStringLiteral("Seiten: 7"), QStringLiteral("Seiten: fertig"),
                                    QStringLiteral("Klassen: 2 von 3"), QStringLiteral("Klassen: fertig")}));
    // An end without a begin is harmless.
    f.progress.end();
    EXPECT_TRUE(f.progress.advance(1));
}

TEST(ProgressRunTest, EndsTheOperationWhenTheScopeIsLeftByAnException)
{
    // Counts only begin and end calls and takes everything else from NoProgress.
    struct Counting : platform::NoProgress {
        int begun = 0, ended = 0;
        void begin(const QString&, int, Stop) override { ++begun; }
        void end() override { ++ended; }
    } progress;
    try {
        platform::ProgressRun run(progress, QStringLiteral("Import"), 2);
        throw std::runtime_error("disk full");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(progress.begun, 1);
    // The destructor ends the operation exactly once while the exception unwinds.
    EXPECT_EQ(progress.ended, 1);
}

} // namespace
