/*
 * Swaps full-screen pages behind a loading panel and plays the reveal of a newly merged card. Show
 * starts the Swap coroutine, which grows the panel, sends the current page away through
 * HideCurrentPage and waits for the answer before it makes the next page. ShowMergeUI picks the
 * card list and the preference key of a kind and hands both to Reveal, which stores the generation
 * at its end; HideMergePannel and ShowCardCollectionUI read that same number back. Scene objects
 * are held as Ref and tested before use, since one may be gone after a coroutine's wait.
 */
#include "meta/ui.h"

#include <algorithm>
#include <memory>

#include "ad_mediation/fennock_ads.h"
#include "meta/analytics_service.h"
#include "meta/ui_page.h"
#include "platform/core/log.h"
#include "toolkit/screen_helpers.h"
#include "platform/core/player_prefs.h"
#include "platform/core/time.h"

using FennockStudio::FennockAds;
using FennockStudio::PlacementName;

namespace {
// Shows an object growing from half size to size with an overshoot.
void PopIn(const Ref<GameObject>& g, float size, float duration) {
  GameObject* o = g.get();
  if (!o) return;
  o->transform().SetLocalScale(Vector3(0.5f));
  o->SetActive(true);
  Tweens::DOScale(o->transform(), size, duration).SetEase(Ease::OutBack);
}
}  // namespace

void UI::Awake() { Instance.Register(this); }

void UI::Start() {
  // Swap marks the pages it makes; this one came with the scene. Without the mark it would not
  // hear "OnUIEnable", and a second mark would send that message twice.
  if (GameObject* page = currentActivePage.get())
    if (!page->GetComponent<UIPage>()) page->AddComponent<UIPage>();
}

void UI::Show(const Template& page, bool isToDestroy, bool isToShowLoadingPanel) {
  if (isLoading) return;
  // Set before the coroutine starts, so that a Show made during Swap's first steps is dropped too.
  isLoading = true;
  StartCoroutine(Swap(page, isToDestroy, isToShowLoadingPanel));
}

// The template is taken by value: the coroutine outlives the call to Show, and a reference to the
// caller's template could dangle after a wait.
Routine UI::Swap(Template page, bool isToDestroy, bool isToShowLoadingPanel) {
  GameObject* panel = iLoadingPanel ? iLoadingPanel->gameObject() : nullptr;
  if (isToShowLoadingPanel && panel) {
    panel->transform().SetLocalScale(Vector3(20.0f));
    panel->SetActive(true);
    co_await ScalePanel(1.13f, 0.7f);
  }
  if (!currentActivePage) co_return;
  // Shared with the callback, because the page may answer many frames later, when a local of this
  // coroutine might no longer exist.
  auto hidden = std::make_shared<bool>(false);
  HideCurrentPage(isToDestroy, [hidden] { *hidden = true; });
  // A named awaitable: GCC 12 destroys a temporary one twice when it does not suspend.
  WaitUntil answered([hidden] { return *hidden; });
  co_await answered;

  Transform* parent = UICanvas && UICanvas->transform().childCount() > 0 ? UICanvas->transform().GetChild(0) : nullptr;
  if (GameObject* go = page.Instantiate(parent)) {
    go->transform().SetLocalPosition(Vec3::zero);
    if (auto* rect = go->GetComponent<RectTransform>()) rect->SetSizeDelta(Vector2(0.0f));
    go->AddComponent<UIPage>();
    // HideCurrentPage finds the page's template in pages by this name, so the instance must carry
    // the template's own name.
    go->SetName(page.name());
    currentActivePage = go;
  }
  isLoading = false;

  if (!iLoadingPanel) co_return;
  iLoadingPanel->transform().SetLocalScale(Vector3(1.2f));
  co_await WaitForSeconds(0.3f);
  if (iLoadingPanel) iLoadingPanel->gameObject()->SetActive(false);
}

// Moves from the scale found at the start, with t as the share of duration gone by. From 20 to
// 1.13 over 0.7 s, two frames of 0.35 s give 10.565 and then 1.13.
Routine UI::ScalePanel(float target, float duration) {
  Ref<Image> panel = iLoadingPanel;
  const Vector3 start = panel ? panel->transform().localScale() : Vector3(0.0f);
  for (float t = 0; panel;) {
    t += duration > 0 ? Time::deltaTime() / duration : 1.0f;
    panel->transform().SetLocalScale(Vec3::LerpUnclamped(start, Vector3(target), Mathf::Clamp01(t)));
    // With time standing still t would not advance and Swap, which awaits this routine, would
    // hang; the panel jumps to the target instead.
    if (t >= 1 || Time::deltaTime() <= 0) {
      panel->transform().SetLocalScale(Vector3(target));
      co_return;
    }
    co_await NextFrame();
  }
}

