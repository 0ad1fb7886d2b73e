/*
 * Holds the GLSL text from which the renderer's programs are put together. Lit vertex shaders call
 * VertexLight and pass ambient and lamp light apart from sunlight, so that the fragment side can
 * dim the sun alone with ShadowFactor. The shared lighting pieces also declare uniforms such as
 * uCameraPos and uFogColor, and therefore have to precede the bodies that use them. Attribute
 * locations are fixed across the shaders: position at 0 and, where there is an instance matrix,
 * its four columns at 4 to 7. Changing one means changing the others and the vertex setup with it.
 */
#include "engine/render/GlShaderSources.h"

namespace eng::glsl {

// ShadowFactor returns 1 for full sun and less in shadow. Points outside the map or beyond its far
// plane count as lit, since the map knows nothing about them. The small depth offset keeps a
// surface from shadowing itself through rounding. Strength sets how dark a shadow gets: at 0.8 a
// fully covered point keeps 0.2 of the sun, a half covered one 0.6.
const char* const kLighting = R"GLSL(
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform int uShadowsOn;
uniform vec3 uFogColor;

float ShadowFactor(vec4 sp) {
    if (uShadowsOn == 0) return 1.0;
    vec3 p = sp.xyz / sp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One filtered comparison (2x2 texels): on a software rasteriser each
    // further tap costs as much as all the rest of the ground's shading.
    float s = texture(uShadowMap, vec3(p.xy, p.z - 0.0004));
    return mix(1.0, s, uShadowStrength);
}
)GLSL";

// Lighting is worked out per vertex (the shapes are low-poly, and a software
// rasteriser pays for every instruction per pixel); only the sun's shadow is
// looked up per pixel.
const char* const kVertexLighting = R"GLSL(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDir[8];
uniform vec3 uCameraPos;
uniform float uFogDensity;

// fixed: ambient and lamps; sun: the sun's share (shadowed per pixel); highlight: the sun's glint (also shadowed)
void VertexLight(vec3 n, vec3 worldPos, float smoothness, out vec3 fixedLight, out vec3 sun, out vec3 highlight, out float fog) {
    float ndl = max(dot(n, -uSunDir), 0.0);
    fixedLight = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPos - worldPos);
    vec3 h = normalize(v - uSunDir);
    float sp = ndl > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, smoothness)) * smoothness * 0.6 : 0.0;
    sun = uSunColor * ndl;
    highlight = uSunColor * sp;
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 d = uLightPos[i].xyz - worldPos;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float range = max(uLightPos[i].w, 1e-3);
        float att = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
        att *= att;
        if (uLightColor[i].w > 0.5) {
            float cd = dot(-l, uLightDir[i].xyz);
            float cosOuter = uLightDir[i].w;
            att *= smoothstep(cosOuter, mix(cosOuter, 1.0, 0.25), cd);
        }
        fixedLight += uLightColor[i].rgb * (max(dot(n, l), 0.0) * att);
    }
    float fd = length(worldPos - uCameraPos) * uFogDensity;
    fog = clamp(exp(-fd * fd), 0.0, 1.0);
}
)GLSL";

// Dividing the normal by the squared column lengths before applying the matrix leaves a net
// division by the scale, which keeps it perpendicular on stretched shapes: with scale (2, 1, 1),
// normal (1, 1, 0) becomes (0.5, 1, 0). The 1e-8 floor guards against an axis scaled to zero. The
// flip for double-sided surfaces comes before VertexLight and the shadow offset, as both have to
// work from the visible side.
const char* const kMeshVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
uniform vec4 uUVST;
uniform float uSmoothness;
uniform int uDoubleSided;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadowPos;
out vec3 vFixed;
out vec3 vSun;
out vec3 vSpec;
out float vFog;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 wp = m * vec4(aPos, 1.0);
    // Exact for translate-rotate-scale matrices without shear.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
    // Double-sided surfaces are lit on the side that faces the camera.
    if (uDoubleSided == 1 && dot(n, uCameraPos - wp.xyz) < 0.0) n = -n;
    VertexLight(n, wp.xyz, uSmoothness, vFixed, vSun, vSpec, vFog);
    vUV = aUV * uUVST.xy + uUVST.zw;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps slopes free of acne.
    vShadowPos = uLightViewProj * vec4(wp.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * wp;
}
)GLSL";

