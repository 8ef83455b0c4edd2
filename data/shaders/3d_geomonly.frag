// The silhouette pass of the projected shadow: red wherever the model is.
// The world position only keeps the stage's interface whole.
varying vec3 v_world;

void main() {
    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0) + vec4(0.0, 0.0, 0.0, step(1e30, abs(v_world.x)));
}
