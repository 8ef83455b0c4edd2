// A sprite quad in pixels, placed at the renderer's current depth.
attribute vec2 position;
attribute vec2 uv;
uniform mat4 mvp_mat;
uniform float depth;
varying vec2 v_uv;

void main() {
    v_uv = uv;
    gl_Position = mvp_mat * vec4(position, depth, 1.0);
}
