#pragma once
// The bakery farm's walker and its money bills.
//
// The walker is the hub of the farm: it carries one kind of good at a time in nine carry
// stacks, hands goods to the production buildings, sells them at the sell zone for bills that
// fly back to it, buys blade, speed and capacity upgrades and animals, and keeps the farm's
// money, carried counts and task counters in the store.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bakery/goods.h"
#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/upgrade.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

namespace bakery {
inline constexpr const char* kFarmScene = "bakery";
}  // namespace bakery

class playerBakery : public engine::Behaviour {
 public:
  float grain = 0;
  float money = 0;
  float moveSpeed = 6;
  float forSoldText = 0;  // sold and not yet paid out as bills
  int32_t milkCount = 0, cheeseCount = 0, meatCount = 0, eggCount = 0, hayCount = 0, flourCount = 0, burgerCount = 0,
          cakeCount = 0, logCount = 0;
  int32_t capacity = 4;
  int32_t capacityToDraw = 1;
  int32_t level = 1;
  int32_t levelDone = 0;
  int32_t cowsUnlocked = 0, pigsUnlocked = 0, chickensUnlocked = 0, dairyUnlocked = 0, millUnlocked = 0,
          burgerUnlocked = 0, cakeUnlocked = 0;
  int32_t milkTask = 0, meatTask = 0, eggTask = 0, cheeseTask = 0, flourTask = 0, burgerTask = 0, cakeTask = 0,
          logTask = 0;
  int32_t totalTaskCount = 0;
  int32_t totalGoods = 0;
  int32_t tutComplete = 0;  // the first level's tutorial step, never stored
  engine::Ref<engine::GameObject> blade, blade2, blade3;
  engine::Ref<engine::GameObject> cowStable, pigStable, chickenStable;  // shown by their pads
  engine::Ref<engine::GameObject> cowManager, pigManager, chickenManager, dairy, mill, burgerManager, cakeManager;
  engine::Ref<engine::GameObject> mergeManager;
  engine::Ref<engine::GameObject> hay, hay2, hay3, hay4, hay5, hay6, hay7, hay8, hay9, hay10;
  engine::Ref<engine::GameObject> milk, milk2, milk3, milk4, milk5, milk6, milk7, milk8, milk9, milk10;
  engine::Ref<engine::GameObject> cheese, cheese2, cheese3, cheese4, cheese5, cheese6, cheese7, cheese8;
  engine::Ref<engine::GameObject> meat, meat2, meat3, meat4, meat5, meat6, meat7, meat8, meat9, meat10;
  engine::Ref<engine::GameObject> egg, egg2, egg3, egg4, egg5, egg6, egg7, egg8, egg9, egg10;
  engine::Ref<engine::GameObject> flour, flour2, flour3, flour4, flour5, flour6, flour7, flour8;
  engine::Ref<engine::GameObject> burger, burger2, burger3, burger4, burger5, burger6, burger7, burger8;
  engine::Ref<engine::GameObject> cake, cake2, cake3, cake4, cake5, cake6, cake7, cake8;
  engine::Ref<engine::GameObject> log, log2, log3, log4, log5, log6, log7, log8, log9, log10;
  engine::Ref<engine::GameObject> mergeMenu;
  engine::Ref<engine::GameObject> buyCowMenu, buyPigMenu, buyChickenMenu;
  engine::Ref<engine::GameObject> buyBladeMenu, buySpeedMenu, buyCapacityMenu;
  engine::Ref<engine::GameObject> levelCompleteCanvas, levelCompletePar;
  engine::Ref<engine::GameObject> level1inst, level2inst, level3inst, level4inst, level5inst, level6inst;
  engine::Ref<engine::GameObject> sellPar;
  engine::Template moneyObj;
  engine::Ref<engine::GameObject> cowsUnlocker, pigsUnlocker, chickensUnlocker, dairyUnlocker, millUnlocker,
      burgerUnlocker, cakeUnlocker, forestObj;
  engine::Ref<engine::GameObject> curUnlocker;  // the pad being paid into
  engine::Ref<engine::GameObject> moneyBulk;
  engine::Ref<engine::GameObject> taskObj, taskObj2, taskObj3;
  engine::Ref<engine::GameObject> midfield;
  engine::Ref<engine::GameObject> capacityImage, capacityTextObj;
  engine::Ref<engine::GameObject> arrow, closeButton;
  engine::Ref<engine::Text> soldText, moneyText;
  engine::Ref<engine::Text> cowCountText, pigCountText, chickenCountText;
  engine::Ref<engine::Text> bladeLevelText, speedLevelText, capacityLevelText;
  engine::Ref<engine::Text> cowPriceText, pigPriceText, chickenPriceText;
  engine::Ref<engine::Text> bladePriceText, speedPriceText, capacityPriceText;
  engine::Ref<engine::Text> levelCompleteText, tutorialText;
  std::string sprMilk, sprMeat, sprEgg, sprCheese, sprFlour, sprBurger, sprCake, sprLog;
  std::string cImage, cImage2, cImage3, cImage4, cImage5, cImage6, cImage7, cImage8, cImage9, cImage10;
  bool canTakeGoods = true;
  int32_t bladeCount = 1;
  engine::Ref<engine::Text> taskText, taskText2, taskText3;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  // Buttons.
  void closeMenus();
  void buyBlade();
  void buySpeed();
  void buyCapacity();
  void buyCow();
  void buyPig();
  void buyChicken();

