/*
 * Turns JSON text into checked board, skin and shop values, and builds the templates for fruits
 * and their merge effect. Each Load function reads its file and hands the text to the matching
 * Parse function, which starts from the built-in values, overwrites what the file gives and throws
 * on a bad value. The Load function catches that and returns the built-in set. The templates are
 * made from a parsed fruit kind, whose one radius sizes both picture and collider. The parsers
 * share no changing state, so the three files can be loaded in any order.
 */
#include "content/fruit_drop_data.h"

#include <algorithm>
#include <cstdio>

#include "fruit_drop/destroy_par.h"
#include "fruit_drop/fruit.h"
#include "platform/render/fruit_art.h"
#include "platform/render/particle_system.h"
#include "platform/storage/files.h"
#include "platform/storage/json.h"
#include "platform/core/log.h"
#include "platform/physics2d/polygon_collider2d.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/render/rendering.h"
#include "toolkit/feedback/squash.h"

namespace content {
namespace {
constexpr int MIN_FRUIT_KINDS = 3;  // the bulk spawn draws ids 1 to 3

// A missing section comes back as a shared empty object, so the reads that follow find no members
// and the built-in values stand. A section that is present but of another type throws instead of
// being skipped. The result may refer into parent, so parent has to outlive it.
const Json& Object(const Json& parent, const char* key) {
  static const Json empty = Json::object();
  if (!parent.contains(key)) return empty;
  const Json& v = parent[key];
  if (!v.is_object()) throw JsonError(std::string(key) + " must be an object");
  return v;
}

// Each pair of hex digits becomes a channel from 0 to 1, and alpha is fixed at 1. "#FF8000" reads
// as 255, 128, 0 and gives 1.0, about 0.502 and 0. The short form "#FFF" has four characters and
// is refused.
Color ParseColor(const std::string& hex) {
  unsigned r = 0, g = 0, b = 0;
  if (hex.size() != 7 || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3)
    throw JsonError("colour " + hex + " must be written #RRGGBB");
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f};
}

// Beyond these a number breaks the board (Box2D asserts on huge shapes, a huge outline fills the
// memory) and no real board comes near them. World units, seconds, counts; docs/fruit-drop.md lists them.
constexpr float MAX_COORD = 50, MAX_SECONDS = 600;
constexpr float MIN_RADIUS = 0.05f, MAX_RADIUS = 10;
constexpr int MAX_CORNERS = 64, MAX_FRUIT_KINDS = 64, MAX_SKINS = 64;
constexpr int MAX_PRICE = 100000000;   // coins; far beyond any real price, far from the int32 limit
constexpr size_t MAX_PRICE_TEXT = 12;  // what fits the price tag of a shop's button

// Checks how the heights and sides relate, which the range of a single member cannot show. It has
// to run after all reads, because a file may give one side and leave the other built in: left = 2
// alone meets the built-in right of 1.6 and throws. Equal values are refused too, as the box would
// have no width or height.
void Validate(const FruitBoardData& d) {
  if (!(d.boxLeft < d.boxRight) || !(d.boxFloor < d.wallTop))
    throw JsonError("the box needs left < right and floor < wallTop");
  if (!(d.boxFloor < d.rimTop) || d.rimTop > d.wallTop) throw JsonError("the box needs floor < rimTop <= wallTop");
}
}  // namespace

FruitBoardData ParseFruitBoard(const std::string& text) {
  const Json j = JsonText::Parse(text);
  if (!j.is_object()) throw JsonError("the board must be a JSON object");
  FruitBoardData d;
  JsonRead::Float(Object(j, "camera"), "orthographicSize", d.orthographicSize, 0.5f, MAX_COORD);
  // A reference into j, which therefore stays a named local for the whole function.
  const Json& box = Object(j, "box");
  JsonRead::Float(box, "left", d.boxLeft, -MAX_COORD, MAX_COORD);
  JsonRead::Float(box, "right", d.boxRight, -MAX_COORD, MAX_COORD);
  JsonRead::Float(box, "floor", d.boxFloor, -MAX_COORD, MAX_COORD);
  JsonRead::Float(box, "wallTop", d.wallTop, -MAX_COORD, MAX_COORD);
  JsonRead::Float(box, "thickness", d.thickness, 0.05f, 10);
  // Has to stand between the reads of wallTop and rimTop. With wallTop = 2 and no rimTop in the
  // file, the built-in 2.6 drops to 2; without this step Validate would refuse that board. A
  // rimTop written in the file above wallTop still throws.
  d.rimTop = std::min(d.rimTop, d.wallTop);  // a board without a rim of its own shows its whole walls
  JsonRead::Float(box, "rimTop", d.rimTop, -MAX_COORD, MAX_COORD);
  const Json& cloud = Object(j, "cloud");
  JsonRead::Float(cloud, "y", d.cloudY, -MAX_COORD, MAX_COORD);
  JsonRead::Float(cloud, "dropPointOffset", d.dropPointOffset, -10, 10);
  JsonRead::Float(cloud, "speed", d.speed, 0.1f, 1000);
  JsonRead::Float(cloud, "inputDelay", d.inputDelay, 0, 10);
  JsonRead::Float(cloud, "borderOffsetLeft", d.borderOffsetLeft, 0, 10);
  JsonRead::Float(cloud, "borderOffsetRight", d.borderOffsetRight, 0, 10);
  JsonRead::Float(j, "warningPosY", d.warningPosY, -MAX_COORD, MAX_COORD);
  JsonRead::Float(j, "failPosY", d.failPosY, -MAX_COORD, MAX_COORD);
  JsonRead::Float(j, "warningDuration", d.warningDuration, 0, MAX_SECONDS);
  JsonRead::Float(j, "failDuration", d.failDuration, 0, MAX_SECONDS);
  JsonRead::Int32(j, "maxSpawnId", d.maxSpawnId, 1, MAX_FRUIT_KINDS);
  JsonRead::String(j, "menuSceneName", d.menuSceneName);
  JsonRead::Int32(j, "fruitCorners", d.fruitCorners, 3, MAX_CORNERS);
  Validate(d);
  return d;
}

FruitBoardData LoadFruitBoard() {
  const std::string file = "fruit_drop/board.json";
  try {
    return ParseFruitBoard(Files::ReadAllText(Assets::Path(file)));
  } catch (const std::exception& e) {
    Debug::LogError("The fruit board data " + file + " cannot be used (" + e.what() + "); built-in values apply");
    // The half-filled board was local to ParseFruitBoard and is gone, so the result is wholly
    // built in, not a mix of file and defaults.
    return {};
  }
}

// The order of the table is the order of the ids, so moving a row changes which fruit has which
// id.
FruitSkinData DefaultFruitSkin() {
  static const struct {
    const char* name;
    float radius;
    Color color;
  } kinds[] = {
      {"Cherry", 0.16f, {0.84f, 0.15f, 0.24f}},     {"Strawberry", 0.20f, {0.96f, 0.38f, 0.21f}},
      {"Grape", 0.25f, {0.48f, 0.18f, 0.56f}},      {"Tangerine", 0.29f, {0.98f, 0.63f, 0.25f}},
      {"Orange", 0.34f, {0.97f, 0.50f, 0.0f}},      {"Apple", 0.40f, {0.76f, 0.07f, 0.12f}},
      {"Pear", 0.47f, {0.77f, 0.85f, 0.43f}},       {"Peach", 0.55f, {1.0f, 0.71f, 0.64f}},
      {"Pineapple", 0.64f, {0.96f, 0.83f, 0.37f}},  {"Melon", 0.74f, {0.56f, 0.75f, 0.43f}},
      {"Watermelon", 0.86f, {0.16f, 0.62f, 0.56f}},
  };
  // Pack id, lock and price keep their defaults: pack 0, unlocked, costing nothing.
  FruitSkinData skin{"Fruits", {}};
  for (const auto& k : kinds) {
    std::string sprite = std::string("fruit_") + k.name;
    // Makes "fruit_cherry" from "Cherry". The cast to unsigned char is needed because std::tolower
    // is undefined for negative values, which a plain char can hold.
    for (char& c : sprite) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    skin.fruits.push_back({k.name, k.radius, k.color, sprite});
  }
  return skin;
}

