/*
 * Adds material libraries, each allocated separately so references survive later additions.
 */
#include "Scene.h"

tMaterialLibrary& tScene::AddMaterialLibrary(std::string name) {
  mLibraries.push_back(std::make_unique<tMaterialLibrary>(std::move(name)));
  return *mLibraries.back();
}
