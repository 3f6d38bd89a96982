#include "engine/sdl/GlShaders.h"

namespace engine::gl {

std::string VersionHeader(bool es) {
    // ES needs default precisions in fragment shaders; high precision keeps the picture the
    // same as on the desktop.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Light and fog are worked out per vertex: the light is a directional diffuse one (on the
// flat faces of the track the same at every corner, on round parts close to it), and the fog
// goes with the distance, which is passed on unclamped so a long face fogs along its length
// as it did per pixel. The light goes out with the vertex colour (the products are the
// same in any order), so a triangle carries three values fewer to its pixels. The fragment
// shader is left a multiply and a blend.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;     // xy tiling, zw offset
uniform int uLit;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec2 uFogRange;        // start, end (metres)
out vec4 vColor;               // the vertex colour, lit
out vec2 vUv;
out float vClear;              // 1 clear of fog, 0 all fog; not clamped yet
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 light = vec3(1.0);
    if (uLit == 1) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        light = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
    }
    vClear = 1.0;
    if (uFog == 1) vClear = (uFogRange.y - length(world.xyz - uCameraPosition)) / (uFogRange.y - uFogRange.x);
    vColor = vec4(aColor.rgb * light, aColor.a);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vClear;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;         // 0: no texture (white), the sampling is skipped
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 rgb = mix(uFogColor, base.rgb, clamp(vClear, 0.0, 1.0));
    fragColor = vec4(rgb, base.a);
}
)";

// Needs no vertex attributes, just three vertices: id 1 gives (2, 0), which becomes (3, -1). With
// z equal to w the sky lands at depth 1.0, the far plane.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane, then subtracts the camera position to get the view
// direction. The branch on y keeps the base of pow from going negative, which GLSL leaves
// undefined. The 0.6 power squeezes the blend towards the horizon: y = 0.1 is already about 25%
// uTop.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float y = direction.y;
    vec3 rgb = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.6));
    fragColor = vec4(rgb, 1.0);
}
)";

const char* const kCubeSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform samplerCube uSky;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    fragColor = vec4(texture(uSky, direction).rgb, 1.0);
}
)";

// Positions and uScreen must share a unit. In a 1280-wide window x = 320 maps to -0.5, and y = 0
// maps to +1, the top edge.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // window pixels, top-left origin, y down
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGray;     // 1 = draw desaturated
uniform vec2 uScreen;                    // window size, pixels
out vec2 vUv;
out vec4 vColor;
out float vGray;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGray = aGray;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Graying comes after the tint, so the vertex colour loses its hue too; alpha is kept.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vGray;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (vGray > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    fragColor = c;
}
)";

}  // namespace engine::gl