// One bad fruit or skin throws and so rejects the whole list; no skin is dropped on its own, which
// would leave a shorter shop without notice.
std::vector<FruitSkinData> ParseFruitSkins(const std::string& text) {
  const Json j = JsonText::Parse(text);
  // The order of the tests matters: "skins" is looked up only once j is known to be an object that
  // contains it.
  if (!j.is_object() || !j.contains("skins") || !j["skins"].is_array() || j["skins"].empty() ||
      j["skins"].size() > MAX_SKINS)
    throw JsonError("skins must be an array of 1 to " + std::to_string(MAX_SKINS) + " skins");
  std::vector<FruitSkinData> skins;
  for (const Json& s : j["skins"]) {
    if (!s.is_object()) throw JsonError("each skin must be an object");
    FruitSkinData skin;
    JsonRead::String(s, "name", skin.name);
    JsonRead::Int32(s, "skinPackId", skin.skinPackId, 0, MAX_SKINS - 1);
    JsonRead::Bool(s, "isLocked", skin.isLocked);
    JsonRead::Int32(s, "coinPrice", skin.coinPrice, 0, MAX_PRICE);
    if (!s.contains("fruits") || !s["fruits"].is_array())
      throw JsonError("skin " + skin.name + " needs a fruits array");
    for (const Json& f : s["fruits"]) {
      if (!f.is_object()) throw JsonError("each fruit must be an object");
      FruitKindData k;
      JsonRead::String(f, "name", k.name);
      JsonRead::Float(f, "radius", k.radius, MIN_RADIUS, MAX_RADIUS);
      // White is set before the read, so a fruit without a colour still passes ParseColor and its
      // picture is left untinted.
      std::string color = "#FFFFFF";
      JsonRead::String(f, "color", color);
      k.color = ParseColor(color);
      JsonRead::String(f, "sprite", k.sprite);
      skin.fruits.push_back(std::move(k));
    }
    // Counted once the fruits are read, and before the skin is moved into the list, as the message
    // still needs its name.
    if (skin.fruits.size() < MIN_FRUIT_KINDS || skin.fruits.size() > MAX_FRUIT_KINDS)
      throw JsonError("skin " + skin.name + " needs " + std::to_string(MIN_FRUIT_KINDS) + " to " +
                      std::to_string(MAX_FRUIT_KINDS) + " fruits");
    skins.push_back(std::move(skin));
  }
  return skins;
}

std::vector<FruitSkinData> LoadFruitSkins() {
  const std::string file = "fruit_drop/skins.json";
  try {
    return ParseFruitSkins(Files::ReadAllText(Assets::Path(file)));
  } catch (const std::exception& e) {
    Debug::LogError("The fruit skins " + file + " cannot be used (" + e.what() + "); the built-in skin applies");
    return {DefaultFruitSkin()};
  }
}

