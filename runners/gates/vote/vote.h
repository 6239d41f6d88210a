#pragma once
// The election runner: the player collects vote boxes and passes good and bluff gates that
// move its vote share, while a rival on its own lanes gains votes on a timer. A banner tells
// who leads every second; at the finish the higher share wins the election, a tie included.
// The level counter is read, never written.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class playerVote : public engine::Behaviour {
 public:
  bool began = false;
  bool done = false;
  int32_t level = 0;
  float votes = 0;
  float opponentVotes = 0;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton;
  engine::Ref<engine::GameObject> winPar;
  engine::Ref<engine::GameObject> leadershipObj;
  engine::Ref<engine::GameObject> opponent;
  engine::Ref<engine::GameObject> crown, opponentCrown;
  engine::Ref<engine::GameObject> goodBadTextObj;
  engine::Ref<engine::Text> levelText, voteText, goodBadText, leadershipText, finalText;
  engine::Controller animWalk, animDance, animLost;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  // The figure the animations play on.
  engine::Ref<engine::GameObject> puppet;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void checkCrown();
  void removeGBtext();
  void next();

 private:
  void takeVoteBox(engine::GameObject& box);
  void takeBadBox(engine::GameObject& box);
  void passGood(engine::GameObject& gate);
  void passBluff(engine::GameObject& gate);
  void election(engine::GameObject& line);
  void animate(const engine::Controller& controller);
};

// The rival: runs beside the player on three lanes of its own, jumping between them, and
// raises the player's `opponentVotes`.
class voteOpponent : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  int32_t r = 0;
  float f = 0;
  engine::Controller animDance, animLost;
  engine::Ref<engine::GameObject> puppet;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void move();
  void gainVote();
  void won();
  void lost();

 private:
  playerVote* runner() const;
  void standAside(const engine::Controller& controller);
};
