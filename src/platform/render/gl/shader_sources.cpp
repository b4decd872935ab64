/*
 * Holds the GLSL bodies for lit surfaces, shadow depth, the shadow overlay, particles, the
 * interface and the final resolve. None has a version line: ShaderProgram prepends it with the
 * #defines, and the #ifdef blocks then settle which inputs, textures and lookups a variant has.
 * The lit pair matches its varyings by location and can be built stage by stage; the particle,
 * interface and resolve pairs match theirs by name and are linked together. The lit fragment
 * records data that the shadow overlay reads later, so the shoulder's constants 0.8 and 5.0 and
 * the meaning of alpha must agree in both.
 */
#include "platform/render/gl/shader_sources.h"

namespace np::gl::shaders {

// The look: a warm key light with soft shadows and light that wraps round skin, a fill
// light, hemisphere ambient (sky above, warm floor bounce below), a rim along silhouettes,
// a gloss highlight and, on glossy surfaces, the room reflected at grazing angles.
// Everything is one pass: on the software rasteriser every extra full-screen pass costs as
// much as the scene itself.

const char* const kLitVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec4 uSurface;  // gloss, paint gloss, wrap, rim
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform float uOrtho;
uniform vec3 uKeyDir;  // the way the key light travels
uniform vec3 uKeyColor;
uniform vec3 uFillDir;
uniform vec3 uFillColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uRimColor;
#ifdef POINT_LIGHTS
uniform vec4 uPointPos[2];  // position, 1 / range^2
uniform vec3 uPointColor[2];
#endif
// Built on its own and shared by the fragment stages that read the same outputs (they differ
// by textures and by how many shadow lookups they take); outputs meet by location.
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform vec2 uShadowNormalOffset;  // for the still map, for the moving map
layout(location = 9) out vec4 vShadow;  // shadow-map coordinates, and how much the surface faces the key light
#ifdef MOVING_MAP
layout(location = 10) out vec3 vShadowMoving;  // the same for the moving casters' map
#endif
#endif
#ifdef GLOSSY
layout(location = 7) out vec3 vWorld;
layout(location = 8) out vec3 vNormal;
#endif
layout(location = 0) out vec2 vUv;
layout(location = 1) out vec4 vColor;
layout(location = 2) out vec3 vKey;      // the key light's diffuse, before shadowing
layout(location = 3) out vec3 vAmbient;  // sky, floor bounce, fill and lamps
layout(location = 4) out vec3 vRim;
#ifdef TWO_SIDED
layout(location = 5) out vec3 vKeyBack;
layout(location = 6) out vec3 vAmbientBack;
#endif

float Wrapped(float ndl, float wrap) {
    return clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
}

// Everything diffuse varies slowly over the game's rounded, finely divided surfaces, so it is
// lit per vertex; the pixels pay only for textures, the shadow lookup and, on glossy surfaces,
// the highlight. (Large flat surfaces lit by a lamp want a few rows of vertices.)
void Light(vec3 n, vec3 world, out vec3 key, out vec3 ambient) {
    float wrap = uSurface.z;
    float ndl = dot(n, -uKeyDir);
    float k = Wrapped(ndl, wrap);
    // Light scattered under skin warms the side turning away from the key light.
    key = uKeyColor * (k * mix(vec3(1.0), vec3(1.0, 0.72, 0.62), wrap * (1.0 - k)));
    ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) + uFillColor * Wrapped(dot(n, -uFillDir), wrap);
#ifdef POINT_LIGHTS
    for (int i = 0; i < 2; ++i) {
        vec3 d = uPointPos[i].xyz - world;
        float dist2 = max(dot(d, d), 1e-6);
        float fall = clamp(1.0 - dist2 * uPointPos[i].w, 0.0, 1.0);
        ambient += uPointColor[i] * (fall * fall * Wrapped(dot(n, d) * inversesqrt(dist2), wrap));
    }
#endif
}

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    // Pixel rows are stored from the top; texture coordinate v runs from the bottom.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor * uColor;
    Light(n, world.xyz, vKey, vAmbient);
