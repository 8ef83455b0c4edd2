// Glyph coverage is the texture's alpha. bg is drawn where the glyph, moved
// by offset (in texture coordinates), would be: a shadow or a backdrop.
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 bg;
uniform vec2 offset;
varying vec2 v_uv;

void main() {
    float glyph = texture2D(texel, v_uv).a;
    float shadow = texture2D(texel, v_uv - offset).a;
    gl_FragColor = color * glyph + bg * (shadow * (1.0 - glyph));
}
