// Dilation: the largest value within size steps of offset (a step in texture
// coordinates) on each axis; grows a mask outward.
uniform sampler2D _texture;
uniform vec2 offset;
uniform float size;
varying vec2 v_uv;

void main() {
    vec4 most = texture2D(_texture, v_uv);
    for (int j = -4; j <= 4; j++) {
        for (int i = -4; i <= 4; i++) {
            if (abs(float(i)) > size || abs(float(j)) > size) continue;
            most = max(most, texture2D(_texture, v_uv + vec2(float(i), float(j)) * offset));
        }
    }
    gl_FragColor = most;
}
