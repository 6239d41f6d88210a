// The two weapon-case tracks. The runner starts at the origin and runs along +z through rows
// of coins and bad coins in three lanes; past the finish line the opening camera looks at the
// showcase stand, and the case-opening screen lays its reel across the middle of the screen.
#include <string>
#include <vector>

#include "common/scene_kit.h"
#include "platform/physics/physics2d.h"
#include "platform/render/mesh_renderer.h"
#include "runners/common/runner_scene.h"
#include "runners/common/track_scene.h"
#include "runners/stacking/cs/cs.h"

using namespace engine;

namespace {

// One letter a lane, left to right: C a coin, B a bad coin, - none.
struct Track {
  // In running order, each string exactly three letters long, as buildTrack reads positions 0 to
  // 2.
  std::vector<const char*> rows;
  Colour land;
};

// 24 rows with one coin in each. At 0.5 a coin that is 12 in all, against the 10 that four
// containers cost.
const Track kCs{{"C--", "C--", "C-B", "-C-", "-CB", "-C-", "B-C", "--C", "B-C", "-C-", "C-B", "C--",
                 "CB-", "-C-", "-CB", "B-C", "--C", "-BC", "-C-", "C--", "C-B", "-C-", "-C-", "B-C"},
                {0.55f, 0.6f, 0.7f, 1}};
// 26 rows, again with one coin in each, so up to 13 can be collected.
const Track kCs2{{"-C-", "-C-", "BCB", "C--", "C-B", "C--", "-C-", "B-C", "--C", "--C", "BC-", "-C-", "C-B",
                  "C--", "-CB", "-C-", "B-C", "--C", "C-B", "-C-", "-C-", "BC-", "C--", "C-B", "-C-", "--C"},
                 {0.7f, 0.62f, 0.5f, 1}};

constexpr float kFirstRowZ = 8;
constexpr float kRowGap = 3.5f;
constexpr float kFinishPast = 4;
// Distance between lanes, whose centres lie at -1.2, 0 and 1.2.
constexpr float kLaneX = 1.2f;
constexpr float kTrackWidth = 4.4f;
constexpr float kTrackBehind = 12;
constexpr float kTrackPast = 30;
constexpr vec3 kPlayerBox{0.6f, 2, 0.6f};
constexpr vec3 kCoinZone{0.5f, 3, 0.5f};
constexpr float kCoinSize = 0.7f;
constexpr Colour kBadCoinTint{1, 0.3f, 0.3f, 1};
constexpr vec3 kCameraAt{0, 5, -5.5f};
constexpr vec3 kCameraLookAt{0, 1, 4};
// The showcase stand stands this far past the finish line, the opening camera in front of it.
constexpr float kStandPast = 14;
// An offset from the foot of the stand, as is the showcase's place below. With -5 in z the camera
// stands 9 past the finish line and looks onward.
constexpr vec3 kOpeningCameraFrom{0, 2.4f, -5};
constexpr vec3 kShowcaseAt{0, 1.9f, 0};
constexpr float kShowcaseSize = 1.7f;
// A short shower at each win.
constexpr kit::ConfettiLook kWinShower{.rate = 30, .speed = 5, .unscaledTime = false, .showerFor = 1.5f};

// The screen, in canvas units from its centre.
constexpr float kReelY = -21;
constexpr vec2 kPanelSize{1080, 300};
// Only the drawn line. The box that decides which item is won is kMarkerBox, 30 wide.
constexpr vec2 kMarkerLine{14, 290};
// Cards 190 wide on colliders of 200, 205 apart, under a marker of 30: however the reel stops,
// an item overlaps the marker, also when items came back in up to one step late.
constexpr vec2 kCardSize{190, 230};
constexpr vec2 kCardBox{200, 200};
// Half of each box, 100 + 15, gives a reach of 115 to either side. That is 230 against a spacing
// of 205, which leaves 25 units to spare.
constexpr vec2 kMarkerBox{30, 160};
// Left of the window, where an item 485 left of the canvas's centre touches it.
constexpr vec2 kStopperAt{-635, kReelY};
// The right edge lies at -635 + 50 = -585, and half an item's box, 100, further right is the -485
// at which contact begins. Moving or widening the stopper shifts the place where items wrap.
constexpr vec2 kStopperSize{100, 300};
// Icons are 150 wide, so 30 units stay free between two of them.
constexpr float kIconGap = 180;
constexpr float kCaseIconsY = 460;
constexpr float kLittleY = 640;
constexpr vec2 kIconSize{150, 150};

constexpr Colour kCovert{0.85f, 0.2f, 0.25f, 1};
constexpr Colour kClassified{0.8f, 0.25f, 0.75f, 1};
constexpr Colour kRestricted{0.5f, 0.3f, 0.9f, 1};
constexpr Colour kMilspec{0.3f, 0.5f, 0.95f, 1};
constexpr Colour kMarkerColour{1, 0.85f, 0.2f, 1};

// Each item: its tag (also the picture's name), template, showcase, icon sprite and card colour.
struct ItemLook {
  // The tag doubles as sprite name, so a picture of the same name has to exist.
  const char* tag;
  Template skinParent::*prefab;
  Ref<GameObject> skinParent::*showcase;
  std::string skinParent::*image;
  Colour colour;
};
// Both buildScreen and buildShowcases walk this table through the member pointers. A new item
// needs its three members in skinParent and one row here, and no further wiring.
const ItemLook kItems[] = {
    {"dragon lore", &skinParent::dragonLore, &skinParent::showcaseDragonlore, &skinParent::imageDragon, kCovert},
    {"karambit", &skinParent::karambit, &skinParent::showcaseKarambit, &skinParent::imageKarambit, kCovert},
    {"mp9", &skinParent::mp9, &skinParent::showcaseMp9, &skinParent::imageMp9, kClassified},
    {"mac10", &skinParent::mac10, &skinParent::showcaseMac10, &skinParent::imageMac10, kRestricted},
    {"famas", &skinParent::famas, &skinParent::showcaseFamas, &skinParent::imageFamas, kRestricted},
    {"galil", &skinParent::galil, &skinParent::showcaseGalil, &skinParent::imageGalil, kMilspec},
    {"glock", &skinParent::glock, &skinParent::showcaseGlock, &skinParent::imageGlock, kMilspec},
    {"sawed", &skinParent::sawed, &skinParent::showcaseSawed, &skinParent::imageSawed, kMilspec},
};

float finishZ(const Track& track) {
  // For the 24 rows of cs this is 8 + 3.5 x 23 + 4 = 92.5, for the 26 of cs2 it is 99.5. A track
  // needs at least one row: size() is unsigned, and 0 - 1 would wrap to a huge number.
  return kFirstRowZ + kRowGap * static_cast<float>(track.rows.size() - 1) + kFinishPast;
}

// --- the runner ---

csPlayer& buildRunner(World& w, float finish) {
  GameObject& runner = runners::runnerObject(w, kPlayerBox);
  csPlayer& player = runner.add<csPlayer>();
  runners::puppetFigure(w, runner, {0, 0, 0}, {0.35f, 0.45f, 0.3f, 1});
  player.animIdle = kit::idleController();
  player.animWalk = kit::walkController();
  player.cam1 = kit::camera(w).at(kCameraAt).lookAt(kCameraLookAt);
  // Hung on the runner so that it travels along. The runner still stands at the origin here, so
  // the world position just given is also the offset from it.
  player.cam1->setParent(&runner);
  vec3 stand{0, 0, finish + kStandPast};
  // Left without a parent, since it has to stay at the stand while the runner moves. It stays off
  // until the finish swaps the two cameras.
  player.cam2 = kit::camera(w).at(stand + kOpeningCameraFrom).lookAt(stand + kShowcaseAt);
  player.cam2->setActive(false);
  return player;
}

// --- the track ---

void buildTrack(World& w, const Track& track) {
  float finish = finishZ(track);
  // The ground has to reach beyond the showcase stand: on cs the stand is at 92.5 + 14 = 106.5 and
  // the ground ends at 122.5.
  runners::trackGround(w, -kTrackBehind, finish + kTrackPast, kTrackWidth, kit::colours::track, track.land);
  float z = kFirstRowZ;
  for (const char* row : track.rows) {
    for (int lane = 0; lane < 3; ++lane) {
      if (row[lane] == '-') continue;
      // Whatever is neither C nor - becomes a bad coin, so a mistyped letter shows up as one.
      bool good = row[lane] == 'C';
      GameObject& o =
          runners::trackZone(w, good ? "coin" : "bad coin", {kLaneX * static_cast<float>(lane - 1), 0, z}, kCoinZone);
      // Both kinds use the same picture; the red tint is all that tells the player a bad coin.
      auto coin = kit::billboard(o, "picture").sprite("coin").at({0, 0.6f, 0}).size(kCoinSize);
      if (!good) coin.tint(kBadCoinTint);
    }
    // finishZ repeats this spacing without walking the rows, so the two must change together. On
    // cs the last row lies at 88.5, 4 before the line.
    z += kRowGap;
  }
  runners::finishLine(w, "finish", finish, kTrackWidth);
}

// The showcase stand: a turning pedestal with one hidden picture of each item on it.
void buildShowcases(World& w, skinParent& screen, float finish) {
  // Has to equal the stand position in buildRunner, or the opening camera would look past the
  // showcase.
  vec3 at{0, 0, finish + kStandPast};
  GameObject& stand = w.create("skinShower").at(at);
  skinShower& shower = stand.add<skinShower>();
  shower.target = kit::shape(stand, "target")
                      .mesh(Mesh::cylinder)
                      .at({0, 0.25f, 0})
                      .size({1.6f, 0.5f, 1.6f})
                      .material(kit::material("pedestal", {0.85f, 0.7f, 0.3f, 1}));
  for (const ItemLook& item : kItems) {
    // All the pictures share one spot, so showing two at once would draw one over the other.
    auto showcase = kit::billboard(stand, std::string("showcase ") + item.tag)
                        .sprite(item.tag)
                        .at(kShowcaseAt)
                        .size(kShowcaseSize)
                        .hidden();
    // With this off the picture keeps the direction it gets from the stand and does not turn to
    // face the camera.
    showcase.get<SpriteRenderer>()->billboard = false;
    screen.*item.showcase = showcase;
  }
  screen.skinShower = &stand;
  screen.particle = kit::confetti(w, "particle").at(at + vec3(0, 0.6f, 0)).look(kWinShower);
}

// --- the interface ---

// A reel item: a card in its rarity's colour with the item's picture and tag.
Template itemCard(const ItemLook& look) {
  // The lambda captures the row by value, so it can build cards long after this function has
  // returned.
  return Template{look.tag, [look](GameObject& root) {
                    root.setTag(look.tag);
                    root.add<RectTransform>().setSize(kCardSize);
                    auto& card = root.add<Image>();
                    card.sprite = "rounded";
                    card.colour = look.colour;
                    // Neither the card nor its picture takes pointer hits, so a passing reel
                    // cannot catch a tap.
                    card.raycastTarget = false;
                    // The box is 10 wider than the drawn card; contacts with marker and stopper go
                    // by the box and not by what is seen.
                    root.add<BoxCollider2D>(kCardBox);
                    root.add<csSkinMove>();
                    auto& picture = createElement(root, "picture", {0, 22}, {150, 150}).add<Image>();
                    picture.sprite = look.tag;
                    picture.raycastTarget = false;
                    auto& name = createElement(root, "name", {0, -80}, {180, 56}).add<Text>();
                    name.text = look.tag;
                    name.fontSize = 34;
                    name.minFontSize = 24;
                    name.bold = true;
                    name.colour = kit::colours::white;
                  }};
}

// A row of hidden icons named `name`, `name`2, ... (or `name`1, ... when `numberFirst`).
void iconRow(GameObject& parent, const char* name, bool numberFirst, float y, size_t count, auto&& each) {
  for (size_t i = 0; i < count; ++i) {
    // Centres the row on x = 0: four icons stand at -270, -90, 90 and 270. The casts come before
    // the subtraction because i and count are unsigned.
    float x = kIconGap * (static_cast<float>(i) - static_cast<float>(count - 1) / 2);
    std::string n = i == 0 && !numberFirst ? name : name + str(static_cast<int>(i) + 1);
    each(i, kit::icon(parent, n).at({x, y}).size(kIconSize).hidden());
  }
}

skinParent& buildScreen(GameObject& canvas, csPlayer& player) {
  GameObject& root = kit::panel(canvas, "skinParent").tag("skin parent").at({0, 0}).size(Canvas::kReferenceSize);
  auto* backdrop = root.get<Image>();
  backdrop->sprite = "";
  backdrop->colour = {0, 0, 0, 0.45f};
  backdrop->raycastTarget = false;
  backdrop->setEnabled(false);
  // The marker's box sits on the same object as skinParent, offset to the height of the window.
  // The line the player sees is a separate child of the window, so both have to move together.
  root.add<BoxCollider2D>(kMarkerBox, true).offset = {0, kReelY};
  skinParent& screen = root.add<skinParent>();
  screen.player = &player.gameObject();
  screen.cases = player.cases;

  GameObject& window = kit::panel(root, "openingPanel").tag("panel").at({0, kReelY}).size(kPanelSize).hidden();
  kit::panel(window, "marker").at({0, 0}).size(kMarkerLine).colour(kMarkerColour).sprite("");
  screen.openingPanel = &window;
  // The reel's items become children of this element, drawn over the window and its marker.
  GameObject& reel = createElement(root, "reelCanvas", {0, 0}, {10, 10}).setTag("canvas");
  // A child of the reel element, so its position counts from the same centre as the offsets of the
  // items.
  GameObject& stopper = createElement(reel, "stopper", kStopperAt, kStopperSize).setTag("stopper");
  stopper.add<BoxCollider2D>(kStopperSize);
  screen.canvas = &reel;

  screen.caseButton = kit::button(root, "caseButton")
                          .at({0, -520})
                          .size({620, 190})
                          .label("Open")
                          .onClick(screen, &skinParent::openCase)
                          .hidden();
  screen.receiveText = kit::text(root, "receiveText").at({0, 330}).size({1000, 110}).fontSize(64).get<Text>();
  screen.valueText = kit::text(root, "valueText").at({0, 120}).size({1000, 140}).fontSize(90).get<Text>();
  // Runs the same csPlayer::next as winButton, so a run with containers and one without choose the
  // following scene in the same way.
  screen.nextButton = kit::button(root, "nextButton")
                          .at({0, -700})
                          .size({600, 190})
                          .label("Next")
                          .onClick(player, &csPlayer::next)
                          .hidden();
  // One icon a win: the first win fills little[0], the second little[1], and so on.
  iconRow(root, "little", false, kLittleY, screen.little.size(), [&](size_t i, GameObject& icon) {
    icon.add<csLittleImage>();
    screen.little[i] = icon.get<Image>();
  });
  // Templates and sprite names are set here, the showcases only later in buildShowcases, which
  // needs the finished screen.
  for (const ItemLook& item : kItems) {
    screen.*item.prefab = itemCard(item);
    screen.*item.image = item.tag;
  }
  screen.caseInfoText = player.caseInfoText;
  // Switched off last, once everything below it is built and wired. It comes up some time after
  // the finish line.
  root.setActive(false);
  return screen;
}

// The order inside matters: the case icons and caseInfoText have to be on the player before
// buildScreen, which copies both into the screen. The player's link back to the screen can only
// follow after that.
skinParent& buildInterface(World& w, csPlayer& player) {
  GameObject& canvas = runners::runnerScreen(w, player);
  player.levelText = runners::levelTextOn(canvas);
  GameObject& money = kit::panel(canvas, "moneyTextObj").at({0, 660}).size({640, 120});
  kit::icon(money, "coin").sprite("coin").at({-250, 0}).size({90, 90});
  player.moneyText = kit::text(money, "moneyText").at({45, 0}).size({480, 100}).fontSize(64).get<Text>();
  player.moneyTextObj = &money;
  // The price is spelled out in this text, so it has to be changed along with the amount that
  // csPlayer charges.
  player.moneyInfoText = kit::text(canvas, "moneyInfoText")
                             .at({0, 540})
                             .size({900, 80})
                             .fontSize(48)
                             .value("$2.5 unlocks a container")
                             .get<Text>();
  player.caseInfoText = kit::text(canvas, "caseInfoText").at({0, 280}).size({1000, 200}).fontSize(64).get<Text>();
  iconRow(canvas, "case", true, kCaseIconsY, player.cases.size(), [&](size_t i, GameObject& icon) {
    icon.get<Image>()->sprite = "case";
    player.cases[i] = &icon;
  });
  // Takes the same place as the screen's Open button. The two do not meet, because this one shows
  // only when the money bought no container.
  player.winButton = kit::button(canvas, "winButton")
                         .at({0, -520})
                         .size({600, 190})
                         .label("Next")
                         .onClick(player, &csPlayer::next)
                         .hidden();
  skinParent& screen = buildScreen(canvas, player);
  player.skinParent = &screen.gameObject();
  return screen;
}

// The runner comes first because the interface binds its buttons and texts to the player, and the
// showcases come last because they fill in references on the screen.
void buildScene(World& w, const Track& track) {
  kit::sun(w);
  float finish = finishZ(track);
  csPlayer& player = buildRunner(w, finish);
  buildTrack(w, track);
  skinParent& screen = buildInterface(w, player);
  buildShowcases(w, screen, finish);
}

// Constructing these objects registers each scene under its name; the lambda builds the world only
// when that scene is opened. Next-scene choices ask for exactly these two names.
SceneRegistration cs{"cs", [](World& w) { buildScene(w, kCs); }};
SceneRegistration cs2{"cs2", [](World& w) { buildScene(w, kCs2); }};

}  // namespace