// Shadow scales only the sun and its highlight, so shadowed areas keep ambient and lamp light:
// base 0.5, fixed 0.3, sun 0.8 and shadow 0.25 give 0.5 * (0.3 + 0.2) = 0.25. The highlight is
// added without the base colour. Emission and fog also apply to unlit materials; vFog is 1 where
// the view is clear and 0 where fog hides the surface. Alpha is left out of the fog.
const char* const kMeshFragment = R"GLSL(
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform int uUnlit;
uniform int uReceiveShadows;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadowPos;
in vec3 vFixed;
in vec3 vSun;
in vec3 vSpec;
in float vFog;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTex, vUV) * vColor;
    vec3 c;
    if (uUnlit == 1) {
        c = base.rgb;
    } else {
        float sh = uReceiveShadows == 1 ? ShadowFactor(vShadowPos) : 1.0;
        c = base.rgb * (vFixed + vSun * sh) + vSpec * sh;
    }
    c += uEmission;
    fragColor = vec4(mix(uFogColor, c, vFog), base.a);
}
)GLSL";

// The terrain shaders come in variants chosen by defines put in front:
// TERRAIN_LAYERS (0..4), TERRAIN_TEX0..3 (1 where that layer has a texture),
// TERRAIN_SHADOWS (the sun's shadow looked up per pixel) and TERRAIN_FAR (the
// whole colour worked out per vertex: far chunks cover few pixels each).
// Untextured layers blend per vertex: the weight map is no finer than the
// height grid, so a per-pixel blend would show nothing more.
const char* const kTerrainVertex = R"GLSL(
layout(location = 0) in vec3 aGrid;  // sample x, z; 1 for the hanging edge of a skirt
uniform highp sampler2D uHeightTex;
uniform sampler2D uAlphaTex;
uniform int uRes;
uniform vec3 uOrigin;
uniform vec3 uSize;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
uniform int uStep;          // grid step of the chunk's level, in samples
uniform float uMorph;       // 0 its own grid .. 1 the next coarser one
uniform float uSkirtDepth;  // metres
uniform vec4 uLayerFarColor[4];  // colour times the texture's average
uniform vec3 uFogColor;
out vec3 vWorldPos;
out vec3 vAlbedo;
out vec4 vShadowPos;
out vec3 vFixed;
out vec3 vSun;
out float vFog;
out vec3 vColor;

float Grain(ivec2 g) { return 0.94 + 0.06 * fract(sin(dot(vec2(g), vec2(12.9898, 78.233))) * 43758.5453); }
vec4 Weights(ivec2 g) {
#if TERRAIN_LAYERS > 0
    return textureLod(uAlphaTex, vec2(g) / float(uRes - 1), 0.0);
#else
    return vec4(0.0);
#endif
}

