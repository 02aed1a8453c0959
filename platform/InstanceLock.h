#pragma once

#include <QString>

// Named locks that mark running instances: a shared flock on "<name>.lock" in the user's runtime
// folder. Every instance holds it at once, as every instance holds a handle of a named mutex, so the
// name counts as held until the last holder is gone. The kernel drops a lock when its holder dies, so
// a crashed instance never leaves one behind.
class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Joins the holders of the name; false only when the lock file cannot be opened.
    bool Acquire();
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
