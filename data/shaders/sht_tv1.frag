// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// An old television: scanlines, a darkened rim and a bright bar rolling
// down; a faint interference line follows the pointer's height.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec4 c = texture2D(composite, v_uv);
    float scan = 0.85 + 0.15 * sin(v_pos.y * 3.14159);
    vec2 fromMid = v_pos / resolution - 0.5;
    float rim = clamp(1.0 - dot(fromMid, fromMid) * 1.5, 0.0, 1.0);
    float bar = 1.0 + 0.1 * smoothstep(0.95, 1.0, sin((v_pos.y / resolution.y - clock * 0.2) * 6.28318));
    float interference = 1.0 - 0.15 * exp(-abs(v_pos.y - mouse.y));
    gl_FragColor = vec4(c.rgb * scan * rim * bar * interference, c.a);
}