FruitShopData ParseFruitShop(const std::string& text) {
  const Json j = JsonText::Parse(text);
  if (!j.is_object()) throw JsonError("the shop must be a JSON object");
  FruitShopData d;
  const Json& prices = Object(j, "powerUpPrices");
  JsonRead::Int32(prices, "destroy", d.destroyPrice, 0, MAX_PRICE);
  JsonRead::Int32(prices, "destroyGroup", d.destroyGroupPrice, 0, MAX_PRICE);
  JsonRead::Int32(prices, "upgrade", d.upgradePrice, 0, MAX_PRICE);
  // A price is shown on its button as written: a few characters, never empty.
  auto price = [](const Json& parent, const char* key, std::string& out) {
    // A missing member leaves out as it was, so the test below judges the preset value. The
    // store's offers have built-in prices and may be left out of the file, while a bundle's price
    // starts empty and must be given.
    JsonRead::String(parent, key, out);
    // The size is in bytes, so a sign such as the euro takes three of the twelve in UTF-8.
    if (out.empty() || out.size() > MAX_PRICE_TEXT)
      throw JsonError(std::string("Member '") + key + "' must be a price of 1 to " + std::to_string(MAX_PRICE_TEXT) +
                      " characters");
  };
  if (j.contains("coinBundles")) {
    if (!j["coinBundles"].is_array()) throw JsonError("coinBundles must be an array of { coins, price }");
    // The built-in bundles go only when the file has a list of its own. An empty array is accepted
    // and means no bundles, so users of the list must check before taking its first entry.
    d.coinBundles.clear();
    for (const Json& b : j["coinBundles"]) {
      if (!b.is_object()) throw JsonError("a coin bundle must be an object { coins, price }");
      FruitShopData::CoinBundle bundle;
      JsonRead::Int32(b, "coins", bundle.coins, 1, MAX_PRICE);
      price(b, "price", bundle.price);
      d.coinBundles.push_back(bundle);
    }
  }
  const Json& store = Object(j, "storePrices");
  price(store, "valueBundle", d.valueBundlePrice);
  price(store, "deluxeBundle", d.deluxeBundlePrice);
  price(store, "superBundle", d.superBundlePrice);
  price(store, "removeAds24Hrs", d.removeAds24HrsPrice);
  price(store, "unlockAllSkins", d.unlockAllSkinsPrice);
  return d;
}

FruitShopData LoadFruitShop() {
  const std::string file = "fruit_drop/shop.json";
  try {
    return ParseFruitShop(Files::ReadAllText(Assets::Path(file)));
  } catch (const std::exception& e) {
    Debug::LogError("The fruit shop data " + file + " cannot be used (" + e.what() + "); built-in values apply");
    return {};
  }
}

Template MakeMergeEffectTemplate() {
  return Template("MergeEffect", [](GameObject& root) {
    auto* ps = root.AddComponent<ParticleSystem>();
    ps->duration = 0.6f;
    ps->sortingOrder = 5;  // over the fruits, the cloud and the bomb
    root.AddComponent<DestroyPar>();
    // Played last, once the duration is set and DestroyPar is attached.
    ps->Play();
  });
}

std::vector<Vector2> FruitOutline(const FruitKindData& kind, int corners) {
  std::vector<Vector2> outline = FruitArt::Outline(kind.sprite, corners);
  // Scales the picture's outline by the fruit's radius: a point at (0, 1) becomes (0, 0.86) for a
  // radius of 0.86.
  for (Vector2& p : outline) p *= kind.radius;
  return outline;
}

Template MakeFruitTemplate(const FruitKindData& kind, int id, int corners, const Template& vfx) {
  // The builder captures copies, because kind and vfx are references that may end before the
  // returned template does.
  return Template(kind.name, [kind, id, corners, vfx](GameObject& root) {
    root.SetTag(Fruit::TAG);
    auto* sprite = root.AddComponent<SpriteRenderer>();
    // The diameter in pixels, twice the radius times 100: a radius of 0.86 gives 172. Changing
    // this factor alone would make the picture and the collider differ in size.
    const float pixels = kind.radius * 200.0f;  // 100 pixels per unit
    sprite->sprite = Sprite{kind.sprite, {pixels, pixels}, kind.color};
    sprite->sortingOrder = 2;
    // Gravity and contacts do not move a kinematic body, and the trigger set below reports
    // overlaps without pushing. A new fruit thus hangs still until both settings are changed.
    root.AddComponent<Rigidbody2D>()->SetKinematic(true);
    auto* coll = root.AddComponent<PolygonCollider2D>();
    coll->SetPath(FruitOutline(kind, corners));
    coll->SetTrigger(true);
    root.AddComponent<Squash>();
    auto* fruit = root.AddComponent<Fruit>(id);
    fruit->vfx = vfx;
    fruit->fruitColor = kind.color;
  });
}

}  // namespace content
