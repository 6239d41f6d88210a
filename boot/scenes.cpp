// The start-up scene: the program opens it when no scene is named on the command line.
#include "boot/boot.h"

using namespace engine;

namespace {

void buildBoot(World& w) {
  w.create("skip").add<skip>();
  // The only ad-hook object: it is kept across loads, so no other scene may add one.
  GameObject& ads = w.create("ads");
  ads.add<admob>();
  ads.add<admobBanner>();
  ads.add<admobInterstitial>();
}

SceneRegistration boot{"boot", buildBoot};

}  // namespace
