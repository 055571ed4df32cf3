/*
 * Writes numbers into whichever labels are currently registered. Static updates look up the
 * instance and do nothing without one; coin balances go through CoinCounter, while scores are
 * formatted and written directly. UIScore works by itself, checking its label on every update and
 * moving its icon when the character count changes.
 */
#include "meta/score_labels.h"

#include <cmath>
#include <cstdio>

#include "toolkit/feedback/coin_counter.h"

std::string ScoreText(double score) {
  // The size limit keeps the cast within long long, and the finite test keeps out infinities and
  // NaN. 7.0 gives "7", 7.25 gives "7.25", and 1e15 falls through to the format below and gives
  // "1e+15".
  if (std::isfinite(score) && score == std::floor(score) && std::fabs(score) < 1e15)
    return std::to_string(static_cast<long long>(score));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", score);
  return buf;
}

namespace {
// Returns the label so that the callers can pass it on; an unset label gives nullptr and nothing
// is written.
Text* Write(const Ref<Text>& label, const std::string& text) {
  Text* t = label.get();
  if (t) t->text = text;
  return t;
}
}  // namespace

void UIGamePlayCurrency::UpdateCurrency(int balance) {
  // A counter on the label counts earnings up as they fly in.
  if (UIGamePlayCurrency* c = Instance.get()) CoinCounter::Show(c->currencyText.get(), balance);
}

void UIPurchasePageCurrency::UpdateCurrency(int balance) {
  if (UIPurchasePageCurrency* c = Instance.get()) CoinCounter::Show(c->currencyText.get(), balance);
}

void UIPurchasePageCurrency::NotEnoughCurrency() {
  if (UIPurchasePageCurrency* c = Instance.get())
    if (Animator* a = c->anim.get()) a->SetTrigger("triggerNotEnoughRuby");
}

Text* UIGamePlayScore::UpdateCurrentScore(double score) {
  UIGamePlayScore* s = Instance.get();
  return s ? Write(s->currentScoreText, ScoreText(score)) : nullptr;
}

Text* UIGamePlayScore::UpdateBestScore(int score) {
  UIGamePlayScore* s = Instance.get();
  return s ? Write(s->bestScoreText, std::to_string(score)) : nullptr;
}

Text* UIGameOverScore::UpdateCurrentScore(double score) {
  UIGameOverScore* s = Instance.get();
  if (!s) return nullptr;
  Write(s->currentScoreText2, ScoreText(score));
  // The first label is written last because its pointer is the result; the second may be unset
  // without affecting it.
  return Write(s->currentScoreText, ScoreText(score));
}

Text* UIGameOverScore::UpdateBestScore(int score) {
  UIGameOverScore* s = Instance.get();
  if (!s) return nullptr;
  const std::string text = "BEST " + std::to_string(score);
  Write(s->bestScoreText2, text);
  return Write(s->bestScoreText, text);
}

void UIRemoveAd::RemoveButton() {
  if (GameObject* b = button.get()) b->SetActive(false);
}

void UIRemoveAd::ShowButton() {
  if (GameObject* b = button.get()) b->SetActive(true);
}

void UIScore::Update() {
  const Text* label = text.get();
  if (!label) return;
  const int n = static_cast<int>(label->text.size());
  // Only the count matters: going from 12 to 13 moves nothing, going from 99 to 100 does.
  if (n == length) return;
  length = n;
  // One character width is added as a gap: three characters at 20 give x = -80, and the icon sits
  // at -80 minus xOffset, its height unchanged.
  x = -static_cast<float>(n + 1) * textSize;
  if (GameObject* i = icon.get()) i->transform().SetLocalPosition({x - xOffset, i->transform().localPosition().y, 0});
}
