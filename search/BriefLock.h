#pragma once

#include <mutex>

// Takes a mutex that is held only for a few hundred nanoseconds at a time: a thread that finds it
// taken tries again for a moment before it sleeps, which spares it and the holder a system call
// each (a sleeping waiter is woken through the kernel).
inline std::unique_lock<std::mutex> LockBriefly(std::mutex& mutex)
{
    constexpr int Tries = 64;
    for (int i = 0; i < Tries; ++i) {
        if (mutex.try_lock())
            return std::unique_lock(mutex, std::adopt_lock);
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
    }
    return std::unique_lock(mutex);
}
