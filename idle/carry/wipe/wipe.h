#pragma once
// The sponge wipe: the player walks a cleaner with a spinning sponge over a floor covered
// with dirt specks. Each speck the sponge wipes earns 1 until the sponge is full; a full
// sponge wipes nothing until it is washed at the wash zone. The upgrade stand sells a larger
// capacity and bigger sponges. The level is won when 9 or fewer specks are left.
#include <cstdint>
#include <vector>

#include "idle/common/census.h"
#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class wipePlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> sponge, sponge2, sponge3, sponge4, sponge5;
  engine::Ref<engine::GameObject> winPar, winButton;
  engine::Ref<engine::GameObject> upgradeMenu;
  engine::Ref<engine::GameObject> curSponge;
  std::vector<engine::Ref<engine::GameObject>> dirts;
  int32_t dirt = 0;
  int32_t maxDirt = 0;
  int32_t spongeLevel = 0;
  int32_t dirtLevel = 0;
  int32_t level = 0;
  int32_t money = 0;
  float moveSpeed = 0;
  engine::MaterialRef spMat, spMat2, spMat3;
  engine::Ref<engine::Text> spongeInfoText, moneyText, spongeLevelText, spongePriceText, dirtLevelText, dirtPriceText;
  bool done = false;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  // Whether the sponge has room for another speck.
  bool hasRoom() const { return dirt < maxDirt; }
  // A speck the sponge touched, counted and paid for.
  void wipedOne();

  void upgradeDirt();
  void upgradeSponge();
  void close();
  void next();
  void checkSpongeColor();
  void disableSpongeText();

 private:
  void writeRows();
  engine::Ref<engine::GameObject> spongeOf(int32_t spongeLevel) const;

  idle::FencePushBack fence{0.07f};
  idle::UpgradeStand stand{idle::UpgradeStand::Rows::everyFrame};
  idle::TagCensus census{"dirt", 1, 0.5f};
};

// One of the cleaner's five sponges; only the shown one wipes. It alone decides a wipe: it
// counts the speck and removes it in the same contact, so a speck at the sponge's last unit
// of room is counted once.
class wipeSponge : public engine::Behaviour {
 public:
  engine::Template bubblePar;
  engine::Ref<engine::GameObject> player;
  bool spawned = false;

  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void resetSpawn();

 private:
  wipePlayer* cleaner() const;
};

// A dirt speck on the floor.
class wipeDirt : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;

  void start() override;
};
