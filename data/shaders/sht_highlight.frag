// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// A spotlight on the pointer: around it the picture brightens by strength
// (the light pulses gently), elsewhere it is dimmed.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;
uniform float strength;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec4 c = texture2D(composite, v_uv);
    float radius = 0.15 * resolution.y * (1.0 + 0.05 * sin(clock * 3.0));
    float light = 1.0 - smoothstep(radius * 0.5, radius, distance(v_pos, mouse));
    float gain = mix(1.0 - 0.3 * strength, 1.0 + strength, light);
    gl_FragColor = vec4(c.rgb * gain, c.a);
}
