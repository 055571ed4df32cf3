// The battle's editor data: the unit kinds and their generations, the levels and their grids, and
// what happens when a data file is bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "battle/marge_controller.h"
#include "battle_fixture.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"

namespace {

using content::battle::BattleData;
using content::battle::GridData;

// Checks the shipped unit and level data as plain numbers, then as the templates the entered scene
// holds, and last by spoiling a copy of it. The number checks need no scene. The template test
// pairs the scene's levels with the loaded ones by index, so both must keep the same order. The
// bad-file test moves the asset root for each case and puts it back at once, because a later scene
// load reads from wherever the root points.
class BattleDataTest : public BattleTest {};

TEST_F(BattleDataTest, EveryKindGrowsWithEachGeneration) {
  const BattleData d = ShippedData();
  std::set<std::string> ids;
  // A set drops repeats, so two units sharing an id count once toward the eight.
  for (const auto& k : d.units) ids.insert(k.id);
  EXPECT_GE(ids.size(), 8u);
  for (const char* named : {"archar", "sword"}) EXPECT_TRUE(ids.count(named)) << named;
  std::set<AttackType> weapons;
  for (const auto& k : d.units) {
    SCOPED_TRACE(k.id);
    weapons.insert(k.attackType);
    ASSERT_GE(k.generations.size(), 4u);
    // Starts at 1 because each generation is compared with the one before: four generations give
    // three comparisons. Equal values fail too.
    for (size_t g = 1; g < k.generations.size(); ++g) {
      EXPECT_GT(k.generations[g].health, k.generations[g - 1].health);
      EXPECT_GT(k.generations[g].damage, k.generations[g - 1].damage);
      EXPECT_GT(k.generations[g].scale, k.generations[g - 1].scale);
    }
  }
  // An exact count: a unit with an eleventh weapon kind fails here just as a missing kind does,
  // while two units sharing a weapon count once.
  EXPECT_EQ(weapons.size(), 10u);  // every weapon kind has its fighters
}

// A level's strength: the sum over its opponents of health times damage.
double Strength(const BattleData& d, const content::battle::LevelData& level) {
  // Opponents with 100 health and 10 damage, and 50 health and 20 damage, would give 1000 + 1000 =
  // 2000.
  double s = 0;
  for (const auto& u : level.opponents) {
    // The kind is dereferenced and the generation indexed unchecked, so both must exist. The
    // loader refuses unknown kinds and generations, as the bad-file cases below show.
    const auto& g = d.Kind(u.id)->generations[static_cast<size_t>(u.gen)];
    s += g.health * g.damage;
  }
  return s;
}

TEST_F(BattleDataTest, TheLevelsGrowHarder) {
  const BattleData d = ShippedData();
  ASSERT_GE(d.levels.size(), 10u);
  for (size_t i = 1; i < d.levels.size(); ++i)
    EXPECT_GT(Strength(d, d.levels[i]), Strength(d, d.levels[i - 1])) << d.levels[i].name;
}

// The saved army is keyed by cell name, so every level has the same cells at the same places; the
// opponents stand on the arena, clear of the grid.
TEST_F(BattleDataTest, EveryLevelTemplateHasTheSameGridAndItsArmy) {
  // Written before Enter, so that the scene starts with the tutorial already marked as finished.
  SeedReturningPlayer(0);
  Enter();
  const BattleData d = ShippedData();
  std::vector<std::string> firstNames;
  std::vector<Vector3> firstPlaces;
  for (size_t i = 0; i < Level()->levels.size(); ++i) {
    SCOPED_TRACE(d.levels[i].name);
    // The copy stands 100 units off along x and z, apart from the level already in the scene. The
    // position checks on opponents subtract this offset again.
    GameObject* root = Level()->levels[i].level.Instantiate({100, 0, 100}, Quat::identity);
    auto* view = root->GetComponent<LevelView>();
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->gridList.size(), 14u);
    std::vector<std::string> names;
    std::vector<Vector3> places;
    for (size_t c = 0; c < view->gridList.size(); ++c) {
      names.push_back(view->gridList[c]->gameObject()->name());
      // Local positions leave out the root's offset, so they can be compared between levels as
      // they are.
      places.push_back(view->gridList[c]->transform().localPosition());
      EXPECT_EQ(names.back(), GridData::CellName(static_cast<int>(c)));
    }
    // The first level becomes the reference and passes its own comparison; each later one must
    // match it exactly, in order as well as in content.
    if (i == 0) {
      firstNames = names;
      firstPlaces = places;
    }
    EXPECT_EQ(names, firstNames);
    EXPECT_EQ(places, firstPlaces);
    EXPECT_EQ(view->opponentList->size(), d.levels[i].opponents.size());
    // Needed beside the size check, which would also pass with no opponents on either side.
    EXPECT_FALSE(view->opponentList->empty());
    for (const Ref<CommonView>& o : *view->opponentList) {
      EXPECT_FALSE(o->GetIsThisMainPlayer());
      const Vector3 p = o->transform().position() - Vector3(100, 0, 100);
      // Measured from the last cell: an opponent must stand more than one full spacing beyond it.
      EXPECT_GT(p.z, d.grid.CellPosition(d.grid.CellCount() - 1).z + d.grid.spacing);
      // These limits lie within the arena's sides: the combat tests show a unit dying at x = -14.1
      // and at x = 7.8.
      EXPECT_GT(p.x, -14.0f);
      EXPECT_LT(p.x, 7.7f);
    }
    EXPECT_EQ(Level()->levels[i].levleImage.name, d.levels[i].image);
    Objects::DestroyImmediate(root);
  }
  // The unit table holds every generation with the matching unit data.
  for (const margeGen& kind : Controller::Marge()->unitList)
    for (int g = 0; g < kind.generationCount(); ++g) {
      GameObject* u = kind.unityGenList[static_cast<size_t>(g)].Instantiate({50, 0, 50}, Quat::identity);
      const auto& data = u->GetComponent<CommonView>()->GetThisUnitData();
      EXPECT_EQ(data.unitID, kind.unitID);
      EXPECT_EQ(data.unitCurrentGeneration, g);
      // Units from the table belong to the player as they come, unlike the opponents in the level
      // templates above.
      EXPECT_TRUE(u->GetComponent<CommonView>()->GetIsThisMainPlayer());
      Objects::DestroyImmediate(u);
    }
}

