// Sub-pixel text: the atlas holds a coverage per colour channel, each blended
// between the text colour and the known background colour.
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 bg;
varying vec2 v_uv;

void main() {
    vec3 s = texture2D(texel, v_uv).rgb;
    if (s == vec3(0.0)) {
        gl_FragColor = vec4(0.0);
        return;
    }
    gl_FragColor = vec4(color.rgb * s + bg.rgb * (vec3(1.0) - s), color.a);
}
