#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

class GameObject;
class World;

// One primitive to draw this frame, with everything the renderer needs and nothing GL.
struct MeshDraw {
  Mesh mesh = Mesh::cube;
  mat4 model{1};
  Colour colour;
  std::string texture;
  float bulge = 0, swell = 0;  // blend-shape deformation, fractions of the width
  // The part of the mesh this draw covers along its band axis, from -1 (bottom) to 1 (top).
  float bandFrom = -1, bandTo = 1;
  bool unlit = false;  // sprites show their colour as it is
  bool billboard = false;
  // Texture points are the mesh's times uvScale plus uvOffset.
  vec2 uvScale{1, 1}, uvOffset{0, 0};
  int decalLayer = 0;  // the renderer's: drawn over coplanar faces of lower layers
};

// The world matrix an object is drawn with: its transform's, posed by the nearest
// animator on it or its ancestors.
mat4 drawMatrix(const GameObject& object);

// The draw's matrix turned to the camera's rotation, keeping its position and scale.
mat4 facingCamera(const mat4& model, const quat& cameraRotation);

// The visible mesh and sprite renderers of the world, in object order: active objects,
// enabled renderers; a renderer with n material slots gives n draws.
void collectMeshDraws(const World& world, std::vector<MeshDraw>& out);

}  // namespace engine
