// Particle systems, drawn as camera-facing soft discs.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"

namespace engine {

namespace {
// Particles fade out over the last part of their life instead of popping.
constexpr float kFadeFraction = 0.25f;
}  // namespace

void Renderer::collectParticles(World& world, const Camera& camera) {
  // Half-length axes, so a particle's size is its full width; they are shared by all particles
  // because every disc faces the same camera.
  const vec3 right = camera.transform().right() * 0.5f, up = camera.transform().up() * 0.5f;
  vec2 uv0, uv1;
  GLuint atlas = 0;
  for (auto& owned : world.objects()) {
    const GameObject& o = *owned;
    if (!o.activeInHierarchy()) continue;
    for (const ParticleSystem* ps : o.getAll<ParticleSystem>()) {
      if (!ps->enabled() || ps->particles().empty()) continue;
      // Fetched at the first system with particles, and reused with its texture coordinates for
      // the rest of the call.
      if (!atlas) atlas = font_.shape(Font::Shape::disc, uv0, uv1);
      for (const Particle& p : ps->particles()) {
        if (!finite(p.position) || !std::isfinite(p.size) || !(p.size > 0)) continue;
        float fade = 1;
        // With a lifetime of 4 the fade covers the last 1, so 0.5 remaining gives half alpha. A
        // start lifetime of zero skips the division and stays at full alpha.
        if (p.startLifetime > 0) fade = std::clamp(p.remainingLifetime / (p.startLifetime * kFadeFraction), 0.0f, 1.0f);
        const vec3 r = right * p.size, u = up * p.size;
        // Counter-clockwise as the camera sees it, from the bottom left.
        const vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
        worldQuads_.add(atlas, corners, uv0, uv1, {p.colour.r, p.colour.g, p.colour.b, p.colour.a * fade});
      }
    }
  }
}

}  // namespace engine
