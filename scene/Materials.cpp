/*
 * Materials are found by a linear search on their names, and adding runs the same search first so
 * that it does not create a second entry for a name.
 */
#include "Materials.h"

#include <utility>

tMaterial& tMaterialLibrary::AddMaterial(std::string_view name) {
  if (tMaterial* existing = Find(name)) return *existing;
  auto material = std::make_unique<tMaterial>();
  material->Name = std::string(name);
  mMaterials.push_back(std::move(material));
  return *mMaterials.back();
}

const tMaterial* tMaterialLibrary::Find(std::string_view name) const {
  for (const auto& material : mMaterials) {
    if (material->Name == name) return material.get();
  }
  return nullptr;
}

tMaterial* tMaterialLibrary::Find(std::string_view name) {
  return const_cast<tMaterial*>(std::as_const(*this).Find(name));
}
