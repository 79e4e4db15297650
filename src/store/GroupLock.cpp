/*
 * Guards a file group with a QLockFile held through a unique_ptr, so the lock is held exactly as
 * long as that pointer is set. acquire gives up any lock this object holds, tries the lock file
 * once without waiting, and on failure fills the refusal text, telling a lock held by another
 * process apart from a lock file that cannot be created. The destructor and move assignment
 * release before they drop or replace the pointer, so a held lock is always unlocked first.
 */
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
    , m_refusal(std::move(other.m_refusal))
{}

GroupLock& GroupLock::operator=(GroupLock&& other) noexcept
{
    if (this != &other) {
        // Unlock the lock held here before taking over the other object's lock, or its lock file
        // would stay held with nothing left to release it.
        release();
        m_lock = std::move(other.m_lock);
        m_refusal = std::move(other.m_refusal);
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
    // A timeout of 0 returns at once instead of waiting for another holder to give up.
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    // Only LockFailedError means that another process holds the lock; every other error is treated
    // as a lock file that cannot be written.
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString program;
        QString who;
        // With no readable holder information, who stays empty, so the message leaves out the
        // holder part and %2 becomes nothing.
        if (lock->getLockInfo(&pid, &host, &program) && pid > 0)
            who = QStringLiteral("\r(Programm \"%1\", Prozess-Nr. %2, Rechner \"%3\")")
                      .arg(program.isEmpty() ? QStringLiteral("?") : program)
                      .arg(pid)
                      .arg(host.isEmpty() ? QStringLiteral("?") : host);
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
    // The unlock comes before the reset so the lock file is removed while the object still exists;
    // with no lock held, only the reset runs.
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

} // namespace store
