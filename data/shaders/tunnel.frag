// The tunnel transition: in the first half the outgoing picture (composite)
// closes to a circle around center, in the second half the incoming one
// (tex2) opens from it; outside the circle is black. Distances are pixels of
// the target (width is its width); the circle's rim is blurWidth pixels soft,
// and the picture there is smeared along the radius by texel (the size of one
// texel in texture coordinates; zero smears nothing).
uniform sampler2D composite;
uniform sampler2D tex2;
uniform vec2 texel;
uniform float progress;
uniform vec2 center;
uniform float width;
uniform float blurWidth;
varying vec2 v_uv;
varying vec2 v_pos;

vec4 Picture(vec2 at) {
    return progress < 0.5 ? texture2D(composite, at) : texture2D(tex2, at);
}

void main() {
    float radius = abs(1.0 - 2.0 * progress) * width * 1.5;
    float soft = max(blurWidth, 0.0001);
    float inside = 1.0 - smoothstep(radius - soft, radius, distance(v_pos, center));
    vec2 along = normalize(v_pos - center + vec2(0.0001)) * texel * blurWidth * (1.0 - inside);
    vec4 c = (2.0 * Picture(v_uv) + Picture(v_uv + along) + Picture(v_uv - along)) * 0.25;
    gl_FragColor = c * inside;
}
