#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The attribute bits of the attribute word. Linux keeps no such word: it is synthesised from the
// mode, the name and the statx attributes (SynthesiseAttributes); S, T, O, I and P are never set.
enum FileAttribute : uint32_t {
    AttrReadOnly = 0x0001,
    AttrHidden = 0x0002,
    AttrSystem = 0x0004,
    AttrDirectory = 0x0010,
    AttrArchive = 0x0020,
    AttrNormal = 0x0080,
    AttrTemporary = 0x0100,
    AttrSparse = 0x0200,
    AttrReparsePoint = 0x0400,
    AttrCompressed = 0x0800,
    AttrOffline = 0x1000,
    AttrNotIndexed = 0x2000,
    AttrEncrypted = 0x4000,
};

// A file time in UTC: whole seconds since 1970-01-01 and the nanoseconds within that second.
struct FileTime {
    int64_t Seconds = 0;
    int32_t Nanoseconds = 0;
};

// One file-system entry as a single statx call reports it, never following a symbolic link.
// Plain values only, so a walk over a million entries allocates nothing per entry but the name.
struct FindData {
    QString Name;             // the last path component
    uint32_t Attributes = 0;  // synthesised attribute word, 0 when the entry could not be read
    int64_t Size = 0;         // bytes of a regular file; 0 for folders, links and special files
    FileTime LastWriteTime;
    FileTime LastAccessTime;
    FileTime CreationTime;  // the birth time, or LastWriteTime where the file system keeps none
    bool HasBirthTime = false;
    uint32_t Mode = 0;  // st_mode: type and permission bits
    uint32_t Uid = 0;
    uint32_t Nlink = 0;
    uint64_t Ino = 0;
    uint64_t Dev = 0;  // the entry's own device: with Ino the identity of the file

    bool IsDirectory() const;
    bool IsRegularFile() const;
    bool IsSymlink() const;
    // FIFOs, sockets and device files: never opened, never listed by the walk.
    bool IsSpecial() const;
};

// The attribute word of an entry: R = owner write bit clear or immutable, H = name starts with ".",
// directory bit, A = regular file, L = symbolic link or mount root, C/E from statx; 0x80 when no
// other bit applies, so 0 always means "could not be read".
uint32_t SynthesiseAttributes(uint32_t mode, QStringView name, uint64_t statxAttributes, bool isMountRoot);

// Fills everything but the name from one statx of `name` relative to dirFd (AT_FDCWD for a path);
// the last component of `name` decides the hidden bit.
// parentDev is the device of the listed folder (0 when unknown); an entry on another device is a
// mount root. False, with the errno in LastOsError, when the call fails.
bool StatEntry(int dirFd, const char* name, uint64_t parentDev, FindData& data);

// The record of one path (name = its last component); false with LastOsError on failure.
bool FindDataOfPath(const QString& path, FindData& data);
