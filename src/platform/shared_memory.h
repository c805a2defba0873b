#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace ordax {

// A named POSIX shared-memory block ("/NAME"), mapped whole. The creator makes
// it (mode 0600) and removes its name when it closes it; readers open it by
// name read-only. A removed block lives on for those that still have it
// mapped, so a reader learns from StillNamed when to open the name again.
class SharedMemory {
 public:
  // What Create does when a block of the name exists already.
  enum class Existing {
    // Creation fails.
    Refuse,
    // A block that no process has open or mapped is what a run that died left
    // behind (a POSIX block outlives its processes): it is removed and created
    // anew. One that a process holds makes creation fail.
    ReplaceUnheld,
    // The caller knows that no other creator runs (it holds the single-instance
    // lock): the block is a leftover whoever holds it, and is created anew.
    // Readers of the old one keep their mapping and find it renamed away.
    Replace,
  };
  enum class OpenResult { Ok, Missing, Failed };

  SharedMemory() = default;
  ~SharedMemory() { Close(); }
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  // The mapping and the duty to remove the name go along; `other` is closed.
  SharedMemory(SharedMemory&& other) noexcept { *this = std::move(other); }
  SharedMemory& operator=(SharedMemory&& other) noexcept;

  // Creates the block `name` of `size` zero bytes and maps it for reading and
  // writing. False with "name: reason" in `error`, and nothing left behind. A
  // block of the name that belongs to another user is never replaced, whatever
  // `existing` says: creation fails, and Foreign tells so.
  bool Create(const std::string& name, std::size_t size, Existing existing, std::string& error);
  // The last Create failed on a block of another user's.
  bool Foreign() const { return foreign_; }
  // Opens an existing block read-only and maps all of it; one smaller than
  // `minSize` is Failed. Missing (no such block) comes without an error text.
  OpenResult OpenReadOnly(const std::string& name, std::size_t minSize, std::string& error);
  // Unmaps and closes. The creator removes the block's name, unless it has
  // been removed already (another creator may have the name by now).
  void Close();

  bool IsOpen() const { return data_ != nullptr; }
  unsigned char* Data() { return data_; }
  const unsigned char* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // False once the name no longer leads to this block: it was removed, and a
  // block of that name, if any, is another one.
  bool StillNamed() const;

 private:
  std::string name_;
  int fd_ = -1;
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
  bool creator_ = false;
  bool foreign_ = false;
};

}  // namespace ordax
