// The geometry pass: each pixel of the model holds its world position (for
// the ambient occlusion and edge passes that read it back).
varying vec3 v_world;

void main() {
    gl_FragColor = vec4(v_world, 1.0);
}
