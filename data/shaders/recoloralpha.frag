// Tints the picture toward color1 by color1's alpha (0 leaves it, 1 gives a
// silhouette in color1), keeping the picture's alpha; then times the colour.
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 color1;
varying vec2 v_uv;

void main() {
    vec4 c = texture2D(texel, v_uv);
    vec3 tinted = mix(c.rgb, color1.rgb * c.a, color1.a);
    gl_FragColor = vec4(tinted, c.a) * color;
}
