// Glyphs with a border: the texture's alpha is the glyph's fill, its red the
// border's coverage. Each glyph's fill colour comes from its effect slot.
uniform sampler2D texel;
uniform vec4 borderColor;
uniform vec4 pseffects[40];
varying vec2 v_uv;
varying float v_slot;

void main() {
    vec4 t = texture2D(texel, v_uv);
    vec4 fill = pseffects[int(v_slot + 0.5)];
    float border = t.r * (1.0 - t.a);
    gl_FragColor = fill * t.a + borderColor * border;
}
