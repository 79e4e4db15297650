/*
 * Edits a race's start times for up to 15 classes in a dialog window backed by StartTimeDialog.
 * editStartTimes opens the dialog for the race, builds the window, and load copies the title and
 * rows into the labels and masked fields before exec. accept hands the text of every enabled field
 * back through setText and then asks the dialog to accept, passing the result-entry flag. On
 * refusal it focuses and selects the field of the row the dialog names and keeps the window open.
 * EnterMovesOn is installed on the window.
 */
#include "StartTimeWindow.h"

#include "entry/StartTimeDialog.h"
#include "workspace/ui/EnterMovesOn.h"
#include "workspace/ui/FormLayout.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace entry::ui {

using workspace::ui::EnterMovesOn;
using workspace::ui::makeBoldLabel;

StartTimeWindow::StartTimeWindow(StartTimeDialog& dialog, bool resultEntryReady, QWidget* parent)
    : QDialog(parent)
    , m_dialog(dialog)
    , m_ready(resultEntryReady)
{
    setObjectName(QStringLiteral("TDlgStartZt"));
    setWindowTitle(StartTimeDialog::caption());
    setToolTip(StartTimeDialog::hint());
    auto* layout = new QVBoxLayout(this);
    m_heading = makeBoldLabel(QStringLiteral("LblUeberschrift"));
    layout->addWidget(m_heading);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('x'));
    // Fifteen label and field pairs fill five rows in three column pairs; for n = 7 the row is 6 %
    // 5 = 1 and the label column is 6 / 5 * 2 = 2, with the field in column 3.
    for (int n = 1; n <= 15; ++n) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("LblKl%1").arg(n));
        label->setMinimumWidth(em * 20);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("EdStartZt%1").arg(n));
        // The mask takes digits as hh:mm:ss and shows blanks for unfilled places; accept reads
        // displayText, so those blanks are handed on.
        edit->setInputMask(QStringLiteral("99:99:99; "));
        edit->setFixedWidth(em * 11);
        edit->setToolTip(StartTimeDialog::hint());
        label->setBuddy(edit);
        const int row = (n - 1) % 5;
        const int column = (n - 1) / 5 * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        m_labels[static_cast<size_t>(n - 1)] = label;
        m_fields[static_cast<size_t>(n - 1)] = edit;
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setToolTip(StartTimeDialog::okHint());
    auto* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    cancel->setToolTip(StartTimeDialog::cancelHint());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &StartTimeWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    EnterMovesOn::install(this);
}

void StartTimeWindow::load()
{
    m_heading->setText(m_dialog.title());
    QWidget* first = nullptr;
    for (const StartTimeDialog::Row& row : m_dialog.rows()) {
        // Each row is placed by its class number, so class 1 fills the first label and field.
        const auto i = static_cast<size_t>(row.classNumber - 1);
        m_labels[i]->setText(row.label);
        m_labels[i]->setEnabled(row.enabled);
        m_fields[i]->setText(row.text);
        m_fields[i]->setEnabled(row.enabled);
        // Focus goes to the first enabled field in the order of the dialog's rows.
        if (row.enabled && !first)
            first = m_fields[i];
    }
    if (first)
        first->setFocus();
}

void StartTimeWindow::accept()
{
    for (int n = 1; n <= 15; ++n)
        if (m_fields[static_cast<size_t>(n - 1)]->isEnabled())
            m_dialog.setText(n, m_fields[static_cast<size_t>(n - 1)]->displayText());
    if (!m_dialog.accept(m_ready)) {
        // When field returns null for the named row, focus stays where it is.
        if (QLineEdit* edit = field(m_dialog.focusRow())) {
            edit->setFocus();
            edit->selectAll();
        }
        return;
    }
    QDialog::accept();
}

bool editStartTimes(StartTimeDialog& dialog, int race, bool resultEntryReady, QWidget* parent)
{
    dialog.open(race);
    StartTimeWindow window(dialog, resultEntryReady, parent);
    window.load();
    return window.exec() == QDialog::Accepted;
}

} // namespace entry::ui
