// A fresh engine per test with the class-wide state of the store and the sound manager cleared.
#pragma once

#include "meta/purchase_manager.h"
#include "meta/sound_manager.h"
#include "meta/store_manager.h"
#include "platform/storage/prefs.h"
#include "support/engine_fixture.h"

class MetaTest : public EngineTest {
 protected:
  static constexpr const char* COINS = StoreManager::DEFAULT_VIRTUAL_CURENCY;

  void SetUp() override {
    EngineTest::SetUp();
    StoreManager::ResetStatics();
    PurchaseManager::OnSelectItem.Clear();
    SoundManager::isSound = true;
    SoundManager::isMusic = true;
  }
  void TearDown() override {
    StoreManager::ResetStatics();
    PurchaseManager::OnSelectItem.Clear();
    EngineTest::TearDown();
  }

  // A store whose catalogue holds the given virtual-currency products, paid in coins.
  StoreManager* MakeStore(std::vector<std::pair<std::string, int>> products) {
    auto* store = GameObject::Create("Store")->AddComponent<StoreManager>();
    for (auto& [id, price] : products)
      store->nonConsumableProducts.push_back({id, CurrencyType::VIRTUAL, price, COINS});
    return store;
  }
  // A sound manager with single-clip players of 1 s for the named slots.
  SoundManager* MakeSoundManager(std::initializer_list<const char*> clips = {"button", "celebrate", "menuBG",
                                                                             "gameplayBG"}) {
    auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    for (const char* c : clips) sm->AddClip(c, AudioClip{c, 1.0f});
    return sm;
  }
};
