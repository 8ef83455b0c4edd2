// Particles in 3D: projection, model-view and a texture matrix that picks the
// particle's frame in its sheet. Colours are floats 0 to 1.
attribute vec3 position;
attribute vec2 uv;
attribute vec4 color;
uniform mat4 p_mat;
uniform mat4 mv_mat;
uniform mat4 t_mat;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
    v_uv = (t_mat * vec4(uv, 0.0, 1.0)).xy;
    v_color = color;
    gl_Position = p_mat * mv_mat * vec4(position, 1.0);
}
