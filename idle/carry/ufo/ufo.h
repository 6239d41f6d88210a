#pragma once
// The UFO crop abduction: before each level the player may buy a bigger hold and a bigger
// fuel tank, then starts. The UFO flies over a field, its beam shrinks the crop plants under
// it and shakes out grains that fly up into the hold, each becoming an item there. Fuel burns
// while the hold has room; the sell pad buys the items for 1 each. The level is won when no
// plant is left and lost when the fuel runs out; either way the hold is paid out.
#include <cstdint>
#include <vector>

#include "idle/common/carry.h"
#include "idle/common/census.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class ufoPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int level = 0;
  int money = 0;
  int collected = 0;
  int capacity = 0;
  float fuel = 0;
  float maxFuel = 0;
  float movespeed = 0;
  int tempMoney = 0, tempGold = 0;
  int addMoney = 0;
  std::vector<engine::Ref<engine::GameObject>> moneys, golds;
  engine::Ref<engine::GameObject> spawnPos;
  engine::Template moneyPrefab, goldPrefab;
  engine::Ref<engine::GameObject> c, c2, c3, c4;
  engine::Ref<engine::GameObject> upgradeMenu, beginButton, fuelImage, outFuelPanel, nextButton, winPar;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> levelText, moneyText, fullText, capacityLevelText, capacityPriceText, fuelLevelText,
      fuelPriceText;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  bool holdHasRoom() const { return collected < capacity; }

  void close();
  void upgradeFuel();
  void upgradeCapacity();
  void save();
  void goNext();
  void restart();
  void remove();

 private:
  void showHold();
  void takeIntoHold(std::vector<engine::Ref<engine::GameObject>>& kind, const engine::Template& item);
  void writeRows();
  void outOfFuel();
  void emptyHold();

  idle::TransferChain<ufoPlayer> sale{&ufoPlayer::remove, 0.01f, true};
  idle::ItemStack hold{0};
  idle::TagCensus census{"good", 2, 0.5f};
};

// A crop plant; the beam over it shrinks it and shakes grains out of it.
class ufoPlant : public engine::Behaviour {
 public:
  float hp = 5;
  int color = 0;
  int level = 0;
  int preDecrease = 0;
  float minus = 0, grainMinus = 0;
  engine::MaterialRef green, yellow, blue, pink;
  engine::Template grainGreen, grainYellow, grainBlue, grainPink;
  engine::Ref<engine::GameObject> player;

  void start() override;
  void update() override;
  void onTriggerStay(engine::GameObject& other) override;

  void preDecreaseIt();

 private:
  void shrink();
  ufoPlayer* ufo() const;
};

// A grain shaken out of a plant: 1 a money grain, 2 a gold grain.
class ufoGrain : public engine::Behaviour {
 public:
  int color = 0;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> trigger;

  void start() override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerEnter(engine::GameObject& other) override;
};
