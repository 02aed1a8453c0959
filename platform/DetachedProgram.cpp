#include "platform/DetachedProgram.h"

#include "core/DiskName.h"

#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

bool StartDetachedProgram(const QString& program, const QStringList& arguments)
{
    const QString found = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return false;
    // Everything the children need is made before fork: between fork and exec only calls that are
    // safe in a copy of a threaded process.
    std::vector<QByteArray> bytes{DiskName::toByteArray(found)};
    for (const QString& argument : arguments)
        bytes.push_back(DiskName::toByteArray(argument));
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // The grandchild reports a failed exec through the pipe; a successful exec closes it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = fork();
    if (middle == 0) {
        close(report[0]);
        setsid();
        const pid_t child = fork();
        if (child == 0)
            execve(argv[0], argv.data(), environ);
        if (child > 0)
            _exit(0);
        const int error = errno;  // of the failed exec or the failed fork
        [[maybe_unused]] const ssize_t written = write(report[1], &error, sizeof error);
        _exit(127);
    }
    close(report[1]);
    bool started = false;
    if (middle > 0) {
        int status = 0;
        while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        int error = 0;
        ssize_t got = 0;
        do
            got = read(report[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
        started = got == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    close(report[0]);
    return started;
}
