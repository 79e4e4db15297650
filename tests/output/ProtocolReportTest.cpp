/*
 * Checks the page model that output::print::protocolPages builds from a title, a subtitle, five
 * captions and tab-separated protocol lines. Each test creates the application, builds the model
 * and reads it back through named text items: lbTitel and lbUntertitel for the heading, lbSpalteN
 * for captions, tiSpalteN for cells and tiSeite for the page number.
 */
#include "output/print/ProtocolReport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

using output::report::Page;
using output::report::PageText;

// Creates a QGuiApplication only if no application exists, and only once, because the pointer is a
// function-local static; argc and argv are static because Qt keeps referring to them while the
// application lives.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "output_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

// Collects the text of every item with that name in the order textsOf yields them, so a column
// comes back as its rows in order.
QStringList texts(const Page& page, const QString& name)
{
    QStringList out;
    for (const PageText* t : page.textsOf(name))
        out << t->text;
    return out;
}

// One caption per tab-separated field, so field N of a line lands under lbSpalteN.
const QStringList kCaptions{QStringLiteral("Segel-Nr"), QStringLiteral("Land"), QStringLiteral("Segler"),
                            QStringLiteral("Zeile"), QStringLiteral("Hinweis")};

TEST(ProtocolReport, ListsTheLinesUnderTitleAndCaptionsWithPageNumbers)
{
    ensureApplication();
    // The sail numbers carry leading spaces that must be dropped ("4712", "815"); the second line
    // has only four fields and the third has six.
    const QStringList lines{
        QStringLiteral("      4712\tGER\tMeyer\tZeile 3\tYardstick \"1x\" ist ungültig"),
        QStringLiteral("       815\tNED\tJansen\tZeile 7"),              // no remark
        QStringLiteral("1\tDEN\tHansen\tZeile 9\tTeil eins\tTeil zwei"), // a tab in the remark
    };
    const auto model = output::print::protocolPages(QStringLiteral("Fehlerprotokoll für Meldedaten-Import"),
                                                    QStringLiteral("Import vom 12.12.26  22:40"), kCaptions, lines);
    ASSERT_EQ(model.pages.size(), 1u);
    const Page& page = model.pages.front();
    EXPECT_EQ(texts(page, QStringLiteral("lbTitel")),
              QStringList{QStringLiteral("Fehlerprotokoll für Meldedaten-Import")});
    EXPECT_EQ(texts(page, QStringLiteral("lbUntertitel")), QStringList{QStringLiteral("Import vom 12.12.26  22:40")});
    EXPECT_EQ(texts(page, QStringLiteral("lbSpalte4")), QStringList{QStringLiteral("Hinweis")});
    EXPECT_EQ(texts(page, QStringLiteral("tiSpalte0")),
              (QStringList{QStringLiteral("4712"), QStringLiteral("815"), QStringLiteral("1")}));
    EXPECT_EQ(texts(page, QStringLiteral("tiSpalte3")),
              (QStringList{QStringLiteral("Zeile 3"), QStringLiteral("Zeile 7"), QStringLiteral("Zeile 9")}));
    const QStringList remarks = texts(page, QStringLiteral("tiSpalte4"));
    // The test checks with contains because a remark may take more than one text item; the extra
    // tab of the third line comes back as a single space.
    EXPECT_TRUE(remarks.contains(QStringLiteral("Yardstick \"1x\" ist ungültig"))) << remarks.join(u'|').toStdString();
    EXPECT_TRUE(remarks.contains(QStringLiteral("Teil eins Teil zwei"))) << remarks.join(u'|').toStdString();
    EXPECT_EQ(texts(page, QStringLiteral("tiSeite")), QStringList{QStringLiteral("Seite 1")});
    // Each line on a row of its own, below the captions.
    const auto sails = page.textsOf(QStringLiteral("tiSpalte0"));
    // The first row may not start above the caption's bottom edge, and the later rows follow in
    // the given order.
    EXPECT_GT(sails[0]->rect.top(), page.textsOf(QStringLiteral("lbSpalte0")).front()->rect.bottom() - 1);
    EXPECT_LT(sails[0]->rect.top(), sails[1]->rect.top());
    EXPECT_LT(sails[1]->rect.top(), sails[2]->rect.top());
}

TEST(ProtocolReport, ALongProtocolGoesOnOverNumberedPagesWithTitleAndCaptionsOnEach)
{
    ensureApplication();
    QStringList lines;
    // 150 lines whose remark is too long for one line of its column, enough for more than one
    // page.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("%1\tGER\tSegler %1\tZeile %1\tEin langer Hinweis, der nicht in eine Zeile der "
                                "Spalte passt und darum umbrochen wird, Nummer %1")
                     .arg(i);
    const auto model =
        output::print::protocolPages(QStringLiteral("Titel"), QStringLiteral("Untertitel"), kCaptions, lines);
    ASSERT_GE(model.pages.size(), 2u);
    int rows = 0;
    // Page index p must show "Seite p+1", and no remark may be shortened, since it wraps instead.
    for (std::size_t p = 0; p < model.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const Page& page = model.pages[p];
        EXPECT_EQ(texts(page, QStringLiteral("tiSeite")), QStringList{QStringLiteral("Seite %1").arg(p + 1)});
        EXPECT_EQ(texts(page, QStringLiteral("lbTitel")), QStringList{QStringLiteral("Titel")});
        EXPECT_EQ(texts(page, QStringLiteral("lbSpalte0")), QStringList{QStringLiteral("Segel-Nr")});
        rows += static_cast<int>(page.textsOf(QStringLiteral("tiSpalte0")).size());
        for (const PageText* t : page.textsOf(QStringLiteral("tiSpalte4")))
            EXPECT_FALSE(t->elided) << t->text.toStdString();
    }
    // A sum of exactly 150 rows shows that no line is lost or repeated at a page break.
    EXPECT_EQ(rows, 150) << "every line once";
    // The remark wraps onto more than one line of text.
    EXPECT_GT(model.pages[0].textsOf(QStringLiteral("tiSpalte4")).size(),
              model.pages[0].textsOf(QStringLiteral("tiSpalte0")).size());
}

TEST(ProtocolReport, AnEmptyProtocolStillPrintsItsHeadingOnOnePage)
{
    ensureApplication();
    // No lines and an empty subtitle still give one page with a title and a page number.
    const auto model = output::print::protocolPages(QStringLiteral("Titel"), QString(), kCaptions, {});
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(texts(model.pages[0], QStringLiteral("lbTitel")), QStringList{QStringLiteral("Titel")});
    EXPECT_TRUE(model.pages[0].textsOf(QStringLiteral("tiSpalte0")).empty());
    EXPECT_EQ(texts(model.pages[0], QStringLiteral("tiSeite")), QStringList{QStringLiteral("Seite 1")});
}

} // namespace
