#pragma once
// Ready-made minion units for the scenes of the crowd battles: a small figure in its side's
// colour with a trigger volume, an agent, walk and punch animations and a death effect. A
// unit's `minion` is its own template, so a multiplier ball copies it.
#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace crowd {

// How a side's units look: the object's name and tag, the body colour and the death sparks.
struct UnitLook {
  const char* name;
  const char* tag;
  engine::Colour body;
  engine::Colour spark;
};

// The player's side in blue, the enemy's in red, tagged "ourMinion" and "enemyMinion".
const UnitLook& ourLook();
const UnitLook& enemyLook();

// The parts every crowd unit's template shares, for battles whose units are classes of their
// own: the tag and its layer, the trigger volume, the agent and the figure (an animator under a
// child "model"). The caller adds its unit behaviour.
void buildUnitBody(engine::GameObject& root, const UnitLook& look, const engine::MaterialRef& skin,
                   const engine::MaterialRef& head);
engine::MaterialRef unitBodyMaterial(const UnitLook& look);
engine::MaterialRef unitHeadMaterial();
engine::Template unitDeathEffect(const UnitLook& look);
const engine::Controller& punchController();

engine::Template ourMinionTemplate();
engine::Template enemyMinionTemplate();

}  // namespace crowd
