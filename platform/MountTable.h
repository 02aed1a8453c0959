#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// One line of /proc/self/mountinfo, its escapes ("\040" and friends) decoded.
struct MountEntry {
    uint32_t Major = 0;
    uint32_t Minor = 0;
    QString Root;        // the folder of the source file system that is mounted here
    QString MountPoint;
    QString FileSystemType;
    QString Source;      // device, share or the file system's own word ("proc", "tmpfs")
    bool ReadOnly = false;
};

// The mounted file systems stand in for drives: the folder tree and the drive rows list their mount points.
namespace MountTable {

// Every well-formed line of a mountinfo text, in file order; malformed lines are skipped.
QList<MountEntry> ParseMountInfo(const QByteArray& text);

// Kernel and runtime file systems (proc, sysfs, cgroup, tmpfs, ...) and anything mounted below /proc,
// /sys, /dev or /run: nothing a user keeps files on. The root "/" is never pseudo.
bool IsPseudoFileSystem(const MountEntry& entry);

// The user's file systems of a parsed table: pseudo ones dropped; where several mounts share a mount
// point only the last (the visible one) stays; sorted by mount point.
QList<MountEntry> UserFileSystems(const QList<MountEntry>& entries);

// UserFileSystems of the running process's /proc/self/mountinfo whose mount points are folders;
// empty when it cannot be read.
QList<MountEntry> ReadMountTable();

}  // namespace MountTable
