#pragma once

// File systems of the kernel whose entries are no files of a user (process and device tables,
// control groups, tracing, security and firmware variables); some never end when read, and their
// files all show size 0. Told by the file-system type the kernel reports, so that they are known
// wherever they are mounted and however a folder on them is reached.
namespace SystemFileSystems {

// True when the open folder (or file) `fd` lies on such a file system; false also when it cannot be asked.
bool IsOnSystemFileSystem(int fd);

}  // namespace SystemFileSystems