#ifdef TWO_SIDED
    Light(-n, world.xyz, vKeyBack, vAmbientBack);
#endif
    vec3 v = uOrtho > 0.5 ? -uCameraForward : normalize(uCameraPos - world.xyz);
    float f = 1.0 - abs(dot(n, v));
    vRim = uRimColor * (f * f * f * uSurface.w);
#ifdef GLOSSY
    vWorld = world.xyz;
    vNormal = n;
#endif
#ifdef SHADOWS
    // Looking up the shadow a little off the surface keeps curved skin free of acne; the side
    // of an object turned away from the light is in its own shadow, which keeps the lookups
    // there (that compare a surface with itself) from speckling the wrapped terminator.
    vShadow.xyz = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset.x, 1.0)).xyz;
    vShadow.w = smoothstep(-0.2, 0.05, dot(n, -uKeyDir));
#ifdef MOVING_MAP
    // The moving map has coarser texels, so its lookup stands further off: the same offset
    // striped the customer's curved face where her own shadow began.
    vShadowMoving = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset.y, 1.0)).xyz;
#endif
#endif
    gl_Position = uViewProj * world;
}
)GLSL";

// The still map, the moving map and vShadow.w are combined by min, so overlapping shadows do not
// darken twice: with strength 0.6 and a least value of 0.25, shadow is 1 - 0.6 * 0.75 = 0.55. It
// scales only the shaded part; emission, reflection and 65% of the ambient stay. Paint covers the
// colour by its alpha but leaves the surface's own alpha alone. For the response, unshaded 0.2 and
// shaded 0.8 at strength 0.5 give light 1.0 and dark 0.6, so alpha records 0.4; where the still
// shadow is already full, light equals dark and alpha is 0.
const char* const kLitFragment = R"GLSL(
layout(location = 0) in vec2 vUv;
layout(location = 1) in vec4 vColor;
layout(location = 2) in vec3 vKey;
layout(location = 3) in vec3 vAmbient;
layout(location = 4) in vec3 vRim;
#ifdef TWO_SIDED
layout(location = 5) in vec3 vKeyBack;
layout(location = 6) in vec3 vAmbientBack;
#endif
#ifdef GLOSSY
layout(location = 7) in vec3 vWorld;
layout(location = 8) in vec3 vNormal;
#endif
#ifdef SHADOWS
layout(location = 9) in vec4 vShadow;
layout(location = 10) in vec3 vShadowMoving;
uniform sampler2DShadow uShadowMap;
#ifdef DYNAMIC_SHADOWS
uniform sampler2DShadow uDynamicShadowMap;
#endif
uniform vec2 uShadowParams;  // strength, softness in shadow-map texture coordinates
#endif
#ifdef MAIN_TEX
uniform sampler2D uMainTex;
#endif
#ifdef PAINT
uniform sampler2D uPaintTex;
#endif

uniform vec4 uSurface;  // gloss, paint gloss, wrap, rim
uniform vec3 uEmission;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform float uOrtho;
uniform vec3 uKeyDir;
uniform vec3 uKeyColor;
uniform vec3 uSky;
uniform vec3 uGround;
// 1 while drawing the cached room's picture: its alpha then says how much a moving caster's
// shadow would take away, and output 1 where the pixel reads the moving map. (A uniform, not a
// variant of its own: every program the driver links keeps about a megabyte.)
uniform float uRecordResponse;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 shadowCoords;

// A soft shoulder instead of a hard clip, on the brightest channel so hues hold.
vec3 Shoulder(vec3 color) {
    float peak = max(color.r, max(color.g, color.b));
    float over = max(peak - 0.8, 0.0);
    return color * ((peak - over + over / (1.0 + over * 5.0)) / max(peak, 1e-4));
}

