/*
 * Drives the kangaroo-start window over a class of three boats with yardsticks 100, 110 and 120. A
 * duration whose minutes exceed 59 is refused with a message and leaves the list empty. A valid
 * duration confirmed with Enter fills the list and enables the preview, whose click reaches the
 * test's output sink.
 */
#include "output/ui/KangarooWindow.h"

#include "RunFixture.h"
#include "output/KangarooDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using scoring::test::RunFixture;

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Counts previews and drops prints, so the preview click can be checked without a printer.
class NoOutput : public output::KangarooOutput {
public:
    void preview(const output::KangarooSheet&) override { ++previews; }
    void print(const output::KangarooSheet&, int) override {}
    int previews = 0;
};

// The window on a kangaroo class of three boats: the duration typed and confirmed with Enter.
class KangarooWindowTest : public RunFixture {};

TEST_F(KangarooWindowTest, EnterInTheDurationComputesTheListThatCanThenBePreviewed)
{
    build.addClass(2, s("Känguruh"), {{"W_Art", s("Känguruh-Start")}});
    for (const char* y : {"100", "110", "120"})
        build.addEntry(s(y), s("GER"), 2, {{"Ystck", s(y)}, {"Boot", s("Jolle")}});
    loadClasses();
    NoOutput sheets;
    output::KangarooDialog dialog(dm, prompter, report, sheets);
    ASSERT_TRUE(dialog.open({}));
    output::ui::KangarooWindow window(dialog);
    window.show();
    window.activateWindow();
    // Waits for activation so that the typed keys and Enter reach the duration field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.findChild<QLineEdit*>(s("EdUKlNr"))->text(), s("2"));
    auto* list = window.findChild<QTreeWidget*>(s("lbKaenguruh"));
    auto* preview = window.findChild<QPushButton*>(s("BtnVorschau"));
    EXPECT_FALSE(preview->isEnabled());

    QLineEdit* duration = window.durationField();
    duration->setFocus();
    // The minute part 60 exceeds 59, so the entry is refused.
    QTest::keyClicks(duration, s("0060"));
    QTest::keyClick(duration, Qt::Key_Return);
    EXPECT_EQ(prompter.texts(), QStringList{s("Ungültige Eingabe!\rDer Minutenwert darf 59 nicht übersteigen!")});
    EXPECT_EQ(list->topLevelItemCount(), 0);

    prompter.clear();
    // Selecting first makes the next typing replace the refused text instead of appending to it.
    duration->selectAll();
    // Read as 1 h 30 min, this is the 5400 s on which the third row's time rests.
    QTest::keyClicks(duration, s("0130"));
    QTest::keyClick(duration, Qt::Key_Return);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(s(" | ")).toStdString();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(2)->text(1), s("00:15:00")); // 20 x 5400 / 120
    EXPECT_TRUE(window.findChild<QLabel*>(s("LaUNullboot"))->isVisible());
    EXPECT_TRUE(preview->isEnabled());
    QTest::mouseClick(preview, Qt::LeftButton);
    EXPECT_EQ(sheets.previews, 1);
}

} // namespace
