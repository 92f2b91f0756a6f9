#pragma once
// The one drawing routine of the 3D layer, shared by the viewer widget and the offscreen
// renderer. It draws a scene through a camera into whatever framebuffer is bound in the current
// OpenGL context (OpenGL 2.1 / GLSL 1.20 through QOpenGLFunctions).
//
// Every vertex set is uploaded once (a vertex buffer and index buffers) when first drawn and
// redrawn every frame with uniforms only; it is uploaded again only when its object rebuilt it.
// Buffers of freed objects are released at the next frame. A frame with an unchanged scene
// allocates no memory.
//
// Head-up texts are not drawn here: the caller paints them over the frame with PaintHUDTexts.

#include <QColor>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSize>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Mesh.h"

class tCamera;
class tColoredObject;
class tMeshObject;
class tScene;
class tSceneNode;

class tSceneRenderer : protected QOpenGLFunctions {
 public:
  tSceneRenderer();
  ~tSceneRenderer();
  tSceneRenderer(const tSceneRenderer&) = delete;
  tSceneRenderer& operator=(const tSceneRenderer&) = delete;

  // Compiles the shaders in the current context; false with the reason in `error`.
  bool Initialize(QString* error);
  bool IsInitialized() const { return mSurfaceProgram != nullptr; }
  // Clears to `background` and draws everything shown below the scene's root as seen from
  // `camera` (nothing but the background without a camera). `pixelRatio` scales point sizes
  // and line widths given in pixels.
  void Render(const tScene& scene, const tCamera* camera, const QSize& viewport,
              const QColor& background, float pixelRatio = 1.0f);
  // Frees every GL object; the context the renderer was initialised in must be current.
  void Release();
  // Vertex sets on the GPU at present.
  int UploadedCount() const { return static_cast<int>(mBuffers.size()); }

 private:
  struct tGpuBuffers {
    std::weak_ptr<const void> Source;  // the vertex data these buffers were made from
    GLuint Vertices = 0;
    GLuint Triangles = 0;
    GLuint Edges = 0;
    GLsizei VertexCount = 0;
    GLsizei TriangleIndexCount = 0;
    GLsizei EdgeIndexCount = 0;
  };
  struct tSurfaceItem {
    const tMeshObject* Object;
    QMatrix4x4 Model;
  };
  struct tColoredItem {
    const tColoredObject* Object;
    QMatrix4x4 Model;
  };
  struct tLightItem {
    QVector3D Direction;  // towards the light, absolute
    QVector4D Diffuse;
    QVector4D Ambient;
  };

  void Collect(const tSceneNode& node, const QMatrix4x4& parentMatrix);
  void DrawSurfaces(const QMatrix4x4& viewProjection, const tScene& scene);
  void DrawColored(const QMatrix4x4& viewProjection, float pixelRatio);
  const tGpuBuffers& Buffers(const std::shared_ptr<const tMesh>& mesh);
  const tGpuBuffers& Buffers(const std::shared_ptr<const std::vector<tColoredVertex>>& vertices);
  // The cache entry for `source`, or null when it must be (re)uploaded.
  tGpuBuffers* CachedBuffers(const std::shared_ptr<const void>& source);
  GLuint UploadBuffer(GLenum target, const void* data, size_t bytes);
  void FreeBuffers(tGpuBuffers& buffers);
  void ReleaseStaleBuffers();

  std::unique_ptr<QOpenGLShaderProgram> mSurfaceProgram;
  std::unique_ptr<QOpenGLShaderProgram> mColoredProgram;
  bool mCompatibilityProfile = true;
  std::unordered_map<const void*, tGpuBuffers> mBuffers;
  // Filled anew each frame; their capacity is kept.
  std::vector<tSurfaceItem> mSurfaces;
  std::vector<tColoredItem> mColored;
  std::vector<tLightItem> mLights;
  std::vector<const void*> mStale;

  struct {
    int ModelViewProjection = -1, NormalMatrix = -1, FrontDiffuse = -1, FrontAmbient = -1,
        BackDiffuse = -1, BackAmbient = -1, Lit = -1, SceneAmbient = -1, LightCount = -1,
        LightDirection = -1, LightDiffuse = -1, LightAmbient = -1;
  } mSurfaceUniforms;
  struct {
    int ModelViewProjection = -1, PointSize = -1, Round = -1;
  } mColoredUniforms;
};
