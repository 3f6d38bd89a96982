#pragma once
// The renderer's shader sources, written once in the subset OpenGL 3.3 core and OpenGL ES
// 3.0 share; only the version header differs per platform.
#include <string>

namespace engine::gl {

// "#version 330 core" on desktop, "#version 300 es" + precision on phones.
std::string VersionHeader(bool es);

// Meshes and billboards: colour x vertex colour x texture, optional directional light and
// ambient, optional linear fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky: one full-screen triangle, a vertical gradient by view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The cube sky: the same triangle, looking the view direction up in a cube map.
extern const char* const kCubeSkyFragment;
// The UI: 2D vertices in window pixels (top-left origin), colour x texture, optionally
// desaturated (grayed elements).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl
