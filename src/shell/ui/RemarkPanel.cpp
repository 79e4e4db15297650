/*
 * A framed panel with a label, a memo five text lines high and an OK button shows the remark held
 * by a RemarkPresenter. Each edit goes to the presenter, which returns the text it keeps; refresh
 * copies the presenter's text and visibility back into the widgets. The m_filling flag marks text
 * the code sets itself, so that the textChanged handler does not pass it back to the presenter. OK
 * tells the presenter, refreshes, then emits closed.
 */
#include "RemarkPanel.h"

#include "shell/RemarkPresenter.h"
#include "workspace/ui/FormLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

RemarkPanel::RemarkPanel(RemarkPresenter& presenter, QWidget* parent)
    : QFrame(parent)
    , m_presenter(presenter)
    , m_memo(new QPlainTextEdit(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("PanelBemerk"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Bemerkung zum Ablauf der Veranstaltung ..."), this));
    m_memo->setObjectName(QStringLiteral("MemoBemerk"));
    // Five lines of the memo's own font plus a fixed 12 pixels, so the height follows the font
    // size.
    m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 5 + 12);
    workspace::ui::setHint(m_memo,
                           QStringLiteral("Eine Bemerkung über den Verlauf der Regatta-Veranstaltung eingeben. Im "
                                          "Protokoll kann dies dann gedruckt werden."));
    layout->addWidget(m_memo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok->setObjectName(QStringLiteral("BtnBemerkOK"));
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    // textChanged also fires for setPlainText, which is why every write from code is wrapped in
    // m_filling.
    connect(m_memo, &QPlainTextEdit::textChanged, this, &RemarkPanel::textEdited);
    // The presenter is told first so that refresh shows its state after OK, which may hide the
    // panel; closed comes last.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_presenter.ok();
        refresh();
        emit closed();
    });
    refresh();
}

void RemarkPanel::refresh()
{
    // Text equal to the presenter's is left alone, so the cursor and the undo history are kept.
    if (m_memo->toPlainText() != m_presenter.text()) {
        m_filling = true;
        m_memo->setPlainText(m_presenter.text());
        m_filling = false;
    }
    setVisible(m_presenter.isVisible());
    if (m_presenter.isVisible())
        m_memo->setFocus();
}

void RemarkPanel::textEdited()
{
    if (m_filling)
        return;
    const QString typed = m_memo->toPlainText();
    // The presenter may keep less than was typed; only then is the memo rewritten, with the cursor
    // put back at the end so typing can go on.
    const QString kept = m_presenter.typed(typed);
    if (kept != typed) {
        m_filling = true;
        m_memo->setPlainText(kept);
        m_memo->moveCursor(QTextCursor::End);
        m_filling = false;
    }
}

} // namespace shell::ui
