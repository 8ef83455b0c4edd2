// yuv.frag with an alpha plane packed like the luma plane; premultiplied out.
uniform sampler2D texy;
uniform sampler2D texu;
uniform sampler2D texv;
uniform sampler2D texa;
uniform mat3 yuvMatrix;
uniform vec3 yuvOffset;
uniform vec2 size;
uniform vec2 uvSize;
varying vec2 v_uv;

vec4 Pick(float component) {
    return vec4(equal(vec4(component), vec4(0.0, 1.0, 2.0, 3.0)));
}

void main() {
    float p1 = floor(mod(v_uv.x * size.x, 4.0));
    float p2 = floor(mod(v_uv.x * uvSize.x, 4.0));
    float y = dot(texture2D(texy, v_uv), Pick(p1));
    float u = dot(texture2D(texu, v_uv), Pick(p2));
    float v = dot(texture2D(texv, v_uv), Pick(p2));
    float a = dot(texture2D(texa, v_uv), Pick(p1));
    vec3 rgb = clamp(yuvMatrix * (vec3(y, u, v) - yuvOffset), 0.0, 1.0);
    gl_FragColor = vec4(rgb * a, a);
}
