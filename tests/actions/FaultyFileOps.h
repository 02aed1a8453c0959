/*
 * Sits between an action and the real file operations so that tests can make a chosen step go
 * wrong. Each override asks Trip() first, which counts the call, runs a waiting callback and
 * decides whether to fail; then it returns the injected error or passes the call on. A failed step
 * leaves the disk and its output arguments alone, except copyContent, which leaves a partial copy.
 * The counters run for the life of the object, so a test that needs "the first call" of a later
 * run takes a new one.
 */
#pragma once

#include "actions/FileOps.h"

#include <array>
#include <cerrno>
#include <functional>
#include <map>
#include <unistd.h>

// The real file operations, with a failure injected at the n-th call of one step, or a callback run
// just before a step (to play another program racing the action). Counts every step.
class FaultyFileOps : public FileOps {
public:
    // StepCount has to stay last: it sizes the counter array and also stands for "no step fails".
    enum Step {
        OpenFolderStep,
        StatStep,
        OpenFileStep,
        CreateTemporaryStep,
        CopyContentStep,
        CopyMetadataStep,
        SyncCloseStep,
        UnlinkStep,
        RenameStep,
        HardLinkStep,
        SymLinkStep,
        TruncateStep,
        TrashStep,
        RemoveFolderStep,
        StepCount
    };

    // The occurrence-th call (from 1) of the step fails with the error.
    void FailAt(Step step, int occurrence, int32_t error = EIO)
    {
        // Holds one failure at a time; a second call replaces the first. The occurrence counts
        // from construction: after three unlinks, occurrence 1 can no longer be met.
        m_failStep = step;
        m_failOccurrence = occurrence;
        m_failError = error;
    }
    // Keeps one callback per step, run once at the next call of that step and then dropped.
    void Before(Step step, std::function<void()> action) { m_before[step] = std::move(action); }
    // Includes the calls that were made to fail.
    int Calls(Step step) const { return m_calls[step]; }

protected:
    int32_t openFolder(const QString& path, OsFile& folder) override
    {
        return Trip(OpenFolderStep) ? m_failError : FileOps::openFolder(path, folder);
    }
    int32_t statAt(int dir, const QByteArray& name, struct stat& st) override
    {
        return Trip(StatStep) ? m_failError : FileOps::statAt(dir, name, st);
    }
    int32_t openFileAt(int dir, const QByteArray& name, int flags, OsFile& file) override
    {
        return Trip(OpenFileStep) ? m_failError : FileOps::openFileAt(dir, name, flags, file);
    }
    int32_t createTemporary(int dir, const QByteArray& prefix, QByteArray& name, OsFile& file) override
    {
        return Trip(CreateTemporaryStep) ? m_failError : FileOps::createTemporary(dir, prefix, name, file);
    }
    int32_t copyContent(int from, int to, off_t size, const CopyProceed& proceed) override
    {
        if (!Trip(CopyContentStep))
            return FileOps::copyContent(from, to, size, proceed);
        // A write error half way: part of the data is already in the copy.
        char buffer[4096];
        // For 4 bytes this copies min(4096, 3) = 3. An empty source asks for 1 byte, reads 0 and
        // writes nothing.
        const ssize_t count = pread(from, buffer, std::min<off_t>(sizeof buffer, size / 2 + 1), 0);
        // A real write error takes precedence over the injected one.
        if (count > 0 && pwrite(to, buffer, static_cast<size_t>(count), 0) < 0)
            return errno;
        return m_failError;
    }
    int32_t copyMetadata(int to, const struct stat& source) override
    {
        return Trip(CopyMetadataStep) ? m_failError : FileOps::copyMetadata(to, source);
    }
    int32_t syncAndClose(OsFile& file) override
    {
        return Trip(SyncCloseStep) ? m_failError : FileOps::syncAndClose(file);
    }
    int32_t unlinkAt(int dir, const QByteArray& name) override
    {
        return Trip(UnlinkStep) ? m_failError : FileOps::unlinkAt(dir, name);
    }
    int32_t renameAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to, bool replace) override
    {
        return Trip(RenameStep) ? m_failError : FileOps::renameAt(fromDir, from, toDir, to, replace);
    }
    int32_t hardLinkAt(int fromDir, const QByteArray& from, int toDir, const QByteArray& to) override
    {
        return Trip(HardLinkStep) ? m_failError : FileOps::hardLinkAt(fromDir, from, toDir, to);
    }
    int32_t symLinkAt(const QByteArray& target, int dir, const QByteArray& name) override
    {
        return Trip(SymLinkStep) ? m_failError : FileOps::symLinkAt(target, dir, name);
    }
    int32_t truncateFile(int fd) override { return Trip(TruncateStep) ? m_failError : FileOps::truncateFile(fd); }
    int32_t moveToTrash(const QString& path) override
    {
        return Trip(TrashStep) ? m_failError : FileOps::moveToTrash(path);
    }
    int32_t removeFolder(const QString& path) override
    {
        return Trip(RemoveFolderStep) ? m_failError : FileOps::removeFolder(path);
    }

private:
    bool Trip(Step step)
    {
        const int call = ++m_calls[step];
        if (auto before = m_before.find(step); before != m_before.end() && before->second) {
            // Taken out of the map before it runs, so the callback may set a new one for the same
            // step.
            auto action = std::move(before->second);
            m_before.erase(before);
            action();
        }
        // Decided after the callback, which may therefore call FailAt() for this very call. The
        // number was fixed before it, so calls made inside the callback do not shift it.
        return step == m_failStep && call == m_failOccurrence;
    }

    std::array<int, StepCount> m_calls{};
    std::map<Step, std::function<void()>> m_before;
    Step m_failStep = StepCount;
    int m_failOccurrence = 0;
    int32_t m_failError = EIO;
};
