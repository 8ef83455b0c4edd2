// A projected shadow: the model's silhouette (the alpha of _texture) in
// black, scaled by shadowVisibility (0 to 1).
uniform sampler2D _texture;
uniform float shadowVisibility;
varying vec2 v_uv;

void main() {
    gl_FragColor = vec4(0.0, 0.0, 0.0, texture2D(_texture, v_uv).a * shadowVisibility);
}
