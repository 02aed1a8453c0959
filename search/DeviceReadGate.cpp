#include "search/DeviceReadGate.h"

#include "search/WorkerPool.h"

#include <functional>
#include <utility>

namespace {

// A worker waits for the disk; the thread that keeps the window live must not, and reads beside.
void Take(std::mutex* reader, std::unique_lock<std::mutex>& lock)
{
    if (!reader)
        return;
    lock = WorkerPool::OnWorker() ? std::unique_lock(*reader) : std::unique_lock(*reader, std::try_to_lock);
}

}  // namespace

DeviceReadGate::Device* DeviceReadGate::Device::Find(Device* list, uint64_t number)
{
    while (list && list->Number != number)
        list = list->Next;
    return list;
}

DeviceReadGate::DeviceReadGate(BlockDevices devices) : m_blockDevices(std::move(devices)) {}

DeviceReadGate::~DeviceReadGate() = default;

DeviceReadGate::Hold::Hold(DeviceReadGate& gate, uint64_t device1, uint64_t device2)
{
    std::mutex* first = gate.readerOf(device1);
    std::mutex* second = gate.readerOf(device2);
    // Two partitions of one disk share its reader; two disks are taken in the order of their readers.
    if (second == first)
        second = nullptr;
    else if (std::less<std::mutex*>()(second, first))
        std::swap(first, second);
    Take(first, m_first);
    Take(second, m_second);
}

std::mutex* DeviceReadGate::readerOf(uint64_t device)
{
    std::atomic<Device*>& bucket = m_buckets[(device * 0x9E3779B97F4A7C15ULL) >> (64 - BucketBits)];
    Device* known = Device::Find(bucket.load(std::memory_order_acquire), device);
    return (known ? *known : learn(device, bucket)).Reader;
}

// A device seen for the first time, perhaps by several workers at once: one looks its disk up, and
// publishes it whole, so that readers of its bucket never see it half made.
DeviceReadGate::Device& DeviceReadGate::learn(uint64_t device, std::atomic<Device*>& bucket)
{
    const std::lock_guard lock(m_learning);
    Device* const head = bucket.load(std::memory_order_relaxed);
    if (Device* known = Device::Find(head, device))
        return *known;
    std::mutex* reader = nullptr;
    if (const std::optional<uint64_t> disk = m_blockDevices.RotationalDiskOf(device)) {
        std::mutex*& diskReader = m_diskReaders[*disk];
        if (!diskReader)
            diskReader = &m_readers.emplace_back();
        reader = diskReader;
    }
    Device& learnt = m_devices.emplace_back(Device{device, reader, head});
    bucket.store(&learnt, std::memory_order_release);
    return learnt;
}