void main() {
    vec4 albedo = vColor;
#ifdef MAIN_TEX
    albedo *= texture(uMainTex, vUv);
#endif
#ifdef PAINT
    vec4 paint = texture(uPaintTex, vUv);
    albedo.rgb = mix(albedo.rgb, paint.rgb, paint.a);
#endif

    float shadow = 1.0;
#ifdef SHADOWS
    vec3 s = vec3(vShadow.xy, min(vShadow.z, 1.0));
    float o = uShadowParams.y;
#if defined(SOFT_SHADOWS) && !defined(MOVING_RECEIVER)
    // Four bilinear comparisons: a soft 3x3-texel edge for the price of four lookups.
    float lit = 0.25 * (texture(uShadowMap, s + vec3(-o, -o, 0.0)) + texture(uShadowMap, s + vec3(o, -o, 0.0)) +
                        texture(uShadowMap, s + vec3(-o, o, 0.0)) + texture(uShadowMap, s + vec3(o, o, 0.0)));
#else
    // One bilinear comparison: the map's own filtering softens the edge over a texel. What is
    // itself moving (the customer while she moves) reads the still map so: what holds still
    // seldom shades her, and three more lookups a pixel on her cost over a millisecond a frame
    // on two cores.
    float lit = texture(uShadowMap, s);
#endif
    vec3 sm = vec3(vShadowMoving.xy, min(vShadowMoving.z, 1.0));
#ifdef DYNAMIC_SHADOWS
#if defined(SOFT_SHADOWS) && !defined(MOVING_RECEIVER)
    // The moving casters' shadow on what holds still (the hands' on the mat, seen close up)
    // gets the still shadows' soft edge: one lookup shows the map's texels as steps.
    lit = min(lit, 0.25 * (texture(uDynamicShadowMap, sm + vec3(-o, -o, 0.0)) +
                           texture(uDynamicShadowMap, sm + vec3(o, -o, 0.0)) +
                           texture(uDynamicShadowMap, sm + vec3(-o, o, 0.0)) +
                           texture(uDynamicShadowMap, sm + vec3(o, o, 0.0))));
#else
    // On what moves itself (the customer) one lookup: her own shadows fall short and curved.
    lit = min(lit, texture(uDynamicShadowMap, sm));
#endif
#endif
    shadow = 1.0 - uShadowParams.x * (1.0 - min(lit, vShadow.w));
#endif

#ifdef TWO_SIDED
    vec3 key = gl_FrontFacing ? vKey : vKeyBack;
    vec3 ambient = gl_FrontFacing ? vAmbient : vAmbientBack;
#else
    vec3 key = vKey;
    vec3 ambient = vAmbient;
#endif
    // Light that the key light's shadow does not touch, and the part it scales.
    vec3 unshaded = albedo.rgb * ambient * 0.65 + vRim * 0.4;
    vec3 shaded = albedo.rgb * (key + ambient * 0.35) + vRim * 0.6;

#ifdef GLOSSY
    float gloss = uSurface.x;
#ifdef PAINT
    gloss = mix(gloss, uSurface.y, paint.a);
#endif
    // A highlight of the key light that sharpens and brightens as gloss rises (Schlick's
    // rational stand-in for pow), and the room mirrored at grazing angles.
    vec3 n = normalize(vNormal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
    vec3 v = uOrtho > 0.5 ? -uCameraForward : normalize(uCameraPos - vWorld);
    vec3 l = -uKeyDir;
    vec3 h = normalize(l + v);
    float ndh = max(dot(n, h), 0.0);
    float g2 = gloss * gloss;
    float e = 8.0 + 2040.0 * g2 * g2;  // exponent 8 (satin) to about 2000 (wet polish)
    float specular = ndh / (e - e * ndh + ndh) * (g2 * 1.6) * step(0.0, dot(n, l));
    float ndv = dot(n, v);
    float f = 1.0 - clamp(ndv, 0.0, 1.0);
    float f2 = f * f;
    float up = 2.0 * ndv * n.y - v.y;  // the reflected view ray's height
    shaded += uKeyColor * specular;
    unshaded += mix(uGround, uSky, up * 0.5 + 0.5) * (f2 * f2 * gloss * 0.7);
#endif
    unshaded += uEmission;
    vec3 light = unshaded + shaded * shadow;
    vec3 color = Shoulder(light);
    bool response = uRecordResponse > 0.5;
#ifdef SHADOWS
    // For the cached room: how much of this pixel's light (before the shoulder) a moving
    // caster's full shadow would take away, on top of what the still shadows already take,
    // and where it reads the shadow map (depth 0, always lit, outside the map).
    const vec3 luma = vec3(0.3, 0.59, 0.11);
    float dark = dot(unshaded + shaded * (1.0 - uShadowParams.x), luma);
    float takenAway = clamp(1.0 - dark / max(dot(light, luma), 1e-4), 0.0, 1.0);
    bool inside = all(greaterThanEqual(sm.xy, vec2(0.0))) && all(lessThanEqual(sm.xy, vec2(1.0)));
    fragColor = vec4(color, response ? takenAway : albedo.a);
    shadowCoords = vec4(sm.xy, inside ? sm.z : 0.0, 1.0);
#else
    fragColor = vec4(color, response ? 0.0 : albedo.a);  // takes no shadows
    shadowCoords = vec4(0.0);
#endif
}
)GLSL";

