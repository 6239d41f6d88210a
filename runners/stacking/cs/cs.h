#pragma once
// The weapon-case runner: the money picked up on the run buys up to four containers, which a
// screen then opens one by one. Each opening rolls ten items onto a reel that slides left and
// slows to a stop; the item that stops under the screen's marker is won and shown.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"

class csPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t level = 0;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  // Containers still to open: set at the finish line, lowered by the screen.
  int32_t caseCount = 0;
  float money = 0;
  // The container icons `case1` to `case4`.
  std::array<engine::Ref<engine::GameObject>, 4> cases;
  engine::Ref<engine::GameObject> winButton;  // shown when no container is bought
  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> moneyInfoText;
  engine::Ref<engine::Text> caseInfoText;
  engine::Ref<engine::GameObject> moneyTextObj;
  engine::Ref<engine::GameObject> cam1;  // running
  engine::Ref<engine::GameObject> cam2;  // the opening
  engine::Ref<engine::GameObject> skinParent;
  engine::Controller animWalk;
  engine::Controller animIdle;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void setupCases();

 private:
  void takeCoin(engine::GameObject& coin);
  void takeBadCoin(engine::GameObject& coin);
  void crossFinish(engine::GameObject& line);
};

// The case-opening screen. Its object carries an image and the 2D trigger that marks the
// winning position on the reel.
class skinParent : public engine::Behaviour {
 public:
  // While set, reel items do not move.
  bool stop = false;
  std::array<engine::Ref<engine::GameObject>, 4> cases;  // `case1` to `case4`, the runner's
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> caseButton;
  engine::Ref<engine::GameObject> openingPanel;
  engine::Ref<engine::GameObject> skinShower;
  engine::Ref<engine::GameObject> nextButton;
  engine::Ref<engine::GameObject> canvas;
  engine::Template dragonLore, karambit, mp9, mac10, famas, galil, glock, sawed;
  // The rarity slots, filled by `firstPick`.
  const engine::Template* objCovert = nullptr;
  const engine::Template* objClassified = nullptr;
  const engine::Template* objRestricted = nullptr;
  const engine::Template* objRestricted2 = nullptr;
  const engine::Template* objMilspec = nullptr;
  const engine::Template* objMilspec2 = nullptr;
  const engine::Template* objMilspec3 = nullptr;
  // The reel, `objToSpawn` to `objToSpawn10`, filled by `pick`.
  std::array<const engine::Template*, 10> objToSpawn{};
  engine::Ref<engine::GameObject> showcaseDragonlore, showcaseKarambit, showcaseMp9, showcaseMac10, showcaseFamas,
      showcaseGalil, showcaseGlock, showcaseSawed;
  // The won-item icons `little` to `little4`, in order of winning.
  std::array<engine::Ref<engine::Image>, 4> little;
  std::string imageDragon, imageKarambit, imageMp9, imageMac10, imageFamas, imageGalil, imageGlock, imageSawed;
  // The rarity rolls of the last opening, `r4` to `r13` (0 to 99).
  std::array<int32_t, 10> r{};
  float total = 0;
  int32_t totalCount = 0;
  engine::Ref<engine::Text> receiveText;
  engine::Ref<engine::Text> caseInfoText;
  engine::Ref<engine::Text> valueText;
  engine::Ref<engine::GameObject> particle;
  // From `openCase` to the award: a stopped reel is paid out once, and the case button does
  // nothing while a reel runs.
  bool opening = false;

  void start() override;
  void update() override;
  void onTriggerStay2D(engine::GameObject& other) override;

  void openCase();
  void firstPick();
  void pick();
  void spawn();
  void resetShowcase();
};

// One item on the reel.
class csSkinMove : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> skinParent;
  engine::Ref<engine::GameObject> parent;
  engine::Ref<engine::GameObject> panel;
  float moveSpeed = 25;
  bool stopped = false;

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onCollisionEnter2D(engine::GameObject& other) override;
};

// Turns the showcase stand.
class skinShower : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;

  void update() override;
};

// Marks a won-item icon; the screen sets its picture.
class csLittleImage : public engine::Behaviour {};
