#include "platform/BlockDevices.h"

#include <charconv>
#include <fcntl.h>
#include <string_view>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// The first line of a small sysfs file, or nothing when it cannot be read.
std::string FirstLine(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    const std::string_view text(buffer, got > 0 ? static_cast<size_t>(got) : 0);
    return std::string(text.substr(0, text.find('\n')));
}

// A device number as sysfs writes it, "major:minor".
std::optional<uint64_t> ParseDeviceNumber(std::string_view text)
{
    unsigned int majorNumber = 0;
    unsigned int minorNumber = 0;
    const char* end = text.data() + text.size();
    auto [afterMajor, majorError] = std::from_chars(text.data(), end, majorNumber);
    if (majorError != std::errc() || afterMajor == end || *afterMajor != ':')
        return std::nullopt;
    auto [afterMinor, minorError] = std::from_chars(afterMajor + 1, end, minorNumber);
    if (minorError != std::errc() || afterMinor != end)
        return std::nullopt;
    return makedev(majorNumber, minorNumber);
}

}  // namespace

BlockDevices::BlockDevices(std::string sysfsRoot) : m_sysfsRoot(std::move(sysfsRoot)) {}

std::optional<uint64_t> BlockDevices::RotationalDiskOf(uint64_t device) const
{
    // The entry is a link into the device tree, where a partition lies inside its disk's folder.
    const std::string entry =
        m_sysfsRoot + "/dev/block/" + std::to_string(major(device)) + ':' + std::to_string(minor(device));
    const bool partition = access((entry + "/partition").c_str(), F_OK) == 0;
    const std::string disk = partition ? entry + "/.." : entry;
    if (FirstLine(disk + "/queue/rotational") != "1")
        return std::nullopt;
    return partition ? ParseDeviceNumber(FirstLine(disk + "/dev")).value_or(device) : device;
}
