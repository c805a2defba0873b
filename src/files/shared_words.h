#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace ordax {

// Word access to memory that another process (or thread) reads or writes at the
// same time, as the shared-memory track is. Each word goes through a lock-free
// atomic, so neither side ever sees a word half old and half new, and the
// compiler neither tears nor reorders the accesses beyond what the caller's
// orderings allow. The bytes keep their order in memory: a word is copied to
// and from bytes, never built by arithmetic.
//
// Loads from a read-only mapping need the const_cast: an atomic load of a word
// is a plain load and never writes the memory.
static_assert(std::atomic_ref<uint64_t>::is_always_lock_free);
static_assert(std::atomic_ref<int32_t>::is_always_lock_free);

inline void StoreWord(unsigned char* at, const unsigned char* bytes, std::memory_order order) {
  uint64_t w = 0;
  std::memcpy(&w, bytes, sizeof w);
  std::atomic_ref<uint64_t>(*reinterpret_cast<uint64_t*>(at)).store(w, order);
}

inline void LoadWord(const unsigned char* at, unsigned char* bytes, std::memory_order order) {
  const uint64_t w =
      std::atomic_ref<uint64_t>(*const_cast<uint64_t*>(reinterpret_cast<const uint64_t*>(at)))
          .load(order);
  std::memcpy(bytes, &w, sizeof w);
}

// A little-endian 32-bit field, stored and loaded as one atomic.
inline void StoreInt32Le(unsigned char* at, int32_t v, std::memory_order order) {
  unsigned char bytes[4];
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
  int32_t w = 0;
  std::memcpy(&w, bytes, sizeof w);
  std::atomic_ref<int32_t>(*reinterpret_cast<int32_t*>(at)).store(w, order);
}

inline int32_t LoadInt32Le(const unsigned char* at, std::memory_order order) {
  const int32_t w =
      std::atomic_ref<int32_t>(*const_cast<int32_t*>(reinterpret_cast<const int32_t*>(at)))
          .load(order);
  unsigned char bytes[4];
  std::memcpy(bytes, &w, sizeof w);
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | bytes[i];
  return static_cast<int32_t>(u);
}

}  // namespace ordax
