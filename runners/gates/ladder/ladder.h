#pragma once
// The ladder runner: a character carries a ladder whose rungs (its height) and width grow and
// shrink at width and height gates, one step per 0.1 s. Gaps need a width, walls need rungs
// and use them up, holes swallow the runner; the finish wins.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"

class ladderPlayer : public engine::Behaviour {
 public:
  bool began = true;
  bool done = false;
  bool fell = false;
  bool wc = false;
  int32_t ladderCount = 1;
  int32_t totalWidth = 1;
  int32_t length = 0;
  int32_t widthToDecrease = 0, widthToIncrease = 0, heightToDecrease = 0, heightToIncrease = 0;
  std::vector<engine::Ref<engine::GameObject>> ladders;
  engine::Template goodPar, badPar;
  engine::Ref<engine::GameObject> beginText;
  engine::Ref<engine::GameObject> winButton, failButton, winPar;
  engine::Template lprefab, lprefab2, lprefab3;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void lateUpdate() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void begin();
  void increaseWidth();
  void decreaseWidth();
  void increaseHeight();
  void decreaseHeight();
  void decreaseHeightRapidly();
  void fall();
  void fail();
  void sitDown();
  void next();
  void restart();

 private:
  void takeGood(engine::GameObject& gate);
  void takeBad(engine::GameObject& gate);
  void reachGap(engine::GameObject& gap);
  void dropIntoHole(engine::GameObject& hole);
  void finish(engine::GameObject& line);
  void land(engine::GameObject& floor);
  void climb(engine::GameObject& wall);
  void spawnEffect(const engine::Template& effect);
  void takeRung(void (ladderPlayer::*again)(), float delay);
  bool showRung();
  bool hideRung();
};

// A wall: the rungs it needs.
class ladderBlock : public engine::Behaviour {
 public:
  int32_t value = 0;
};

// A gap: the width it needs.
class ladderFall : public engine::Behaviour {
 public:
  int32_t value = 0;
};
