/*
 * Builds a table that pairs the name of a built-in shader with the attribute inputs and the
 * uniforms it has to expose after linking. GLBackendTest walks the table, loads each shader by
 * name and expects a location other than -1 for the names listed, so a row is a promise about the
 * linked program and not just about its source. Name lists that several shaders have in common are
 * kept once as constants, and small helpers join them with a shader's own names while the table is
 * built. The check goes one way: a uniform that a shader has but its row omits goes unnoticed.
 */
#include "RenderTestSupport.h"

namespace {

// The sht_ effects share their pass context.
std::vector<const char*> Effect(std::vector<const char*> own) {
    // The shared names come first and the caller's follow, so Effect({}) yields just these six and
    // Effect({"strength"}) seven. sht_color, sht_glow, sht_glowradial and sht_blur do not go
    // through here, because their rows ask for a different set. A name added here is demanded of
    // all the shaders that do.
    std::vector<const char*> uniforms = {"mvp_mat", "renderpass", "time", "composite", "mouse", "resolution"};
    uniforms.insert(uniforms.end(), own.begin(), own.end());
    return uniforms;
}

// Used whole by 3d_diffuse and 3d_toon. 3d_geomonly and 3d_normal write out shorter lists instead,
// since OpenGL gives no location to an attribute that the linked program does not use.
const std::vector<const char*> kSkinnedInputs = {"inPosition", "inNormal",      "inColor",
                                                 "inTexCoord", "inBoneIndices", "inBoneWeights"};
// Stands alone as the uniform list of 3d_geomonly and 3d_normal, and is the first part of the
// lists of 3d_diffuse and 3d_toon.
const std::vector<const char*> kSkinned = {"modelMatrix", "modelViewProjectionMatrix", "boneMatrices"};

// Takes a by value, so appending to it leaves a shared constant such as kSkinned unchanged. The
// three names of kSkinned and the five of 3d_diffuse give eight, in that order.
std::vector<const char*> Join(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Shared by sht_glow, sht_glowradial and sht_blur, so a change here alters what is expected of all
// three.
const std::vector<const char*> kGlow = {"mvp_mat",    "renderpass", "firstpass", "lastpass", "down",
                                        "upsideDown", "composite",  "exposure",  "weights",  "resolution"};

} // namespace

// Returns a reference to a single table that lives until the program ends, so callers can keep it
// without copying. The first call builds it from the constants above, which must be initialised by
// then; a call from a test body comes late enough, one from another file's static initialiser
// might not.
const std::vector<BuiltinShaderInterface>& BuiltinShaderInterfaces() {
    // A row reads name, then inputs, then uniforms. The two lists have the same type, so swapping
    // them would still compile and only show up as failed lookups. color2.bin, for example, takes
    // position and color as inputs and mvp_mat as its one uniform.
    static const std::vector<BuiltinShaderInterface> table = {
        {"tunnel.bin",
         {"position", "uv"},
         {"mvp_mat", "texel", "progress", "composite", "tex2", "center", "width", "blurWidth"}},
        {"yuv.bin",
         {"position", "texcoord"},
         {"mvp_mat", "size", "texy", "texu", "texv", "uvSize", "yuvMatrix", "yuvOffset"}},
        {"yuv2.bin", {"position", "texcoord"}, {"mvp_mat", "size", "tex", "texuv"}},
        {"yuva.bin",
         {"position", "texcoord"},
         {"mvp_mat", "size", "texy", "texu", "texv", "uvSize", "texa", "yuvMatrix", "yuvOffset"}},
        {"particleHaduken.bin",
         {"position", "uv", "color", "center", "rotation", "scale"},
         {"mvp_mat", "texel"}},
        {"outline.bin", {"position", "uv"}, {"mvp_mat", "texel", "depth", "color", "borderColor"}},
        {"revAA.bin", {"position", "uv"}, {"mvp_mat", "resolution", "depth", "tex", "bias"}},
        {"hq2x.bin", {"position", "uv"}, {"mvp_mat", "resolution", "depth", "tex", "LUT"}},
        {"bicubic.bin",
         {"position", "uv"},
         {"mvp_mat", "resolution", "depth", "texel", "color", "kernelTex"}},
        {"3d_blur.bin", {"inPosition", "inTexCoord"}, {"_texture"}},
        {"3d_ao.bin", {"inPosition", "inTexCoord"}, {"_texture", "randomNormalTexture", "strength"}},
        {"3d_diffuse.bin", kSkinnedInputs,
         Join(kSkinned,
              {"lightPosition", "lightAmbientColor", "lightDiffuseColor", "useTexture", "_texture"})},
        {"3d_edge.bin",
         {"inPosition", "inTexCoord"},
         {"_texture", "offset", "size", "threshold", "contourColor"}},
        {"3d_blobshadow.bin",
         {"inPosition", "inTexCoord"},
         {"modelViewProjectionMatrix", "shadowVisibility"}},
        {"3d_shadowproj.bin",
         {"inPosition", "inTexCoord"},
         {"_texture", "modelViewProjectionMatrix", "shadowVisibility"}},
        {"3d_geomonly.bin", {"inPosition", "inBoneIndices", "inBoneWeights"}, kSkinned},
        {"3d_toon.bin", kSkinnedInputs,
         Join(kSkinned, {"lightPosition", "lightAmbientColor", "lightDiffuseColor", "useTexture", "_texture",
                         "toonTexture"})},
        {"3d_dilation.bin", {"inPosition", "inTexCoord"}, {"_texture", "offset", "size"}},
        {"3d_blurhori.bin", {"inPosition", "inTexCoord"}, {"_texture"}},
        {"3d_blurvert.bin", {"inPosition", "inTexCoord"}, {"_texture"}},
        {"3d_normal.bin", {"inPosition", "inNormal", "inBoneIndices", "inBoneWeights"}, kSkinned},
        {"colorinterpolate.bin", {"position", "interpolate"}, {"mvp_mat", "color"}},
        {"recoloralpha.bin", {"position", "uv"}, {"mvp_mat", "texel", "depth", "color", "color1"}},
        {"recolor.bin", {"position", "uv"}, {"mvp_mat", "texel", "depth", "color", "color1", "color2"}},
        {"text.bin", {"position", "uv"}, {"mvp_mat", "texel", "color", "bg", "offset", "backing"}},
        {"color2.bin", {"position", "color"}, {"mvp_mat"}},
        {"color.bin", {"position"}, {"mvp_mat", "depth", "color"}},
        {"stipple.bin", {"position"}, {"mvp_mat", "depth", "color1", "color2"}},
        {"particles.bin", {"position", "uv", "color"}, {"p_mat", "mv_mat", "t_mat", "texel"}},
        {"commitShift.bin",
         {"position", "uv"},
         {"mvp_mat", "texel", "progress", "texel2", "direction", "color"}},
        {"textured_grayscale.bin", {"position", "uv"}, {"mvp_mat", "texel", "depth", "color"}},
        {"textured.bin", {"position", "uv"}, {"mvp_mat", "texel", "depth", "color"}},
        {"depth.bin", {"position", "uv"}, {"mvp_mat", "texel", "depth"}},
        {"lightmap.bin",
         {"position", "uv"},
         {"mvp_mat", "source", "lightmap", "lmrect", "srect", "surfacefactor", "texturePos"}},
        {"sht_glow.bin", {"position", "uv"}, kGlow},
        {"sht_glowradial.bin", {"position", "uv"}, kGlow},
        {"sht_color.bin",
         {"position", "uv"},
         {"mvp_mat", "renderpass", "composite", "noise", "noiseFactor", "iTime", "weights", "shader_coeff"}},
        {"sht_blur.bin", {"position", "uv"}, kGlow},
        {"sht_transition.bin",
         {"position", "uv"},
         Effect({"progress", "tex2", "transition_tex", "progress_size"})},
        {"sht_ripple1.bin",
         {"position", "uv"},
         Effect({"speed", "speed_x", "speed_y", "intensity", "frequency"})},
        {"sht_ripple2.bin", {"position", "uv"}, Effect({})},
        {"sht_ripple3.bin", {"position", "uv"}, Effect({})},
        {"sht_ripple4.bin", {"position", "uv"}, Effect({})},
        {"sht_tv1.bin", {"position", "uv"}, Effect({})},
        {"sht_tv2.bin", {"position", "uv"}, Effect({})},
        {"sht_tv3.bin", {"position", "uv"}, Effect({})},
        {"sht_tv4.bin", {"position", "uv"}, Effect({})},
        {"sht_highlight.bin", {"position", "uv"}, Effect({"strength"})},
        {"sht_chroma.bin", {"position", "uv"}, Effect({})},
        {"sht_light.bin", {"position", "uv"}, Effect({"lightpos", "targetpos", "lights_count", "lights"})},
        {"sht_warp1.bin", {"position", "uv"}, Effect({"strength"})},
        {"sht_warp2.bin", {"position", "uv"}, Effect({"strength"})},
        {"sht_pearls.bin", {"position", "uv"}, Effect({})},
        {"sht_lut.bin", {"position", "uv"}, Effect({"amount", "LUT"})},
        {"sht_ascii.bin", {"position", "uv"}, Effect({})},
        {"sht_fourbit.bin", {"position", "uv"}, Effect({})},
        {"sht_edgeglow.bin", {"position", "uv"}, Effect({})},
        {"textfx.bin",
         {"position", "uv", "vertexId"},
         {"mvp_mat", "effects", "borderColor", "texel", "pseffects"}},
        {"skinroundrect.bin",
         {"position"},
         {"mvp_mat", "u_rectSize", "u_rectCenter", "u_edgeSoftness", "u_cornerRadiuses", "u_borderThickness",
          "u_borderSoftness", "u_shadowSoftness", "u_shadowOffset", "u_colorBg", "u_colorRect", "u_colorBorder",
          "u_colorShadow"}},
    };
    return table;
}