// The moving casters' shadow laid over the cached room, pixel by pixel from what the room's
// picture recorded when it was drawn: in its alpha how much of each pixel's light a full
// shadow takes away, and in a second picture where each pixel reads the shadow map. Writes
// the shaded picture over its copy.
const char* const kShadowOverlayVertex = R"GLSL(
void main() {
    // One triangle that covers the camera's rectangle.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// Undoes the lit shader's shoulder, applies the shadow, then redoes the shoulder. The shoulder
// maps an excess x to t = x / (1 + 5x), so the way back is t / (1 - 5t); the cap at 0.199 keeps
// that divisor above zero. A stored peak of 0.9 gives t = 0.1 and 1.0 before the shoulder; with
// alpha 0.5 and lit 0 it falls to 0.5, and all channels scale by 0.5 / 0.9. With lit 1 the two
// curves cancel and the pixel keeps its colour. Both pictures are read from their own corner,
// hence the subtraction of uOrigin.
const char* const kShadowOverlayFragment = R"GLSL(
uniform sampler2D uPicture;
uniform sampler2D uShadowCoords;
uniform sampler2DShadow uDynamicShadowMap;
uniform vec2 uOrigin;  // the camera's rectangle's corner in the target
uniform float uSoftnessUv;
out vec4 fragColor;
void main() {
    ivec2 texel = ivec2(gl_FragCoord.xy - uOrigin);
    vec4 picture = texelFetch(uPicture, texel, 0);
    vec3 sm = texelFetch(uShadowCoords, texel, 0).xyz;
    // The soft edge the lit surfaces give the same shadow.
    float o = uSoftnessUv;
    float lit = 0.25 * (texture(uDynamicShadowMap, sm + vec3(-o, -o, 0.0)) + texture(uDynamicShadowMap, sm + vec3(o, -o, 0.0)) +
                        texture(uDynamicShadowMap, sm + vec3(-o, o, 0.0)) + texture(uDynamicShadowMap, sm + vec3(o, o, 0.0)));
    // The light before the lit shader's shoulder, scaled by the shadow, through the
    // shoulder again (it scales all three channels by what it does to the brightest).
    float peak = max(picture.r, max(picture.g, picture.b));
    float t = min(peak - 0.8, 0.199);
    float before = peak <= 0.8 ? peak : 0.8 + t / (1.0 - 5.0 * t);
    float after = before * (1.0 - picture.a * (1.0 - lit));
    float over = max(after - 0.8, 0.0);
    after = after - over + over / (1.0 + over * 5.0);
    fragColor = vec4(picture.rgb * (after / max(peak, 1e-4)), picture.a);
}
)GLSL";

