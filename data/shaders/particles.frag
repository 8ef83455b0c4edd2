uniform sampler2D texel;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
    gl_FragColor = texture2D(texel, v_uv) * v_color;
}
