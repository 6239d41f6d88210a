#pragma once
// The farm scene's builder, for the scenes that are the farm with more on it.
namespace engine {
class World;
}  // namespace engine

namespace bakery {
void buildFarm(engine::World& w);
}  // namespace bakery
