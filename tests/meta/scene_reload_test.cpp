#include "meta/loader_service.h"
#include "meta_fixture.h"

// The battle scene is reloaded for every level: the store's components of the new copy must serve,
// and nothing of the old copy may still be called.
class SceneReloadTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    engine->registry().Add("Battle", [] {
      GameObject* storeObj = GameObject::Create("StoreManager");
      storeObj->AddComponent<StoreManager>()->nonConsumableProducts.push_back(
          {"char1", CurrencyType::VIRTUAL, 100, "VIRTUAL_CURRENCY"});
      storeObj->AddComponent<PurchaseManager>();
      auto* busy = GameObject::Create("LoaderService")->AddComponent<LoaderService>();
      busy->loader = GameObject::Create("Loader");
      busy->loader->SetActive(false);
      GameObject::Create("SoundManager")->AddComponent<SoundManager>()->AddClip("button", AudioClip{"button", 1});
    });
    engine->registry().Add("Empty", [] {});
  }
};

TEST_F(SceneReloadTest, EachCopyOfTheSceneRegistersItsOwnComponents) {
  engine->LoadSceneNow("Battle");
  Frames(1);
  StoreManager* first = StoreManager::instance.get();
  ASSERT_TRUE(first && PurchaseManager::Instance && LoaderService::Instance && SoundManager::Instance);
  EXPECT_EQ(StoreManager::GetBalance("char0"), 1);
  StoreManager::GiveProduct("VIRTUAL_CURRENCY", 150);
  SoundManager::Instance->ToggleSound({});

  SceneManager::LoadScene("Empty");
  Frames(1);
  EXPECT_FALSE(StoreManager::instance || PurchaseManager::Instance || LoaderService::Instance ||
               SoundManager::Instance);
  StoreManager::OnStoreInitialized.Invoke();  // the old purchase manager's handler is gone with it
  StoreManager::Buy("char1");                 // no store: nothing bought
  EXPECT_EQ(StoreManager::GetBalance("VIRTUAL_CURRENCY"), 150);

  SceneManager::LoadScene("Battle");
  Frames(1);
  ASSERT_TRUE(StoreManager::instance);
  EXPECT_FALSE(SoundManager::isSound);  // the stored switch is read again
  StoreManager::Buy("char1");
  EXPECT_EQ(StoreManager::GetBalance("VIRTUAL_CURRENCY"), 50);
  EXPECT_FALSE(LoaderService::Instance->loader->activeSelf());
  StoreManager::OnStoreInitialized.Invoke();
  EXPECT_EQ(log.Count("OnStoreInitialized"), 1);
}
