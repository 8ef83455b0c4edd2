// Glyphs of the text atlas: red is the fill's coverage, green the border's
// outside the fill. Both colours arrive premultiplied, so fill and border
// blend over each other with (one, one minus source alpha).
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 borderColor;
varying vec2 v_uv;

void main() {
    vec4 s = texture2D(texel, v_uv);
    gl_FragColor = s.r * color + s.g * borderColor;
}
