// The normal pass: the world normal mapped from -1..1 to 0..1.
varying vec3 v_normal;

void main() {
    gl_FragColor = vec4(normalize(v_normal) * 0.5 + 0.5, 1.0);
}
