/*
 * Draws a scene in two passes over lists gathered from the node tree, surfaces first and then
 * coloured points and lines. Render clears the framebuffer, has Collect walk the tree into those
 * lists, and hands them to DrawSurfaces and DrawColored. Both take their vertex data from the
 * Buffers overloads, which share one cache keyed by the data's address and upload on a miss. The
 * frame ends by freeing the entries whose data is gone. Initialize has to come first, because it
 * resolves the OpenGL functions as well as building the shaders, and the same context must be
 * current for drawing and for Release.
 */
#include "SceneRenderer.h"

#include <QOpenGLContext>
#include <algorithm>

#include "Camera.h"
#include "Light.h"
#include "Primitives.h"
#include "Scene.h"

namespace {

// Must agree with the array sizes and the loop bound of 4 written out in SurfaceVertexShader;
// DrawSurfaces uploads arrays of this length.
constexpr int MaxLights = 4;
// Both programs are linked with these two locations, so Render can enable the arrays once for both
// passes.
constexpr GLuint PositionAttribute = 0;
constexpr GLuint SecondAttribute = 1;  // normal of a surface, colour of a coloured vertex
// Fixed-function switches of the compatibility profile for point sizes set by the shader and
// for gl_PointCoord; not among QOpenGLFunctions' names.
constexpr GLenum ProgramPointSize = 0x8642;
constexpr GLenum PointSprite = 0x8861;

// Lighting is computed per vertex, for both faces: per pixel it would cost the software
// renderer most of a frame, and the flat sails and the smooth hull look the same either way.
const char* const SurfaceVertexShader = R"(#version 120
attribute vec3 aPosition;
attribute vec3 aNormal;
uniform mat4 uModelViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uFrontDiffuse;
uniform vec4 uFrontAmbient;
uniform vec4 uBackDiffuse;
uniform vec4 uBackAmbient;
uniform int uLit;
uniform vec4 uSceneAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec4 uLightDiffuse[4];
uniform vec4 uLightAmbient[4];
varying vec3 vFront;
varying vec3 vBack;
vec3 Shade(vec3 n, vec4 diffuse, vec4 ambient) {
  vec3 colour = ambient.rgb * uSceneAmbient.rgb;
  for (int i = 0; i < 4; ++i) {
    if (i < uLightCount) {
      colour += ambient.rgb * uLightAmbient[i].rgb
              + diffuse.rgb * uLightDiffuse[i].rgb * max(dot(n, uLightDirection[i]), 0.0);
    }
  }
  return colour;
}
void main() {
  if (uLit != 0) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    vFront = Shade(n, uFrontDiffuse, uFrontAmbient);
    vBack = Shade(-n, uBackDiffuse, uBackAmbient);
  } else {
    vFront = uFrontDiffuse.rgb;
    vBack = uBackDiffuse.rgb;
  }
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// The vertex shader has computed a colour for either face; which one applies is known only here,
// once the triangle's winding on screen is settled.
const char* const SurfaceFragmentShader = R"(#version 120
varying vec3 vFront;
varying vec3 vBack;
void main() {
  gl_FragColor = vec4(clamp(gl_FrontFacing ? vFront : vBack, 0.0, 1.0), 1.0);
}
)";

const char* const ColoredVertexShader = R"(#version 120
attribute vec3 aPosition;
attribute vec4 aColor;
uniform mat4 uModelViewProjection;
uniform float uPointSize;
varying vec4 vColor;
void main() {
  vColor = aColor;
  gl_PointSize = uPointSize;
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
}
)";

// gl_PointCoord runs from 0 to 1 across a point, so 0.25 is the square of the radius 0.5. The
// corner (0, 0) gives 0.25 + 0.25 = 0.5 and is discarded, while the middle of an edge (0, 0.5)
// gives 0.25 and stays.
const char* const ColoredFragmentShader = R"(#version 120
varying vec4 vColor;
uniform int uRound;
void main() {
  if (uRound != 0) {
    vec2 d = gl_PointCoord - vec2(0.5);
    if (dot(d, d) > 0.25) discard;
  }
  gl_FragColor = vec4(clamp(vColor.rgb, 0.0, 1.0), 1.0);
}
)";

