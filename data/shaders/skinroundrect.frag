// A rounded box with border and drop shadow, by signed distance. Colours are
// premultiplied and laid over one another (shadow, fill, border), so a
// translucent fill keeps its own alpha.
uniform vec2 u_rectSize;
uniform vec2 u_rectCenter;
uniform float u_edgeSoftness;
uniform vec4 u_cornerRadiuses;
uniform float u_borderThickness;
uniform float u_borderSoftness;
uniform float u_shadowSoftness;
uniform vec2 u_shadowOffset;
uniform vec4 u_colorBg;
uniform vec4 u_colorRect;
uniform vec4 u_colorBorder;
uniform vec4 u_colorShadow;
varying vec2 v_pos;

// Right half takes the first pair of radii, left half the second; then the
// lower half the first of the pair.
float RoundedBoxDistance(vec2 p, vec2 halfSize, vec4 radii) {
    vec2 pair = p.x > 0.0 ? radii.xy : radii.zw;
    float r = p.y > 0.0 ? pair.x : pair.y;
    vec2 q = abs(p) - halfSize + r;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - r;
}

vec4 Over(vec4 under, vec4 top) {
    return top + under * (1.0 - top.a);
}

void main() {
    vec2 halfSize = u_rectSize * 0.5;
    vec2 p = v_pos - u_rectCenter;
    float d = RoundedBoxDistance(p, halfSize, u_cornerRadiuses);
    float fill = 1.0 - smoothstep(0.0, u_edgeSoftness, d);
    float border = u_borderThickness > 0.0
        ? 1.0 - smoothstep(u_borderThickness - u_borderSoftness, u_borderThickness, abs(d)) : 0.0;
    float shadow = 0.0;
    if (u_shadowSoftness > 0.0) {
        float sd = RoundedBoxDistance(p + u_shadowOffset, halfSize, u_cornerRadiuses);
        shadow = (1.0 - smoothstep(-u_shadowSoftness, u_shadowSoftness, sd)) * u_colorShadow.a;
    }
    vec4 color = Over(u_colorBg, vec4(u_colorShadow.rgb * shadow, shadow));
    color = Over(color, u_colorRect * fill);
    float borderWeight = u_colorBorder.a * min(border, fill);
    color = Over(color, vec4(u_colorBorder.rgb * borderWeight, borderWeight));
    gl_FragColor = color;
}
