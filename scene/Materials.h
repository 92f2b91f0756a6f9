#pragma once
// Materials: the colours and drawing options of surfaces, and the named library that lets many
// objects share one material.
//
// Lighting model (per vertex, interpolated): colour = ambient * SceneAmbient
//   + sum over lights of (ambient * light.Ambient + diffuse * light.Diffuse * max(0, n . l)),
// with the front properties on front faces (counter-clockwise as seen) and the back properties
// and reversed normal on back faces. An unlit material shows its diffuse colour as it is.
// Components above 1 are clamped; alpha is ignored (everything is drawn opaque).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SceneMath.h"

struct tFaceProperties {
  tColor Diffuse{0.8f, 0.8f, 0.8f, 1.0f};
  tColor Ambient{0.2f, 0.2f, 0.2f, 1.0f};
  friend bool operator==(const tFaceProperties&, const tFaceProperties&) = default;
};

enum class tPolygonMode {
  Fill,
  // Only the edges of the facets are drawn (quads of spheres and cylinders, the outline of a
  // polygon, the spokes of a disc), on both faces.
  Lines,
};

struct tMaterial {
  std::string Name;
  tFaceProperties Front;
  tFaceProperties Back;
  tPolygonMode PolygonMode = tPolygonMode::Fill;
  bool Unlit = false;  // ignores lighting (and fog, which this layer does not draw)
};

// A named list of materials. Materials keep their address for the library's life, so objects
// hold plain pointers to them; a library must outlive the objects that use it.
class tMaterialLibrary {
 public:
  explicit tMaterialLibrary(std::string name = {}) : Name(std::move(name)) {}
  tMaterialLibrary(const tMaterialLibrary&) = delete;
  tMaterialLibrary& operator=(const tMaterialLibrary&) = delete;

  // Adds a material with default properties, or returns the one of that name already there.
  tMaterial& AddMaterial(std::string_view name);
  const tMaterial* Find(std::string_view name) const;
  tMaterial* Find(std::string_view name);
  int Count() const { return static_cast<int>(mMaterials.size()); }
  tMaterial& Material(int index) const { return *mMaterials.at(static_cast<size_t>(index)); }

  std::string Name;

 private:
  std::vector<std::unique_ptr<tMaterial>> mMaterials;
};
