#include "engine/render/GlShaders.h"

namespace engine::shaders {

// Meshes: per-vertex position and colour, per-instance model matrix and tint. The normal is the
// triangle's own plane (screen-space derivatives), which gives the flat low-poly look and works
// for any scale without normal data.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor * aTint;
    vShadowPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec4 vShadowPos;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform int uShadowMode;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float shadowFactor(vec3 n) {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = uShadowBias * (1.0 + 3.0 * (1.0 - abs(dot(n, uLightDir))));
    p.z -= bias;
    if (uShadowMode == 1) return texture(uShadowMap, p);
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(float(i & 1) - 0.5, float(i >> 1) - 0.5) * 1.5 * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + o, p.z));
    }
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec3 toCamera = uCameraPos - vWorld;
    if (dot(n, toCamera) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDir), 0.0);
    float shadow = 1.0;
    if (uShadowMode > 0 && diffuse > 0.0) shadow = shadowFactor(n);
    // Faces turned up catch a little more of the sky than those turned down.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse * mix(0.35, 1.0, shadow));
    float fog = clamp((uFog.y - length(toCamera)) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, lit, fog), 1.0);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A full-screen triangle; each pixel looks up its view direction in the sky gradient. The
// direction is affine across the screen, so the vertices work it out and pixels only normalise.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);   // on the far plane: drawn only where nothing else is
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDir);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    float sun = max(dot(dir, -uLightDir), 0.0);
    c += uLightColor * (pow(sun, 600.0) * 0.8 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

// The edge filter: a full-screen triangle over the finished 3D view. Where the brightness of the
// four diagonal neighbours says a pixel lies on an edge, it is blended with samples taken along
// the edge (its direction is across the brightness gradient), up to four pixels each way. The
// wider blend is kept unless it brings in a brightness from outside the neighbourhood, which
// means it crossed another edge.
const char* const kEdgeFilterVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kEdgeFilterFragment = R"(
in vec2 vUv;
uniform sampler2D uColor;
uniform vec2 uTexel;
out vec4 fragColor;
float brightness(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
vec4 texel(ivec2 q, ivec2 size) { return texelFetch(uColor, clamp(q, ivec2(0), size - 1), 0); }
void main() {
    // The neighbourhood by whole texels (no filtering), the blend along the edge filtered.
    ivec2 size = textureSize(uColor, 0);
    ivec2 p = min(ivec2(vUv * vec2(size)), size - 1);
    vec4 centre = texelFetch(uColor, p, 0);
    vec4 ul = texel(p + ivec2(-1, 1), size), ur = texel(p + ivec2(1, 1), size);
    vec4 dl = texel(p + ivec2(-1, -1), size), dr = texel(p + ivec2(1, -1), size);
    float c = brightness(centre.rgb);
    float a = brightness(ul.rgb), b = brightness(ur.rgb), d = brightness(dl.rgb), e = brightness(dr.rgb);
    float lo = min(c, min(min(a, b), min(d, e)));
    float hi = max(c, max(max(a, b), max(d, e)));
    // Labels clear the alpha they cover: text keeps its own sharp edges.
    float text = min(centre.a, min(min(ul.a, ur.a), min(dl.a, dr.a)));
    if (text < 1.0 || hi - lo < max(0.04, hi * 0.15)) {
        fragColor = vec4(centre.rgb, 1.0);
        return;
    }
    vec2 along = vec2((d + e) - (a + b), (a + d) - (b + e));
    float damp = max((a + b + d + e) * 0.03, 0.008);
    along *= 1.0 / (min(abs(along.x), abs(along.y)) + damp);
    along = clamp(along, vec2(-4.0), vec2(4.0)) * uTexel;
    vec2 uv = (vec2(p) + 0.5) * uTexel;
    vec3 near = 0.5 * (texture(uColor, uv - along * 0.17).rgb + texture(uColor, uv + along * 0.17).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uColor, uv - along * 0.5).rgb + texture(uColor, uv + along * 0.5).rgb);
    float w = brightness(wide);
    fragColor = vec4(w < lo || w > hi ? near : wide, 1.0);
}
)";

// Where the edge filter may change a pixel, tile by tile (kEdgeTile pixels of the view a side):
// one texel per tile, set when the brightness across the tile and its one-pixel border spans
// more than the filter's threshold at the darkest of them. Every pixel the filter blends lies in
// a set tile (its neighbourhood is inside the tile's, and its threshold is at least the tile's).
const char* const kEdgeMaskFragment = R"(
uniform sampler2D uColor;
out vec4 fragColor;
const int kEdgeTile = 16;
float brightness(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
void main() {
    ivec2 size = textureSize(uColor, 0);
    ivec2 origin = ivec2(gl_FragCoord.xy) * kEdgeTile - 1;
    float lo = 1e9, hi = -1e9;
    for (int y = 0; y < kEdgeTile + 2; ++y)
        for (int x = 0; x < kEdgeTile + 2; ++x) {
            float b = brightness(texelFetch(uColor, clamp(origin + ivec2(x, y), ivec2(0), size - 1), 0).rgb);
            lo = min(lo, b);
            hi = max(hi, b);
        }
    fragColor = vec4(hi - lo >= max(0.04, lo * 0.15) ? 1.0 : 0.0);
}
)";

// The edge filter drawn tile by tile over the views already copied to the screen: one quad per
// tile of the mask, left empty (all corners on one point) where the mask says no pixel changes.
// Six vertices a tile in one plain draw, not one instance a tile: a software rasteriser runs and
// allocates for each instance.
const char* const kEdgeTileVertex = R"(
uniform sampler2D uMask;
uniform ivec2 uViewSize;
out vec2 vUv;
const int kEdgeTile = 16;
void main() {
    ivec2 tiles = textureSize(uMask, 0);
    int index = gl_VertexID / 6;
    ivec2 tile = ivec2(index % tiles.x, index / tiles.x);
    if (texelFetch(uMask, tile, 0).r < 0.5) {
        vUv = vec2(0.0);
        gl_Position = vec4(-2.0, -2.0, 0.0, 1.0);
        return;
    }
    const int kCorner[6] = int[6](0, 1, 2, 2, 1, 3);   // two triangles of the quad
    int c = kCorner[gl_VertexID % 6];
    ivec2 corner = (tile + ivec2(c & 1, c >> 1)) * kEdgeTile;
    vUv = vec2(min(corner, uViewSize)) / vec2(uViewSize);
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Overlay quads and 3D labels: a colour, times the atlas coverage (text) or an image texture
// (premultiplied), cut to rounded corners or a ring by the distance to the shape's rim, which
// also gives their edges a one-pixel soft fall-off. The output is premultiplied.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uImage;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    vec4 image = vec4(1.0);
    if (vParams.y > 1.5) image = texture(uImage, vUv);
    else if (vParams.y > 0.5) coverage = texture(uAtlas, vUv).r;
    float r = vParams.x;
    if (r > 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + r;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage *= clamp(0.5 - dist, 0.0, 1.0);
        if (vParams.z > 0.0) coverage *= clamp(0.5 + dist + vParams.z, 0.0, 1.0);
    }
    float alpha = vColor.a * coverage;
    vec4 c = vec4(vColor.rgb * alpha, alpha) * image;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

} // namespace engine::shaders
