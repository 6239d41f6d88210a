#pragma once
// Giving a scene object a material: every mesh renderer of the object and of its children
// takes it, so a part built of several shapes changes colour as one.
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace runners {

inline void paint(const engine::Ref<engine::GameObject>& object, const engine::MaterialRef& material) {
  if (!object) return;
  for (engine::MeshRenderer* r : object->getAllInChildren<engine::MeshRenderer>(true)) r->setMaterial(material);
}

}  // namespace runners
