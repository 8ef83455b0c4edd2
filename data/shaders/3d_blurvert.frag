// A 9-tap blur along y, one texel of the 1024 × 1024 target per tap.
uniform sampler2D _texture;
varying vec2 v_uv;

void main() {
    vec4 sum = vec4(0.0);
    sum += texture2D(_texture, v_uv + vec2(0.0, -0.003906)) * 0.05;
    sum += texture2D(_texture, v_uv + vec2(0.0, -0.002930)) * 0.09;
    sum += texture2D(_texture, v_uv + vec2(0.0, -0.001953)) * 0.12;
    sum += texture2D(_texture, v_uv + vec2(0.0, -0.000977)) * 0.1505;
    sum += texture2D(_texture, v_uv + vec2(0.0, 0.0)) * 0.17885;
    sum += texture2D(_texture, v_uv + vec2(0.0, 0.000977)) * 0.1505;
    sum += texture2D(_texture, v_uv + vec2(0.0, 0.001953)) * 0.12;
    sum += texture2D(_texture, v_uv + vec2(0.0, 0.002930)) * 0.09;
    sum += texture2D(_texture, v_uv + vec2(0.0, 0.003906)) * 0.05;
    gl_FragColor = sum;
}
