/*
 * Listens for the soldier's death while enabled and then leaves at most one pick-up behind. The
 * agent's event runs OnAIDeath, which switches off the listed parts and asks DrawDrop for a
 * template. DrawDrop rolls first for whether to drop, then for a row by weight.
 */
#include "game/gameplay/level/EnemyComponent.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"

void EnemyComponent::OnEnable() {
  if (!soldierAgent) soldierAgent.Reset(GetComponent<SoldierAI::SoldierAgent>());
  if (auto* agent = soldierAgent.get())
    deathSubscription = agent->OnAIDeath().Subscribe([this] { OnAIDeath(); });
}

void EnemyComponent::OnDisable() { deathSubscription.Reset(); }

int EnemyComponent::WeightSum(const std::vector<EnemyDropItem>& rows) {
  int sum = 0;
  for (const EnemyDropItem& row : rows)
    if (row.Item() && row.Rate() > 0) sum += row.Rate();
  return sum;
}

const EnemyDropItem* EnemyComponent::PickRow(const std::vector<EnemyDropItem>& rows, int w) {
  for (const EnemyDropItem& row : rows) {
    // Must skip the same rows as WeightSum, or a draw could run past the last row.
    if (!row.Item() || row.Rate() <= 0) continue;
    // With weights 3 and 5 and w = 4: 4 - 3 = 1, then 1 - 5 = -4, so the second row wins.
    w -= row.Rate();
    if (w < 0) return &row;
  }
  return nullptr;
}

engine::GameObject* EnemyComponent::DrawDrop() {
  if (dropItems.empty()) return nullptr;
  if (!(dropRate > static_cast<float>(random.RangeInt(0, 100)))) return nullptr;
  int sum = WeightSum(dropItems);
  if (sum <= 0) return nullptr;
  const EnemyDropItem* row = PickRow(dropItems, random.RangeInt(0, sum));
  return row ? row->Item() : nullptr;
}

void EnemyComponent::OnAIDeath() {
  for (auto& part : disableOnDeath)
    if (engine::GameObject* g = part.get()) g->SetActive(false);
  engine::GameObject* item = DrawDrop();
  if (!item) return;
  engine::Transform& t = transform();
  engine::GameObject* drop = engine::Instantiate(*item, t.Position() + dropOffset, t.Rotation());
  if (auto* body = drop->GetComponent<engine::Rigidbody>())
    body->AddForce(t.Forward() * dropForce, engine::ForceMode::Impulse);
}
