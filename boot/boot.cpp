/*
 * Both components only arm timers in start(): one requests a scene once, the other repeats a hook
 * on an object kept across loads.
 */
#include "boot/boot.h"

using namespace engine;

namespace {
constexpr float kSkipDelay = 0.1f;
constexpr float kFirstAd = 2.0f;
constexpr float kAdPeriod = 10.0f;
}  // namespace

void skip::start() { invoke(&skip::skipit, kSkipDelay); }

void skip::skipit() { Scenes::load("vortex dash"); }

void admobBanner::start() {
  gameObject().keepAcrossLoads();
  invokeRepeating(&admobBanner::showAd, kFirstAd, kAdPeriod);
}
