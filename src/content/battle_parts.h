// Builders shared by the battle's unit, weapon and projectile descriptions.
#pragma once

#include "content/battle_data.h"
#include "platform/core/engine.h"
#include "platform/render/rendering.h"

class ParticleController;

namespace content::battle {

// The colour a unit's part is painted: the kind's accent, its side's body colour or a darker shade
// of it, or a colour of the scene's palette by name (white when there is none of that name).
Color Paint(const SceneData& scene, const Color& accent, bool isPlayer, LookPart::Paint paint,
            const std::string& named);
// An empty child of root at a local position.
GameObject* Point(const char* name, GameObject& root, const Vector3& local);
// A visible part: a child of the given shape (a box unless said), size and material.
Renderer* Part(const char* name, GameObject& parent, const Vector3& local, const Vector3& size, const Material& m,
               MeshShape shape = MeshShape::Box);
// Gives a unit its kind's weapon: the weapon component with the generation's damage, its pieces in
// the hand and, for thrown weapons, its projectile. Answers when a melee weapon's blow lands (the
// attack clips show the slash then), or -1.
float AddWeapon(GameObject& root, const UnitKindData& kind, const GenerationData& gen);
// Fills every slot of the hit-effect table with a template per side, in the side's colour.
void FillHitEffects(ParticleController& table, const SceneData& scene);

}  // namespace content::battle
