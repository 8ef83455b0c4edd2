// Widens an outline mask by one texel: a pixel not fully covered takes the
// first fully covered neighbour above, left, right or below.
uniform sampler2D _texture;
uniform float size;
uniform float offset;
varying vec2 v_uv;

void main() {
    vec4 here = texture2D(_texture, v_uv);
    vec2 texel = v_uv * size;
    bool inside = texel.x >= 1.0 && texel.x <= size - 1.0 && texel.y >= 1.0 && texel.y <= size - 1.0;
    if (inside && here.a < 1.0) {
        vec4 up = texture2D(_texture, v_uv + vec2(0.0, -offset));
        vec4 left = texture2D(_texture, v_uv + vec2(-offset, 0.0));
        vec4 right = texture2D(_texture, v_uv + vec2(offset, 0.0));
        vec4 down = texture2D(_texture, v_uv + vec2(0.0, offset));
        if (up.a == 1.0) here = up;
        else if (left.a == 1.0) here = left;
        else if (right.a == 1.0) here = right;
        else if (down.a == 1.0) here = down;
    }
    gl_FragColor = here;
}
