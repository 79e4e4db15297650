#include "shell/PresenterSet.h"

#include "ShellFixture.h"
#include "entry/WfProtokollTab.h"
#include "output/print/PrintedReports.h"
#include "platform/Clock.h"
#include "scoring/FinaleTab.h"
#include "shell/OptionsPresenter.h"
#include "shell/TabId.h"

#include <memory>

using namespace shell;

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

class FixedClock : public platform::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 6, 20), QTime(14, 30)); }
};

// The printed pages that a window would show.
class PagesShown : public output::print::PageOutput {
public:
    void preview(const output::report::PageModel&, const QString& title) override { titles << title; }
    void print(const output::report::PageModel&, int) override {}
    QStringList titles;
};

// The presenters as the window program builds them, without a window.
class PresenterSetTest : public shelltest::ShellFixture {
protected:
    OptionsPresenter options{shell.dataModule(), shell.settings(), prompter, dialogs, shell.errorReport()};
    FixedClock clock;
    PagesShown pages;
    std::unique_ptr<PresenterSet> set = std::make_unique<PresenterSet>(shell, options, clock, pages);
};

TEST_F(PresenterSetTest, EveryTabHasItsPresenterWhileTheSetLives)
{
    Workspace& w = shell.workspace();
    for (const TabId id : kAllTabs) {
        SCOPED_TRACE(tabCaption(id).toStdString());
        ASSERT_TRUE(w.hasPresenter(id));
        EXPECT_EQ(w.tab(id).caption(), tabCaption(id)) << "plugged into the tab of its caption";
    }
    set.reset();
    for (const TabId id : kAllTabs)
        EXPECT_FALSE(w.hasPresenter(id)) << tabCaption(id).toStdString();
}

// What a tab shows of the program settings is read when a group opens and when the options are
// confirmed, not only at the start of the program.
TEST_F(PresenterSetTest, AnOpenedGroupAndTheOptionsHandTheSettingsToTheTabs)
{
    shell.settings().setQualificationClass(3);
    shell.settings().setCurrentFactor(s("0,80"));
    shell.trigger(s("ActFileNew"));
    ASSERT_TRUE(shell.fileGroup().isOpen());
    EXPECT_EQ(set->finale().planner().qualificationClass(), 3);
    EXPECT_EQ(set->protocol().currentFactor(), s("0,80"));

    shell.settings().setCurrentFactor(QString());
    ASSERT_TRUE(options.effects().relayout);
    options.effects().relayout();
    EXPECT_EQ(set->protocol().currentFactor(), s("1,00")) << "an empty setting is the options' preset";
}

} // namespace
