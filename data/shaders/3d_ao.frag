// Screen-space ambient occlusion from the geometry pass (world positions in
// _texture): eight taps around the pixel, turned by randomNormalTexture, count
// as occluding when they lie nearer the viewer; the result darkens by
// strength.
uniform sampler2D _texture;
uniform sampler2D randomNormalTexture;
uniform float strength;
varying vec2 v_uv;

void main() {
    vec3 here = texture2D(_texture, v_uv).xyz;
    vec2 pixel = vec2(length(dFdx(v_uv)), length(dFdy(v_uv)));
    vec2 turn = normalize(texture2D(randomNormalTexture, v_uv * 64.0).xy * 2.0 - 1.0 + vec2(0.0001));
    float occlusion = 0.0;
    for (int i = 0; i < 8; i++) {
        float angle = float(i) * 0.785398;
        vec2 dir = vec2(cos(angle) * turn.x - sin(angle) * turn.y, sin(angle) * turn.x + cos(angle) * turn.y);
        vec3 there = texture2D(_texture, v_uv + dir * pixel * float(4 + i * 2)).xyz;
        occlusion += clamp((here.z - there.z) * 4.0, 0.0, 1.0);
    }
    float light = 1.0 - strength * occlusion / 8.0;
    gl_FragColor = vec4(vec3(light), 1.0);
}