void main() {
    ivec2 g = ivec2(aGrid.xy);
    // Height in x, the normal in yzw: one fetch per vertex.
    vec4 hn = texelFetch(uHeightTex, g, 0);
    float grain = Grain(g);
    vec4 w = Weights(g);
    if (uMorph > 0.0) {
        // Samples between the coarser grid's move onto its surface: the middle
        // of the coarse edge (or diagonal) they sit on.
        ivec2 odd = ivec2(notEqual(g % (2 * uStep), ivec2(0)));
        if (odd.x + odd.y > 0) {
            ivec2 d = odd.x + odd.y == 2 ? ivec2(uStep, -uStep) : odd * uStep;
            ivec2 top = ivec2(uRes - 1);
            ivec2 a = clamp(g + d, ivec2(0), top), b = clamp(g - d, ivec2(0), top);
            hn = mix(hn, 0.5 * (texelFetch(uHeightTex, a, 0) + texelFetch(uHeightTex, b, 0)), uMorph);
            grain = mix(grain, 0.5 * (Grain(a) + Grain(b)), uMorph);
            w = mix(w, 0.5 * (Weights(a) + Weights(b)), uMorph);
        }
    }
    vec2 cell = uSize.xz / float(uRes - 1);
    vec3 wp = uOrigin + vec3(aGrid.x * cell.x, hn.x * uSize.y - aGrid.z * uSkirtDepth, aGrid.y * cell.y);
    vec3 n = normalize(hn.yzw);
    vec3 highlight;
    VertexLight(n, wp, 0.0, vFixed, vSun, highlight, vFog);
    // A little grain per vertex, so that a flat colour still reads as ground.
    vFixed *= grain;
    vSun *= grain;
#if TERRAIN_LAYERS == 0
    vAlbedo = vec3(0.62, 0.55, 0.42);
#else
    vAlbedo = vec3(0.0);
#if TERRAIN_TEX0 == 0
    vAlbedo += w.x * uLayerFarColor[0].rgb;
#endif
#if TERRAIN_LAYERS > 1 && TERRAIN_TEX1 == 0
    vAlbedo += w.y * uLayerFarColor[1].rgb;
#endif
#if TERRAIN_LAYERS > 2 && TERRAIN_TEX2 == 0
    vAlbedo += w.z * uLayerFarColor[2].rgb;
#endif
#if TERRAIN_LAYERS > 3 && TERRAIN_TEX3 == 0
    vAlbedo += w.w * uLayerFarColor[3].rgb;
#endif
#endif
    vColor = mix(uFogColor, vAlbedo * (vFixed + vSun), vFog);
    vWorldPos = wp;
    vShadowPos = uLightViewProj * vec4(wp + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * vec4(wp, 1.0);
}
)GLSL";

// Untextured layers arrive already blended in vAlbedo and only textured ones are added here; the
// two shaders test the same TERRAIN_TEX defines from opposite sides, so each layer counts once.
// The weights are looked up by position within the terrain: with origin 100 and size 200, x = 150
// reads at 0.25. Layer textures tile by world position instead, independent of the terrain's
// origin. The far variant just writes the colour the vertex shader finished, fog included.
const char* const kTerrainFragment = R"GLSL(
uniform sampler2D uAlphaTex;
uniform sampler2D uLayerTex0;
uniform sampler2D uLayerTex1;
uniform sampler2D uLayerTex2;
uniform sampler2D uLayerTex3;
uniform vec4 uLayerColor[4];
uniform vec4 uLayerTile[4];
uniform vec2 uOriginXZ;
uniform vec2 uRcpSizeXZ;
in vec3 vWorldPos;
in vec3 vAlbedo;
in vec4 vShadowPos;
in vec3 vFixed;
in vec3 vSun;
in float vFog;
in vec3 vColor;
out vec4 fragColor;
void main() {
#if TERRAIN_FAR
    fragColor = vec4(vColor, 1.0);
#else
    vec3 albedo = vAlbedo;
#if TERRAIN_TEX0 || TERRAIN_TEX1 || TERRAIN_TEX2 || TERRAIN_TEX3
    vec4 w = texture(uAlphaTex, (vWorldPos.xz - uOriginXZ) * uRcpSizeXZ);
    vec2 xz = vWorldPos.xz;
#if TERRAIN_TEX0
    albedo += w.x * uLayerColor[0].rgb * texture(uLayerTex0, xz * uLayerTile[0].xy).rgb;
#endif
#if TERRAIN_TEX1
    albedo += w.y * uLayerColor[1].rgb * texture(uLayerTex1, xz * uLayerTile[1].xy).rgb;
#endif
#if TERRAIN_TEX2
    albedo += w.z * uLayerColor[2].rgb * texture(uLayerTex2, xz * uLayerTile[2].xy).rgb;
#endif
#if TERRAIN_TEX3
    albedo += w.w * uLayerColor[3].rgb * texture(uLayerTex3, xz * uLayerTile[3].xy).rgb;
#endif
#endif
#if TERRAIN_SHADOWS
    vec3 c = albedo * (vFixed + vSun * ShadowFactor(vShadowPos));
#else
    vec3 c = albedo * (vFixed + vSun);
#endif
    fragColor = vec4(mix(uFogColor, c, vFog), 1.0);
#endif
}
)GLSL";

