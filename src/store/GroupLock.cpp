#include "GroupLock.h"

#include <QFileInfo>
#include <QLockFile>

namespace store {

GroupLock::GroupLock() = default;

GroupLock::~GroupLock()
{
    release();
}

GroupLock::GroupLock(GroupLock&& other) noexcept
    : m_lock(std::move(other.m_lock))
    , m_base(std::move(other.m_base))
{
    other.m_base.clear();
}

GroupLock& GroupLock::operator=(GroupLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_lock = std::move(other.m_lock);
        m_base = std::move(other.m_base);
        other.m_base.clear();
    }
    return *this;
}

QString GroupLock::lockFile(const QString& base)
{
    return base + QStringLiteral(".lck");
}

bool GroupLock::acquire(const QString& base, const QString& shownName)
{
    release();
    m_refusal.clear();
    auto lock = std::make_unique<QLockFile>(lockFile(base));
    // A group stays open for hours: only a holder that no longer runs makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        m_base = base;
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        Holder holder;
        lock->getLockInfo(&holder.pid, &holder.host, &holder.program);
        QString who;
        if (holder.pid > 0)
            who = QStringLiteral("\r(Programm \"%1\", Prozess-Nr. %2, Rechner \"%3\")")
                      .arg(holder.program.isEmpty() ? QStringLiteral("?") : holder.program)
                      .arg(holder.pid)
                      .arg(holder.host.isEmpty() ? QStringLiteral("?") : holder.host);
        m_refusal = QStringLiteral("Die Datei-Gruppe  \"%1\"  wird gerade von einem anderen Programm bearbeitet%2.\r"
                                   "Bitte schließen Sie die Datei-Gruppe dort und wiederholen Sie dann den Vorgang.")
                        .arg(shownName, who);
    } else {
        m_refusal = QStringLiteral("Die Sperrdatei  \"%1\"  für die Datei-Gruppe  \"%2\"  kann nicht angelegt werden!\r"
                                   "Bitte prüfen Sie, ob das Verzeichnis beschreibbar ist.")
                        .arg(lockFile(base), shownName);
    }
    return false;
}

void GroupLock::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    m_base.clear();
}

} // namespace store
