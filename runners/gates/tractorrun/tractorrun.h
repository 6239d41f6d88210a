#pragma once
// The tractor hay-bale runner: the tractor gathers hay on the track, and its hay meter turns
// into bales, one each time it passes 100. Hungry animals stop it until it has thrown them the
// bales they need, one every 0.3 s; running out of bales before an animal is fed fails the run.
// Obstacles knock three bales off and "coin" objects take one each and raise the score
// multiplier by 3. Past the finish line the bales left are handed out at "coin" objects, and
// the level is won with a final score when the last one is gone.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class playerTractorRun : public engine::Behaviour {
 public:
  bool began = false;
  bool finished = false;
  bool done = false;
  bool canGive = true;
  bool animalCollide = false;  // the stop flag: an animal is being fed
  bool canCollide = true;
  bool canCollideObstacle = true;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> curAnimal;
  engine::Template hayPrefab;
  // The bale stack, `hay1` at the bottom.
  engine::Ref<engine::GameObject> hay1, hay2, hay3, hay4, hay5, hay6, hay7, hay8, hay9, hay10, hay11, hay12, hay13,
      hay14, hay15, hay16, hay17, hay18, hay19, hay20, hay21, hay22;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> finalScoreText;
  int32_t level = 0;
  int32_t hayCount = 0;
  int32_t finalHay = 0;
  int32_t finalScore = 0;
  int32_t multiplier = 0;
  float hay = 0;  // the hay meter
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  void checkHay();
  void feed();
  void hayFly();
  void setGo();
  void resetCollide();
  void resetObstacle();
  void resetGive();
  // Bales on or off the stack by single steps (a flying bale takes its own off as it lands).
  void countHay(int delta);

 private:
  void crossFinishLine(engine::GameObject& line);
  void takeCoin(engine::GameObject& coin);
  void reachAnimal(engine::GameObject& animal);
  void hitObstacle(engine::GameObject& obstacle);
  void gatherHay(engine::GameObject& pickup);
  void testWin();
};

// The bale stack's fields, `hay1` first.
inline constexpr engine::Ref<engine::GameObject> playerTractorRun::*kBaleStack[] = {
    &playerTractorRun::hay1,  &playerTractorRun::hay2,  &playerTractorRun::hay3,  &playerTractorRun::hay4,
    &playerTractorRun::hay5,  &playerTractorRun::hay6,  &playerTractorRun::hay7,  &playerTractorRun::hay8,
    &playerTractorRun::hay9,  &playerTractorRun::hay10, &playerTractorRun::hay11, &playerTractorRun::hay12,
    &playerTractorRun::hay13, &playerTractorRun::hay14, &playerTractorRun::hay15, &playerTractorRun::hay16,
    &playerTractorRun::hay17, &playerTractorRun::hay18, &playerTractorRun::hay19, &playerTractorRun::hay20,
    &playerTractorRun::hay21, &playerTractorRun::hay22};

// A hungry animal on the track, on an object tagged "animal": a stop station fed one bale at
// a time until `food` reaches `hunger`.
class baleAnimal : public engine::Behaviour {
 public:
  engine::Ref<engine::TextMesh> hungerText;
  int32_t hunger = 0;
  int32_t food = 0;
  bool finished = false;  // fed and rising away
  engine::Ref<engine::GameObject> player;

  void update() override;

  void setFinish();
  void destroy();

  bool fed() const { return food >= hunger; }

 private:
  bool leaving_ = false;  // the finish and the hiding are scheduled
};

// A bale flying from the tractor's stack to the animal it was thrown to; it hands itself over
// 0.29 s after it was made, wherever it has flown by then.
class baleHay : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  bool canFly = true;
  engine::Ref<engine::GameObject> animal;  // set at the throw

  void awake() override;
  void update() override;

  void give();
};