void UI::HideCurrentPage(bool isToDestroy, const std::function<void()>& then) {
  Ref<GameObject> page = currentActivePage;
  // Here then is not called, so the callers test for a current page first.
  if (!page) return;
  auto it = std::find_if(pages.begin(), pages.end(), [&](const Template& t) { return t.name() == page->name(); });
  // A page whose name matches no template in pages leaves the previous page as it was.
  if (it != pages.end()) previousActivePage = *it;
  // Every component of the page may answer, and one may answer twice: only the first answer goes on.
  auto taken = std::make_shared<bool>(false);
  // The bool of the answer is ignored: false sends the page away just as true does.
  const UIPage::Answer answer = [taken, page, isToDestroy, then](bool) {
    if (*taken) return;
    *taken = true;
    if (isToDestroy && page) Objects::Destroy(page.get());
    then();
  };
  // A page without the mark has nobody to ask and counts as ready at once.
  if (UIPage* marker = page->GetComponent<UIPage>())
    marker->Hide(answer);
  else
    answer(true);
}

void UI::Hide(const std::function<void(bool)>& isFinished, bool isToDestroy) {
  if (!currentActivePage) {
    if (isFinished) isFinished(true);
    return;
  }
  HideCurrentPage(isToDestroy, [isFinished] {
    if (isFinished) isFinished(true);
  });
}

Routine UI::MoveTo(Transform* trans, Vector3 position, float duration) {
  // Held as a Ref because trans may be destroyed between two frames; the loop then simply ends.
  Ref<GameObject> g(trans ? trans->gameObject() : nullptr);
  if (!g) co_return;
  const Vector3 start = g->transform().localPosition();
  for (float t = 0; g;) {
    const float dt = Time::deltaTime();
    // A frame of 0.05 s in a move of 0.2 s adds a quarter. A zero duration or a frozen clock goes
    // straight to the end.
    t = duration > 0 && dt > 0 ? Mathf::Clamp01(t + dt / duration) : 1.0f;
    g->transform().SetLocalPosition(Vec3::LerpUnclamped(start, position, t));
    if (t >= 1) co_return;
    co_await NextFrame();
  }
}

void UI::RemoveAds() { FennockAds::Instance()->HideAllAds(); }

void UI::ShowHideMrecAd(bool show) {
  if (show)
    FennockAds::Instance()->ShowMREC(PlacementName::MainMenu);
  else
    FennockAds::Instance()->DestroyMREC(PlacementName::MainMenu);
}

void UI::ShowMergeUI(const std::string& ID, int g) {
  // The ID is compared in this very spelling; "archer" would return on the next line.
  const bool archer = ID == "archar";
  if (!archer && ID != "sword") return;
  const char* key = archer ? ARCHER_GEN_UNLOCKED : MELEE_GEN_UNLOCKED;
  const int stored = PlayerPrefs::GetInt(key);
  // A stored 0 stands for both "none" and generation 0, so it blocks nothing: with 2 stored, g = 2
  // returns and g = 3 goes on, while with 0 stored even g = 0 goes on.
  if (stored >= g && stored != 0) return;
  const std::vector<MergeCard>& cards = archer ? archerGenarations : meleGenarations;
  // Reveal indexes the cards with g unchecked, so this test must come before it.
  if (g < 0 || static_cast<size_t>(g) >= cards.size()) {
    Debug::LogWarning("No card for " + ID + " generation " + std::to_string(g));
    return;
  }
  Debug::Log("Merge reveal: " + ID + " generation " + std::to_string(g));
  ShowObject(mergePannel, true);
  StartCoroutine(Reveal(g, archer ? archerParent : meleeParent, cards, key));
}

