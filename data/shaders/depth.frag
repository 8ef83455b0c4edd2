// Pictures drawn for the depth buffer: mostly transparent pixels leave no
// depth behind.
uniform sampler2D texel;
varying vec2 v_uv;

void main() {
    vec4 c = texture2D(texel, v_uv);
    if (c.a < 0.5) discard;
    gl_FragColor = c;
}
