// Text with per-glyph effects: vertexId names the glyph's effect slot (0 to
// 39); the slot's x and y move the glyph, in pixels. The fragment stage gets
// the slot for its own per-glyph colour.
attribute vec2 position;
attribute vec2 uv;
attribute float vertexId;
uniform mat4 mvp_mat;
uniform vec4 effects[40];
varying vec2 v_uv;
varying float v_slot;

void main() {
    int slot = int(clamp(vertexId, 0.0, 39.0) + 0.5);
    vec4 effect = effects[slot];
    v_uv = uv;
    v_slot = float(slot);
    gl_Position = mvp_mat * vec4(position + effect.xy, 0.0, 1.0);
}
