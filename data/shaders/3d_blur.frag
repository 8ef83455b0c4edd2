// A 3 × 3 box blur one screen pixel wide.
uniform sampler2D _texture;
varying vec2 v_uv;

void main() {
    vec2 dx = dFdx(v_uv);
    vec2 dy = dFdy(v_uv);
    vec4 sum = vec4(0.0);
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++)
            sum += texture2D(_texture, v_uv + float(i) * dx + float(j) * dy);
    gl_FragColor = sum / 9.0;
}