// Position sits at location 0, as in the lit vertex stage, so the same vertex arrays can feed
// both. The light's matrix here and the lit stage's uShadowMatrix must describe the same view, or
// surfaces would be compared with depths from another place. Bracketing the model product first
// costs two matrix-by-vector products a vertex instead of one matrix-by-matrix product. No normal
// offset is applied here; the lit stage moves its lookup point instead.
const char* const kShadowVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
uniform mat4 uModel;
void main() {
    gl_Position = uLightViewProj * (uModel * vec4(aPosition, 1.0));
}
)GLSL";

// Empty because depth comes from the rasteriser, not from a shader output. The stage must still
// exist, since ShaderProgram::Build compiles and attaches both. It reads no texture and discards
// nothing, so a caster with a see-through picture throws the shadow of its whole geometry.
const char* const kShadowFragment = R"GLSL(
void main() {}
)GLSL";

// Builds a quad facing the camera from four vertices that share a centre. aSizeRotation.x is the
// full width, halved here because corners run from -1 to 1: size 2 without rotation puts corner
// (1, 1) one unit right and one up. The angle is in radians and turns from right towards up, so a
// quarter turn takes corner (1, 0) to (0, 1). uCameraRight and uCameraUp must have unit length, or
// they would scale the size. vCorner is passed on unrotated, so the picture turns with its quad.
const char* const kParticleVertex = R"GLSL(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;  // -1..1
layout(location = 2) in vec2 aSizeRotation;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    float c = cos(aSizeRotation.y);
    float s = sin(aSizeRotation.y);
    vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * (0.5 * aSizeRotation.x);
    vec3 world = aCenter + uCameraRight * k.x + uCameraUp * k.y;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)GLSL";

// Without a texture the particle is a soft disc: full alpha up to radius 0.35, half at 0.675 and
// none from 1.0 on, so the quad's corners, at about 1.41, never show. Only alpha fades; the colour
// is not multiplied by it, so blending has to weigh the colour by alpha. With a texture the
// corners map from -1..1 to 0..1, and v is flipped because pixel rows are stored from the top: the
// upper edge reads v = 0.
const char* const kParticleFragment = R"GLSL(
in vec2 vCorner;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec2 uv = vCorner * 0.5 + 0.5;
    fragColor = vColor * texture(uTexture, vec2(uv.x, 1.0 - uv.y));
#else
    float r = length(vCorner);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
#endif
}
)GLSL";

// uPixelToClip has to be 2 divided by the window size: in a window 800 pixels wide, x = 400
// becomes 400 * 2 / 800 - 1 = 0 and x = 800 becomes 1. The mode is flat, so it is not blended
// between corners but taken from one vertex of each triangle; all the vertices of a quad should
// carry the same value. Depth is the same for every quad and cannot order them.
const char* const kOverlayVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;  // window pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;  // 0 picture, 1 glyph coverage, 2 plain colour
uniform vec2 uPixelToClip;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition * uPixelToClip - 1.0, 0.0, 1.0);
}
)GLSL";

