#pragma once

#include <cstddef>

namespace wq {

// Hints that memory is about to be used, so that the processor fetches it while other work goes
// on. Only hints: where the compiler has no such built-in, they do nothing.

inline void prefetchForReading(const void* address)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

inline void prefetchForWriting(const void* address, std::size_t size)
{
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::size_t kCacheLine = 64;
    const char* const start = static_cast<const char*>(address);
    for (std::size_t at = 0; at < size; at += kCacheLine)
        __builtin_prefetch(start + at, 1, 3);
#else
    (void)address;
    (void)size;
#endif
}

} // namespace wq
