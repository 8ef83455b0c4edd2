// The skin's rounded rectangle: a quad in pixels; the fragment shader gets
// the untransformed position to measure its distance to the box.
attribute vec2 position;
uniform mat4 mvp_mat;
varying vec2 v_pos;

void main() {
    v_pos = position;
    gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
