/*
 * Checks, from a table of inputs and results, that PlainText removes rich text tags and leaves
 * other text in angle brackets alone.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"

TEST(PlainText, DropsTheRichTextTagsAndKeepsEveryOtherAngleBracket) {
  struct Case {
    const char* rich;
    const char* plain;
  } cases[] = {
      {"<color=green><b>SUCCESS:</b></color> Showing banner ad <color=blue>X</color> at scene index 0",
       "SUCCESS: Showing banner ad X at scene index 0"},
      {"<color=red><b>ERROR:</b></color> Scene/Placeholder not found! <color=blue>",
       "ERROR: Scene/Placeholder not found! "},
      {"<color=#FF8000>warm</color> <i>and</i> <size=40>big</size>", "warm and big"},
      {"a < b and b > a", "a < b and b > a"},
      {"<color=>empty</color>", "<color=>empty"},
      {"<color=red no end", "<color=red no end"},
      {"{\"html\": \"<div>x</div>\"}", "{\"html\": \"<div>x</div>\"}"},
      {"<bold> <b", "<bold> <b"},
      {"", ""},
  };
  // Tags are judged one at a time, not in pairs: an opening color tag goes even when nothing
  // closes it, and in "<color=>empty</color>" the closing tag goes while the opening one, which
  // has no value, stays.
  for (const Case& c : cases) EXPECT_EQ(PlainText(c.rich), c.plain) << c.rich;
}
