// Text with per-glyph effects: vertexId names the glyph's effect slot (0 to
// 39). The slot moves the glyph, scales and turns it about a centre and
// gives its colour; the fragment stage gets the layout position for the cut.
// Three entries of effects per slot: x, y, sX, sY; the colour; rZ, cX, cY.
attribute vec2 position;
attribute vec2 uv;
attribute float vertexId;
uniform mat4 mvp_mat;
uniform vec4 effects[120];
varying vec2 v_uv;
varying vec2 v_pos;
varying vec4 v_color;
varying float v_slot;

void main() {
    int slot = int(clamp(vertexId, 0.0, 39.0) + 0.5);
    vec4 move = effects[slot * 3];
    vec4 c = effects[slot * 3 + 1];
    vec4 turn = effects[slot * 3 + 2];
    vec2 p = (position + move.xy - turn.yz) * move.zw;
    float r = turn.x;
    p = vec2(cos(r) * p.x + sin(r) * p.y, -sin(r) * p.x + cos(r) * p.y) + turn.yz;
    v_uv = uv;
    v_pos = position;
    v_color = vec4(c.rgb * c.a, c.a);
    v_slot = float(slot);
    gl_Position = mvp_mat * vec4(p, 0.0, 1.0);
}
