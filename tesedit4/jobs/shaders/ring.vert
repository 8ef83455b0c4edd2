// The square around the logo; the pixel stage gets the untransformed position.
attribute vec2 position;
uniform mat4 mvp_mat;
varying vec2 v_position;

void main() {
    v_position = position;
    gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
