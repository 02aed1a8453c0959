#pragma once

#include <QTemporaryDir>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

// A sysfs tree of block devices in a temporary folder, laid out as the kernel's: the device tree
// holds each disk with its queue and its partitions inside it, and dev/block/MAJOR:MINOR links there.
class FakeSysfs {
public:
    FakeSysfs() { std::filesystem::create_directories(path("dev/block")); }

    std::string Root() const { return m_folder.path().toStdString(); }

    // A whole disk, with the text of its queue's rotational file.
    void AddDisk(const std::string& name, const std::string& number, const std::string& rotational)
    {
        const std::filesystem::path disk = path("devices/block/" + name);
        std::filesystem::create_directories(disk / "queue");
        write(disk / "queue/rotational", rotational);
        write(disk / "dev", number + "\n");
        link(number, "../../devices/block/" + name);
    }

    // A partition inside a disk added before; it has no queue of its own.
    void AddPartition(const std::string& disk, const std::string& name, const std::string& number)
    {
        const std::filesystem::path partition = path("devices/block/" + disk + "/" + name);
        std::filesystem::create_directories(partition);
        write(partition / "partition", "1\n");
        write(partition / "dev", number + "\n");
        link(number, "../../devices/block/" + disk + "/" + name);
    }

private:
    std::filesystem::path path(const std::string& relative) const { return std::filesystem::path(Root()) / relative; }
    void link(const std::string& number, const std::string& target) const
    {
        std::filesystem::create_directory_symlink(target, path("dev/block/" + number));
    }
    static void write(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream(file) << text;
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
    }

    QTemporaryDir m_folder;
};
