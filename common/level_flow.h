#pragma once
// The level flow of level mini-games: the level counter, the level text, the win and fail
// panels and `restart`. Each piece is one effect, so a game lines them up in its own order.
#include <initializer_list>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

namespace kit {

// The level counter, shared by every level mini-game.
inline constexpr const char* kLevelKey = "level";

// The level counter as stored, 1 when absent.
int readLevel();
// Opening of a level: time scale 1, then the level counter read.
int openLevel();
// A win writes the level read at creation plus one.
void raiseLevel(int level);

// "Level " and the level in decimal.
std::string levelLabel(int level);
void showLevel(const engine::Ref<engine::Text>& text, int level);

void show(const engine::Ref<engine::GameObject>& object);
void hide(const engine::Ref<engine::GameObject>& object);
void showAll(std::initializer_list<engine::Ref<engine::GameObject>> objects);
// Shows or hides the object where the scene has one; a scene may leave it out.
void setShown(const engine::Ref<engine::GameObject>& object, bool shown);

// Stops everything scaled by the frame time, fixed steps and timed calls included, while a
// panel shows; the next level's opening sets it back to 1.
void stopTime();

// The immediate win of the reference form, in this order: `done` = true; the win panel
// (`winButton`) and its effect (`winPar`) shown; time scale 0; the level counter raised.
void winLevel(bool& done, const engine::Ref<engine::GameObject>& winButton,
              const engine::Ref<engine::GameObject>& winPar, int level);
// The fail of the reference form, in this order: the fail panel shown; `done` = true;
// time scale 0.
void failLevel(bool& done, const engine::Ref<engine::GameObject>& failButton);

// `restart`: loads the scene whose name is the active scene's.
void restartScene();

}  // namespace kit
