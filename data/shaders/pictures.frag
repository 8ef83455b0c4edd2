// The picture of the quad's texture unit times the premultiplied colour, as
// textured.frag draws it. The unit is the same at every vertex of a quad;
// the branches index the samplers by constants, which every GLSL version
// allows.
uniform sampler2D texel0;
uniform sampler2D texel1;
uniform sampler2D texel2;
uniform sampler2D texel3;
uniform sampler2D texel4;
uniform sampler2D texel5;
uniform sampler2D texel6;
uniform sampler2D texel7;
uniform sampler2D texel8;
uniform sampler2D texel9;
uniform sampler2D texel10;
uniform sampler2D texel11;
uniform sampler2D texel12;
uniform sampler2D texel13;
uniform sampler2D texel14;
uniform sampler2D texel15;
uniform vec4 color;
varying vec2 v_uv;
varying float v_unit;

vec4 PictureOf4(sampler2D a, sampler2D b, sampler2D c, sampler2D d, float unit) {
    if (unit < 1.5) return unit < 0.5 ? texture2D(a, v_uv) : texture2D(b, v_uv);
    return unit < 2.5 ? texture2D(c, v_uv) : texture2D(d, v_uv);
}

vec4 Picture() {
    if (v_unit < 7.5) {
        if (v_unit < 3.5) return PictureOf4(texel0, texel1, texel2, texel3, v_unit);
        return PictureOf4(texel4, texel5, texel6, texel7, v_unit - 4.0);
    }
    if (v_unit < 11.5) return PictureOf4(texel8, texel9, texel10, texel11, v_unit - 8.0);
    return PictureOf4(texel12, texel13, texel14, texel15, v_unit - 12.0);
}

void main() {
    gl_FragColor = Picture() * color;
}
