#pragma once

#include "platform/BlockDevices.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>

// Lets the workers of the run's pools read a spinning disk one at a time, so that its head does not
// seek to and fro between their folders and files; every other device, and what the caches answer,
// they read all at once. A device's disk is looked up once, when a task first names the device; later
// holds find it without a lock. The gate must outlive the pools whose tasks hold it.
class DeviceReadGate {
    struct Disk;

public:
    explicit DeviceReadGate(BlockDevices devices = BlockDevices());
    ~DeviceReadGate();
    DeviceReadGate(const DeviceReadGate&) = delete;
    DeviceReadGate& operator=(const DeviceReadGate&) = delete;

    // True when the device lies on a spinning disk, read by one worker at a time.
    bool Spins(uint64_t device) { return diskOf(device) != nullptr; }

    class ListingHold;

    // Held by a task for as long as it reads one or two devices (a comparison of two files). On a
    // pool's worker it waits, asleep, while another holds a spinning disk it names; two disks are
    // always taken in one order, so two holds never wait for each other. Any other thread (the one
    // that hands out the work and keeps the window live, doing a task no worker has begun) never
    // waits: it takes a free disk, else reads beside its holder. A waiter gets the disk when the
    // holder's task ends, and every task ends soon after a cancel. A thread takes one hold at a time.
    class Hold {
    public:
        Hold(DeviceReadGate& gate, uint64_t device) : Hold(gate, device, device) {}
        Hold(DeviceReadGate& gate, uint64_t device1, uint64_t device2)
            : Hold(gate.diskOf(device1), gate.diskOf(device2))
        {
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        friend class ListingHold;
        Hold(Disk* first, Disk* second);

        std::unique_lock<std::mutex> m_first;
        std::unique_lock<std::mutex> m_second;
    };

    // Held by a task while it opens and lists a folder, as a Hold. A listing cannot first ask the
    // caches, as a read does; so once a disk's last ListingsFromCaches listings read nothing from it,
    // its listings go beside each other, until one reads from the disk again and they take turns.
    class ListingHold {
    public:
        ListingHold(DeviceReadGate& gate, uint64_t device1, uint64_t device2);
        ~ListingHold();
        ListingHold(const ListingHold&) = delete;
        ListingHold& operator=(const ListingHold&) = delete;

    private:
        Disk* m_disk1;
        Disk* m_disk2;
        Hold m_hold;
        int64_t m_blocksReadBefore;
    };
    static constexpr int ListingsFromCaches = 8;

private:
    // A spinning disk: its one reader at a time, and how many listings in a row its caches answered.
    struct Disk {
        std::mutex Reader;
        std::atomic<int> CachedListings{0};
    };
    struct Device {
        uint64_t Number = 0;
        Disk* SpinningDisk = nullptr;  // null: the device may have any number of readers
        Device* Next = nullptr;        // in its bucket

        static Device* Find(Device* list, uint64_t number);
    };
    static constexpr int BucketBits = 6;

    Disk* diskOf(uint64_t device);
    Disk* takingTurns(Disk* disk) const;  // the disk, while its listings take turns
    Device& learn(uint64_t device, std::atomic<Device*>& bucket);

    const BlockDevices m_blockDevices;
    // The kernel counts each thread's reads from disks; without the count every listing takes turns.
    const bool m_threadReadsCounted;
    // Each bucket lists the devices learnt, newest first; a device never leaves it, nor changes.
    std::array<std::atomic<Device*>, size_t{1} << BucketBits> m_buckets{};
    std::mutex m_learning;  // keeps the writers of the lists and the tables below apart
    std::deque<Device> m_devices;
    std::deque<Disk> m_disks;
    std::unordered_map<uint64_t, Disk*> m_disksByNumber;  // by the whole disk's number
};
