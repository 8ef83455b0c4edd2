// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// The picture as text: 8-pixel cells, each filled with a character whose
// ink matches the cell's brightness (space, dot, colon, plus, hash), in the
// cell's colour. The grid is anchored at the pointer; the characters shimmer
// as the clock runs.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

float Glyph(float level, vec2 inCell) {
    vec2 p = floor(inCell * 5.0);
    float dot1 = step(abs(p.x - 2.0), 0.5) * step(abs(p.y - 2.0), 0.5);
    float colon = step(abs(p.x - 2.0), 0.5) * (step(abs(p.y - 1.0), 0.5) + step(abs(p.y - 3.0), 0.5));
    float plus = step(abs(p.x - 2.0), 0.5) + step(abs(p.y - 2.0), 0.5) - dot1;
    float hash = step(abs(mod(p.x, 2.0) - 1.0), 0.5) + step(abs(mod(p.y, 2.0) - 1.0), 0.5);
    if (level < 0.2) return 0.0;
    if (level < 0.4) return dot1;
    if (level < 0.6) return min(colon, 1.0);
    if (level < 0.8) return min(plus, 1.0);
    return min(hash, 1.0);
}

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 cellPos = (v_pos - mouse) / 8.0;
    vec2 cellMid = (floor(cellPos) + 0.5) * 8.0 + mouse;
    vec2 toMid = (cellMid - v_pos) / resolution;
    vec4 c = texture2D(composite, v_uv + vec2(toMid.x, -toMid.y));
    float level = dot(c.rgb, vec3(0.299, 0.587, 0.114)) + 0.03 * sin(clock * 4.0 + cellMid.x);
    gl_FragColor = c * Glyph(level, fract(cellPos));
}
