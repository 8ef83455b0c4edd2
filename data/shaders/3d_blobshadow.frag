// A round shadow under the model: black, darkest in the middle of the quad,
// fading linearly towards its edge.
uniform float shadowVisibility;
varying vec2 v_uv;

void main() {
    float d = distance(v_uv, vec2(0.5, 0.5));
    gl_FragColor = vec4(0.0, 0.0, 0.0, clamp(shadowVisibility - d / 0.5, 0.0, 1.0));
}
