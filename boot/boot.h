#pragma once
// The start-up redirect and the ad hook.
#include "platform/core/engine.h"

// Hands over to the entry mini-game right after start-up.
class skip : public engine::Behaviour {
 public:
  void start() override;
  void skipit();
};

// Inert ad component.
class admob : public engine::Behaviour {
 public:
  void start() override {}
  void update() override {}
};

// Lives for the whole process and keeps calling its (empty) ad hook on a fixed period.
class admobBanner : public engine::Behaviour {
 public:
  void start() override;
  // Virtual so that a test can see the calls; the hooks themselves do nothing.
  virtual void showAd() {}
  void showInterstitial() {}
  void destroyInterstitial() {}
  void RequestBanner() {}
  void RequestInterstitial() {}
};

// Inert ad component.
class admobInterstitial : public engine::Behaviour {
 public:
  void start() override {}
  void update() override {}
};
