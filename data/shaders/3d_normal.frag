// The normal pass: the unit normal; the later passes read its depth.
varying vec3 v_normal;

void main() {
    gl_FragColor = vec4(normalize(v_normal), 1.0);
}
