#pragma once
// The farm's products as the walker collects them, and the farm animals' behaviours.
//
// Every product a building sets on its slots is a fly-in pickup: it flies to the walker while
// the walker is near and may carry it, and on contact moves one unit from the building's
// product count to the walker's stack. The seven pickups share one rule and differ only by the
// row of their table: the building they belong to, their reach and their speed.
#include <cstdint>

#include "bakery/goods.h"
#include "platform/core/engine.h"

class playerBakery;

namespace bakery {

// A building's count of standing products and the key it is stored under.
struct ProductCount {
  int32_t* count = nullptr;
  const char* key = nullptr;
};

struct PickupRow {
  Good good;
  const char* buildingTag;
  ProductCount (*buildingCount)(engine::GameObject& building);
  float radiusSquared;  // it flies while the walker is nearer than this, squared
  float speed;          // units a second; the milk bottle draws its own
};

// Whether the walker may take a product of this kind now: pickups are on, it carries no other
// kind, and its stack of this kind is below its capacity.
bool mayTake(playerBakery& walker, Good good);

// The pickup rule, on the product's object; each product's class picks its row.
class ProductPickup : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> building;
  engine::vec3 diff{0};
  engine::vec3 pos{0};

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void give();

 protected:
  explicit ProductPickup(const PickupRow& row) : row_(row) {}
  virtual float speed() const { return row_.speed; }

 private:
  playerBakery* walker() const;

  const PickupRow& row_;
  bool given_ = false;  // one unit, however many contacts arrive before it is gone
};

// Puts the pickup of `good` on a product's object; hay and logs have none.
void addPickup(engine::GameObject& product, Good good);

}  // namespace bakery

class bakeryMilk : public bakery::ProductPickup {
 public:
  float flySpeed = 0;  // each bottle its own, so bottles placed together arrive one by one

  bakeryMilk();
  void start() override;

 protected:
  float speed() const override { return flySpeed; }
};

class bakeryMeat : public bakery::ProductPickup {
 public:
  bakeryMeat();
};

class bakeryEgg : public bakery::ProductPickup {
 public:
  bakeryEgg();
};

class bakeryCheese : public bakery::ProductPickup {
 public:
  bakeryCheese();
};

class bakeryFlour : public bakery::ProductPickup {
 public:
  bakeryFlour();
};

class bakeryBurger : public bakery::ProductPickup {
 public:
  bakeryBurger();
};

class bakeryCake : public bakery::ProductPickup {
 public:
  bakeryCake();
};

// Lets a cow's animation play in bursts: 6 s on, then off for 1 to 3 s, while the scene lasts.
class bakeryCow : public engine::Behaviour {
 public:
  void start() override;

  void animate();
  void stopAnimate();

 private:
  void play(bool on);
};

// The pigs stand still.
class bakeryPig : public engine::Behaviour {};
