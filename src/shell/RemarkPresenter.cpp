/*
 * Holds the regatta remark while its panel is open and writes it to the header field RegBemerk on
 * OK. loadFromHeader or clear starts a session, and typed follows each edit and keeps the text
 * within kMaxLength. ok stores a changed text and hides the panel, with m_changed recording
 * whether anything must be written.
 */
#include "RemarkPresenter.h"

#include "platform/Prompter.h"
#include "store/DataModule.h"
#include "store/StoreError.h"

namespace shell {

RemarkPresenter::RemarkPresenter(store::DataModule& dm, platform::Prompter& prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{}

void RemarkPresenter::loadFromHeader()
{
    store::View& header = m_dm.Regatta();
    // Without an active header that has a current row, the memo starts empty. A stored text longer
    // than 250 characters is cut without a warning.
    m_text = header.isActive() && header.hasCurrent() ? header.text(QStringLiteral("RegBemerk")) : QString();
    m_text.truncate(kMaxLength);
    m_changed = false;
}

void RemarkPresenter::clear()
{
    m_text.clear();
    m_changed = false;
    m_visible = false;
}

QString RemarkPresenter::typed(const QString& text)
{
    if (text == m_text)
        return m_text;
    // The warning comes only on crossing the limit: going from 249 to 250 characters warns, but
    // further typing at 250 does not, since m_text is already 250 long.
    const bool reached = m_text.size() < kMaxLength && text.size() >= kMaxLength;
    m_text = text.left(kMaxLength);
    m_changed = true;
    if (reached)
        m_prompter.warning(QStringLiteral("Sie haben für diese Bemerkung 250 Zeichen eingegeben.\rDies ist leider die "
                                          "maximal mögliche Anzahl!"));
    return m_text;
}

void RemarkPresenter::ok()
{
    store::View& header = m_dm.Regatta();
    if (m_changed && header.isActive()) {
        try {
            // A header not yet editing goes into insert when it has no row, and into edit of its
            // current row otherwise.
            if (!header.isEditing()) {
                if (header.isEmpty())
                    header.insert();
                else
                    header.edit();
            }
            header.setValue(QStringLiteral("RegBemerk"), m_text);
            // The mark is set before post. If post throws, m_changed stays true and the panel
            // stays open, so OK can be tried again.
            m_dm.marks().headerPosted = true;
            header.post();
            m_changed = false;
        } catch (const store::StoreError& e) {
            m_prompter.error(QStringLiteral("Die Bemerkung konnte nicht gespeichert werden:\r%1").arg(e.message()));
            return;
        }
    }
    // Also reached when nothing changed or the header is inactive; the panel then closes without
    // writing.
    m_visible = false;
}

} // namespace shell
