// One particle quad per four vertices: each corner is turned and scaled
// about the particle's centre, which every vertex carries. Colours are
// unnormalised bytes, 0 to 255, already multiplied by the opacity.
attribute vec2 position;
attribute vec2 uv;
attribute vec4 color;
attribute vec2 center;
attribute float rotation;
attribute float scale;
uniform mat4 mvp_mat;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
    float c = cos(rotation);
    float s = sin(rotation);
    vec2 d = (position - center) * scale;
    vec2 corner = vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
    v_uv = uv;
    v_color = color / 255.0;
    gl_Position = mvp_mat * vec4(center + corner, 0.0, 1.0);
}