// Returns null when compiling or linking fails, with the program's log in `error` if the caller
// passed one.
std::unique_ptr<QOpenGLShaderProgram> BuildProgram(const char* vertex, const char* fragment,
                                                   const char* secondAttribute,
                                                   QString* error) {
  auto program = std::make_unique<QOpenGLShaderProgram>();
  // Attribute locations take effect at link time, so they are bound before link() is called.
  program->bindAttributeLocation("aPosition", PositionAttribute);
  program->bindAttributeLocation(secondAttribute, SecondAttribute);
  if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
      !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link()) {
    if (error) *error = QStringLiteral("OpenGL shaders failed to build: ") + program->log();
    return nullptr;
  }
  return program;
}

// With a buffer bound, OpenGL reads the pointer argument of its vertex and index calls as a byte
// offset into that buffer.
const void* OffsetOf(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

tSceneRenderer::tSceneRenderer() = default;

// GL objects can only be freed with their context current: owners call Release first. Those
// left over go with the context.
tSceneRenderer::~tSceneRenderer() = default;

bool tSceneRenderer::Initialize(QString* error) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context) {
    if (error) *error = QStringLiteral("No current OpenGL context");
    return false;
  }
  initializeOpenGLFunctions();
  // A context that reports no profile, as one of version 2.1 does, counts as compatible here.
  mCompatibilityProfile = context->format().profile() != QSurfaceFormat::CoreProfile;
  auto surface = BuildProgram(SurfaceVertexShader, SurfaceFragmentShader, "aNormal", error);
  auto colored = BuildProgram(ColoredVertexShader, ColoredFragmentShader, "aColor", error);
  // The members are set only when both programs were built, so a failed first call leaves
  // IsInitialized false.
  if (!surface || !colored) return false;
  mSurfaceProgram = std::move(surface);
  mColoredProgram = std::move(colored);

  QOpenGLShaderProgram& s = *mSurfaceProgram;
  // The values are assigned by position, so their order must match the fields of mSurfaceUniforms
  // in the header. For an array uniform the plain name gives the location of its first element.
  mSurfaceUniforms = {s.uniformLocation("uModelViewProjection"),
                      s.uniformLocation("uNormalMatrix"),
                      s.uniformLocation("uFrontDiffuse"),
                      s.uniformLocation("uFrontAmbient"),
                      s.uniformLocation("uBackDiffuse"),
                      s.uniformLocation("uBackAmbient"),
                      s.uniformLocation("uLit"),
                      s.uniformLocation("uSceneAmbient"),
                      s.uniformLocation("uLightCount"),
                      s.uniformLocation("uLightDirection"),
                      s.uniformLocation("uLightDiffuse"),
                      s.uniformLocation("uLightAmbient")};
  QOpenGLShaderProgram& c = *mColoredProgram;
  mColoredUniforms = {c.uniformLocation("uModelViewProjection"), c.uniformLocation("uPointSize"),
                      c.uniformLocation("uRound")};
  return true;
}

// Resetting the surface program also makes IsInitialized false, so a later Render clears the
// background and stops there until Initialize is called again.
void tSceneRenderer::Release() {
  for (auto& entry : mBuffers) FreeBuffers(entry.second);
  mBuffers.clear();
  mSurfaceProgram.reset();
  mColoredProgram.reset();
}

// --- One frame

