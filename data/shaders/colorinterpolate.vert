// Geometry whose coverage fades per vertex (0 transparent, 1 opaque), as the
// feathered edges of tessellated shapes need.
attribute vec2 position;
attribute float interpolate;
uniform mat4 mvp_mat;
varying float v_coverage;

void main() {
    v_coverage = interpolate;
    gl_Position = mvp_mat * vec4(position, 0.0, 1.0);
}
