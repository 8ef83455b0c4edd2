// Vertex colours arrive as unnormalised bytes, 0 to 255.
attribute vec2 position;
attribute vec4 color;
uniform mat4 mvp_mat;
varying vec4 v_color;

void main() {
    v_color = color / 255.0;
    gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
