#pragma once

#include "EntryFixture.h"
#include "WidgetChecks.h"
#include "entry/EntryEditors.h"
#include "entry/ui/KlassenPage.h"
#include "entry/ui/QtLookupDialogs.h"
#include "entry/ui/SeglerPage.h"
#include "platform/ErrorReport.h"
#include "store/rules/MasterRules.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

// An open regatta with the entry editors, for driving the pages offscreen with the keyboard.
class EntryUiFixture : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        lookups = std::make_unique<entry::ui::QtLookupDialogs>(dm.Segler().def());
        editors = std::make_unique<entry::EntryEditors>(dm, prompter, lookups.get());
    }

    void TearDown() override
    {
        shown.clear();
        editors.reset();
        lookups.reset();
    }

    // Shows a window at a size and makes it the active one, so that it has the keyboard focus.
    // An empty size keeps the window's own size.
    void show(QWidget* window, QSize size = {1024, 768})
    {
        if (size.isValid())
            window->resize(size);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // New pages on the editors; the caller owns them.
    entry::ui::KlassenPage* createKlassenPage() { return new entry::ui::KlassenPage(editors->klassen(), dm); }
    entry::ui::SeglerPage* createSeglerPage() { return new entry::ui::SeglerPage(editors->segler(), dm); }

    void openMastersWithRules()
    {
        openMasters();
        store::installMasterRules(dm, prompter, report);
    }
    void addClub(const char* club, const char* dsv, const char* name)
    {
        store::View& c = dm.Clubs();
        c.insert();
        c.setValue(QStringLiteral("Club"), QString::fromLatin1(club));
        c.setValue(QStringLiteral("DSVNr"), QString::fromLatin1(dsv));
        c.setValue(QStringLiteral("ClubName"), QString::fromUtf8(name));
        c.post();
    }
    void addBoat(const char* boat, int yst, const char* active)
    {
        store::View& b = dm.Boote();
        b.insert();
        b.setValue(QStringLiteral("Boot"), QString::fromLatin1(boat));
        b.setValue(QStringLiteral("Ystick"), QString::number(yst));
        b.setValue(QStringLiteral("Yst"), yst);
        b.setValue(QStringLiteral("Aktiv"), QString::fromLatin1(active));
        b.post();
    }

    // The keyboard, on whatever has the focus; queued focus moves are let through afterwards.
    static QWidget* focused() { return QApplication::focusWidget(); }
    static QString focusName() { return focused() ? focused()->objectName() : QStringLiteral("<keine>"); }
    // One key at a time to whatever has the focus then, as a user types: the first key typed into a
    // grid cell opens its editor, which takes the rest.
    static void keys(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClicks(focused(), QString(c));
            QCoreApplication::processEvents();
        }
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(focused(), key, modifiers);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    static void enter() { press(Qt::Key_Return); }
    // Types a text into the focused field and moves on with Enter.
    static void field(const QString& text)
    {
        keys(text);
        enter();
    }

    // Every visible caption shows its whole text, and no two visible controls of a layout overlap.
    static void expectTidy(QWidget* window) { testsupport::expectTidy(window); }

    // With LUVORA_SCREENSHOTS set, the window's picture goes into that folder for a look.
    static void saveScreenshot(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("LUVORA_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    platform::ErrorReport report{prompter};
    std::unique_ptr<entry::ui::QtLookupDialogs> lookups;
    std::unique_ptr<entry::EntryEditors> editors;
    std::vector<std::unique_ptr<QWidget>> shown;
};
