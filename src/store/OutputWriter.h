#pragma once

#include <QByteArray>
#include <QString>

namespace platform {
class Prompter;
}

namespace store {

// The one way every list, PDF, export and result file of the program reaches the disk. It never
// replaces a file of a group that is open here or in another program (its group, working, lock or
// save files), nor writes into a pipe, device or folder; it replaces an existing file only after
// the overwrite question; and it writes whole (platform::writeWholeFile), so that a full disk
// leaves the old file as it was and is reported.
class OutputWriter {
public:
    enum class Permission { Granted, Declined, Refused };

    explicit OutputWriter(platform::Prompter& prompter)
        : m_prompter(prompter)
    {}

    static const QString kOverwriteQuestion;

    // Whether path may be written: Refused (said why) for a file of an open group or something that
    // is no plain file; Declined when an existing file is not to be replaced after the question.
    Permission mayWrite(const QString& path);
    // The refusals of mayWrite, without the question (asked before, or a file of a fixed name):
    // false, said why, when path must not be written.
    bool check(const QString& path);
    // Writes bytes whole into path after check(). When writing fails, failure is shown with the
    // reason and false returned; an earlier file of that name stays as it was.
    bool write(const QString& path, const QByteArray& bytes, const QString& failure);
    // The reason of the last failed write (also when check() refused), for logs and callers that
    // say it themselves.
    const QString& lastError() const { return m_lastError; }

private:
    platform::Prompter& m_prompter;
    QString m_lastError;
};

} // namespace store
