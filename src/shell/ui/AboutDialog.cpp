/*
 * Builds a fixed-size information box that shows the product name in a large bold font, a centred
 * description and version line, and a single centred OK button that accepts the dialog.
 */
#include "AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Luvora"), this);
    QFont big = title->font();
    // The title doubles the label's inherited point size, so it scales with the user's font rather
    // than using a fixed size.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* text = new QLabel(QStringLiteral("Wertung von Segelregatten\n\nVersion 4.6a"), this);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The dialog is fixed at the layout's preferred size, but never smaller than 320 x 180, and
    // the user cannot resize it.
    setFixedSize(sizeHint().expandedTo(QSize(320, 180)));
}

} // namespace shell::ui
