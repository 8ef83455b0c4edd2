// The shift transition: the picture on texel slides away along direction as
// progress runs from 0 to 1 and the picture on texel2 follows it in.
uniform sampler2D texel;
uniform sampler2D texel2;
uniform float progress;
uniform vec2 direction;
uniform vec4 color;
varying vec2 v_uv;

void main() {
    vec2 at = v_uv + direction * progress;
    float second = step(1.0, max(at.x, at.y) - 0.00001);
    gl_FragColor = mix(texture2D(texel, at), texture2D(texel2, at - direction), second) * color;
}
