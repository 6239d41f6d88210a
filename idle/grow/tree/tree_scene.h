#pragma once
// The cuttable tree as the scenes that place it build it: a trigger zone tagged "tree" around a
// trunk and a crown, at half its drawn size so that it can shrink as it is cut.
#include <string>

#include "common/scene_kit.h"
#include "idle/grow/tree/tree.h"

namespace tree {

struct TreeLook {
  engine::MaterialRef bark;
  engine::MaterialRef crown;
};

// A standing tree at `at` on the ground that throws copies of `chip` while it is cut.
treeTree& cuttableTree(engine::World& w, std::string name, engine::vec3 at, const TreeLook& look,
                       const engine::Template& chip);

}  // namespace tree
