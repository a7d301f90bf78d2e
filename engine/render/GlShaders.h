#pragma once
// Shader sources shared by OpenGL ES 3.0 and OpenGL 3.3 core (GlProgram adds the version line).
namespace engine::shaders {

extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kEdgeFilterVertex;
extern const char* const kEdgeFilterFragment;
extern const char* const kEdgeMaskFragment;
extern const char* const kEdgeTileVertex;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

} // namespace engine::shaders
