/*
 * Turns the world's objects into a flat list of draws that needs no further look at the scene.
 * Each active object's enabled renderers are visited in component order; meshes give one draw per
 * material slot, sprites one unlit quad. Both share the object's matrix, which includes any pose
 * from the nearest animator. Billboards are only flagged here, since turning them needs a camera
 * rotation.
 */
#include "platform/render/draw_list.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/blend_shapes.h"
#include "platform/render/motion_pose.h"

namespace engine {

namespace {
constexpr Colour kNoMaterial{0.7f, 0.7f, 0.7f, 1};
}

mat4 drawMatrix(const GameObject& object) {
  mat4 model = object.transform().localToWorld();
  const Animator* animator = object.getInParent<Animator>();
  if (!animator) return model;
  MotionPose pose = motionPose(*animator);
  // A neutral pose returns the transform untouched, which saves the matrix inverse and its
  // rounding.
  if (pose.offset == vec3(0) && pose.eulerDegrees == vec3(0) && pose.scale == vec3(1)) return model;
  // The pose acts in the animated object's frame, sized by its height, so a small
  // character bobs in proportion.
  const Transform& t = animator->transform();
  float s = std::abs(t.lossyScale().y);
  // Written as a negated test so that NaN fails it too. A zero scale would leave the frame without
  // an inverse.
  if (!(s > 1e-6f) || !std::isfinite(s)) s = 1;
  mat4 frame = glm::translate(mat4(1), t.position()) * glm::mat4_cast(glm::normalize(t.rotation())) *
               glm::scale(mat4(1), vec3(s));
  // Read from the right: into the animator's frame, posed there, then back to the world. With s =
  // 2, a translation of 0.1 in the pose moves the object 0.2.
  return frame * pose.matrix() * glm::inverse(frame) * model;
}

mat4 facingCamera(const mat4& model, const quat& cameraRotation) {
  // The first three columns are the scaled axes, so their lengths give the scale without the
  // rotation.
  const vec3 scale{glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))};
  mat4 out = glm::mat4_cast(glm::normalize(cameraRotation));
  for (int i = 0; i < 3; ++i) out[i] *= scale[i];
  out[3] = model[3];
  return out;
}

// Appends to out without clearing it.
void collectMeshDraws(const World& world, std::vector<MeshDraw>& out) {
  for (auto& owned : world.objects()) {
    const GameObject& o = *owned;
    if (!o.activeInHierarchy()) continue;
    bool haveMatrix = false;
    mat4 model;
    // Worked out on first use and at most once per object, so objects without renderers skip the
    // animator search.
    auto matrix = [&]() -> const mat4& {
      if (!haveMatrix) model = drawMatrix(o), haveMatrix = true;
      return model;
    };
    for (auto& c : o.components()) {
      if (!c->enabled() || c->isDestroyed()) continue;
      if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
        MeshDraw d;
        d.mesh = r->mesh;
        d.model = matrix();
        d.decalLayer = r->decalLayer;
        if (auto* shapes = o.get<BlendShapes>()) {
          d.bulge = shapes->bulge();
          d.swell = shapes->swell();
        }
        // A renderer with no materials still gives one draw, in kNoMaterial.
        size_t slots = r->sharedMaterials.empty() ? 1 : r->sharedMaterials.size();
        for (size_t i = 0; i < slots; ++i) {
          const MaterialRef* m = i < r->sharedMaterials.size() ? &r->sharedMaterials[i] : nullptr;
          d.colour = m && *m ? (*m)->colour : kNoMaterial;
          d.texture = m && *m ? (*m)->texture : std::string();
          d.uvScale = m && *m ? (*m)->tiling : vec2(1);
          if (slots > 1) {
            // Slots share the range -1 to 1 equally: of three, the middle one covers -1/3 to 1/3.
            // The last ends at exactly 1, so rounding cannot leave a sliver undrawn.
            d.bandFrom = -1 + 2 * static_cast<float>(i) / static_cast<float>(slots);
            d.bandTo = i + 1 == slots ? 1 : -1 + 2 * static_cast<float>(i + 1) / static_cast<float>(slots);
          }
          // Copied, not moved, because the next slot reuses d.
          out.push_back(d);
        }
      } else if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
        MeshDraw d;
        d.mesh = Mesh::quad;
        d.model = matrix();
        d.colour = s->colour;
        d.texture = s->sprite;
        d.unlit = true;
        d.billboard = s->billboard;
        d.decalLayer = s->decalLayer;
        out.push_back(std::move(d));
      }
    }
  }
}

}  // namespace engine
