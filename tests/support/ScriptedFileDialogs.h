#pragma once

#include "platform/FileDialogs.h"

#include <QList>
#include <deque>
#include <stdexcept>

namespace testsupport {

// Answers each dialog with the next queued file name (nullopt = cancelled) and records the requests.
// A save answer may name the filter chosen in the dialog; a request that asks for it then gets that
// filter's extension on a name without one, as the dialog of the system does.
class ScriptedFileDialogs : public platform::FileDialogs {
public:
    void queue(std::optional<QString> answer, int filterIndex = 0)
    {
        m_answers.push_back(std::move(answer));
        m_filterIndexes.push_back(filterIndex);
        m_failures.push_back(false);
    }
    // The next dialog fails as a broken system dialog would: it throws.
    void queueFailure()
    {
        queue(std::nullopt);
        m_failures.back() = true;
    }

    std::optional<QString> openFile(const platform::FileDialogRequest& request) override { return take(request); }
    std::optional<QString> saveFile(const platform::FileDialogRequest& request) override
    {
        const int filterIndex = m_filterIndexes.empty() ? 0 : m_filterIndexes.front();
        auto answer = take(request);
        if (answer && request.suffixFromFilter)
            answer = platform::withFilterSuffix(*answer, request.filter, filterIndex);
        return answer;
    }
    std::optional<QString> chooseFolder(const QString& title, const QString& folder) override
    {
        return take({title, QString(), folder, QString()});
    }

    const QList<platform::FileDialogRequest>& requests() const { return m_requests; }

private:
    std::optional<QString> take(const platform::FileDialogRequest& request)
    {
        m_requests.append(request);
        if (m_answers.empty())
            return std::nullopt;
        auto answer = m_answers.front();
        const bool fails = m_failures.front();
        m_answers.pop_front();
        m_filterIndexes.pop_front();
        m_failures.pop_front();
        if (fails)
            throw std::runtime_error("the file dialog failed");
        return answer;
    }

    QList<platform::FileDialogRequest> m_requests;
    std::deque<std::optional<QString>> m_answers;
    std::deque<int> m_filterIndexes;
    std::deque<bool> m_failures;
};

} // namespace testsupport
