/*
 * Checks which lines of text may open as a link, using an opener that records the URL instead of
 * opening it. A log line must pass the prefix rule before it reaches the edit field and the
 * opener; the current position link only has to be non-empty.
 */
#include "session/link_buttons.h"

#include <gtest/gtest.h>

#include <vector>

namespace ordax {
namespace {

class OpenedUrls final : public UrlOpener {
 public:
  void OpenUrl(const std::string& url) override { Urls.push_back(url); }
  std::vector<std::string> Urls;
};

// The prefix must be complete, in lower case and at the very start, so a leading blank is enough
// to refuse a line.
TEST(MapLinkRule, OnlyHttpAndHttpsLinesOpen) {
  struct Case {
    const char* line;
    bool opens;
  } cases[] = {
      {"https://maps.example/maps?q=35.5000000,136.2500000+(MARK 1)&hl=ja", true},
      {"http://maps.example/x", true},
      {"<<SS FIN>>", false},
      {"", false},
      {" https://maps.example/x", false},
      {"httpfoo", false},
      {"http:evil", false},
      {"HTTPS://maps.example/x", false},
      {"file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    OpenedUrls opener;
    // The old text shows whether a refused line has touched the field.
    std::string editUrl = "previous";
    EXPECT_EQ(ButtonURLClick(c.line, editUrl, opener), c.opens) << c.line;
    EXPECT_EQ(editUrl, c.opens ? c.line : "previous");
    EXPECT_EQ(opener.Urls, c.opens ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

TEST(MapLinkRule, CurrentPositionOpensOnlyOnceThereIsALink) {
  OpenedUrls opener;
  EXPECT_FALSE(SpeedButtonCurPosClick("", opener));
  EXPECT_TRUE(SpeedButtonCurPosClick("https://m/maps?q=1,2", opener));
  EXPECT_EQ(opener.Urls, std::vector<std::string>{"https://m/maps?q=1,2"});
}

}  // namespace
}  // namespace ordax
