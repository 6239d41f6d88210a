/*
 * Builds the walker body, pads, signs and money counter straight into a world or under a parent,
 * while the pickup is returned as a template to be instantiated later. Labels and boards share
 * faceCamera(), which works from the world position and so runs after the object has been parented
 * and placed.
 */
#include "idle/common/walker_scene.h"

#include "idle/common/pickup.h"

using namespace engine;

namespace idle {

namespace {
constexpr vec2 kMoneyAt{60, 840};
}  // namespace

WalkerBody walkerBody(World& w, std::string name, vec3 at, vec3 size) {
  GameObject& root = w.create(std::move(name)).at(at).setTag("Player");
  auto& body = root.add<Rigidbody>();
  body.useGravity = false;
  body.constraints = RigidbodyConstraints::freezeRotation | RigidbodyConstraints::freezePositionY;
  // Lifted by half its height so the bottom of the box lies at the root's origin: a height of 2
  // puts the centre at 1.
  root.add<BoxCollider>(size, vec3(0, size.y / 2, 0));
  GameObject& model = w.create("model", &root);
  model.add<Animator>();
  return {root, model};
}

Template moneyPickup(std::function<void(GameObject& walker)> credit) {
  return Template{"money", [credit = std::move(credit)](GameObject& root) {
                    root.add<SphereCollider>(0.35f).isTrigger = true;
                    kit::billboard(root, "coin").sprite("coin").size(0.7f);
                    // Copied, not moved, because the template may build many coins and each needs
                    // the callback.
                    root.add<barberMoney>().credit = credit;
                  }};
}

void faceCamera(GameObject& o, vec3 cameraOffset) {
  vec3 at = o.transform().position();
  // Looks away from the camera, along its view direction, so signs stay parallel wherever they
  // stand: an offset of {0, 15, -10} aims 15 below and 10 ahead.
  o.transform().lookAt(at - cameraOffset);
}

TextMesh& facingText(GameObject& parent, std::string name, vec3 localPosition, float size, vec3 cameraOffset) {
  GameObject& o = parent.world().create(std::move(name), &parent).atLocal(localPosition);
  faceCamera(o, cameraOffset);
  auto& mesh = o.add<TextMesh>();
  mesh.size = size;
  return mesh;
}

GameObject& padZone(World& w, std::string name, std::string tag, vec3 at, vec3 zone, const MaterialRef& plate) {
  GameObject& pad = kit::zone(w, std::move(name)).tag(std::move(tag)).at(at).size(zone).centre({0, zone.y / 2, 0});
  kit::shape(pad, "plate").at({0, 0.03f, 0}).size({zone.x, 0.05f, zone.z}).material(plate).decalLayer(1);
  return pad;
}

GameObject& signBoard(GameObject& parent, vec3 localPosition, vec2 size, const MaterialRef& backing,
                      vec3 cameraOffset) {
  GameObject& b = parent.world().create("board", &parent).atLocal(localPosition);
  faceCamera(b, cameraOffset);
  // Local +z points away from the camera here, so the backing sits behind texts placed at the
  // board's origin.
  kit::shape(b, "backing").at({0, 0, 0.05f}).size({size.x, size.y, 0.04f}).material(backing);
  return b;
}

Text& moneyCounter(GameObject& canvas) {
  kit::icon(canvas, "coin").sprite("coin").at(kMoneyAt - vec2(170, 0)).size({100, 100});
  return *kit::text(canvas, "money text")
              .at(kMoneyAt + vec2(60, 0))
              .size({360, 130})
              .value("0")
              .fontSize(100)
              .align(TextAlign::left)
              .get<Text>();
}

}  // namespace idle
