#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ordax {

// TxQueue: the command bodies waiting to be sent, oldest first. It exists only while the
// port is open. The main thread appends; the transmit thread and the reply parser
// take the head and send it, and taking and sending happen under one lock, so two
// senders can never interleave or reorder commands.
class CommandQueue {
 public:
  using Sender = std::function<bool(std::string_view body)>;

  // The port opened: an empty queue.
  void Create();
  // The port closed: the queue and whatever it held are gone.
  void Discard();
  bool Exists() const;

  // Ignored while no queue exists.
  void Append(std::string body);
  // Removes the head and sends it; false, sending nothing, when the queue is empty.
  bool SendHead(const Sender& send);

  bool Empty() const;
  std::size_t Size() const;

 private:
  mutable std::mutex lock_;
  std::optional<std::deque<std::string>> bodies_;
};

}  // namespace ordax
