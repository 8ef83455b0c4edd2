// A round soft shadow under a model: black, densest at the quad's middle,
// scaled by shadowVisibility (0 to 1).
uniform float shadowVisibility;
varying vec2 v_uv;

void main() {
    float density = 1.0 - smoothstep(0.0, 1.0, length(v_uv * 2.0 - 1.0));
    float alpha = density * shadowVisibility * 0.6;
    gl_FragColor = vec4(0.0, 0.0, 0.0, alpha);
}
