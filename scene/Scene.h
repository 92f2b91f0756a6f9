#pragma once
// A whole scene: the root node that everything hangs under, the material libraries its
// objects use, and the colour of the light that falls on everything.

#include <memory>
#include <string>
#include <vector>

#include "Materials.h"
#include "SceneNode.h"

class tScene {
 public:
  tScene() = default;
  tScene(const tScene&) = delete;
  tScene& operator=(const tScene&) = delete;

  tDummyNode& Root() { return *mRoot; }
  const tDummyNode& Root() const { return *mRoot; }

  // Libraries live as long as the scene, so its objects may point into them.
  tMaterialLibrary& AddMaterialLibrary(std::string name);
  int MaterialLibraryCount() const { return static_cast<int>(mLibraries.size()); }
  tMaterialLibrary& MaterialLibrary(int index) const { return *mLibraries.at(size_t(index)); }

  // Ambient light reaching every lit surface, besides what the lights add.
  tColor AmbientColor{0.2f, 0.2f, 0.2f, 1.0f};

 private:
  // Declared first so that the nodes go before the materials they point to.
  std::vector<std::unique_ptr<tMaterialLibrary>> mLibraries;
  std::unique_ptr<tDummyNode> mRoot = std::make_unique<tDummyNode>();
};
