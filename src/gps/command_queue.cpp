/*
 * Holds commands first in, first out behind one mutex; a queue that does not exist reads as empty,
 * and only Exists tells the two apart.
 */
#include "gps/command_queue.h"

namespace ordax {

void CommandQueue::Create() {
  std::lock_guard<std::mutex> guard(lock_);
  bodies_.emplace();
}

void CommandQueue::Discard() {
  std::lock_guard<std::mutex> guard(lock_);
  bodies_.reset();
}

bool CommandQueue::Exists() const {
  std::lock_guard<std::mutex> guard(lock_);
  return bodies_.has_value();
}

void CommandQueue::Append(std::string body) {
  std::lock_guard<std::mutex> guard(lock_);
  if (bodies_) bodies_->push_back(std::move(body));
}

bool CommandQueue::SendHead(const Sender& send) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!bodies_ || bodies_->empty()) return false;
  // Moved out first, since pop_front destroys the string.
  const std::string body = std::move(bodies_->front());
  bodies_->pop_front();
  // Runs under the lock, so the sender must not call this queue: std::mutex is not recursive.
  send(body);
  return true;
}

bool CommandQueue::Empty() const {
  std::lock_guard<std::mutex> guard(lock_);
  return !bodies_ || bodies_->empty();
}

std::size_t CommandQueue::Size() const {
  std::lock_guard<std::mutex> guard(lock_);
  return bodies_ ? bodies_->size() : 0;
}

}  // namespace ordax