void tSceneRenderer::Render(const tScene& scene, const tCamera* camera, const QSize& viewport,
                            const QColor& background, float pixelRatio) {
  glViewport(0, 0, viewport.width(), viewport.height());
  glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
  // glClear obeys the depth mask: with depth writes off, the last frame's depths would remain and
  // hide parts of this one.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!IsInitialized() || !camera) return;

  // The lists hold plain pointers into the scene, good for this frame alone, so they are emptied
  // before anything reads them.
  mSurfaces.clear();
  mColored.clear();
  mLights.clear();
  Collect(scene.Root(), QMatrix4x4());

  // Everything is opaque and seen from both sides; earlier drawing (a QPainter over the last
  // frame) may have changed any of this.
  glEnable(GL_DEPTH_TEST);
  // At equal depth the later fragment wins, so a line or point from the second pass shows on a
  // surface it coincides with in depth.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  // Matrices apply from right to left: a vertex goes through the model matrix, then the view, then
  // the projection.
  const QMatrix4x4 viewProjection =
      camera->ProjectionMatrix(viewport.width(), viewport.height()) * camera->ViewMatrix();
  glEnableVertexAttribArray(PositionAttribute);
  glEnableVertexAttribArray(SecondAttribute);
  DrawSurfaces(viewProjection, scene);
  DrawColored(viewProjection, pixelRatio);
  glDisableVertexAttribArray(PositionAttribute);
  glDisableVertexAttribArray(SecondAttribute);
  // A buffer left bound would make later drawing from client memory take its pointers for buffer
  // offsets.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glLineWidth(1.0f);
  glDisable(GL_DEPTH_TEST);  // as OpenGL starts, for a QPainter drawing over the frame
  ReleaseStaleBuffers();
}

// Visits a node before its children, passing down the product of the local matrices so far. The
// casts rely on Kind() telling the truth about the node's class.
void tSceneRenderer::Collect(const tSceneNode& node, const QMatrix4x4& parentMatrix) {
  // Leaving here skips the whole subtree, so lights in or below a hidden node do not shine either.
  if (!node.Visible) return;
  const QMatrix4x4 matrix = parentMatrix * node.LocalMatrix();
  switch (node.Kind()) {
    case tNodeKind::Surface: {
      const auto& object = static_cast<const tMeshObject&>(node);
      // The shape matrix goes into this item alone; the children are placed by `matrix` without
      // it.
      mSurfaces.push_back({&object, matrix * object.ShapeMatrix()});
      break;
    }
    case tNodeKind::Points:
    case tNodeKind::Lines:
      mColored.push_back({static_cast<const tColoredObject*>(&node), matrix});
      break;
    case tNodeKind::Light: {
      const auto& light = static_cast<const tDirectionalLight&>(node);
      // The first four shining lights in tree order are taken and further ones are ignored, so the
      // count stays within the shader's arrays.
      if (light.Shining && static_cast<int>(mLights.size()) < MaxLights) {
        // The direction is given in the parent's frame, hence parentMatrix and not `matrix`.
        // mapVector leaves out the translation, and normalizing undoes scaling: under a parent
        // scaled by 2, (0, 0, 1) becomes (0, 0, 2) and then (0, 0, 1) again. Shade needs unit
        // length for its dot product.
        mLights.push_back({parentMatrix.mapVector(light.Direction()).normalized(),
                           light.Diffuse.ToVector4D(), light.Ambient.ToVector4D()});
      }
      break;
    }
    case tNodeKind::Group:
    case tNodeKind::Camera:
    case tNodeKind::HUDText:
      break;
  }
  for (const auto& child : node.Children()) Collect(*child, matrix);
}

