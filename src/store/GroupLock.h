#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace store {

// Marks a regatta file group as being worked on: a lock file <base>.lck beside the group files
// that names its holder (process number, program, computer). Another program that finds it leaves
// the group and its working files alone. A lock whose holder no longer runs on this computer (the
// program ended abnormally) is stale and is taken over.
class GroupLock {
public:
    GroupLock();
    ~GroupLock();
    GroupLock(GroupLock&& other) noexcept;
    GroupLock& operator=(GroupLock&& other) noexcept;

    static QString lockFile(const QString& base);

    // Takes the lock of a group; false when another program holds it or when the lock file cannot
    // be written. refusal() then says why, in a message naming the group as shownName.
    bool acquire(const QString& base, const QString& shownName);
    // Gives the lock up and removes the lock file. Harmless when nothing is held.
    void release();
    const QString& refusal() const { return m_refusal; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_refusal;
};

} // namespace store
