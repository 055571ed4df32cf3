/*
 * Grants the page's purchases into the shared game data. Coins and bundles follow one order:
 * change the data, save it, then refresh the labels and log, so the labels show a balance that has
 * already gone to the save. The ad removal changes no count and so refreshes no label.
 */
#include "fruit_drop/store.h"

#include "fruit_drop/ui_manger_fm.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "shell/game_data_manager.h"
#include "toolkit/feedback/coin_counter.h"

namespace {
GameData& Data() { return GameDataManager::Instance().gameData; }
// A purchase is on disk before its button returns: a kill right after it keeps what was bought.
void Save() { GameDataManager::Instance().SaveProgressDurably(); }
}  // namespace

void Store::GiveCoins(int32_t coins) {
  GameData& gd = Data();
  gd.coins = Mathf::SaturatingAdd(gd.coins, coins);
  Save();
  UpdateCoinsUi();
  // The play screen has coin labels of its own; they are refreshed here if that screen exists.
  if (UIMangerFM* ui = UIMangerFM::instance.get()) ui->UpdateAvailableCoins();
  Debug::Log("Store: " + std::to_string(coins) + " coins bought, " + std::to_string(gd.coins) + " in all");
}

void Store::RemoveAdsFor24Hrs() {
  GameData& gd = Data();
  gd.removeAds24Hrs = true;
  // A second purchase overwrites the start, so the day runs from the latest one and does not add
  // up.
  gd.removeAds24HrsTimeStart = LocalTime::Now();
  Save();
  Debug::Log("Store: ads removed for 24 hours from " + gd.removeAds24HrsTimeStart.ToIso8601());
}

void Store::BuySuperBundle() { GrantBundle("super", 10, 5000); }
void Store::BuyValueBundle() { GrantBundle("value", 5, 500); }
void Store::BuyDeluxeBundle() { GrantBundle("deluxe", 10, 2000); }

void Store::GrantBundle(const char* name, int32_t charges, int32_t coins) {
  GameData& gd = Data();
  // Pointers let one loop change the counters in place: 3 charges plus the value bundle's 5 make
  // 8.
  for (int32_t* counter : {&gd.destroyFruit, &gd.destroySmallFruit, &gd.upgradeFruit})
    *counter = Mathf::SaturatingAdd(*counter, charges);
  gd.coins = Mathf::SaturatingAdd(gd.coins, coins);
  Save();
  UpdateCoinsUi();
  Debug::Log(std::string("Store: ") + name + " bundle bought, " + std::to_string(gd.coins) + " coins");
}

void Store::UpdateCoinsUi() { CoinCounter::Show(coinsUi.get(), Data().coins); }
