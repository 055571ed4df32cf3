/*
 * Makes copies of one side's hit effect, with the table slot chosen through a pointer to member.
 */
#include "battle/particle_controller.h"

#include "platform/render/particle_system.h"

ParticleSystem* ParticleController::CopyOf(HitEffectSlot slot, bool isPlayerSide, Transform* parent,
                                           float scale) const {
  if (!slot) return nullptr;
  const PlayerAndOpponentParticle& pair = this->*slot;
  const Template& t = isPlayerSide ? pair.playerParticle : pair.opponentParticle;
  if (!t) return nullptr;
  GameObject* go = t.Instantiate(parent);
  Transform& tr = go->transform();
  // The placement is set explicitly so that none of the template's own offset, rotation or scale
  // carries over to the copy.
  tr.SetLocalPosition(Vec3::zero);
  tr.SetLocalRotation(Quat::identity);
  tr.SetLocalScale(Vector3(scale));
  return go->GetComponent<ParticleSystem>();
}
