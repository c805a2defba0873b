/*
 * Keeps the log as a deque of lines that writers extend at the front and readers copy out whole,
 * so no reference to the lines leaves the lock. Each change also advances a generation number, by
 * which a reader can tell whether its copy is out of date.
 */
#include "record/event_log.h"

#include "engine/map_link.h"

namespace ordax {

void EventLog::LogEvent(std::string_view tag, std::string_view text, std::string_view note,
                        std::string_view label, Extended lat, Extended lon) {
  std::string link;
  // Built before locking: the base URL is constant, and other threads need not wait for the text
  // work.
  if (lat != 0 && lon != 0) AppendMapLink(link, mapBaseUrl_, lat, lon, label);
  std::lock_guard<std::mutex> guard(lock_);
  // Each insertion goes to the very top, so the entry reads tag first.
  if (!link.empty()) lines_.push_front(std::move(link));
  if (!note.empty()) lines_.emplace_front(note);
  if (!text.empty()) lines_.emplace_front(text);
  // Pushed last to stand first: tag A, text B and note C read A, B, C from the top.
  if (!tag.empty()) lines_.emplace_front(tag);
  ++generation_;
}

std::vector<std::string> EventLog::Lines() const {
  std::lock_guard<std::mutex> guard(lock_);
  return {lines_.begin(), lines_.end()};
}

std::vector<std::string> EventLog::Lines(std::uint64_t& generation) const {
  std::lock_guard<std::mutex> guard(lock_);
  // Read under the same lock as the lines; otherwise an entry arriving in between could pair old
  // lines with the new number and go unnoticed.
  generation = generation_;
  return {lines_.begin(), lines_.end()};
}

void EventLog::SetLines(const std::vector<std::string>& lines) {
  std::lock_guard<std::mutex> guard(lock_);
  lines_.assign(lines.begin(), lines.end());
  ++generation_;
}

bool EventLog::TakeOverEdits(const std::vector<std::string>& edited) {
  std::lock_guard<std::mutex> guard(lock_);
  if (edited.size() < lines_.size()) return false;
  lines_.assign(edited.begin(), edited.end());
  ++generation_;
  return true;
}

std::size_t EventLog::Size() const {
  std::lock_guard<std::mutex> guard(lock_);
  return lines_.size();
}

std::uint64_t EventLog::Generation() const {
  std::lock_guard<std::mutex> guard(lock_);
  return generation_;
}

}  // namespace ordax
