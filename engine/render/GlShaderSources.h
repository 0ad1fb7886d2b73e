#pragma once

namespace eng::glsl {

// Shader bodies without their #version line: the program builder puts
// "#version 330 core" or "#version 300 es" with precisions in front, so one
// source serves desktop GL and GLES.

/// The shadow lookup, put in front of the lit fragment shaders.
extern const char* const kLighting;
/// Sun, lamp, ambient and fog per vertex, put in front of the lit vertex shaders.
extern const char* const kVertexLighting;
/// Lit, textured, instanced meshes (also unlit and transparent materials).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Terrain from a height texture and a layer-weight texture.
extern const char* const kTerrainVertex;
extern const char* const kTerrainFragment;
/// Depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
/// Camera-facing and screen-space quads: particles, lines, texts, UI.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
/// Outline silhouettes pushed outwards along smoothed normals.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
/// Sky gradient behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// The flat magenta stand-in when a shader does not compile.
extern const char* const kFallbackVertex;
extern const char* const kFallbackFragment;

}  // namespace eng::glsl
