// guide_shots SAMPLE.csv FOLDER: the pictures of the user guide, taken by the program of itself.
// The sample regatta is read into a new group in the main window, and each tab is shown as a race
// officer meets it (a race loaded, a class scored, a list in the preview) and saved as PNG into
// FOLDER. Run with the offscreen platform (scripts/guide-shots.sh), so that no window appears.

#include "entry/ui/ErgebnissePage.h"
#include "output/ui/DruckenPage.h"
#include "output/ui/ReportPreview.h"
#include "platform/Clock.h"
#include "platform/ConsoleFileDialogs.h"
#include "platform/ConsolePrompter.h"
#include "platform/Launcher.h"
#include "scoring/ui/WertungPage.h"
#include "shell/MainPresenter.h"
#include "shell/SettingsStorage.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/WorkspaceView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

class NoLauncher : public platform::Launcher {
public:
    bool open(const QString&) override { return true; }
};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void typeInto(QWidget* field, const QString& text, Qt::Key after = Qt::Key_Tab)
{
    if (!field)
        return;
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, after);
    settle();
}

class Shots {
public:
    explicit Shots(QString folder)
        : m_folder(std::move(folder))
    {}

    bool take(QWidget& widget, const char* name)
    {
        settle();
        const QString path = QDir(m_folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!widget.grab().save(path)) {
            std::fprintf(stderr, "%s wurde nicht geschrieben\n", qPrintable(path));
            m_ok = false;
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }
    bool ok() const { return m_ok; }

private:
    QString m_folder;
    bool m_ok = true;
};

template <typename T> T* child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Luvora"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList args = QApplication::arguments().mid(1);
    if (args.size() != 2) {
        std::fprintf(stderr, "Aufruf: guide_shots BEISPIEL.csv ORDNER\n");
        return 2;
    }
    const QString sample = QFileInfo(args[0]).absoluteFilePath();
    const QString folder = QFileInfo(args[1]).absoluteFilePath();
    if (!QFileInfo(sample).isFile() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s fehlt, oder %s kann nicht angelegt werden\n", qPrintable(sample), qPrintable(folder));
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;

    // Every question is answered "Ja", as the race officer of the guide does.
    platform::ConsolePrompter prompter(platform::ConsolePrompter::Policy::Yes);
    platform::ConsoleFileDialogs dialogs;
    NoLauncher launcher;
    shell::DiskStorage storage(&prompter);
    platform::SystemClock clock;
    shell::MainPresenter presenter({prompter, dialogs, launcher, storage},
                                   {home.path(), QStringLiteral("luvora"), home.path()});
    presenter.start();
    presenter.fileGroup().setWorkingFolder(home.path());
    shell::ui::MainForm window(presenter, clock);
    window.resize(1024, 768);
    window.show();
    settle();
    Shots shots(folder);
    shots.take(window, "start");

    // The sample regatta as the guide's first chapter makes it: a new group, the CSV file read in,
    // saved as "Beispiel.R04".
    presenter.trigger(QStringLiteral("ActFileNew"));
    dialogs.push(sample);
    presenter.trigger(QStringLiteral("ActImportCSVFile"));
    dialogs.push(QDir(home.path()).filePath(QStringLiteral("Beispiel.R04")));
    presenter.trigger(QStringLiteral("ActFileSaveAs"));
    if (!presenter.fileGroup().isOpen()) {
        std::fprintf(stderr, "Die Beispiel-Regatta wurde nicht geöffnet\n");
        return 1;
    }
    shell::ui::WorkspaceView& workspace = window.workspaceView();
    const auto show = [&](shell::TabId tab) {
        workspace.requestTab(tab);
        settle();
        return workspace.page(tab);
    };

    show(shell::TabId::Klassen);
    shots.take(window, "klassen");
    QWidget* segler = show(shell::TabId::Segler);
    typeInto(child<QLineEdit>(segler, "Ed2KlNr"), QStringLiteral("1"));
    shots.take(window, "segler");

    QWidget* results = show(shell::TabId::Ergebnisse);
    typeInto(child<QLineEdit>(results, "EdEKlNr"), QStringLiteral("1"));
    typeInto(child<QLineEdit>(results, "EdEWfNr"), QStringLiteral("1"), Qt::Key_Return);
    shots.take(window, "ergebnisse");

    auto* wertung = qobject_cast<scoring::ui::WertungPage*>(show(shell::TabId::Wertung));
    if (wertung) {
        typeInto(wertung->classNumber(), QStringLiteral("1"));
        wertung->startButton()->click();
    }
    shots.take(window, "wertung");
    // The Berechnung box of the scored class with its second boat chosen.
    if (auto* boats = child<QComboBox>(wertung, "CbxWeBoot"); boats && boats->count() > 1) {
        boats->setCurrentIndex(1);
        settle();
    }
    shots.take(window, "berechnung");

    QWidget* protocol = show(shell::TabId::WfProtokoll);
    typeInto(child<QLineEdit>(protocol, "EdWfKlNr"), QStringLiteral("1"), Qt::Key_Return);
    shots.take(window, "protokoll");
    show(shell::TabId::Finale);
    shots.take(window, "finale");

    QWidget* drucken = show(shell::TabId::Drucken);
    if (auto* group = child<QRadioButton>(drucken, "RBtnDrGruppe4"))
        group->click();
    if (auto* list = child<QRadioButton>(drucken, "RBtnDrListe4_245"))
        list->click();
    typeInto(child<QLineEdit>(drucken, "EdDrKlNr"), QStringLiteral("1"));
    shots.take(window, "drucken");
    // The preview is modal: it is taken and closed from within its own event loop.
    QTimer::singleShot(0, [&shots] {
        settle();
        if (auto* preview = qobject_cast<output::ui::ReportPreview*>(QApplication::activeModalWidget())) {
            preview->resize(900, 760);
            shots.take(*preview, "vorschau");
            preview->findChild<QPushButton*>(QStringLiteral("BtnSchliessen"))->click();
        }
    });
    if (auto* previewButton = child<QPushButton>(drucken, "BtnDrVorschau"))
        previewButton->click();

    show(shell::TabId::Stammdaten);
    shots.take(window, "stammdaten");

    // Closed without a question: nothing of the sample is kept.
    presenter.dataModule().setModified(false);
    presenter.trigger(QStringLiteral("ActFileClose"));
    return shots.ok() ? 0 : 1;
}