// Places instances from the light's point of view. uLightViewProj must be the same matrix the lit
// shaders use for vShadowPos, or their lookups compare against depths from another projection. The
// normal offset belongs to the lookup alone and is not applied here.
const char* const kDepthVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0));
}
)GLSL";

// The colour is a constant because only the depth matters. TerrainProgram pairs this with
// kTerrainVertex for its depth variant; that shader positions with uViewProj, so a terrain depth
// pass takes its viewpoint from there and not from uLightViewProj.
const char* const kDepthFragment = R"GLSL(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)GLSL";

// There is no instance matrix, so the quad corners must already be in the space that uViewProj
// expects.
const char* const kSpriteVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)GLSL";

// In text mode only the texture's alpha counts and the vertex supplies the colour; otherwise the
// two are multiplied. The threshold lies just above 1/255, so an 8-bit alpha of 1 is dropped and 2
// is kept. Dropped pixels write no depth either, so empty quad corners cannot hide what is behind
// them.
const char* const kSpriteFragment = R"GLSL(
uniform sampler2D uTex;
uniform int uTextMask;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUV);
    vec4 c = uTextMask == 1 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)GLSL";

// Pushes each vertex along its normal as seen on screen, by a width in pixels. Clip space spans 2
// across the viewport, so 3 pixels on a width of 1200 are 3 * 2 / 1200 = 0.005; multiplying by
// clip.w cancels the perspective divide and keeps the width equal at any distance. A normal
// pointing straight along the view has no screen direction, and its vertex stays where it is.
const char* const kOutlineVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
layout(location = 8) in vec3 aSmoothNormal;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uThickness;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 clip = uViewProj * (m * vec4(aPos, 1.0));
    vec4 cn = uViewProj * vec4(mat3(m) * aSmoothNormal, 0.0);
    float l = length(cn.xy);
    if (uThickness > 0.0 && l > 1e-6) clip.xy += cn.xy / l * (uThickness * 2.0 / uViewport) * clip.w;
    gl_Position = clip;
}
)GLSL";

// Neither fog nor light touches the outline, so it keeps its colour at any distance.
const char* const kOutlineFragment = R"GLSL(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)GLSL";

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole screen. Its depth is exactly 1, so against a buffer cleared to 1 a strict
// less-than depth test would reject it.
const char* const kSkyVertex = R"GLSL(
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far-plane point is projective in screen space: interpolate it whole, divide per pixel.
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

// Colours by the height of the view direction alone: the top colour is reached at dir.y = 0.55,
// the ground colour already at -0.2. Both branches give uSkyHorizon at 0, so no seam shows there.
// uCameraPos is declared here because kVertexLighting is not needed in front.
const char* const kSkyFragment = R"GLSL(
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGroundColor;
in vec4 vFar;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.55, dir.y))
                          : mix(uSkyHorizon, uGroundColor, smoothstep(0.0, 0.2, -dir.y));
    fragColor = vec4(c, 1.0);
}
)GLSL";

// Uses only the position, the instance matrix and uViewProj, at the same locations as kMeshVertex,
// so it can draw from the same vertex setup.
const char* const kFallbackVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)GLSL";

// Takes no uniforms or inputs, so its colour does not depend on any material or light being set.
const char* const kFallbackFragment = R"GLSL(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)GLSL";

}  // namespace eng::glsl
