// Placeholder service: holds no networks yet and only logs what it is asked.
#include "ad_mediation/fennock_ads.h"

#include "platform/prefs.h"

namespace FennockStudio {
namespace {
int IndexOf(const std::vector<Placement>& ps, PlacementName n) {
  for (size_t i = 0; i < ps.size(); ++i)
    if (ps[i].name == n) return static_cast<int>(i);
  return -1;
}
void Note(const std::string& what, int i) { Debug::Log("FennockAds: " + what + " at scene index " + std::to_string(i)); }
}  // namespace

void FennockAds::ShowBanner(int i) { if (!stopShowingAds) Note("ShowBanner", i); }
void FennockAds::ShowBanner(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) ShowBanner(i); }
void FennockAds::HideBanner(int i) { Note("HideBanner", i); }
void FennockAds::HideBanner(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) HideBanner(i); }
void FennockAds::DestroyBanner(int i) { Note("DestroyBanner", i); }
void FennockAds::DestroyBanner(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) DestroyBanner(i); }
void FennockAds::LoadInterstitial() {}
void FennockAds::ShowInterstitial(int i) { if (!stopShowingAds) Note("ShowInterstitial", i); }
void FennockAds::ShowInterstitial(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) ShowInterstitial(i); }
bool FennockAds::IsInterstitialLoaded(int) { return false; }
bool FennockAds::IsInterstitialLoaded(PlacementName) { return false; }
void FennockAds::LoadRewardedVideo() {}
void FennockAds::ShowRewardedVideo(int i, RewardCallback) { Note("ShowRewardedVideo", i); }
void FennockAds::ShowRewardedVideo(PlacementName n, RewardCallback cb) {
  if (int i = IndexOf(placements, n); i >= 0) ShowRewardedVideo(i, std::move(cb));
}
bool FennockAds::IsRewardedVideoLoaded(int) { return false; }
bool FennockAds::IsRewardedVideoLoaded(PlacementName) { return false; }
void FennockAds::ShowAppOpenAd() {}
void FennockAds::ShowMREC(int i) { if (!stopShowingAds) Note("ShowMREC", i); }
void FennockAds::ShowMREC(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) ShowMREC(i); }
void FennockAds::HideMREC(int i) { Note("HideMREC", i); }
void FennockAds::HideMREC(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) HideMREC(i); }
void FennockAds::DestroyMREC(int i) { Note("DestroyMREC", i); }
void FennockAds::DestroyMREC(PlacementName n) { if (int i = IndexOf(placements, n); i >= 0) DestroyMREC(i); }
void FennockAds::HideAllAds() {
  stopShowingAds = true;
  PlayerPrefs::SetInt("REMOVE_ADS", 1);
  PlayerPrefs::Save();
}
void FennockAds::SkipNextAppOpenAdShowCall() {}
}  // namespace FennockStudio
