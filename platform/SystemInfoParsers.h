#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Pure readers of the kernel's and the distribution's text files, so they can be tested on fixtures.
namespace SystemInfoParsers {

// The fields of /etc/os-release that the system line uses; quotes and escapes removed.
struct OsRelease {
    QString Name;
    QString PrettyName;
    QString Id;
    QString VersionId;
};
OsRelease ParseOsRelease(const QByteArray& text);

// One processor name per package of /proc/cpuinfo (per "physical id"), in the file's order; a block
// without a package id counts as package 0. Empty when no block names its processor.
QStringList ParseCpuInfo(const QByteArray& text);

// A "Name: value kB" field of /proc/meminfo or /proc/self/status in bytes; -1 when it is missing.
int64_t ProcKilobyteField(const QByteArray& text, const QByteArray& name);

}  // namespace SystemInfoParsers
