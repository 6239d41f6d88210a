/*
 * Reads and replaces slot 0 of the material list, leaving later slots as they are.
 */
#include "platform/render/mesh_renderer.h"

namespace engine {

const MaterialRef& MeshRenderer::material() const {
  // Static, so the returned reference outlives the call.
  static const MaterialRef none;
  return sharedMaterials.empty() ? none : sharedMaterials.front();
}

void MeshRenderer::setMaterial(MaterialRef m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials.front() = std::move(m);
}

}  // namespace engine
