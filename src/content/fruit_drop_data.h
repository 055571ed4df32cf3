// The fruit-drop scene's editor data, read from data/fruit_drop/: the box and its heights, the drop
// control's values (board.json), the fruit skins with their packs (skins.json) and the shops'
// prices (shop.json). A file that cannot be read is logged and the built-in values below are used,
// so the scene always builds.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"

namespace content {

struct FruitBoardData {
  float orthographicSize = 4.0f;
  // The box, world units: inner walls, floor top, wall top, thickness of walls and floor.
  float boxLeft = -1.6f, boxRight = 1.6f, boxFloor = -3.0f, wallTop = 4.5f, thickness = 0.4f;
  // Where the walls' pictures end: the walls stand up to wallTop, out of sight, so that no fruit leaves
  // the box, while the cloud and the score row above the rim stay clear of them. At most wallTop.
  float rimTop = 2.6f;
  float cloudY = 3.1f;
  float dropPointOffset = -0.45f;  // below the cloud
  float speed = 8.0f;
  float inputDelay = 0.1f;
  float borderOffsetLeft = 0.3f, borderOffsetRight = 0.3f;
  float warningPosY = 1.4f, failPosY = 2.0f;
  float warningDuration = 1.0f, failDuration = 2.0f;
  int maxSpawnId = 5;
  std::string menuSceneName = "MainMenu";
  int fruitCorners = 8;  // corners of each fruit's outline: 8 is one Box2D polygon
};

struct FruitKindData {
  std::string name;
  float radius = 0.2f;
  Color color = Color::White();
  std::string sprite;
};

struct FruitSkinData {
  std::string name;
  std::vector<FruitKindData> fruits;  // by id: index 0 is id 1
  // The skin as a pack of the skin shop.
  int skinPackId = 0;
  bool isLocked = false;
  int coinPrice = 0;
};

// What the fruit-drop shops sell (shop.json): the coin prices of the three power-ups, the coin bundles
// of the store and the mini shop, and what the store's offers cost (shown as written, e.g. "$0.99").
struct FruitShopData {
  struct CoinBundle {
    int coins = 0;
    std::string price;
  };
  int destroyPrice = 50, destroyGroupPrice = 40, upgradePrice = 60;
  std::vector<CoinBundle> coinBundles{{500, "$0.99"}, {1500, "$2.49"}, {5000, "$5.99"}};
  std::string valueBundlePrice = "$1.99", deluxeBundlePrice = "$4.99", superBundlePrice = "$9.99";
  std::string removeAds24HrsPrice = "$0.99", unlockAllSkinsPrice = "$3.99";
};

FruitBoardData LoadFruitBoard();
std::vector<FruitSkinData> LoadFruitSkins();
FruitShopData LoadFruitShop();
// The same from a file's text; throw JsonError naming the member that is wrong or out of range.
FruitBoardData ParseFruitBoard(const std::string& text);
std::vector<FruitSkinData> ParseFruitSkins(const std::string& text);
FruitShopData ParseFruitShop(const std::string& text);
// The built-in skin: eleven fruits of growing size.
FruitSkinData DefaultFruitSkin();

// The outline a kind's picture fills, in world units: the collider of its fruits.
std::vector<Vector2> FruitOutline(const FruitKindData& kind, int corners);
// A fruit template: sprite, kinematic body and trigger outline (as held on the drop point), tag
// "Fruit" and the Fruit component of the given id.
Template MakeFruitTemplate(const FruitKindData& kind, int id, int corners, const Template& vfx);
// The merge effect: particles that remove themselves.
Template MakeMergeEffectTemplate();

}  // namespace content
