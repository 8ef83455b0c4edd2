// Semi-planar 4:2:0 video (a luma plane and one interleaved U, V plane) to
// RGB. tex packs four luma samples per texel as in yuv.frag; a texuv texel
// packs the two U, V pairs of the same four pixels (u0 v0 u1 v1) at half the
// height. size is the padded luma row length in samples and the height.
uniform sampler2D tex;
uniform sampler2D texuv;
uniform vec2 size;
varying vec2 v_uv;

vec4 Pick(float component) {
    return vec4(equal(vec4(component), vec4(0.0, 1.0, 2.0, 3.0)));
}

void main() {
    float p1 = floor(mod(v_uv.x * size.x, 4.0));
    float y = dot(texture2D(tex, v_uv), Pick(p1));
    vec4 pairs = texture2D(texuv, v_uv);
    vec2 uv = mix(pairs.rg, pairs.ba, floor(p1 / 2.0)) - 0.5;
    gl_FragColor = vec4((y + 1.403 * uv.y - 0.06641) * 1.071134,
                        (y - 0.344 * uv.x - 0.714 * uv.y - 0.05859) * 1.062236,
                        (y + 1.770 * uv.x - 0.06641) * 1.071134, 1.0);
}
