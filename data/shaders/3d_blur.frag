// A 3 × 3 blur one texel wide: corners and centre weigh 1, edges 2, over 13.
uniform sampler2D _texture;
varying vec2 v_uv;

void main() {
    const float o = 0.000977;
    vec4 sum = vec4(0.0);
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++) {
            float w = (i == 0) != (j == 0) ? 2.0 : 1.0;
            sum += w * texture2D(_texture, v_uv + vec2(float(i), float(j)) * o);
        }
    gl_FragColor = sum / 13.0;
}