// Ambient colour and lights are set once, since uniforms keep their values in the program between
// draw calls; the loop then sets what differs from item to item.
void tSceneRenderer::DrawSurfaces(const QMatrix4x4& viewProjection, const tScene& scene) {
  if (mSurfaces.empty()) return;
  QOpenGLShaderProgram& program = *mSurfaceProgram;
  const auto& u = mSurfaceUniforms;
  program.bind();
  program.setUniformValue(u.SceneAmbient, scene.AmbientColor.ToVector4D());
  // Entries past the number of lights stay zero, and the shader skips them by uLightCount.
  QVector3D directions[MaxLights];
  QVector4D diffuse[MaxLights], ambient[MaxLights];
  for (size_t i = 0; i < mLights.size(); ++i) {
    directions[i] = mLights[i].Direction;
    diffuse[i] = mLights[i].Diffuse;
    ambient[i] = mLights[i].Ambient;
  }
  program.setUniformValue(u.LightCount, static_cast<int>(mLights.size()));
  program.setUniformValueArray(u.LightDirection, directions, MaxLights);
  program.setUniformValueArray(u.LightDiffuse, diffuse, MaxLights);
  program.setUniformValueArray(u.LightAmbient, ambient, MaxLights);
  glLineWidth(1.0f);

  for (const tSurfaceItem& item : mSurfaces) {
    // The reference stays valid while later uploads add entries, because an unordered_map does not
    // move its elements when it grows.
    const tGpuBuffers& buffers = Buffers(item.Object->Mesh());
    const tMaterial& material = item.Object->EffectiveMaterial();
    const bool lines = material.PolygonMode == tPolygonMode::Lines;
    const GLsizei count = lines ? buffers.EdgeIndexCount : buffers.TriangleIndexCount;
    // An empty index set has buffer name 0, and drawing with that bound would read indices from
    // client memory.
    if (count == 0) continue;
    program.setUniformValue(u.ModelViewProjection, viewProjection * item.Model);
    // The normal matrix is the inverse transpose, which keeps normals perpendicular under uneven
    // scaling: scaling by (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0). It comes from the model
    // matrix without the view, because the light directions are absolute too.
    program.setUniformValue(u.NormalMatrix, item.Model.normalMatrix());
    program.setUniformValue(u.FrontDiffuse, material.Front.Diffuse.ToVector4D());
    program.setUniformValue(u.FrontAmbient, material.Front.Ambient.ToVector4D());
    program.setUniformValue(u.BackDiffuse, material.Back.Diffuse.ToVector4D());
    program.setUniformValue(u.BackAmbient, material.Back.Ambient.ToVector4D());
    program.setUniformValue(u.Lit, material.Unlit ? 0 : 1);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(tVertex), OffsetOf(0));
    // The normal is read right after the position, so tVertex must begin with these two in this
    // order.
    glVertexAttribPointer(SecondAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(tVertex),
                          OffsetOf(sizeof(QVector3D)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lines ? buffers.Edges : buffers.Triangles);
    glDrawElements(lines ? GL_LINES : GL_TRIANGLES, count, GL_UNSIGNED_INT, OffsetOf(0));
  }
  program.release();
}

void tSceneRenderer::DrawColored(const QMatrix4x4& viewProjection, float pixelRatio) {
  if (mColored.empty()) return;
  QOpenGLShaderProgram& program = *mColoredProgram;
  const auto& u = mColoredUniforms;
  program.bind();
  // Without this switch the gl_PointSize written by the shader is ignored.
  glEnable(ProgramPointSize);
  // In a core profile point sprites are permanently on and this switch is an invalid enum.
  if (mCompatibilityProfile) glEnable(PointSprite);
  for (const tColoredItem& item : mColored) {
    const tGpuBuffers& buffers = Buffers(item.Object->Vertices());
    if (buffers.VertexCount == 0) continue;
    const bool points = item.Object->Kind() == tNodeKind::Points;
    program.setUniformValue(u.ModelViewProjection, viewProjection * item.Model);
    if (points) {
      const auto& object = static_cast<const tPoints&>(*item.Object);
      // Sizes below one pixel are raised to 1: size 0.4 at ratio 2 gives 0.8 and is drawn as 1,
      // while size 3 gives 6.
      program.setUniformValue(u.PointSize, std::max(object.Size * pixelRatio, 1.0f));
      program.setUniformValue(u.Round, object.Style == tPointStyle::Round ? 1 : 0);
    } else {
      const auto& object = static_cast<const tLineObject&>(*item.Object);
      program.setUniformValue(u.PointSize, 1.0f);
      // gl_PointCoord is undefined for lines, so the round test must be off or parts of them could
      // be discarded.
      program.setUniformValue(u.Round, 0);
      glLineWidth(std::max(object.LineWidth * pixelRatio, 1.0f));
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(tColoredVertex),
                          OffsetOf(0));
    glVertexAttribPointer(SecondAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(tColoredVertex),
                          OffsetOf(sizeof(QVector3D)));
    // GL_LINES joins vertices in separate pairs, so 4 vertices make 2 segments, not a connected
    // chain of 3.
    glDrawArrays(points ? GL_POINTS : GL_LINES, 0, buffers.VertexCount);
  }
  if (mCompatibilityProfile) glDisable(PointSprite);
  glDisable(ProgramPointSize);
  program.release();
}

