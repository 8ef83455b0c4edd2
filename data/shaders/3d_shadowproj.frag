// The projected shadow: black with the visibility inside the silhouette (red
// in _texture) and nothing outside.
uniform sampler2D _texture;
uniform float shadowVisibility;
varying vec2 v_uv;

void main() {
    float alpha = clamp(shadowVisibility - (1.0 - texture2D(_texture, v_uv).r), 0.0, 1.0);
    gl_FragColor = vec4(0.0, 0.0, 0.0, alpha);
}
