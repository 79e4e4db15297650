/*
 * Tests the Qt progress box that QtProgress keeps over a parent window. The box is created on
 * begin and removed on the last end. It is modal to the window and offers an Abbrechen button only
 * for operations started with Stop::Allowed. A begin inside a running operation reuses the same
 * box. The inner end restores the outer label, maximum, value and button.
 */
#include "platform/ui/QtProgress.h"

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Stop = platform::Progress::Stop;

// Fifteen quick steps finish before the box's show delay passes, so it stays hidden. For Stop::No,
// advance keeps returning true even after the box is cancelled. For Stop::Allowed, clicking
// Abbrechen makes the next advance return false.
TEST(QtProgressTest, TheBoxBelongsToTheWindowAndOffersAbbrechenOnlyWhereAStopIsSafe)
{
    QWidget window;
    window.show();
    platform::ui::QtProgress progress(&window);

    progress.begin(QStringLiteral("Wertung aller Klassen"), 15, Stop::No);
    ASSERT_NE(progress.dialog(), nullptr);
    EXPECT_EQ(progress.dialog()->parentWidget(), &window);
    EXPECT_TRUE(progress.dialog()->isModal());
    EXPECT_EQ(progress.dialog()->labelText(), QStringLiteral("Wertung aller Klassen"));
    EXPECT_EQ(progress.dialog()->findChild<QPushButton*>(), nullptr);
    // Work of a moment shows no box.
    for (int i = 1; i <= 15; ++i)
        EXPECT_TRUE(progress.advance(i));
    EXPECT_FALSE(progress.dialog()->isVisible());
    // An operation that must not stop goes on though the box was closed.
    progress.dialog()->cancel();
    EXPECT_TRUE(progress.advance(15));
    progress.end();
    EXPECT_EQ(progress.dialog(), nullptr);

    progress.begin(QStringLiteral("Meldedaten importieren"), 100, Stop::Allowed);
    ASSERT_NE(progress.dialog(), nullptr);
    auto* button = progress.dialog()->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(progress.advance(1));
    button->click();
    EXPECT_FALSE(progress.advance(2));
    progress.end();
    EXPECT_EQ(progress.dialog(), nullptr);
}

// The outer value of 15 reached before the inner begin is restored, not reset to 0.
TEST(QtProgressTest, AnInnerOperationShowsInTheSameBoxAndGivesItBackToTheOuterOne)
{
    QWidget window;
    platform::ui::QtProgress progress(&window);
    progress.begin(QStringLiteral("Listen drucken"), 15, Stop::Allowed);
    QProgressDialog* box = progress.dialog();
    progress.advance(15);
    progress.begin(QStringLiteral("PDF-Datei schreiben"), 75, Stop::No);
    EXPECT_EQ(progress.dialog(), box);
    EXPECT_EQ(box->labelText(), QStringLiteral("PDF-Datei schreiben"));
    EXPECT_EQ(box->maximum(), 75);
    EXPECT_EQ(box->findChild<QPushButton*>(), nullptr);
    progress.end();
    EXPECT_EQ(box->labelText(), QStringLiteral("Listen drucken"));
    EXPECT_EQ(box->maximum(), 15);
    EXPECT_EQ(box->value(), 15);
    EXPECT_NE(box->findChild<QPushButton*>(), nullptr);
    progress.end();
    EXPECT_EQ(progress.dialog(), nullptr);
}

} // namespace
