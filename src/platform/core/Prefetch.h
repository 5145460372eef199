// A hint that asks the processor to bring memory in ahead of a loop reaching it; it changes no result.
#pragma once

#include <cstddef>

namespace platform {

/// How many items ahead a loop over objects scattered on the heap asks for the next ones: far enough
/// that each arrives before the loop does, near enough that it is still there when used.
inline constexpr std::size_t PREFETCH_AHEAD = 8;
/// Bytes a prefetch brings in at once.
inline constexpr std::size_t CACHE_LINE = 64;

/// Starts loading the cache line at `address` for reading; a no-op where the compiler offers no hint.
inline void PrefetchForRead(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

}  // namespace platform