  // Called by the pickups after each good they add, and 0.5 s after a delivery or a sale.
  void enableTakeGoods();
  // The stacks' redraws; whoever changes a count calls the matching one.
  void checkHay();
  void checkMilk();
  void checkCheese();
  void checkMeat();
  void checkEgg();
  void checkFlour();
  void checkBurger();
  void checkCake();
  void checkLog();

  // Stores "money" and the task keys: every 2 s, and before every scene load the farm asks
  // for, so nothing earned since the last save is lost.
  void saveMoney();
  void createMoney();
  void disableSoldText();
  void checkTask();
  void goNextLevel();
  void setUnlock();
  void disableLevelInst();
  void showInterstitial();

  // The same goods by kind, for the Parts that go through all nine.
  int32_t& count(bakery::Good good);
  int32_t* task(bakery::Good good);  // none for hay
  void redraw(bakery::Good good);
  // The stack's objects, the first (bottom) one first.
  std::vector<engine::Ref<engine::GameObject>*> stack(bakery::Good good);
  std::array<std::string*, 10> gaugeSprites();
  std::string* icon(bakery::Good good);  // the task slots' picture of the good; none for hay
  std::array<engine::Ref<engine::GameObject>*, 6> levelInsts();

 private:
  void sell();
  void handOverHay();
  void showCutter();
  void drawGauge();
  void writeRows();
  void setBlade(int32_t from, int32_t to);
  // The eight task keys: as they stand, or all 0 for the next level.
  void storeTasks();
  static void clearStoredTasks();
  // The farm's levels.
  void setUpLevel();
  void refreshTasks();
  void finishTutorial();
  void enterUnlocker(engine::GameObject& pad);
  void leaveUnlocker();
  void levelUp();
  void goToForest();

  idle::FencePushBack fence{0.06f, idle::FencePushBack::When::contactBegins};
  idle::UpgradeStand stand;
  idle::PeriodicSave saving{2, 2};
  float nextBillAt = 0;  // when the next bill of the payout is due
};

// A bill of a sale. It flies to the walker once it may and pays its value when it touches the
// walker: 20, or the smaller rest of a sale.
class bakeryMoney : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  bool canFly = false;
  float value = 20;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;

  void setFly();
  void give();

 private:
  bool given_ = false;  // a bill pays once, however many contacts arrive in its last step
};
