/*
 * Assembles one tree from kit parts and hands back its treeTree, so that the caller can set the
 * fields not filled in here.
 */
#include "idle/grow/tree/tree_scene.h"

using namespace engine;

namespace tree {

namespace {
constexpr float kStandingScale = 0.5f;
// At half scale the zone is 2.2 wide and 3 high, and its centre, 3 up before the scale, keeps its
// base on the ground.
constexpr vec3 kZone{4.4f, 6, 4.4f};  // before the scale
}  // namespace

treeTree& cuttableTree(World& w, std::string name, vec3 at, const TreeLook& look, const Template& chip) {
  GameObject& t = kit::zone(w, std::move(name)).tag("tree").at(at).size(kZone).centre({0, 3, 0});
  t.transform().setLocalScale(vec3(kStandingScale));
  kit::shape(t, "trunk").mesh(Mesh::cylinder).at({0, 1.4f, 0}).size({0.9f, 1.4f, 0.9f}).material(look.bark);
  kit::shape(t, "crown").mesh(Mesh::sphere).at({0, 4, 0}).size({3.4f, 3.6f, 3.4f}).material(look.crown);
  kit::shape(t, "top").mesh(Mesh::sphere).at({0, 5.6f, 0}).size(2).material(look.crown);
  auto& tt = t.add<treeTree>();
  tt.particle = chip;
  return tt;
}

}  // namespace tree
