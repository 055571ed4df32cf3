// A battle arena set up for one fight: the first level holds the opponents asked for, the player's
// army stands where asked, and the fight starts with the play button. Units are reached by their
// place in the lists as they were set up.
#pragma once

#include <string>
#include <vector>

#include "battle/attack_handler.h"
#include "battle/health_handler.h"
#include "battle/marge_controller.h"
#include "battle/player_view.h"
#include "battle_fixture.h"
#include "platform/physics3d/collider.h"
#include "platform/physics3d/rigidbody.h"

class FightTest : public BattleTest {
 protected:
  struct Spot {
    std::string id;
    int gen = 0;
    float x = 0, z = 0;
  };

  // Builds the arena and enters it at the level number given (coins per hit depend on it).
  void Arena(const std::vector<Spot>& opponents, const std::vector<Spot>& army, int levelNo = 5) {
    content::battle::BattleData data = ShippedData();
    data.levels[0].opponents.clear();
    for (const Spot& o : opponents) data.levels[0].opponents.push_back({o.id, o.gen, o.x, o.z});
    const std::string name = "Arena" + std::to_string(arenas_++);
    AddBattleScene(name, data);
    SeedReturningPlayer(0, 0, levelNo);
    Prefs().SetInt("ABS_START", 1);  // no starting army: only the units asked for
    ForgetArmy();
    Enter(name);
    opp_.assign(View()->opponentList->begin(), View()->opponentList->end());
    army_.clear();
    for (size_t i = 0; i < army.size(); ++i) {
      CommonView* u = Place(static_cast<int>(i), army[i].id, army[i].gen);
      u->transform().SetPosition({army[i].x, 0, army[i].z});
      army_.emplace_back(u);
    }
  }

  // Play, and the battle display's first frame, which starts the fight.
  void StartFight() { ASSERT_TRUE(GameObject::Find(content::battle::PLAY_PATH)->GetComponent<Button>()->Press()); }

  CommonView& Opp(size_t i) { return *opp_.at(i); }
  CommonView& Mine(size_t i) { return *army_.at(i); }
  static AttackHandler& Driver(CommonView& u) { return *u.attackHandler; }
  static bool Flag(CommonView& u, const char* name) { return u.anim->GetBool(name); }

  std::vector<Ref<CommonView>> opp_, army_;
  int arenas_ = 0;
};
