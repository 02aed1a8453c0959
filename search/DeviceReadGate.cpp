#include "search/DeviceReadGate.h"

#include "search/WorkerPool.h"

#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {

// A worker waits for the disk; the thread that keeps the window live must not, and reads beside.
void Take(std::mutex* reader, std::unique_lock<std::mutex>& lock)
{
    if (!reader)
        return;
    lock = WorkerPool::OnWorker() ? std::unique_lock(*reader) : std::unique_lock(*reader, std::try_to_lock);
}

// The blocks this thread has had read from disks so far, page-cache hits not counted.
int64_t BlocksReadByThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_inblock;
}

}  // namespace

DeviceReadGate::Device* DeviceReadGate::Device::Find(Device* list, uint64_t number)
{
    while (list && list->Number != number)
        list = list->Next;
    return list;
}

DeviceReadGate::DeviceReadGate(BlockDevices devices)
    : m_blockDevices(std::move(devices)), m_threadReadsCounted(access("/proc/thread-self/io", F_OK) == 0)
{
}

DeviceReadGate::~DeviceReadGate() = default;

DeviceReadGate::Hold::Hold(Disk* first, Disk* second)
{
    // Two partitions of one disk share it; two disks are taken in the order of their addresses.
    if (second == first)
        second = nullptr;
    else if (std::less<Disk*>()(second, first))
        std::swap(first, second);
    Take(first ? &first->Reader : nullptr, m_first);
    Take(second ? &second->Reader : nullptr, m_second);
}

DeviceReadGate::ListingHold::ListingHold(DeviceReadGate& gate, uint64_t device1, uint64_t device2)
    : m_disk1(gate.diskOf(device1)),
      m_disk2(gate.diskOf(device2)),
      m_hold(gate.takingTurns(m_disk1), gate.takingTurns(m_disk2)),
      m_blocksReadBefore(m_disk1 || m_disk2 ? BlocksReadByThisThread() : 0)
{
}

DeviceReadGate::ListingHold::~ListingHold()
{
    if (!m_disk1 && !m_disk2)
        return;
    // Which of two disks the blocks came from is not told: both take turns again.
    const bool readDisk = BlocksReadByThisThread() != m_blocksReadBefore;
    // Two partitions of one disk are one listing of it.
    for (Disk* disk : {m_disk1, m_disk2 == m_disk1 ? nullptr : m_disk2}) {
        if (!disk)
            continue;
        if (readDisk)
            disk->CachedListings.store(0, std::memory_order_relaxed);
        else if (disk->CachedListings.load(std::memory_order_relaxed) < ListingsFromCaches)
            disk->CachedListings.fetch_add(1, std::memory_order_relaxed);
    }
}

DeviceReadGate::Disk* DeviceReadGate::takingTurns(Disk* disk) const
{
    const bool fromCaches = m_threadReadsCounted && disk
        && disk->CachedListings.load(std::memory_order_relaxed) >= ListingsFromCaches;
    return fromCaches ? nullptr : disk;
}

DeviceReadGate::Disk* DeviceReadGate::diskOf(uint64_t device)
{
    std::atomic<Device*>& bucket = m_buckets[(device * 0x9E3779B97F4A7C15ULL) >> (64 - BucketBits)];
    Device* known = Device::Find(bucket.load(std::memory_order_acquire), device);
    return (known ? *known : learn(device, bucket)).SpinningDisk;
}

// A device seen for the first time, perhaps by several workers at once: one looks its disk up, and
// publishes it whole, so that readers of its bucket never see it half made.
DeviceReadGate::Device& DeviceReadGate::learn(uint64_t device, std::atomic<Device*>& bucket)
{
    const std::lock_guard lock(m_learning);
    Device* const head = bucket.load(std::memory_order_relaxed);
    if (Device* known = Device::Find(head, device))
        return *known;
    Disk* spinningDisk = nullptr;
    if (const std::optional<uint64_t> number = m_blockDevices.RotationalDiskOf(device)) {
        Disk*& disk = m_disksByNumber[*number];
        if (!disk)
            disk = &m_disks.emplace_back();
        spinningDisk = disk;
    }
    Device& learnt = m_devices.emplace_back(Device{device, spinningDisk, head});
    bucket.store(&learnt, std::memory_order_release);
    return learnt;
}
