// The fruit-drop editor data: a number outside its range is an error naming the file and the member,
// and the built-in values apply; the ends of the ranges build a board that plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "content/fruit_drop_data.h"
#include "fruit_drop/fruit_board_fixture.h"
#include "platform/storage/files.h"
#include "support/temp_dir.h"

namespace {

using content::FruitBoardData;
using content::FruitShopData;
using content::FruitSkinData;

// Checks how the fruit-drop loaders treat edited data, using a temporary copy of the assets so
// that the shipped files stay untouched. SetUp points the asset root at the copy and TearDown
// points it back. Spoil starts from the shipped file each time and overwrites the copy, so changes
// to one file never add up. The tests then load the data or the whole board and read the outcome
// from the values and the log.
class FruitDropDataTest : public FruitBoardTest {
 protected:
  void SetUp() override {
    FruitBoardTest::SetUp();
    shipped_ = Assets::Root();
    std::filesystem::copy(shipped_, copy_.path() + "/assets", std::filesystem::copy_options::recursive);
    Assets::SetRoot(copy_.path() + "/assets");
  }
  void TearDown() override {
    Assets::SetRoot(shipped_);
    FruitBoardTest::TearDown();
  }
  // Rewrites a data file of the copy with a change.
  void Spoil(const std::string& file, const std::function<void(Json&)>& change) {
    const std::string path = Assets::Path("fruit_drop/" + file);
    Json j = JsonText::Parse(Files::ReadAllText(shipped_ + "/fruit_drop/" + file));
    change(j);
    Files::WriteAllTextAtomic(path, JsonText::Indented(j));
  }
  std::string shipped_;
  TempDir copy_;
};

// Each row breaks one file, but all three loaders run, so the count of exactly one error also
// shows that the other two files still load. Some rows break a relation, not a range: left = 2 is
// within -50 to 50 but not below the box's right edge at 1.6.
TEST_F(FruitDropDataTest, ANumberOutOfRangeNamesTheFileAndMemberAndTheBuiltInValuesApply) {
  struct Case {
    const char* file;
    std::function<void(Json&)> change;
    const char* message;
  } cases[] = {
      {"board.json", [](Json& j) { j["fruitCorners"] = 2147483647; }, "Member 'fruitCorners' must be from 3 to 64"},
      {"board.json", [](Json& j) { j["box"]["right"] = 3e38; }, "Member 'right' must be from -50 to 50"},
      {"board.json", [](Json& j) { j["box"]["thickness"] = 0; }, "Member 'thickness' must be from 0.05 to 10"},
      {"board.json", [](Json& j) { j["cloud"]["speed"] = -1; }, "Member 'speed' must be from 0.1 to 1000"},
      {"board.json", [](Json& j) { j["failDuration"] = 1e9; }, "Member 'failDuration' must be from 0 to 600"},
      {"board.json", [](Json& j) { j["maxSpawnId"] = 0; }, "Member 'maxSpawnId' must be from 1 to 64"},
      {"board.json", [](Json& j) { j["box"]["left"] = 2; }, "left < right"},
      {"skins.json", [](Json& j) { j["skins"][0]["fruits"][4]["radius"] = 1e30; },
       "Member 'radius' must be from 0.05 to 10"},
      {"skins.json",
       [](Json& j) {
         auto& f = j["skins"][0]["fruits"];
         // Keeps two fruits, one fewer than the smallest number allowed.
         f = Json::array({f[0], f[1]});
       },
       "needs 3 to 64 fruits"},
      {"board.json", [](Json& j) { j["box"]["rimTop"] = 5; }, "floor < rimTop <= wallTop"},
      {"shop.json", [](Json& j) { j["coinBundles"][1] = 1500; }, "a coin bundle must be an object { coins, price }"},
      {"shop.json", [](Json& j) { j["coinBundles"][0]["price"] = ""; },
       "Member 'price' must be a price of 1 to 12 characters"},
      {"shop.json", [](Json& j) { j["storePrices"]["superBundle"] = "$9.99 only today!"; },
       "Member 'superBundle' must be a price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Spoil(c.file, c.change);
    // Drops the lines of earlier cases, which would upset the error count and could satisfy the
    // message checks.
    log.Clear();
    const FruitBoardData board = content::LoadFruitBoard();
    const std::vector<FruitSkinData> skins = content::LoadFruitSkins();
    const FruitShopData shop = content::LoadFruitShop();
    EXPECT_TRUE(log.Contains(std::string("fruit_drop/") + c.file)) << log.lines().front().text;
    EXPECT_TRUE(log.Contains(c.message)) << log.lines().front().text;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    if (std::string(c.file) == "board.json") {
      EXPECT_EQ(board.fruitCorners, FruitBoardData{}.fruitCorners);
      EXPECT_EQ(board.boxRight, FruitBoardData{}.boxRight);
    } else if (std::string(c.file) == "shop.json") {
      EXPECT_EQ(shop.coinBundles.size(), FruitShopData{}.coinBundles.size());
      EXPECT_EQ(shop.superBundlePrice, FruitShopData{}.superBundlePrice);
    } else {
      // The shipped file holds several skins, so a size of 1 tells the built-in skin from shipped
      // data; the assertion also guards the index below.
      ASSERT_EQ(skins.size(), 1u);
      EXPECT_EQ(skins[0].fruits[4].radius, content::DefaultFruitSkin().fruits[4].radius);
    }
    // An empty change writes the shipped contents back. Without it, the next case on another file
    // would log two errors.
    Spoil(c.file, [](Json&) {});
  }
}

// The largest and smallest values of the ranges make a board Box2D takes: fruits of every size and
// outline fall, pile and merge without an assertion.
TEST_F(FruitDropDataTest, TheEndsOfTheRangesBuildABoardThatPlays) {
  for (int corners : {3, 64}) {
    SCOPED_TRACE(corners);
    Spoil("board.json", [&](Json& j) {
      j["fruitCorners"] = corners;
      // Replaces the box as a whole, without a rimTop, and the load must still log no error. Thin
      // walls of 0.05 go with 3 corners and thick ones of 10 with 64, so two boards cover both
      // ends of each range.
      j["box"] = {
          {"left", -50}, {"right", 50}, {"floor", -50}, {"wallTop", 50}, {"thickness", corners == 3 ? 0.05 : 10}};
    });
    Spoil("skins.json", [](Json& j) {
      auto& fruits = j["skins"][0]["fruits"];
      // Even indices get the smallest radius and odd ones the largest, so id 1 is tiny and id 2
      // huge.
      for (size_t i = 0; i < fruits.size(); ++i) fruits[i]["radius"] = i % 2 ? 10.0 : 0.05;
    });
    log.Clear();
    LoadBoard();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << log.lines().front().text;
    // Ids alternate 1, 2, 1, 2 at x = -40, -25, -10 and so on up to 35. Neighbours need about
    // 10.05 between centres and have 15, so none overlap at the start.
    for (int i = 0; i < 6; ++i) Place(1 + i % 2, {-40.0f + 15.0f * static_cast<float>(i), 0});
    RunFor(3.0);
    // A loose bound, because merges lower the count by an amount this test does not fix.
    EXPECT_GE(BoardFruits(), 1);
  }
}

}  // namespace