TEST_F(BattleDataTest, ABadFileIsReportedAndTheSceneStaysEmpty) {
  const std::string shipped = Assets::Root();
  // The whole asset folder is copied into the test's temporary folder, so the spoiled files
  // replace only copies.
  const std::string copy = dir_ + "/assets";
  std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
  // One fault: a file under battle/, an edit to its parsed JSON, and a part of the message that
  // the log must then hold.
  struct Case {
    const char* file;
    std::function<void(Json&)> spoil;
    const char* message;
  } cases[] = {
      {"units.json", [](Json& j) { j["units"][0]["generations"] = Json::array(); }, "unit archar: no generations"},
      {"units.json", [](Json& j) { j["units"][1]["attackType"] = "laser"; }, "unknown weapon kind \"laser\""},
      {"units.json", [](Json& j) { j["units"][0]["generations"][0]["health"] = "lots"; }, "battle/units.json"},
      {"levels.json", [](Json& j) { j["grid"]["rows"] = 2; }, "at least 14 cells"},
      {"levels.json", [](Json& j) { j["levels"][3]["opponents"][0]["id"] = "dragon"; }, "unknown unit kind \"dragon\""},
      {"levels.json", [](Json& j) { j["levels"][0]["opponents"][0]["gen"] = 7; }, "sword has no generation 7"},
      {"levels.json", [](Json& j) { j["startingArmy"][0]["cell"] = "Quad (99)"; }, "unknown cell \"Quad (99)\""},
      {"levels.json", [](Json& j) { j["levels"] = Json::array(); }, "at least 6 levels"},
      {"scene.json",
       [](Json& j) {
         j["camera"]["position"] = Json::array({1, 2});
       },
       "not three numbers"},
      // Numbers outside their ranges: a cell count that overflows, shapes too large for the physics.
      {"levels.json",
       [](Json& j) {
         // The product would be 10,000,000,000, beyond a 32-bit int. The expected message names
         // the column range, so the size is refused by its own limit.
         j["grid"]["columns"] = 100000;
         j["grid"]["rows"] = 100000;
       },
       "battle/levels.json: Member 'columns' must be from 1 to 20"},
      {"levels.json", [](Json& j) { j["levels"][2]["opponents"][0]["x"] = 3e38; },
       "Member 'x' must be from -1000 to 1000"},
      {"units.json", [](Json& j) { j["units"][0]["generations"][1]["scale"] = 1e30; },
       "Member 'scale' must be from 0.05 to 20"},
      {"units.json", [](Json& j) { j["units"][0]["color"][1] = 255; }, "\"color\" must hold numbers from 0 to 1"},
      {"scene.json", [](Json& j) { j["ground"]["size"][0] = 1e300; }, "\"size\" must hold numbers from 0.01 to 10000"},
      {"scene.json", [](Json& j) { j["debugLevel"] = 12; }, "Member 'debugLevel' must be from -1 to 11"},
      {"scene.json", [](Json& j) { j["spinner"]["multipliers"] = Json::array(); }, "the spinner has no multipliers"},
      {"units.json", [](Json& j) { j["units"][0]["look"][0]["shape"] = "torus"; }, "unknown shape \"torus\""},
      {"units.json", [](Json& j) { j["units"][1]["look"][0]["color"] = "gold"; },
       "look part Helmet: the colour \"gold\" is not accent, side, sideDark or in the palette"},
      {"units.json", [](Json& j) { j["units"][2]["look"][0]["size"][0] = 0; },
       "\"size\" must hold numbers from 0.001 to 10"},
      {"levels.json", [](Json& j) { j["arenas"]["arena_2"]["props"] = "igloos"; }, "unknown props \"igloos\""},
      {"levels.json",
       [](Json& j) {
         // Here 1 is still in range; 2 and 3 are what break the rule.
         j["arenas"]["arena_3"]["field"] = Json::array({1, 2, 3});
       },
       "\"field\" must hold numbers from 0 to 1"},
      {"scene.json", [](Json& j) { j["fightCamera"]["fieldOfView"] = 0; },
       "Member 'fieldOfView' must be from 1 to 179"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string path = copy + "/battle/" + c.file;
    // Read from the shipped folder, so each case starts from unspoiled text and carries one fault
    // only.
    const std::string original = Files::ReadAllText(shipped + "/battle/" + c.file);
    Json j = JsonText::Parse(original);
    c.spoil(j);
    Files::WriteAllTextAtomic(path, JsonText::Indented(j));
    Assets::SetRoot(copy);
    // Without this, a message left by an earlier case could satisfy the checks below.
    log.Clear();
    Enter();
    Assets::SetRoot(shipped);
    // The next case may spoil another file; a units.json left broken here could then be reported
    // instead of the fault under test.
    Files::WriteAllTextAtomic(path, original);
    EXPECT_TRUE(log.Contains("The battle's editor data cannot be read")) << c.file;
    EXPECT_TRUE(log.Contains(c.message));
    EXPECT_EQ(Controller::Level(), nullptr);
  }
  // The same engine loads the shipped data again, which shows that the failed loads leave nothing
  // behind that blocks a good one.
  Enter();
  EXPECT_NE(Controller::Level(), nullptr);
}

}  // namespace
