// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// Darkness lit by lights. lights[i] is (x, y, radius, intensity) in pixels
// for the first lights_count entries; a spot from lightpos toward targetpos
// (pixels) adds a cone; the pointer carries a small flickering light.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;
uniform vec2 lightpos;
uniform vec2 targetpos;
uniform int lights_count;
uniform vec4 lights[6];

void main() {
    float clock = time + float(renderpass) * 0.25;
    float light = 0.1;
    for (int i = 0; i < 6; i++) {
        if (i >= lights_count) break;
        light += lights[i].w * (1.0 - smoothstep(0.0, lights[i].z, distance(v_pos, lights[i].xy)));
    }
    vec2 beam = normalize(targetpos - lightpos + vec2(0.0001));
    vec2 toPixel = v_pos - lightpos;
    float cone = smoothstep(0.9, 0.97, dot(normalize(toPixel + vec2(0.0001)), beam));
    light += cone * (1.0 - smoothstep(0.0, resolution.x, length(toPixel)));
    float flicker = 0.9 + 0.1 * sin(clock * 13.0);
    light += 0.5 * flicker * (1.0 - smoothstep(0.0, 48.0, distance(v_pos, mouse)));
    vec4 c = texture2D(composite, v_uv);
    gl_FragColor = vec4(c.rgb * min(light, 2.0), c.a);
}
