// A horizontal 5-tap Gaussian blur one screen pixel per tap.
uniform sampler2D _texture;
varying vec2 v_uv;

void main() {
    vec2 d = dFdx(v_uv);
    gl_FragColor = texture2D(_texture, v_uv) * 0.375 +
                   (texture2D(_texture, v_uv + d) + texture2D(_texture, v_uv - d)) * 0.25 +
                   (texture2D(_texture, v_uv + 2.0 * d) + texture2D(_texture, v_uv - 2.0 * d)) * 0.0625;
}
