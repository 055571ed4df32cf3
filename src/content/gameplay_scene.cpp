// The merge-battle scene (placeholder until the mode is built).
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace content {
namespace {
class GamePlayPlaceholder : public Behaviour {
 public:
  void Start() override { Debug::Log("GamePlay scene started"); }
  bool WantsUpdates() const override { return false; }
};
}  // namespace

void BuildGamePlayScene() { GameObject::Create("GamePlay")->AddComponent<GamePlayPlaceholder>(); }

}  // namespace content
