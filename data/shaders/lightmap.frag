// Lights a sprite with the scene's lightmap picture. srect is the sprite's
// rectangle in scene pixels (x, y, width, height) and texturePos its
// rectangle in its texture (u0, v0, u1, v1); surfacefactor turns scene pixels
// into lightmap pixels, and lmrect is the lightmap's rectangle in those.
uniform sampler2D source;
uniform sampler2D lightmap;
uniform vec4 lmrect;
uniform vec4 srect;
uniform float surfacefactor;
uniform vec4 texturePos;
varying vec2 v_uv;

void main() {
    vec2 inSprite = (v_uv - texturePos.xy) / (texturePos.zw - texturePos.xy);
    vec2 scene = srect.xy + inSprite * srect.zw;
    vec2 inLightmap = (scene * surfacefactor - lmrect.xy) / lmrect.zw;
    vec4 light = texture2D(lightmap, inLightmap);
    gl_FragColor = texture2D(source, v_uv) * vec4(light.rgb, 1.0);
}
