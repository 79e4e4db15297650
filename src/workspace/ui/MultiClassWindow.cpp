/*
 * The fifteen-box dialog. The constructor lays out the boxes and OK/Abbrechen once. show copies
 * the presenter's heading, captions, check states and enablement into the widgets. run shows the
 * dialog modally and, on OK only, writes each box's state back to the presenter and returns the
 * presenter's accept().
 */
#include "MultiClassWindow.h"

#include "EnterMovesOn.h"
#include "FormLayout.h"
#include "workspace/MultiClassPresenter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace workspace::ui {

MultiClassWindow::MultiClassWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgMehrKl"));
    setWindowTitle(MultiClassPresenter::caption());
    auto* layout = new QVBoxLayout(this);
    m_heading = makeBoldLabel(QStringLiteral("LblUeberschrift"));
    layout->addWidget(m_heading);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    for (int n = 1; n <= 15; ++n) {
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("ChBKl%1").arg(n));
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 24);
        // Boxes fill the columns top to bottom: number 7 goes to row 6 % 5 = 1, column 6 / 5 = 1.
        grid->addWidget(box, (n - 1) % 5, (n - 1) / 5);
        m_boxes[static_cast<size_t>(n - 1)] = box;
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnOK"));
    auto* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter on a check box moves to the next box instead of accepting; Enter on the focused OK
    // button presses it.
    EnterMovesOn::install(this);
}

void MultiClassWindow::show(const MultiClassPresenter& dialog)
{
    m_heading->setText(dialog.heading());
    for (int n = 1; n <= 15; ++n) {
        // The presenter's boxes must hold at least fifteen entries, indices 0 to 14 for class
        // numbers 1 to 15.
        const MultiClassPresenter::Box& b = dialog.boxes()[static_cast<size_t>(n - 1)];
        QCheckBox* box = m_boxes[static_cast<size_t>(n - 1)];
        box->setText(b.caption);
        box->setChecked(b.checked);
        box->setEnabled(b.enabled);
        box->setToolTip(dialog.hint());
    }
}

std::optional<QString> MultiClassWindow::run(MultiClassPresenter& dialog)
{
    show(dialog);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // The states go back only after OK, so Abbrechen leaves the presenter as it was.
    for (int n = 1; n <= 15; ++n)
        dialog.setChecked(n, m_boxes[static_cast<size_t>(n - 1)]->isChecked());
    return dialog.accept();
}

} // namespace workspace::ui
