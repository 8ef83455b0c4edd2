// Screen effect. Every one gets the pass context: renderpass (its place in
// the chain), time (seconds), composite (the pass source), mouse (the pointer
// in pixels, y down) and resolution (the target in pixels). Animations run on
// time + renderpass / 4, so one effect repeated over passes does not move in
// step.
// A curved picture tube: the picture bulges (barrel distortion) around a
// centre half-way between the screen's middle and the pointer, black beyond
// its edge, with a slow flicker.
uniform int renderpass;
uniform float time;
uniform sampler2D composite;
uniform vec2 mouse;
uniform vec2 resolution;
varying vec2 v_uv;
varying vec2 v_pos;

void main() {
    float clock = time + float(renderpass) * 0.25;
    vec2 centre = mix(vec2(0.5), vec2(mouse.x, resolution.y - mouse.y) / resolution, 0.5);
    vec2 fromCentre = v_uv - centre;
    vec2 at = centre + fromCentre * (1.0 + dot(fromCentre, fromCentre) * 0.25);
    float inside = step(0.0, at.x) * step(at.x, 1.0) * step(0.0, at.y) * step(at.y, 1.0);
    float flicker = 0.97 + 0.03 * sin(clock * 50.0);
    gl_FragColor = texture2D(composite, at) * inside * flicker;
}
