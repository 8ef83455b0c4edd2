// Sprite quads of up to sixteen pictures in one draw: each vertex names the
// texture unit of its picture.
attribute vec2 position;
attribute vec2 uv;
attribute float unit;
uniform mat4 mvp_mat;
uniform float depth;
varying vec2 v_uv;
varying float v_unit;

void main() {
    v_uv = uv;
    v_unit = unit;
    gl_Position = mvp_mat * vec4(position, depth, 1.0);
}
