/*
 * Checks that ErrorReport::guard runs a callable under a step number. Only when an exception
 * escapes does it return false, show one error message naming that step and keep the exception
 * text. Afterwards it restores the enclosing step, and show ignores step numbers of zero or below.
 */
#include "platform/ErrorReport.h"

#include "ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ErrorReport, ShowsTheStepOfAnEscapingExceptionOnly)
{
    testsupport::ScriptedPrompter prompter;
    platform::ErrorReport report(prompter);

    EXPECT_TRUE(report.guard(173, [] {}));
    EXPECT_TRUE(prompter.messages().isEmpty());

    EXPECT_FALSE(report.guard(621, [] { throw std::runtime_error("disk"); }));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(QStringLiteral("Fehler-Nr.:  621\rIn der Luvora-Anwendung")));
    EXPECT_EQ(report.lastError(), QStringLiteral("disk"));
    // Outside any guard the current step is 0.
    EXPECT_EQ(report.currentStep(), 0);

    // Nested steps report the inner number and restore the outer one.
    report.guard(841, [&] {
        // throw 1 is no std::exception, yet it is caught and reported as well.
        EXPECT_FALSE(report.guard(842, [] { throw 1; }));
        EXPECT_EQ(report.currentStep(), 841);
    });
    EXPECT_EQ(report.lastReported(), 842);

    report.show(0);
    report.show(-5);
    EXPECT_EQ(prompter.messages().size(), 2);
}
