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

} // namespace store
