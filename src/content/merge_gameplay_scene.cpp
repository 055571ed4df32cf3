// The fruit-drop scene (placeholder until the mode is built).
#include "content/scenes.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace content {
namespace {
class MergeGameplayPlaceholder : public Behaviour {
 public:
  void Start() override { Debug::Log("MergeGameplay scene started"); }
  bool WantsUpdates() const override { return false; }
};
}  // namespace

void BuildMergeGameplayScene() {
  AddToaster();
  GameObject::Create("MergeGameplay")->AddComponent<MergeGameplayPlaceholder>();
}

}  // namespace content
