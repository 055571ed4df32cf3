#include "toolkit/feedback/coin_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

// Read when needed, not at waking: a page built hidden wakes its counter only when first shown, after
// the page's own start may have given it a balance.
Text* CoinCounter::Label() const { return label ? label.get() : GetComponent<Text>(); }

void CoinCounter::Write(int32_t value) {
  shown_ = value;
  if (Text* t = Label()) t->text = std::to_string(value);
}

void CoinCounter::Show(Text* label, int32_t balance) {
  if (!label) return;
  if (CoinCounter* c = label->GetComponent<CoinCounter>()) {
    c->SetBalance(balance);
    return;
  }
  label->text = std::to_string(balance);
}

void CoinCounter::SetBalance(int32_t balance) {
  balance_ = balance;
  // The first balance, and every spending, shows at once.
  if (!known_ || balance <= shown_ || !isActiveAndEnabled()) {
    known_ = true;
    count_.Kill();
    if (waiting_) StopAllCoroutines();
    waiting_ = false;
    Write(balance);
    return;
  }
  if (waiting_) return;  // the waiting show takes the latest balance
  if (count_.IsActive()) {
    CountUp(false);  // coins are landing already: count on to the new balance
    return;
  }
  waiting_ = true;
  StartCoroutine(WhenSeen());
}

bool CoinCounter::Covered() const {
  const Text* t = Label();
  const RectTransform* rt = t ? t->rectTransform() : nullptr;
  const Canvas* canvas = rt ? rt->canvas() : nullptr;
  return canvas && Engine::Exists() &&
         Engine::Get().ScreenCoveredAt(canvas->CanvasToScreen(rt->CanvasBounds().center()));
}

Routine CoinCounter::WhenSeen() {
  // A frame's wait lets an ad that opens with the earning (a game-over page's interstitial) show
  // first; the coins then wait for it to go.
  co_await NextFrame();
  co_await WaitUntil([this] { return !Covered(); });
  waiting_ = false;
  if (balance_ > shown_)
    CountUp(true);
  else
    Write(balance_);
}

void CoinCounter::CountUp(bool withCoins) {
  const int32_t from = shown_, balance = balance_;
  const int64_t earned = static_cast<int64_t>(balance) - from;
  const int coins = static_cast<int>(std::clamp<int64_t>(earned / COINS_PER_FLYER + 1, 1, MAX_COINS));
  const bool wasCounting = !withCoins;
  count_.Kill();
  if (withCoins) SendCoins(coins);
  // The count starts as the first coin lands (at once when coins are already landing).
  Ref<CoinCounter> self(this);
  count_ = DOTween::Value(static_cast<float>(from), static_cast<float>(balance), COUNT_TIME,
                          [self](float v) {
                            if (CoinCounter* c = self.get()) c->Write(static_cast<int32_t>(std::lround(v)));
                          })
               .SetDelay(wasCounting ? 0.0f : FLIGHT_TIME)
               .SetEase(Ease::OutQuad)
               .SetUpdate(true)
               .SetTarget(Id())
               .OnComplete([self] {
                 if (CoinCounter* c = self.get()) c->Write(c->balance_);
               });
}

Vector2 CoinCounter::CanvasPoint(const RectTransform* at, const Vector2& fallback) const {
  return at ? at->CanvasBounds().center() : fallback;
}

size_t CoinCounter::flyingCoins() const {
  return static_cast<size_t>(
      std::count_if(flyers_.begin(), flyers_.end(), [](const Ref<GameObject>& g) { return bool(g); }));
}

void CoinCounter::SendCoins(int count) {
  Text* t = Label();
  RectTransform* labelRect = t ? t->rectTransform() : nullptr;
  Canvas* canvas = labelRect ? labelRect->canvas() : nullptr;
  RectTransform* layer = labelRect ? labelRect->parentRect() : nullptr;
  Affine2 toLayer;
  if (!canvas || !layer || !layer->LocalToCanvas().Inverse(toLayer)) return;
  // The coins fly beside the label, drawn where it is drawn: over what the label lies on, and
  // hidden with it under a page that covers it.
  Transform& parent = layer->transform();
  const Vector2 size = canvas->size();
  const Vector2 layerMin = layer->rect().min();
  auto local = [&](const Vector2& canvasPoint) { return toLayer.Apply(canvasPoint) - layerMin; };
  const Vector2 from = local(CanvasPoint(source.get(), size * 0.5f));
  const Vector2 to = local(CanvasPoint(target ? target.get() : labelRect, size * 0.5f));
  std::erase_if(flyers_, [](const Ref<GameObject>& g) { return !g; });
  for (int i = 0; i < count; ++i) {
    GameObject* coin = GameObject::Create("FlyingCoin", &parent);
    coin->SetLayer(gameObject()->layer());
    auto* rt = coin->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({COIN_SIZE, COIN_SIZE});
    auto* img = coin->AddComponent<Image>();
    img->sprite = coinSprite;
    img->SetRaycastTarget(false);
    // Spread a little around where they were earned, then each takes its own arc to the counter.
    const float a = static_cast<float>(i) * 2.4f;
    const Vector2 start = from + Vector2(std::cos(a), std::sin(a)) * (18.0f * static_cast<float>(i % 4));
    const Vector2 bend = (start + to) * 0.5f + Vector2(std::sin(a) * 160.0f, 120.0f);
    rt->SetAnchoredPosition(start);
    coin->transform().SetLocalScale(Vector3(0.0f));
    Ref<CoinCounter> self(this);
    Ref<GameObject> ref(coin);
    auto place = [ref, start, bend, to](float k) {
      GameObject* g = ref.get();
      if (!g) return;
      const float u = 1 - k;
      g->GetComponent<RectTransform>()->SetAnchoredPosition(start * (u * u) + bend * (2 * u * k) + to * (k * k));
      const float grow = std::min(1.0f, k * 6.0f), shrink = k > 0.85f ? (1 - k) / 0.15f * 0.4f + 0.6f : 1.0f;
      g->transform().SetLocalScale(Vector3(grow * shrink));
    };
    DOTween::Value(0, 1, FLIGHT_TIME, place)
        .SetDelay(STAGGER * static_cast<float>(i))
        .SetEase(Ease::InOutQuad)
        .SetUpdate(true)
        .SetTarget(coin->Id())
        .OnComplete([self, ref] {
          if (GameObject* g = ref.get()) Objects::Destroy(g);
          if (CoinCounter* c = self.get()) c->Arrived();
        });
    flyers_.emplace_back(coin);
  }
}

void CoinCounter::Arrived() {
  Text* t = Label();
  RectTransform* rt = t ? t->rectTransform() : nullptr;
  if (!rt) return;
  // A bump of the number, drawn only: the label's place does not move.
  rt->drawScale = 1.25f;
  DOTween::ToTarget(rt->Id(), std::function<float()>([rt] { return rt->drawScale; }),
                    std::function<void(float)>([rt](float s) { rt->drawScale = s; }), 1.0f, 0.2f)
      .SetEase(Ease::OutQuad)
      .SetUpdate(true);
}

void CoinCounter::OnDisable() {
  // A hidden counter shows its balance when it is next seen.
  count_.Kill();
  waiting_ = false;
  for (const Ref<GameObject>& g : flyers_)
    if (GameObject* coin = g.get()) Objects::Destroy(coin);
  flyers_.clear();
  if (known_) Write(balance_);
  if (Text* t = Label(); t && t->rectTransform()) t->rectTransform()->drawScale = 1.0f;
}
