#pragma once

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testsupport {

#ifdef Q_OS_UNIX
// A named pipe in place of an input file, as a user makes one with mkfifo. Whoever opens it for
// reading gets the text and then the end of the file from a writer that waits in the background,
// so a program that wrongly reads the pipe goes on (and the test sees what it did) instead of
// waiting for ever. opened() tells whether anyone read it.
class PipeFeeder {
public:
    PipeFeeder(const QString& path, QByteArray text)
        : m_text(std::move(text))
    {
        m_made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (!m_made)
            return;
        m_writer = std::thread([this, name = QFile::encodeName(path)] {
            while (!m_stop) {
                // Without a reader a non-blocking open fails at once; with one it connects.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    m_opened = true;
                    const ssize_t written = ::write(fd, m_text.constData(), static_cast<size_t>(m_text.size()));
                    static_cast<void>(written);
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeFeeder()
    {
        m_stop = true;
        if (m_writer.joinable())
            m_writer.join();
    }
    PipeFeeder(const PipeFeeder&) = delete;
    PipeFeeder& operator=(const PipeFeeder&) = delete;

    bool made() const { return m_made; }
    bool opened() const { return m_opened; }

private:
    QByteArray m_text;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_writer;
};
#endif

} // namespace testsupport
