/*
 * Keeps three things in step: the page's skinPacks, the saved pack list and the faces of the pack
 * buttons. Start first settles the packs against the saved data and then draws them, so the later
 * steps can match packs and saved entries by position. Selecting or unlocking changes the data,
 * saves it and then redraws; a coin grant only changes and saves the balance.
 */
#include "fruit_drop/skins_shop.h"

#include "platform/core/log.h"
#include "platform/ui/interface_layer.h"
#include "shell/game_data_manager.h"
#include "shell/toaster.h"

namespace {
GameData& Data() { return GameDataManager::Instance().gameData; }
void Save() { GameDataManager::Instance().SaveProgress(); }
void SavePurchase() { GameDataManager::Instance().SaveProgressDurably(); }
}  // namespace

void SkinsShop::Start() {
  SetSkinGameData();
  UpdateUi();
}

void SkinsShop::SetSkinGameData() {
  const auto& saved = Data().skinPackData;
  // Only the counts are compared: 4 saved entries for 4 packs are loaded, while 4 entries for 5
  // packs are replaced by the scene's list.
  if (saved && saved->size() == skinPacks.size())
    LoadSkinPacksData();
  else
    SaveSkinPacksData();
}

void SkinsShop::LoadSkinPacksData() {
  const std::vector<SkinPackSaveableData>& saved = *Data().skinPackData;
  // Ids and locks come from the saved data by position; name, button and price stay as the scene
  // set them.
  for (size_t i = 0; i < saved.size() && i < skinPacks.size(); ++i) {
    skinPacks[i].skinPackId = saved[i].skinId;
    skinPacks[i].isLocked = saved[i].isLocked;
  }
}

void SkinsShop::SaveSkinPacksData() {
  std::vector<SkinPackSaveableData> saved;
  for (const SkinPack& p : skinPacks) saved.push_back({p.skinPackId, p.isLocked});
  Data().skinPackData = std::move(saved);
  Save();
}

void SkinsShop::UpdateUi() {
  // As the board reads it: an index outside the list uses the first pack.
  int32_t inUse = Data().selectedSkinIndex;
  if (inUse < 0 || static_cast<size_t>(inUse) >= skinPacks.size()) inUse = 0;
  for (size_t i = 0; i < skinPacks.size(); ++i) {
    const SkinPack& p = skinPacks[i];
    GameObject* btn = p.btn.get();
    // Both faces are fetched by child index below, so a button that is gone or has fewer than two
    // children is passed over.
    if (!btn || btn->transform().childCount() < 2) continue;
    GameObject* unlocked = btn->transform().GetChild(0)->gameObject();
    GameObject* locked = btn->transform().GetChild(1)->gameObject();
    unlocked->SetActive(!p.isLocked);
    locked->SetActive(p.isLocked);
    if (Text* price = locked->GetComponentInChildren<Text>(true); price && p.isLocked)
      price->text = std::to_string(p.coinPrice);
    // With 3 packs and a saved index of 7, inUse has become 0 and the first pack reads "In use";
    // the saved index itself is not corrected.
    const bool used = static_cast<int32_t>(i) == inUse;
    if (Text* use = unlocked->GetComponentInChildren<Text>(true)) use->text = used ? IN_USE_TEXT : USE_TEXT;
    if (Image* face = unlocked->GetComponent<Image>()) face->color = used ? inUseFace : useFace;
  }
}

void SkinsShop::SelectSkinPack(int32_t i) {
  Data().selectedSkinIndex = i;
  Save();
  UpdateUi();
  Debug::Log("Skin pack " + std::to_string(i) + " selected");
}

void SkinsShop::UnlockSkin(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= skinPacks.size()) {
    Debug::LogError("There is no skin pack " + std::to_string(index) + " to unlock");
    return;
  }
  SkinPack& pack = skinPacks[static_cast<size_t>(index)];
  GameData& gd = Data();
  // A balance equal to the price is enough: 500 coins buy a 500-coin pack and leave 0. The refusal
  // returns before any lock or coin changes.
  if (gd.coins < pack.coinPrice) {
    Debug::Log("Skin pack " + std::to_string(index) + " refused: " + std::to_string(gd.coins) + " coins");
    Toaster::Show(ToastType::ERROR, NO_COINS_TEXT, 1.5f);
    if (GameObject* page = store.get()) page->SetActive(true);
    return;
  }
  pack.isLocked = false;
  gd.coins -= pack.coinPrice;
  // The saved list matches the packs from the page's start on.
  if (gd.skinPackData && static_cast<size_t>(index) < gd.skinPackData->size())
    (*gd.skinPackData)[static_cast<size_t>(index)].isLocked = false;
  // Lock and balance have both changed by now, so a single save carries the two together.
  Save();
  UpdateUi();
  Debug::Log("Skin pack " + std::to_string(index) + " unlocked for " + std::to_string(pack.coinPrice) + " coins, " +
             std::to_string(gd.coins) + " left");
}

void SkinsShop::UnlockAllSkins() {
  GameData& gd = Data();
  for (size_t i = 0; i < skinPacks.size(); ++i) {
    skinPacks[i].isLocked = false;
    // The saved entry is set along with the pack; otherwise the next Start would load the old lock
    // back.
    if (gd.skinPackData && i < gd.skinPackData->size()) (*gd.skinPackData)[i].isLocked = false;
  }
  SavePurchase();
  UpdateUi();
  Debug::Log("Skin packs: all " + std::to_string(skinPacks.size()) + " unlocked");
}

void SkinsShop::GiveCoins(int32_t coins) {
  GameData& gd = Data();
  // A balance of 2147483000 plus 1000 stops at 2147483647 instead of wrapping to a negative
  // number.
  gd.coins = Mathf::SaturatingAdd(gd.coins, coins);
  SavePurchase();
  Debug::Log("Skin packs: " + std::to_string(coins) + " coins bought, " + std::to_string(gd.coins) + " in all");
}
