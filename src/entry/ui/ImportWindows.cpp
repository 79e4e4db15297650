/*
 * Builds the import dialog and the protocol window and wraps them as the presenter's view.
 * showImportDialog fills the dialog from the presenter, runs it modally and returns the button
 * pressed. showProtocol reloads the protocol window from the presenter's last run and shows it
 * without blocking. Both windows take their texts and states from the presenter and hand actions
 * back to it: the check box state when the dialog closes, and printing and saving from the
 * protocol window.
 */
#include "ImportWindows.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace entry::ui {

ImportDialog::ImportDialog(ImportPresenter& presenter, QWidget* parent)
    : QDialog(parent)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("TMeldeImp"));
    setWindowTitle(ImportPresenter::kDialogCaption);
    auto* layout = new QVBoxLayout(this);
    m_instructions = new QLabel;
    m_instructions->setObjectName(QStringLiteral("PnlHinweis"));
    m_instructions->setFrameShape(QFrame::StyledPanel);
    m_instructions->setMargin(8);
    layout->addWidget(m_instructions);
    auto* heading = new QLabel(ImportPresenter::kFieldHeading);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    m_fields = new QListWidget;
    m_fields->setObjectName(QStringLiteral("LBoxFelder"));
    // A fixed-pitch font keeps the columns that load() builds out of spaces lined up from row to
    // row.
    m_fields->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_fields->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_fields, 1);
    m_checks = new QCheckBox(ImportPresenter::kChecksCaption);
    m_checks->setObjectName(QStringLiteral("ChBoxPruefung"));
    layout->addWidget(m_checks);
    auto* buttons = new QHBoxLayout;
    auto* weiter = new QPushButton(QStringLiteral("Weiter"));
    weiter->setObjectName(QStringLiteral("BtnWeiter"));
    weiter->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"));
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    m_ini = new QPushButton(QStringLiteral("Ini-Datei"));
    m_ini->setObjectName(QStringLiteral("BtnIniDatei"));
    buttons->addStretch();
    buttons->addWidget(weiter);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ini);
    layout->addLayout(buttons);
    // Each button closes the dialog here. The choice is stored and the check box state goes to the
    // presenter, Abbrechen included, before done() ends exec(). Only Abbrechen rejects.
    const auto finish = [this](ImportView::Choice choice) {
        m_choice = choice;
        m_presenter.setChecks(m_checks->isChecked());
        done(choice == ImportView::Choice::Abbrechen ? QDialog::Rejected : QDialog::Accepted);
    };
    connect(weiter, &QPushButton::clicked, this, [finish] { finish(ImportView::Choice::Weiter); });
    connect(cancel, &QPushButton::clicked, this, [finish] { finish(ImportView::Choice::Abbrechen); });
    connect(m_ini, &QPushButton::clicked, this, [finish] { finish(ImportView::Choice::IniDatei); });
    // Only the height of the dialog can change.
    setFixedWidth(440);
    resize(440, 560);
}

void ImportDialog::load()
{
    m_instructions->setText(m_presenter.instructions().join(QLatin1Char('\n')));
    m_fields->clear();
    for (const QString& row : m_presenter.fieldList())
        m_fields->addItem(QStringLiteral("   ") + QString(row).replace(QLatin1Char('\t'), QStringLiteral("        ")));
    m_checks->setChecked(m_presenter.checks());
    m_ini->setEnabled(m_presenter.iniButtonEnabled());
}

ImportView::Choice ImportDialog::run()
{
    load();
    // This is reset before exec(), so closing the dialog without a button (Escape or the close
    // box) reports Abbrechen.
    m_choice = ImportView::Choice::Abbrechen;
    exec();
    return m_choice;
}

ImportProtocolWindow::ImportProtocolWindow(ImportPresenter& presenter, QWidget* parent)
    // Owned by the main window, it stays above it and below its own save dialog and preview.
    : QWidget(parent, Qt::Dialog)
    , m_presenter(presenter)
{
    setObjectName(QStringLiteral("TMeldeImpProt"));
    setWindowTitle(ImportPresenter::kProtocolCaption);
    auto* layout = new QVBoxLayout(this);
    m_time = new QLabel;
    m_time->setObjectName(QStringLiteral("LblDatum"));
    layout->addWidget(m_time);
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("LBoxProtokoll"));
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->setHeaderLabels(ImportPresenter::protocolColumns());
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Als Textdatei speichern..."));
    save->setObjectName(QStringLiteral("BtnSpeichern"));
    auto* close = new QPushButton(QStringLiteral("Schließen"));
    close->setObjectName(QStringLiteral("BtnSchliessen"));
    m_print = new QPushButton(QStringLiteral("Drucken..."));
    m_print->setObjectName(QStringLiteral("BtnDrucken"));
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, [this] { m_presenter.printProtocol(); });
    connect(save, &QPushButton::clicked, this, [this] { m_presenter.saveProtocol(); });
    // Closing only hides the window; the next showProtocol reloads and shows the same instance.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    resize(760, 420);
}

void ImportProtocolWindow::load()
{
    const EntryImport& run = m_presenter.lastRun();
    m_time->setText(run.runTimeText());
    m_print->setVisible(m_presenter.canPrintProtocol());
    m_list->clear();
    for (const QString& entry : run.protocol()) {
        // An entry gives one cell per tab-separated part. split always yields at least one part,
        // so cells[0] exists, and only that first cell is trimmed.
        QStringList cells = entry.split(QLatin1Char('\t'));
        cells[0] = cells[0].trimmed();
        m_list->addTopLevelItem(new QTreeWidgetItem(cells));
    }
    // Each of the first four columns is fitted to its content plus 16 pixels, but never below 90.
    // For example, content of 50 px gives 90, and content of 120 px gives 136.
    for (int c = 0; c < 4; ++c) {
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, std::max(m_list->columnWidth(c) + 16, 90));
    }
}

// Both windows are created with parent as their Qt parent; the view keeps only raw pointers to
// them.
QtImportView::QtImportView(ImportPresenter& presenter, QWidget* parent)
    : m_dialog(new ImportDialog(presenter, parent))
    , m_protocol(new ImportProtocolWindow(presenter, parent))
{}

ImportView::Choice QtImportView::showImportDialog()
{
    return m_dialog->run();
}

void QtImportView::showProtocol()
{
    m_protocol->load();
    // raise() brings a protocol window that is already open to the front.
    m_protocol->show();
    m_protocol->raise();
}

} // namespace entry::ui
