// Glyphs with effects: the atlas sample is cut off along a direction (a wipe)
// and coloured by the glyph's group; green is the border's coverage.
uniform sampler2D texel;
uniform vec4 borderColor;
// pseffects: cut, smooth, dirx, diry of each slot.
uniform vec4 pseffects[40];
varying vec2 v_uv;
varying vec2 v_pos;
varying vec4 v_color;
varying float v_slot;

void main() {
    vec4 cut = pseffects[int(v_slot + 0.5)];
    vec4 s = texture2D(texel, v_uv) * clamp(cut.y * (cut.z * v_pos.x + cut.w * v_pos.y + cut.x), 0.0, 1.0);
    gl_FragColor = s.r * v_color + s.g * v_color.a * borderColor;
}
