// The picture with a one-pixel border in borderColor around its opaque parts.
// Neighbours are one screen pixel away (the texture coordinate's derivatives),
// so the border keeps its width at any scale.
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 borderColor;
varying vec2 v_uv;

void main() {
    vec2 dx = dFdx(v_uv);
    vec2 dy = dFdy(v_uv);
    vec4 c = texture2D(texel, v_uv);
    float around = max(max(texture2D(texel, v_uv + dx).a, texture2D(texel, v_uv - dx).a),
                       max(texture2D(texel, v_uv + dy).a, texture2D(texel, v_uv - dy).a));
    float border = clamp(around - c.a, 0.0, 1.0);
    gl_FragColor = c * color + borderColor * (border * color.a);
}
