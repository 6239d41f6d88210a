#pragma once
// Ready-made minion units for the scenes of the crowd battles: a small figure in its side's
// colour with a trigger volume, an agent, walk and punch animations and a death effect. A
// unit's `minion` is its own template, so a multiplier ball copies it.
#include "platform/core/engine.h"

namespace crowd {

engine::Template ourMinionTemplate();
engine::Template enemyMinionTemplate();

}  // namespace crowd
