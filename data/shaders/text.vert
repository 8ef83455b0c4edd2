// Sub-pixel text: glyph quads in pixels, moved by the text's whole-pixel origin.
attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform vec2 offset;
varying vec2 v_uv;

void main() {
    v_uv = uv;
    gl_Position = mvp_mat * vec4(position + offset, 0.0, 1.0);
}
