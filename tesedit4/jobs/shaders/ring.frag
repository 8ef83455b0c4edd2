// An orange ring between 2 * radius2 and 2 * radius1 from the centre: three
// faint turning segments while the progress is unknown, else an arc that
// grows with the progress and ends at the angle pi.
uniform vec2 center;
uniform float radius1;
uniform float radius2;
uniform vec3 color;
uniform float diffuseLoad;
uniform float factor;
uniform float offset;
uniform float time;
uniform float startoffset;
varying vec2 v_position;

void main() {
    vec2 d = v_position - center;
    float r = length(d);
    float a = atan(d.y, d.x) + startoffset;
    float ring = smoothstep(0.0, 1.0, radius1 - r / 2.0) - smoothstep(0.0, 1.0, radius2 - r / 2.0);
    float alpha;
    if (diffuseLoad == 1.0)
        alpha = ring - smoothstep(0.0, 1.0, sin(3.0 * a + time) / 2.0 + 1.0);
    else
        alpha = ring - (1.0 - smoothstep(0.0, 1.0, -a * factor - offset));
    alpha = clamp(alpha, 0.0, 1.0);
    gl_FragColor = vec4(color * alpha, alpha);
}