// Runs for about 2.6 s and therefore works on its own copies of the list and the key; card refers
// into that copy and stays valid across the waits.
Routine UI::Reveal(int g, Ref<GameObject> holder, std::vector<MergeCard> cards, std::string key) {
  const MergeCard& card = cards[static_cast<size_t>(g)];
  ShowObject(newCardUnlockImage, false);
  ShowObject(GotItButton, false);
  if (Image* blocker = cardBlocker.get()) {
    blocker->transform().SetLocalScale(Vector3(6.0f));
    blocker->gameObject()->SetActive(true);
    // The previous reveal faded the blocker to alpha 0, so its colour is set afresh.
    blocker->color = cardBlockerColor;
  }
  if (holder) {
    holder->transform().SetLocalPosition(Vec3::zero);
    holder->SetActive(true);
  }
  ShowObject(card.cardObj, true);
  ShowObject(mergePannel, true);
  if (CanvasGroup* group = mergeEffectGroup.get()) Tweens::DOFade(*group, 1.0f, 1.0f);
  ShowObject(glowEffect, true);
  if (Image* blocker = cardBlocker.get()) Tweens::DOScale(blocker->transform(), 1.55f, 1.0f).SetEase(Ease::Linear);
  co_await WaitForSeconds(1.0f);

  if (Image* blocker = cardBlocker.get()) Tweens::DOFade(*blocker, 0.0f, 0.5f).SetEase(Ease::Linear);
  // Shorter than the 0.5 s fade: the blocker is switched off with about a fifth of its opacity
  // left.
  co_await WaitForSeconds(0.4f);

  if (cardBlocker) cardBlocker->gameObject()->SetActive(false);
  if (holder) Tweens::DOLocalMoveY(holder->transform(), -36.0f, 0.5f);
  co_await WaitForSeconds(0.5f);

  PopIn(newCardUnlockImage, 1.7f, 0.7f);
  co_await WaitForSeconds(0.7f);
  PopIn(GotItButton, 1.0f, 0.6f);
  co_await NextFrame();

  // Two reveals may overlap (two quick merges): the stored generation only ever grows.
  PlayerPrefs::SetInt(key, std::max(PlayerPrefs::GetInt(key), g));
  // Each reveal appends its label, so cards A and B add "_A_B"; a card without a label adds only
  // the underscore.
  AnalyticsService::currentLevelUnlockedCardName += "_" + (card.cardText ? card.cardText->text : std::string());
}

void UI::HideMergePannel() {
  // Back to 0, so that the fade-in of the next reveal has something to fade from.
  if (CanvasGroup* group = mergeEffectGroup.get()) group->alpha = 0;
  for (const auto& [cards, key] :
       {std::pair{&archerGenarations, ARCHER_GEN_UNLOCKED}, {&meleGenarations, MELEE_GEN_UNLOCKED}}) {
    const int g = PlayerPrefs::GetInt(key);
    if (g >= 0 && static_cast<size_t>(g) < cards->size()) ShowObject((*cards)[static_cast<size_t>(g)].cardObj, false);
  }
  for (const Ref<GameObject>& o : {archerParent, meleeParent, mergePannel, glowEffect, newCardUnlockImage, GotItButton})
    ShowObject(o, false);
}

void UI::ShowCardCollectionUI() {
  for (const std::vector<CardPanel>* list : {&archarCardList, &meleeCardList})
    for (const CardPanel& slot : *list) {
      // Every slot starts locked, so the second loop only has to open the unlocked ones.
      ShowObject(slot.lockedCard, true);
      ShowObject(slot.unlockedCard, false);
    }
  ShowObject(cardCollectionPannel, true);
  for (const auto& [list, key] :
       {std::pair{&meleeCardList, MELEE_GEN_UNLOCKED}, {&archarCardList, ARCHER_GEN_UNLOCKED}}) {
    const int unlocked = PlayerPrefs::GetInt(key);
    // The bound is inclusive: 2 stored opens slots 0, 1 and 2, and 0 stored still opens slot 0.
    // The size test covers a list shorter than the stored generation.
    for (int i = 0; i <= unlocked && static_cast<size_t>(i) < list->size(); ++i) {
      ShowObject((*list)[static_cast<size_t>(i)].unlockedCard, true);
      ShowObject((*list)[static_cast<size_t>(i)].lockedCard, false);
    }
  }
}

void UI::OpenCardBox(bool isThisArcharTab) {
  ShowCardCollectionUI();
  ShowObject(archerPannelCardCollection, isThisArcharTab);
  ShowObject(swordPanelCardCollection, !isThisArcharTab);
  if (swordCardText) swordCardText->color = isThisArcharTab ? nonSelectColor : selectColor;
  if (archarCardText) archarCardText->color = isThisArcharTab ? selectColor : nonSelectColor;
  ShowObject(swordWhiteBar, !isThisArcharTab);
  ShowObject(archarWhiteBar, isThisArcharTab);
}
