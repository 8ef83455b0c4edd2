// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Water: waves across the screen (speed_x and speed_y scale their motion,
// frequency their density, all by speed) and rings around the pointer;
// intensity is the largest displacement in pixels.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;
uniform float speed;
uniform float speed_x;
uniform float speed_y;
uniform float intensity;
uniform float frequency;

void main() {
    float clock = (time + float(renderpass) * 0.25) * speed;
    vec2 wave = vec2(sin(v_pos.y * frequency * 0.01 + clock * speed_x),
                     cos(v_pos.x * frequency * 0.01 + clock * speed_y));
    vec2 fromPointer = v_pos - mouse;
    float dist = length(fromPointer);
    float ring = sin(dist * frequency * 0.02 - clock * 4.0) / (1.0 + dist / 64.0);
    vec2 shift = (wave + normalize(fromPointer + vec2(0.0001)) * ring) * intensity;
    gl_FragColor = texture2D(composite, v_uv + vec2(shift.x, -shift.y) / resolution);
}
