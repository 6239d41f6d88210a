// Particle systems, drawn as camera-facing soft discs.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/particle_system.h"
#include "platform/render/gl/renderer.h"

namespace engine {

namespace {
// Particles fade out over the last part of their life instead of popping.
constexpr float kFadeFraction = 0.25f;
}  // namespace

void Renderer::drawParticles(World& world, const mat4& view, const mat4& projection) {
  particleData_.clear();
  for (auto& owned : world.objects()) {
    const GameObject& o = *owned;
    if (!o.activeInHierarchy()) continue;
    for (const ParticleSystem* ps : o.getAll<ParticleSystem>()) {
      if (!ps->enabled()) continue;
      for (const Particle& p : ps->particles()) {
        float fade = 1;
        if (p.startLifetime > 0) fade = std::clamp(p.remainingLifetime / (p.startLifetime * kFadeFraction), 0.0f, 1.0f);
        if (!finite(p.position) || !std::isfinite(p.size)) continue;
        particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z, std::max(p.size, 0.0f),
                                                   p.colour.r, p.colour.g, p.colour.b, p.colour.a * fade});
      }
    }
  }
  if (particleData_.empty()) return;
  glUseProgram(particleProgram_);
  glUniformMatrix4fv(glGetUniformLocation(particleProgram_, "uView"), 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(glGetUniformLocation(particleProgram_, "uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
  glBindVertexArray(particleVao_);
  particleBuffer_.upload(GL_ARRAY_BUFFER, particleData_.data(), particleData_.size() * sizeof(float));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particleData_.size() / 8));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
