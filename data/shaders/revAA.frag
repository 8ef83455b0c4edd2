// Reverse anti-aliasing for magnified pixel art: bilinear filtering whose
// blend position is pushed toward the nearer texel by bias (per axis; 0 is
// plain bilinear, larger values give harder edges).
uniform sampler2D tex;
uniform vec2 resolution;
uniform vec2 bias;
varying vec2 v_uv;

void main() {
    vec2 texelSize = 1.0 / resolution;
    vec2 pos = v_uv * resolution - 0.5;
    vec2 f = fract(pos);
    vec2 base = (floor(pos) + 0.5) * texelSize;
    vec4 a = texture2D(tex, base);
    vec4 b = texture2D(tex, base + vec2(texelSize.x, 0.0));
    vec4 c = texture2D(tex, base + vec2(0.0, texelSize.y));
    vec4 d = texture2D(tex, base + texelSize);
    vec2 g = clamp((f - 0.5) * (1.0 + bias) + 0.5, 0.0, 1.0);
    gl_FragColor = mix(mix(a, b, g.x), mix(c, d, g.x), g.y);
}
