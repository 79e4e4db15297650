/*
 * Drives the main window as a user would, typing results on the Ergebnisse page with simulated
 * keys, then checks undo and redo and the change-log window. The fixture creates five boats of
 * class 1, saves the file, opens the page, waits for the window to become active, and selects the
 * class by typing. enterRank types a sail number and a rank and presses Return. rank reads the
 * stored result back from the Ergeb table. The prompter and dialogs fakes answer questions and
 * file dialogs from queued values.
 */
#include "shell/ui/ChangeLogWindow.h"

#include "MainFormFixture.h"
#include "RegattaBuilder.h"
#include "entry/ui/ErgebnissePage.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace shell;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Five boats of class 1 on the Ergebnisse tab of the main window, results typed as a user does.
class ChangeLogWindowTest : public shelltest::MainFormFixture {
protected:
    void SetUp() override
    {
        savedGroup();
        store::DataModule& dm = shell.dataModule();
        scoring::test::RegattaBuilder builder(dm);
        builder.addClass(1, s("Laser"));
        for (int i = 1; i <= 5; ++i)
            keys << builder.addEntry(QString::number(100 + i), s("GER"), 1, {{"StmName", s("Segler %1").arg(i)}});
        dm.classSettings().load(dm.Klass());
        shell.trigger(s("ActFileSave"));

        ui::WorkspaceView& workspace = form->workspaceView();
        workspace.requestTab(TabId::Ergebnisse);
        page = qobject_cast<entry::ui::ErgebnissePage*>(workspace.page(TabId::Ergebnisse));
        ASSERT_NE(page, nullptr);
        form->activateWindow();
        // Key clicks go to QApplication::focusWidget, which needs the window to be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        page->findChild<QLineEdit*>(s("EdEKlNr"))->setFocus();
        type(s("1"));
        key(Qt::Key_Tab);
        // The second "1" matches the race number that rank() looks up.
        type(s("1"));
        key(Qt::Key_Return);
    }

    // Keys go to whichever widget has focus, so callers set the focus first.
    static void type(const QString& text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
        QApplication::processEvents();
        // A second pass handles the events posted while the first pass ran.
        QApplication::processEvents();
    }

    void enterRank(const char* sail, const char* rank)
    {
        page->findChild<QLineEdit*>(s("EdESNr"))->setFocus();
        type(s(sail));
        key(Qt::Key_Tab);
        type(s(rank));
        key(Qt::Key_Return);
    }

    QString rank(int boat)
    {
        const store::Table& t = shell.dataModule().table(store::TableId::Ergeb);
        const auto id = t.findKey({keys[boat], 1});
        // "-" marks a boat with no result record, which is not the same as an empty rank.
        return id ? t.value(*id, t.def().fieldIndex(s("GesegRang"))).toString() : s("-");
    }

    entry::ui::ErgebnissePage* page = nullptr;
    QStringList keys;
};

