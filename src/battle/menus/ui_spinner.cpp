/*
 * Two behaviours share the spinner's state: SpinnerNeedle swings the needle and writes the
 * multiplier, while UiSpinner turns it into the bonus and its label. The animator's speed is the
 * switch between them: Update sets it to 1, and a claim sets it to 0, which stops the needle and
 * holds the multiplier.
 */
#include "battle/menus/ui_spinner.h"

#include <cmath>

#include "ad_mediation/fennock_ads.h"
#include "battle/controller.h"
#include "battle/level_controller.h"
#include "battle/menus/navigation.h"
#include "battle/menus/ui_game_over.h"
#include "meta/incentive_pop_up.h"
#include "meta/messages.h"
#include "meta/pop_up.h"
#include "meta/store_manager.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "toolkit/screen_helpers.h"

using FennockStudio::FennockAds;

int32_t UiSpinner::Bonus() const {
  const LevelController* lc = Controller::Level();
  // The product is taken in 64 bits before it is limited: 1,000,000,000 coins times 3 would
  // overflow 32 bits and becomes 2,147,483,647.
  return UIGameOver::Saturated(static_cast<int64_t>(lc ? lc->currentLevelCoinCounter : 0) * coinMulti);
}

std::string UiSpinner::BonusText(int32_t bonus) { return bonus >= 10000 ? InThousands(bonus) : std::to_string(bonus); }

void UiSpinner::Update() {
  // Without this return the next update would set the speed back to 1 and the needle would swing
  // on after the claim.
  if (clicked) return;
  bonusCoinCalculation = Bonus();
  if (bonusCoin) bonusCoin->text = BonusText(bonusCoinCalculation);
  if (Animator* a = anim.get()) {
    a->speed = 1;
    a->SetBool("spin", true);
  }
}

void UiSpinner::ClaimButton() {
  clicked = true;
  if (anim) anim->speed = 0;
  // Computed afresh because the needle may have moved to another sector since the last update.
  const int32_t bonus = bonusCoinCalculation = Bonus();
  const std::string claim = BonusText(bonus);
  FennockAds* ads = FennockAds::Instance();
  if (!ads->IsRewardedVideoLoaded(0)) {
    if (PopUp* p = PopUp::Instance.get()) p->OpenNotice(Messages::ad_not_available, Messages::ad_not_available_button);
    return;
  }
  // The amount and its text are captured by value, so the reward does not depend on the spinner
  // still existing when the video ends.
  ads->ShowRewardedVideo(0, [bonus, claim] {
    StoreManager::GiveProduct(StoreManager::DEFAULT_VIRTUAL_CURENCY, bonus);
    Debug::Log("Spinner bonus: +" + std::to_string(bonus) + " coins");
    if (IncentivePopUp* p = IncentivePopUp::Instance.get())
      p->Open(claim + " COINS!", Messages::ok, false, [](bool) {
        if (Navigation* nav = Navigation::Instance.get())
          nav->LoadScene(SceneManager::GetActiveScene().buildIndex(), true);
      });
  });
}

size_t SpinnerNeedle::SectorAt(float degrees) const {
  if (multipliers.empty()) return 0;
  const float share = Mathf::Clamp01((degrees + sweepDegrees) / (2.0f * sweepDegrees));
  // With five sectors and a sweep of 75, angle 0 gives share 0.5 and sector 2. The right end gives
  // share 1 and index 5, which the minimum brings back to 4.
  return std::min(static_cast<size_t>(share * static_cast<float>(multipliers.size())), multipliers.size() - 1);
}

void SpinnerNeedle::Update() {
  UiSpinner* s = spinner.get();
  const Animator* a = s ? s->anim.get() : nullptr;
  if (!a || a->speed <= 0 || !a->GetBool("spin") || period <= 0) return;
  phase_ = std::fmod(phase_ + Time::deltaTime() * a->speed / period, 1.0f);
  // Phase 0.25 is the right end and 0.75 the left; at the default period the first is reached
  // after 0.4 s.
  const float degrees = sweepDegrees * std::sin(2.0f * Mathf::PI * phase_);
  if (GameObject* needle = s->indicator.get()) needle->transform().SetLocalEulerAngles({0, 0, -degrees});
  if (!multipliers.empty()) s->coinMulti = multipliers[SectorAt(degrees)];
}
