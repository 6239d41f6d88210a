#pragma once
// Contacts by tag: a behaviour's contact callback hands the touched object to a table of rows,
// each a tag and one of the behaviour's own operations, in place of a chain of tag tests.
//
//   void playerPizza::onTriggerEnter(GameObject& other) {
//     static const kit::TagContact<playerPizza> kContacts[] = {
//         {"good", &playerPizza::takeGood}, {"bad", &playerPizza::hitBad}};
//     kit::dispatchByTag(*this, kContacts, other);
//   }
#include <cstddef>
#include <string_view>

#include "platform/core/engine.h"

namespace kit {

template <class T>
struct TagContact {
  std::string_view tag;
  void (T::*effect)(engine::GameObject& touched);
};

// Runs, in table order, the operation of every row whose tag the touched object carries.
// Returns whether any ran.
template <class T, std::size_t N>
bool dispatchByTag(T& self, const TagContact<T> (&table)[N], engine::GameObject& touched) {
  bool any = false;
  for (const TagContact<T>& row : table)
    if (touched.compareTag(row.tag)) {
      (self.*row.effect)(touched);
      any = true;
    }
  return any;
}

}  // namespace kit
