#include "MainFormFixture.h"
#include "entry/ui/FinishOrderWindow.h"
#include "entry/ui/ImportWindows.h"
#include "output/ui/ReportPreview.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Where the modal box or dialog that is about to open lands: its parent, the window the window
// system keeps it above, and whether it has the focus. `close` then ends it.
struct Landing {
    QWidget* parent = nullptr;
    QWindow* transientParent = nullptr;
    bool active = false;
    QString type;
};

void recordLater(Landing& landing, std::function<void(QWidget*)> close)
{
    QTimer::singleShot(0, [&landing, close = std::move(close)] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            ADD_FAILURE() << "no box opened";
            return;
        }
        landing.type = QString::fromLatin1(box->metaObject()->className());
        landing.parent = box->parentWidget();
        landing.transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        for (int i = 0; i < 100 && QApplication::activeWindow() != box; ++i)
            QTest::qWait(20);
        landing.active = QApplication::activeWindow() == box && QApplication::focusWidget() &&
                         QApplication::focusWidget()->window() == box;
        close(box);
    });
}

platform::FileDialogRequest request(const char* title)
{
    platform::FileDialogRequest r;
    r.title = s(title);
    r.filter = s("Textdatei (*.txt)|*.txt");
    return r;
}

void reject(QWidget* box)
{
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
}

class DialogOwnerTest : public shelltest::MainFormFixture {
protected:
    void activate(QWidget& window)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

// No window of the program stays above everything: a window that did would cover the messages it
// raises, and the hidden box would take the next keys typed. The two windows that stay open beside
// the main window belong to it instead, which keeps them above it.
TEST_F(DialogOwnerTest, NoWindowStaysAboveItsOwnMessages)
{
    auto* finishOrder = form->findChild<entry::ui::FinishOrderWindow*>();
    ASSERT_NE(finishOrder, nullptr);
    QWidget* protocol = &form->entryImportView().protocolWindow();
    for (QWidget* window : {static_cast<QWidget*>(finishOrder), protocol}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->parentWidget()->window(), form.get());
        window->show();
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->transientParent(), form->windowHandle());
        window->hide();
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << window->objectName().toStdString();
}

// A message, a file dialog or the preview asked for while the import protocol window has the focus
// opens above that window and takes the focus; so does a message from a modal dialog. Afterwards
// the protocol window's "Schließen" works.
TEST_F(DialogOwnerTest, BoxesOpenAboveTheWindowTheyComeFromWithTheFocus)
{
    platform::ui::QtPrompter messages(form.get());
    platform::ui::QtFileDialogs files(form.get());
    entry::ui::ImportProtocolWindow& protocol = form->entryImportView().protocolWindow();
    activate(protocol);

    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void(QWidget*)> close;
        const char* type;
    };
    const auto pressOk = [](QWidget* box) {
        if (auto* message = qobject_cast<QMessageBox*>(box))
            message->buttons().value(0)->click();
    };
    const Case cases[] = {
        {"message", [&] { messages.warning(s("Warnung")); }, pressOk, "QMessageBox"},
        {"question", [&] { messages.ask(platform::MessageKind::Confirmation, s("Frage"), platform::Buttons::YesNo); },
         pressOk, "QMessageBox"},
        {"save dialog", [&] { files.saveFile(request("Fehlerprotokoll speichern unter...")); }, reject, "QFileDialog"},
        {"open dialog", [&] { files.openFile(request("Öffnen")); }, reject, "QFileDialog"},
        {"preview", [&] { protocol.findChild<QPushButton*>(s("BtnDrucken"))->click(); },
         [](QWidget* box) { box->findChild<QPushButton*>(s("BtnSchliessen"))->click(); }, "output::ui::ReportPreview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Landing landing;
        recordLater(landing, c.close);
        c.open();
        EXPECT_EQ(landing.type, s(c.type));
        EXPECT_EQ(landing.parent, &protocol);
        EXPECT_EQ(landing.transientParent, protocol.windowHandle());
        EXPECT_TRUE(landing.active);
        activate(protocol);
    }

    // A message of a modal dialog opens above that dialog.
    QDialog modal(form.get());
    Landing landing;
    QTimer::singleShot(0, [&] {
        recordLater(landing, pressOk);
        messages.error(s("Fehler"));
        modal.accept();
    });
    modal.exec();
    EXPECT_EQ(landing.parent, &modal);
    EXPECT_TRUE(landing.active);

    protocol.findChild<QPushButton*>(s("BtnSchliessen"))->click();
    EXPECT_FALSE(protocol.isVisible());
}

// The questions whose "Ja" destroys something have "Nein" as the button Enter presses.
TEST_F(DialogOwnerTest, EnterPressesTheDefaultButtonTheQuestionNames)
{
    using platform::Answer;
    platform::ui::QtPrompter messages(form.get());
    for (const Answer wanted : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(wanted == Answer::No ? "Nein" : "Ja");
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(messages.askWithDefault(platform::MessageKind::Warning, s("Wirklich löschen?"),
                                          platform::Buttons::YesNo, wanted),
                  wanted);
    }
}
