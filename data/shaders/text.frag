// Sub-pixel text: the atlas holds a coverage per colour channel, each blended
// between the text colour and the known background colour. The atlas's solid
// block (no coverage, full alpha; glyphs without coverage have none) is a
// rectangle drawn behind the text in the same pass, in the backing colour.
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 bg;
uniform vec4 backing;
varying vec2 v_uv;

void main() {
    vec4 t = texture2D(texel, v_uv);
    vec3 s = t.rgb;
    if (s == vec3(0.0)) {
        gl_FragColor = t.a == 1.0 ? backing : vec4(0.0);
        return;
    }
    gl_FragColor = vec4(color.rgb * s + bg.rgb * (vec3(1.0) - s), color.a);
}