// --- Buffers

GLuint tSceneRenderer::UploadBuffer(GLenum target, const void* data, size_t bytes) {
  // 0 is a name OpenGL does not hand out for a buffer; FreeBuffers skips it, and the draw loops
  // pass over empty sets by their counts.
  if (bytes == 0) return 0;
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  return buffer;
}

void tSceneRenderer::FreeBuffers(tGpuBuffers& buffers) {
  const GLuint names[] = {buffers.Vertices, buffers.Triangles, buffers.Edges};
  for (const GLuint name : names) {
    if (name != 0) glDeleteBuffers(1, &name);
  }
  // Clearing the names and counts keeps a second call from deleting names that OpenGL may have
  // reused.
  buffers = {};
}

tSceneRenderer::tGpuBuffers* tSceneRenderer::CachedBuffers(
    const std::shared_ptr<const void>& source) {
  const auto it = mBuffers.find(source.get());
  if (it == mBuffers.end()) return nullptr;
  // The address may belong to new data that replaced freed data.
  if (it->second.Source.lock() == source) return &it->second;
  // The names must be deleted before the entry goes, as nothing else records them.
  FreeBuffers(it->second);
  mBuffers.erase(it);
  return nullptr;
}

const tSceneRenderer::tGpuBuffers& tSceneRenderer::Buffers(
    const std::shared_ptr<const tMesh>& mesh) {
  // A miss has also removed any outdated entry at this address, so the assignment at the end
  // cannot overwrite names still in use.
  if (tGpuBuffers* cached = CachedBuffers(mesh)) return *cached;
  tGpuBuffers buffers;
  // The weak pointer lets the mesh die with its owners. A change made inside the same mesh object
  // is not noticed; new data has to come as a new object.
  buffers.Source = mesh;
  buffers.Vertices = UploadBuffer(GL_ARRAY_BUFFER, mesh->Vertices.data(),
                                  mesh->Vertices.size() * sizeof(tVertex));
  buffers.Triangles = UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->Triangles.data(),
                                   mesh->Triangles.size() * sizeof(std::uint32_t));
  buffers.Edges = UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->Edges.data(),
                               mesh->Edges.size() * sizeof(std::uint32_t));
  buffers.VertexCount = static_cast<GLsizei>(mesh->Vertices.size());
  // Counts indices, not triangles, as glDrawElements expects: two triangles give 6.
  buffers.TriangleIndexCount = static_cast<GLsizei>(mesh->Triangles.size());
  buffers.EdgeIndexCount = static_cast<GLsizei>(mesh->Edges.size());
  return mBuffers[mesh.get()] = buffers;
}

// Sharing the map with the meshes is possible because two live objects cannot have the same
// address. Coloured vertices are drawn without indices, so the index buffers stay 0.
const tSceneRenderer::tGpuBuffers& tSceneRenderer::Buffers(
    const std::shared_ptr<const std::vector<tColoredVertex>>& vertices) {
  if (tGpuBuffers* cached = CachedBuffers(vertices)) return *cached;
  tGpuBuffers buffers;
  buffers.Source = vertices;
  buffers.Vertices = UploadBuffer(GL_ARRAY_BUFFER, vertices->data(),
                                  vertices->size() * sizeof(tColoredVertex));
  buffers.VertexCount = static_cast<GLsizei>(vertices->size());
  return mBuffers[vertices.get()] = buffers;
}

void tSceneRenderer::ReleaseStaleBuffers() {
  mStale.clear();
  // Keys are gathered first and erased afterwards, since erasing the current element would
  // invalidate this loop's iterator.
  for (const auto& [key, buffers] : mBuffers) {
    if (buffers.Source.expired()) mStale.push_back(key);
  }
  for (const void* key : mStale) {
    const auto it = mBuffers.find(key);
    FreeBuffers(it->second);
    mBuffers.erase(it);
  }
}
