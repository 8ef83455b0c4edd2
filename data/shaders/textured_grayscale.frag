// The picture in grey (Rec. 601 luma), times the premultiplied colour.
uniform sampler2D texel;
uniform vec4 color;
varying vec2 v_uv;

void main() {
    vec4 c = texture2D(texel, v_uv);
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(vec3(luma), c.a) * color;
}