// A rank typed wrong is taken back with Ctrl+Z from the result field itself, and comes back with
// Ctrl+Y; the tool bar's button does the same.
TEST_F(ChangeLogWindowTest, CtrlZTakesBackAStoredResultAndCtrlYBringsItBack)
{
    enterRank("101", "1");
    enterRank("102", "5");
    ASSERT_EQ(rank(1), s("5"));
    ASSERT_TRUE(action("ActEditUndo")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), s("EdESNr"));

    // Ctrl+Z in the sail field removes 102's stored result and leaves 101's.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rank(1), s("-"));
    EXPECT_EQ(rank(0), s("1"));
    EXPECT_TRUE(action("ActEditRedo")->isEnabled());
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(rank(1), s("5"));

    // While a field holds typing of its own, Ctrl+Z takes that back only.
    page->findChild<QLineEdit*>(s("EdESNr"))->setFocus();
    // The typed "10" is still in the field, so Ctrl+Z takes back the typing. The stored 5 goes
    // only when the tool bar action is triggered.
    type(s("10"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rank(1), s("5"));
    action("ActEditUndo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(rank(1), s("-"));
    // No question was asked without a queued answer.
    EXPECT_EQ(prompter.unansweredQuestions(), 0) << prompter.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ChangeLogWindowTest, TheWindowListsFiltersExplainsRestoresAndExports)
{
    enterRank("101", "1");
    enterRank("102", "2");
    enterRank("103", "3");
    action("ActChangeLog")->trigger();
    QApplication::processEvents();
    auto* window = form->findChild<ui::ChangeLogWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    auto* table = window->findChild<QTableWidget*>(s("LogTable"));
    // At least the three results are listed. Other rows can come from upkeep, so rows are found by
    // text rather than by position.
    ASSERT_GE(table->rowCount(), 3);
    // The newest action the user made: 103's result. (Upkeep of the program, such as the values a
    // loaded race shows, is listed as well.)
    const auto rowOf = [&](const QString& action, const QString& description) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 2)->text() == action && table->item(r, 3)->text().startsWith(description))
                return r;
        return -1;
    };
    EXPECT_GE(rowOf(s("Ergebnis gespeichert"), s("GER 103, Wf 1: Ergebnis angelegt: Rang 3")), 0);
    EXPECT_FALSE(table->item(0, 1)->text().isEmpty());

    // Filtered by a boat: the actions that changed it.
    auto* sail = window->findChild<QLineEdit*>(s("LogSail"));
    sail->setText(s("102"));
    // setText does not emit editingFinished, so the filter is triggered by hand.
    emit sail->editingFinished();
    EXPECT_LT(rowOf(s("Ergebnis gespeichert"), s("GER 103")), 0);
    const int row102 = rowOf(s("Ergebnis gespeichert"), s("GER 102, Wf 1: Ergebnis angelegt: Rang 2"));
    ASSERT_GE(row102, 0);

    // A reason added afterwards.
    table->selectRow(row102);
    // Selecting a table row selects the same entry in the shell's change log, so the two indexes
    // must match.
    ASSERT_EQ(shell.changeLog().selected(), row102);
    auto* reason = window->findChild<QLineEdit*>(s("LogReason"));
    reason->setText(s("Protest 12"));
    // The reason is saved on returnPressed and shown in column 4.
    emit reason->returnPressed();
    EXPECT_EQ(table->item(rowOf(s("Ergebnis gespeichert"), s("GER 102, Wf 1")), 4)->text(), s("Protest 12"));
    MainFormFixture::screenshot(*window, "aenderungsprotokoll");

    // The state right after 102's result: 103's result goes, as one new action.
    table->selectRow(rowOf(s("Ergebnis gespeichert"), s("GER 102, Wf 1")));
    prompter.queue(platform::Answer::Yes);
    // Yes confirms the restore; only 103's later result is taken back.
    window->findChild<QPushButton*>(s("LogRestore"))->click();
    QApplication::processEvents();
    EXPECT_EQ(rank(2), s("-"));
    EXPECT_EQ(rank(1), s("2"));
    sail->clear();
    emit sail->editingFinished();
    // The restore is logged as a new action named after the time in column 0 of the restored row,
    // and its description names the result it removed.
    EXPECT_GE(rowOf(s("Stand vom ") + table->item(rowOf(s("Ergebnis gespeichert"), s("GER 102, Wf 1")), 0)->text() +
                        s(" wiederhergestellt"),
                    s("GER 103, Wf 1")),
              0);

    // Each export takes its file name from the queue. The PDF is recognised by its header, and the
    // text export separates fields with tabs.
    dialogs.queue(path(s("Protokoll.pdf")));
    window->findChild<QPushButton*>(s("LogPdf"))->click();
    QFile pdf(path(s("Protokoll.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    dialogs.queue(path(s("Protokoll.txt")));
    window->findChild<QPushButton*>(s("LogText"))->click();
    QFile text(path(s("Protokoll.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains(s("\tStand vom ")));
    EXPECT_EQ(prompter.unansweredQuestions(), 0);
}

} // namespace
