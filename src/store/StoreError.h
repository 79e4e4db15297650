#pragma once

#include <QString>
#include <stdexcept>

namespace store {

// A failure of the table store (file, format, key violation). Callers run store work inside a
// numbered step of the error report, which turns this into the user's message.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A file that opens but does not hold the table asked for, with its fields: the wrong kind of
// file, as opposed to one that cannot be read at all.
class FormatError : public StoreError {
public:
    using StoreError::StoreError;
};

} // namespace store
