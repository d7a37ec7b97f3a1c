#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Files a user may name that are no file to read: a pipe nobody writes to, a
// link to an endless device, a sparse file of 64 GiB. Rows of a data-driven
// test take their kind in the column "kind".
namespace SpecialFiles {

void addRows();
// Makes a file of that kind at path; false when this system cannot make it.
bool make(const QString &kind, const QString &path);
// What the reason given for refusing a file of that kind says.
QString reason(const QString &kind);

} // namespace SpecialFiles

// A reader stuck opening a pipe for good would hang the test: after a while
// this opens the pipe's other end and closes it, so the reader goes on, and
// the test can tell that it had to.
class PipeWaker
{
public:
    explicit PipeWaker(const QString &path, int waitms = 10000);
    ~PipeWaker();
    bool woke() const { return m_woke; }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_woke{false};
    std::thread m_thread;
};
