#pragma once

#include <QString>

// Named locks that mark a running instance: flock on "<name>.lock" in the user's runtime folder. The
// kernel drops a lock when its holder dies, so a crashed instance never leaves one behind.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock exclusively without waiting; false when another holder has it or the file fails.
    bool TryAcquire();
    bool IsAcquired() const { return m_fd >= 0; }
    void Release();

    // The lock file of a name; "/" in the name becomes "_".
    static QString LockFilePath(const QString& name);
    // True while any holder (this process included) has the named lock.
    static bool IsHeld(const QString& name);

private:
    QString m_path;
    int m_fd = -1;
};
