#pragma once

#include "platform/FileDialogs.h"

#include <QList>
#include <deque>

namespace testsupport {

// Answers each dialog with the next queued file name (nullopt = cancelled) and records the requests.
class ScriptedFileDialogs : public platform::FileDialogs {
public:
    void queue(std::optional<QString> answer) { m_answers.push_back(std::move(answer)); }

    std::optional<QString> openFile(const platform::FileDialogRequest& request) override { return take(request); }
    std::optional<QString> saveFile(const platform::FileDialogRequest& request) override { return take(request); }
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
        m_answers.pop_front();
        return answer;
    }

    QList<platform::FileDialogRequest> m_requests;
    std::deque<std::optional<QString>> m_answers;
};

} // namespace testsupport
