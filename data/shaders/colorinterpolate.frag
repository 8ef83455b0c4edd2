// The premultiplied colour scaled by the interpolated coverage.
uniform vec4 color;
varying float v_coverage;

void main() {
    gl_FragColor = color * v_coverage;
}
