#pragma once
// Everything a scene behaviour or a scene builder uses of the engine core.
#include "platform/core/animator.h"
#include "platform/core/behaviour.h"
#include "platform/core/format.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/objects.h"
#include "platform/core/random.h"
#include "platform/core/store.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
