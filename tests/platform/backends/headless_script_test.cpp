// The script parser of the headless backend: blank lines of every kind, CR LF line ends, and numbers
// that no frame counter or float can hold.
#include <gtest/gtest.h>

#include "platform/backends/headless.h"

namespace {

TEST(HeadlessScript, AnyCLocaleSpaceIsBlankAndLinesMayEndInCrLf) {
  const std::string text =
      "wait 1\r\n \r\r\n\v\n\f\n\r\n\t\v\f \r\n  # a note\r\npress \tCanvas/Quad (1)\v\r\ndrag\t1 2\v3 4\r\nquit";
  ScriptError err{};
  const auto steps = HeadlessScript::Parse(text, &err);
  ASSERT_TRUE(steps) << err.line << ": " << err.message;
  ASSERT_EQ(steps->size(), 4u);
  EXPECT_EQ((*steps)[0].kind, ScriptStep::Kind::Wait);
  // The path keeps the space inside it, while the tab before it and the vertical tab and CR after
  // it are stripped.
  EXPECT_EQ((*steps)[1].text, "Canvas/Quad (1)");
  EXPECT_EQ((*steps)[1].line, 8);
  EXPECT_EQ((*steps)[2].kind, ScriptStep::Kind::Drag);
  EXPECT_FLOAT_EQ((*steps)[2].y2, 4.0f);
  EXPECT_EQ((*steps)[3].kind, ScriptStep::Kind::Quit);
}

// The bound on coordinates is tighter than the type's own: -3e38 would still fit in a float, yet
// it is refused.
TEST(HeadlessScript, NumbersBeyondTheirRangeAreErrorsOfTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"wait 1e300", "more than 86400 seconds"},
      {"wait 86401", "more than 86400 seconds"},
      {"wait-scene MainMenu 1e300", "more than 86400 seconds"},
      {"drag 1 2 3 4 1e9", "more than 86400 seconds"},
      {"down 1e300 5", "1e300 is out of range"},
      {"drag 0 0 -3e38 0", "-3e38 is out of range"},
      {"wait nan", "'wait' takes one number"},
      {"\v\fpress \v\r", "'press' takes an object path"},
  };
  for (const Case& c : cases) {
    ScriptError err{};
    EXPECT_FALSE(HeadlessScript::Parse(std::string("# first\n") + c.text, &err)) << c.text;
    EXPECT_EQ(err.line, 2) << c.text;
    EXPECT_NE(err.message.find(c.message), std::string::npos) << c.text << ": " << err.message;
  }
  ScriptError err{};
  // The limit itself is allowed: 86400 parses, where 86401 above does not.
  EXPECT_TRUE(HeadlessScript::Parse("wait 86400\ndown -1000000 1000000\n", &err));
}

}  // namespace
