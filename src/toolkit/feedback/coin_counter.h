// A coin counter that answers earnings: a few coins fly from where they were earned to the counter,
// and its number counts up to the new balance as they land, with a little bump of the number each
// time one arrives. Spending shows at once. Whatever the animation does meanwhile, the label ends on
// the balance it was last given. The coins fly beside the label and take no taps; while something
// covers the whole screen (a full-screen ad) the show waits for it to go.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/tween.h"
#include "platform/ui/interface_layer.h"

class CoinCounter : public Behaviour {
 public:
  static constexpr float FLIGHT_TIME = 0.55f, STAGGER = 0.06f, COUNT_TIME = 0.6f;
  static constexpr int MAX_COINS = 8, COINS_PER_FLYER = 25;
  static constexpr float COIN_SIZE = 64;  // canvas pixels

  Ref<Text> label;            // the number; the one on this object when unset
  Ref<RectTransform> source;  // where earned coins come from; the middle of the screen when unset
  Ref<RectTransform> target;  // where they land (a coin icon); the label when unset
  Sprite coinSprite{"icon_coin", {COIN_SIZE, COIN_SIZE}};

  // Shows a balance on a label: through the counter on the label's object when it has one, at once
  // otherwise.
  static void Show(Text* label, int32_t balance);
  void SetBalance(int32_t balance);
  // The number on the label now, and the balance it is heading for.
  int32_t shown() const { return shown_; }
  int32_t balance() const { return balance_; }
  bool isCounting() const { return count_.IsActive(); }
  // Coins on their way to the counter.
  size_t flyingCoins() const;

  void OnDisable() override;
  bool WantsUpdates() const override { return false; }

 private:
  Text* Label() const;
  void Write(int32_t value);
  // Flies the coins of an earning and counts from what is shown to the balance.
  void CountUp(bool withCoins);
  bool Covered() const;
  Routine WhenSeen();
  void SendCoins(int count);
  void Arrived();
  Vector2 CanvasPoint(const RectTransform* at, const Vector2& fallback) const;

  int32_t shown_ = 0, balance_ = 0;
  bool known_ = false;    // a first balance was given
  bool waiting_ = false;  // an earning waits for the screen to be seen
  Tween count_;
  std::vector<Ref<GameObject>> flyers_;
};
