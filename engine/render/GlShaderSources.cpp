#include "engine/render/GlShaderSources.h"

namespace eng::glsl {

const char* const kLighting = R"GLSL(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPos[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDir[8];
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uShadowsOn;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;

float ShadowFactor(vec4 sp, float ndl) {
    if (uShadowsOn == 0) return 1.0;
    vec3 p = sp.xyz / sp.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0003 + 0.0008 * (1.0 - ndl);
    float z = p.z - bias;
    vec2 o = uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy, z)) * 0.2;
    s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), z)) * 0.2;
    s += texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), z)) * 0.2;
    s += texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), z)) * 0.2;
    s += texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), z)) * 0.2;
    return mix(1.0, s, uShadowStrength);
}

vec3 Lighting(vec3 albedo, vec3 n, vec3 worldPos, vec4 shadowPos, float smoothness, bool receive) {
    float ndl = max(dot(n, -uSunDir), 0.0);
    float sh = receive ? ShadowFactor(shadowPos, ndl) : 1.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCameraPos - worldPos);
    vec3 h = normalize(v - uSunDir);
    float spec = ndl > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 96.0, smoothness)) * smoothness * 0.6 : 0.0;
    vec3 c = albedo * (ambient + uSunColor * (ndl * sh)) + uSunColor * (spec * sh);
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
        c += albedo * uLightColor[i].rgb * (max(dot(n, l), 0.0) * att);
    }
    return c;
}

vec3 ApplyFog(vec3 c, vec3 worldPos) {
    float d = length(worldPos - uCameraPos) * uFogDensity;
    return mix(uFogColor, c, clamp(exp(-d * d), 0.0, 1.0));
}
)GLSL";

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
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadowPos;
void main() {
    mat4 m = mat4(aM0, aM1, aM2, aM3);
    vec4 wp = m * vec4(aPos, 1.0);
    // Exact for translate-rotate-scale matrices without shear.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorldPos = wp.xyz;
    vUV = aUV * uUVST.xy + uUVST.zw;
    vColor = aColor;
    // Looking the shadow up a little off the surface keeps slopes free of acne.
    vShadowPos = uLightViewProj * vec4(wp.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * wp;
}
)GLSL";

const char* const kMeshFragment = R"GLSL(
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform int uUnlit;
uniform int uReceiveShadows;
uniform float uSmoothness;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadowPos;
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uMainTex, vUV) * vColor;
    vec3 c;
    if (uUnlit == 1) {
        c = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        c = Lighting(base.rgb, n, vWorldPos, vShadowPos, uSmoothness, uReceiveShadows == 1);
    }
    c += uEmission;
    fragColor = vec4(ApplyFog(c, vWorldPos), base.a);
}
)GLSL";

const char* const kTerrainVertex = R"GLSL(
layout(location = 0) in vec2 aGrid;
uniform highp sampler2D uHeightTex;
uniform int uRes;
uniform vec3 uOrigin;
uniform vec3 uSize;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vShadowPos;
float H(ivec2 p) {
    p = clamp(p, ivec2(0), ivec2(uRes - 1));
    return texelFetch(uHeightTex, p, 0).r;
}
void main() {
    ivec2 g = ivec2(aGrid);
    vec2 cell = uSize.xz / float(uRes - 1);
    float h = H(g);
    vec3 wp = uOrigin + vec3(aGrid.x * cell.x, h * uSize.y, aGrid.y * cell.y);
    float hl = H(g + ivec2(-1, 0)), hr = H(g + ivec2(1, 0));
    float hd = H(g + ivec2(0, -1)), hu = H(g + ivec2(0, 1));
    vNormal = normalize(vec3((hl - hr) * uSize.y / (2.0 * cell.x), 1.0, (hd - hu) * uSize.y / (2.0 * cell.y)));
    vWorldPos = wp;
    vUV = aGrid / float(uRes - 1);
    vShadowPos = uLightViewProj * vec4(wp + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * vec4(wp, 1.0);
}
)GLSL";

const char* const kTerrainFragment = R"GLSL(
uniform sampler2D uAlphaTex;
uniform sampler2D uLayerTex0;
uniform sampler2D uLayerTex1;
uniform sampler2D uLayerTex2;
uniform sampler2D uLayerTex3;
uniform vec4 uLayerColor[4];
uniform vec4 uLayerTile[4];
uniform int uLayerCount;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vShadowPos;
out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
    vec4 w = texture(uAlphaTex, vUV);
    vec2 xz = vWorldPos.xz;
    vec3 albedo = vec3(0.0);
    if (uLayerCount <= 0) {
        albedo = vec3(0.62, 0.55, 0.42);
    } else {
        albedo += w.x * uLayerColor[0].rgb * texture(uLayerTex0, xz * uLayerTile[0].xy).rgb;
        if (uLayerCount > 1) albedo += w.y * uLayerColor[1].rgb * texture(uLayerTex1, xz * uLayerTile[1].xy).rgb;
        if (uLayerCount > 2) albedo += w.z * uLayerColor[2].rgb * texture(uLayerTex2, xz * uLayerTile[2].xy).rgb;
        if (uLayerCount > 3) albedo += w.w * uLayerColor[3].rgb * texture(uLayerTex3, xz * uLayerTile[3].xy).rgb;
    }
    // A little grain so that a flat colour still reads as ground.
    albedo *= 0.93 + 0.07 * Noise(xz * 1.7) + 0.03 * Noise(xz * 9.0);
    vec3 n = normalize(vNormal);
    vec3 c = Lighting(albedo, n, vWorldPos, vShadowPos, 0.05, true);
    fragColor = vec4(ApplyFog(c, vWorldPos), 1.0);
}
)GLSL";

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

const char* const kDepthFragment = R"GLSL(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)GLSL";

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

const char* const kOutlineFragment = R"GLSL(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)GLSL";

const char* const kSkyVertex = R"GLSL(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)GLSL";

const char* const kSkyFragment = R"GLSL(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGroundColor;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w - uCameraPos);
    vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 0.55, dir.y))
                          : mix(uSkyHorizon, uGroundColor, smoothstep(0.0, 0.2, -dir.y));
    fragColor = vec4(c, 1.0);
}
)GLSL";

const char* const kFallbackVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aM0;
layout(location = 5) in vec4 aM1;
layout(location = 6) in vec4 aM2;
layout(location = 7) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0)); }
)GLSL";

const char* const kFallbackFragment = R"GLSL(
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)GLSL";

}  // namespace eng::glsl
