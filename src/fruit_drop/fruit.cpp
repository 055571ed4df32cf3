/*
 * Carries a fruit from its grow-in through landing to a merge or removal. A contact between two
 * equal fruits leads to MergeInto, which moves one onto the other and then has the MergeManager
 * replace the pair. HasCollided is the guard shared by these paths: once set, further contacts and
 * Explode leave the fruit alone.
 */
#include "fruit_drop/fruit.h"

#include <algorithm>

#include "fruit_drop/merge_manager.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "toolkit/feedback/merge_pop.h"
#include "toolkit/feedback/squash.h"

void Fruit::Awake() {
  rb = GetComponent<Rigidbody2D>();
  coll = GetComponent<PolygonCollider2D>();
  fruitSprite = GetComponent<SpriteRenderer>();
}

void Fruit::Start() {
  if (!canScale) return;
  // The template's scale has to be read before it is zeroed, as it is the tween's target.
  const Vector3 full = transform().localScale();
  transform().SetLocalScale(Vector3(0.0f));
  Tweens::DOScale(transform(), full, GROW_IN_TIME).SetEase(Ease::OutBack);
}

void Fruit::SwitchToNormalPhysics() {
  if (coll) coll->SetTrigger(false);
  if (rb) rb->SetKinematic(false);
}

bool Fruit::HasLiveBody() const {
  // MergeInto queues the body for destruction, so a handle that still resolves is not enough to
  // call it live.
  const Rigidbody2D* body = rb.get();
  return body && !body->IsDestroying() && !body->isKinematic();
}

void Fruit::OnCollisionEnter2D(const Collision2D& collision) {
  // Comes before the merge tests, so the first touch of anything counts as the landing, even one
  // that also merges.
  if (!hasLanded && !HasCollided && !isOnSpawnPoint) {
    hasLanded = true;
    if (Squash* squash = GetComponent<Squash>()) squash->Land(Vec2::Magnitude(collision.relativeVelocity));
  }
  if (HasCollided || isOnSpawnPoint || !collision.gameObject->CompareTag(TAG)) return;
  Fruit* other = collision.gameObject->GetComponent<Fruit>();
  // A fruit already merging belongs to its own pair: taking it again would make two fruits out of three.
  if (!other || other == this || other->HasCollided || other->isOnSpawnPoint || other->id != id) return;
  // With 11 templates a pair of 10s merges and a pair of 11s stays. This is settled before any
  // flag is set, so a refused pair remains ordinary fruits.
  MergeManager* board = MergeManager::Instance.get();
  // The largest kind has nothing to merge into.
  if (!board || id < 1 || static_cast<size_t>(id) >= board->Fruits().size()) return;
  MergeInto(*other);
}

void Fruit::MergeInto(Fruit& other) {
  // Both flags go up before the move starts, so the partner's own hook for the same touch returns
  // early.
  HasCollided = true;
  other.HasCollided = true;
  // Without bodies, physics cannot pull against the tween.
  if (rb) Objects::Destroy(rb.get());
  if (other.rb) Objects::Destroy(other.rb.get());
  // Either fruit may be gone before the move ends. Without this one nothing more happens; without
  // the partner the new fruit appears where this one stands.
  Ref<Fruit> self(this), partner(&other);
  Tweens::DOMove(transform(), other.transform().position(), MERGE_MOVE_TIME)
      .SetEase(Ease::OutQuad)
      .OnComplete([self, partner] {
        Fruit* me = self.get();
        if (!me) return;
        Fruit* them = partner.get();
        const Vector3 at = them ? them->transform().position() : me->transform().position();
        MergeManager* board = MergeManager::Instance.get();
        if (board) {
          board->SpawnFruit(me->id, at);
          board->Remove(me);
          board->Remove(them);
          Debug::Log("Merge: two of " + std::to_string(me->id) + " make " + std::to_string(me->id + 1) + ", score " +
                     std::to_string(board->score));
        }
        me->SpawnEffect();
        // Spent fruits go for good: hidden ones left in the scene would slow every later search.
        for (Fruit* f : {me, them}) {
          if (!f) continue;
          f->gameObject()->SetActive(false);
          Objects::Destroy(f->gameObject());
        }
      });
}

// The burst's size is sprite width x 0.01 x scale: 80 wide at scale 0.5 gives 0.4. Without a
// sprite it is 0.3.
void Fruit::SpawnEffect() const {
  if (!vfx) return;
  GameObject* fx = vfx.Instantiate(transform().position(), Quat::identity);
  if (!fx) return;
  // A burst in the fruit's colour, as large as the fruit.
  const float size = fruitSprite ? fruitSprite->sprite.size.x * 0.01f * transform().localScale().x : 0.3f;
  for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) MergePop::Burst(*ps, fruitColor, size);
  Objects::Destroy(fx, EFFECT_LIFETIME);
}

bool Fruit::Explode() {
  if (HasCollided) return false;
  if (MergeManager* board = MergeManager::Instance.get()) board->Remove(this);
  SpawnEffect();
  Objects::Destroy(gameObject());
  return true;
}