// Modes arrive as floats, so they are tested against the midpoints 0.5 and 1.5 rather than for
// equality. Glyph coverage scales alpha only: colour alpha 0.8 at coverage 0.5 gives 0.4, with the
// colour left whole. Mode 2 passes both tests by and shows vColor as it is. A variant without
// PICTURE or COVERAGE shows quads of that mode as plain colour too, so the defines must cover the
// modes in the batch. Sampling outside the branches also keeps the derivatives that choose a mip
// level defined.
const char* const kOverlayFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
#ifdef PICTURE
uniform sampler2D uPicture;  // unit 0: the picture atlas or a picture of its own
#endif
#ifdef COVERAGE
uniform sampler2D uCoverage;  // unit 1: font glyphs, coverage in red
#endif
out vec4 fragColor;
void main() {
    // Every quad takes both lookups (the software rasteriser runs both sides of a branch
    // anyway) and its mode picks what it shows.
    fragColor = vColor;
#ifdef PICTURE
    vec4 picture = texture(uPicture, vUv);
    if (vMode < 0.5) fragColor *= picture;
#endif
#ifdef COVERAGE
    float coverage = texture(uCoverage, vUv).r;
    if (vMode > 0.5 && vMode < 1.5) fragColor.a *= coverage;
#endif
}
)GLSL";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which land
// at clip positions (-1, -1), (3, -1) and (-1, 3). The parts outside the screen are clipped,
// leaving p from 0 to 1 across the window. With uUvScale at 0.5, vUv therefore ends at 0.5 on the
// right and top edges. The draw must be a triangle of exactly three vertices.
const char* const kResolveVertex = R"GLSL(
uniform vec2 uUvScale;  // the part of the 3D picture drawn this frame
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p * uUvScale;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// With FXAA, a pixel whose contrast is below max(0.05, hi / 8) is passed through; at hi = 0.8 the
// limit is 0.1. Otherwise the direction runs across the luma gradient, along the edge. With luma 1
// above and 0 below, dir is (-2, 0), reduce is 0.0625, and the scaled -32 is clamped to -8 texels.
// The near pair then samples 1.33 texels out and the far pair 4. If the wider blend's luma leaves
// the range found around the pixel, it has reached other detail and the near pair is used alone.
// The half-texel offsets rely on linear filtering to average neighbours.
const char* const kResolveFragment = R"GLSL(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the 3D picture
uniform vec2 uUvMax;  // the last texel centre drawn this frame: what lies beyond is stale
out vec4 fragColor;
#ifdef FXAA
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
#endif
void main() {
#ifdef FXAA
    // Edge-directed smoothing: blur along the edge direction found from the luma of the
    // diagonal neighbours, only where the local contrast says there is an edge.
    vec2 uv = min(vUv, uUvMax);
    vec3 m = texture(uScene, uv).rgb;
    vec3 nw = texture(uScene, uv + vec2(-0.5, 0.5) * uTexel).rgb;
    vec3 ne = texture(uScene, uv + vec2(0.5, 0.5) * uTexel).rgb;
    vec3 sw = texture(uScene, uv + vec2(-0.5, -0.5) * uTexel).rgb;
    vec3 se = texture(uScene, uv + vec2(0.5, -0.5) * uTexel).rgb;
    float lm = Luma(m), lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, uv - dir * (1.0 / 6.0)).rgb + texture(uScene, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
#else
    fragColor = vec4(texture(uScene, min(vUv, uUvMax)).rgb, 1.0);
#endif
}
)GLSL";

// The kept interface picture (premultiplied) laid over the window, texel for pixel.
const char* const kLayerVertex = R"GLSL(
layout(location = 0) in vec2 aPosition;  // window pixels, origin bottom left
uniform vec2 uPixelToClip;
void main() {
    gl_Position = vec4(aPosition * uPixelToClip - 1.0, 0.0, 1.0);
}
)GLSL";

// The texel is chosen by the window pixel, not by the quad: a fragment centred at (10.5, 20.5)
// fetches texel (10, 20). Moving the quad therefore changes which part of the picture is laid
// down, never where it appears, and the picture must share the window's scale and lower-left
// origin. As the colour already contains its alpha, blending must add it unscaled: white at half
// alpha is stored as 0.5, and weighing it by alpha again would leave 0.25 and darken soft edges.
const char* const kLayerFragment = R"GLSL(
uniform sampler2D uLayer;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)GLSL";

}  // namespace np::gl::shaders
