// Two-tone recolouring: the picture's brightness runs from color1 (dark) to
// color2 (bright); its alpha is kept. Then times the premultiplied colour.
uniform sampler2D texel;
uniform vec4 color;
uniform vec4 color1;
uniform vec4 color2;
varying vec2 v_uv;

void main() {
    vec4 c = texture2D(texel, v_uv);
    vec3 straight = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    float luma = dot(straight, vec3(0.299, 0.587, 0.114));
    vec3 tone = mix(color1.rgb, color2.rgb, luma);
    gl_FragColor = vec4(tone * c.a, c.a) * color;
}
