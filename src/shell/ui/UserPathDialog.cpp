/*
 * A modal dialog for choosing the folder of the settings files, and a thin view over
 * UserPathPresenter. Each user action (editing the field, browsing, applying) goes to the
 * presenter, and refresh then copies the presenter's field text and whether applying is allowed
 * back into the widgets. run lets the presenter prepare, refreshes and runs the dialog modally.
 * The dialog closes as accepted only when the presenter's apply returns true.
 */
#include "UserPathDialog.h"

#include "shell/UserPathPresenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace shell::ui {

UserPathDialog::UserPathDialog(UserPathPresenter& presenter, QWidget* parent)
    : QDialog(parent)
    , m_p(presenter)
    , m_field(new QLineEdit(this))
    , m_browse(new QPushButton(this))
    , m_apply(new QPushButton(QStringLiteral("Übernehmen"), this))
    , m_cancel(new QPushButton(QStringLiteral("Abbrechen"), this))
{
    setObjectName(QStringLiteral("TUserPath"));
    setWindowTitle(UserPathPresenter::kTitle);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(
        QStringLiteral("Luvora speichert seine Einstellungen (Fenster, Ordner, Vorgaben für neue Regatten, "
                       "Veranstalter) in Ini-Dateien. Wählen Sie hier den Ordner, in dem diese Dateien liegen "
                       "sollen, zum Beispiel einen Ordner, in den Sie schreiben dürfen, oder einen USB-Stick.\n\n"
                       "Die vorhandenen Einstellungen werden in den neuen Ordner kopiert."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    m_field->setObjectName(QStringLiteral("EdUserPath"));
    m_browse->setObjectName(QStringLiteral("BtnBrowse"));
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_browse->setToolTip(QStringLiteral("Ordner suchen"));
    row->addWidget(m_field, 1);
    row->addWidget(m_browse);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_apply->setObjectName(QStringLiteral("BtnUebernehmen"));
    m_cancel->setObjectName(QStringLiteral("BtnAbbrechen"));
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(560, 200);

    // textEdited fires only for the user's typing, not for setText in refresh, so the presenter is
    // not fed its own text back.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_p.setField(t);
        refresh();
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        m_p.browse();
        refresh();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // When apply fails the dialog stays open, and refresh shows the field and button as the
        // presenter left them.
        if (m_p.apply())
            accept();
        else
            refresh();
    });
    // Cancelling does not call the presenter at all.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int UserPathDialog::run()
{
    // The presenter is shown before the first refresh, so the widgets start with its state.
    m_p.show();
    refresh();
    return exec();
}

void UserPathDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This refresh also covers a dialog shown without run.
    refresh();
}

void UserPathDialog::refresh()
{
    // The text is set only when it differs, so the cursor does not jump while the user types.
    if (m_field->text() != m_p.field())
        m_field->setText(m_p.field());
    m_apply->setEnabled(m_p.applyEnabled());
}

} // namespace shell::ui
