/*
 * Plays the command side of an MTK receiver. Receive gathers bytes into lines, Command checks and
 * logs each frame, and Obey applies the settings to config_. Answers wait in replies_ with a due
 * time until TakeReplies hands them out, so the caller must keep asking with the current time.
 */
#include "mtk_receiver.h"

#include <cstdlib>

#include "sentence_writer.h"

namespace ordax::gpssim {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The fields after the command code, e.g. "200,0,0,0,0" of "PMTK300,200,0,0,0,0".
std::vector<std::string_view> Fields(std::string_view body) {
  std::vector<std::string_view> out;
  std::size_t comma = body.find(',');
  while (comma != std::string_view::npos) {
    const std::size_t next = body.find(',', comma + 1);
    // An empty field is kept, so positions stay right: "PMTK314,,1" gives "" and "1".
    out.push_back(body.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
    comma = next;
  }
  return out;
}

int ToInt(std::string_view text) {
  // A string_view need not end in a null character, which atoi requires, so the text is copied
  // first. Text without a leading number gives 0.
  return std::atoi(std::string(text).c_str());
}

}  // namespace

void ReceiverConfig::Reset(Personality personality) {
  fixIntervalMs = 1000;
  glonass = false;
  rates.fill(0);
  rates[kRmc] = rates[kGga] = rates[kGsa] = rates[kGsv] = 1;
  if (personality != Personality::Sirf) rates[kVtg] = 1;
  if (personality == Personality::Ublox) rates[kGll] = 1;
}

int ReceiverConfig::IndexOf(std::string_view type) {
  // The position in this table is the index into rates and also the field position in command 314,
  // so the order must not change. Empty names mark places without a type.
  static constexpr std::string_view kTypes[kCount] = {
      "GLL", "RMC", "VTG", "GGA", "GSA", "GSV", "GRS", "GST", "",    "",
      "",    "",    "",    "",    "",    "",    "",    "ZDA", "MCHN"};
  for (int k = 0; k < kCount; ++k) {
    if (!kTypes[k].empty() && kTypes[k] == type) return k;
  }
  return -1;
}

void MtkReceiver::Reset() {
  config_.Reset(options_.receiver);
  line_.clear();
  replies_.clear();
}

void MtkReceiver::Receive(const char* bytes, std::size_t count, int64_t nowMs) {
  for (std::size_t k = 0; k < count; ++k) {
    const char c = bytes[k];
    // A new dollar sign drops an unfinished line, so the receiver finds its place again after a
    // broken frame.
    if (c == '$') line_.clear();
    // The line is kept between calls because a command may arrive in pieces. Past 4096 bytes the
    // rest is dropped, but the newline still ends the line.
    if (line_.size() < 4096) line_.push_back(c);
    if (c == '\n') {
      if (!line_.empty() && line_[0] == '$') Command(line_, nowMs);
      line_.clear();
    }
  }
}

void MtkReceiver::Command(const std::string& frame, int64_t nowMs) {
  // $body*hh\r\n
  const std::size_t star = frame.rfind('*');
  // Both checksum digits must lie within the frame before they are read below.
  bool good = star != std::string::npos && star + 3 <= frame.size();
  int code = -1;
  std::string_view body;
  if (good) {
    body = std::string_view(frame).substr(1, star - 1);
    const int hi = HexValue(frame[star + 1]);
    const int lo = HexValue(frame[star + 2]);
    // The digits 2 and E give 2 << 4 | 14 = 46, compared with the checksum of the body.
    good = hi >= 0 && lo >= 0 && (hi << 4 | lo) == Checksum(body);
  }
  // Logged before the filters below, so damaged frames and those for other personalities appear in
  // the log too.
  log_.Write(nowMs, good ? "rx" : "rx-bad", frame);
  if (options_.receiver != Personality::Mtk) return;
  if (!good || body.substr(0, 4) != "PMTK" || body.size() < 7) return;
  code = ToInt(body.substr(4, 3));

  const int64_t due = nowMs + options_.ackDelayMs;
  if (code == 605) {
    if (options_.silent) return;
    // Both replies get the same due time; queued first, the long line also comes out first.
    if (options_.longLine) replies_.push_back({due, {}, true});
    replies_.push_back({due, kReleaseBody, false});
    return;
  }
  // With nack set the command is refused with flag 2 and changes nothing. Otherwise the flag is 3,
  // even for a code Obey ignores.
  if (!options_.nack) Obey(body, code);
  const int flag = options_.nack ? 2 : 3;
  replies_.push_back({due, "PMTK001," + std::to_string(code) + "," + std::to_string(flag), false});
}

void MtkReceiver::Obey(std::string_view body, int code) {
  const std::vector<std::string_view> f = Fields(body);
  if (code == 353 && f.size() >= 2) {
    // GPS, GLONASS, ...: with GLONASS on, fixes are GNSS fixes.
    config_.glonass = f[1] == "1";
  } else if ((code == 300 || code == 220) && !f.empty()) {
    const int interval = ToInt(f[0]);
    // An interval outside 100 to 10000 ms leaves the old one in force.
    if (interval >= 100 && interval <= 10000) config_.fixIntervalMs = interval;
  } else if (code == 314 && !f.empty()) {
    if (f[0] == "-1") {
      // Reset would also restore the interval and GLONASS, but -1 is about the sentence rates, so
      // both are saved and put back.
      const int interval = config_.fixIntervalMs;
      const bool glonass = config_.glonass;
      config_.Reset(options_.receiver);
      config_.fixIntervalMs = interval;
      config_.glonass = glonass;
      return;
    }
    for (std::size_t k = 0; k < f.size() && k < config_.rates.size(); ++k) {
      const int rate = ToInt(f[k]);
      // Rates outside 0 to 5 switch the sentence off; types beyond the last field sent keep their
      // rate.
      config_.rates[k] = rate >= 0 && rate <= 5 ? rate : 0;
    }
  }
}

std::vector<MtkReceiver::Reply> MtkReceiver::TakeReplies(int64_t nowMs) {
  std::vector<Reply> due;
  // Looking at the front is enough while due times rise in queue order, which holds with a fixed
  // delay and a clock that does not go back.
  while (!replies_.empty() && replies_.front().dueMs <= nowMs) {
    due.push_back(std::move(replies_.front()));
    replies_.pop_front();
  }
  return due;
}

}  // namespace ordax::gpssim
