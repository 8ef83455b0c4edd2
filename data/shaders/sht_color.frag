// Colour grading with film grain. shader_coeff holds brightness (added),
// contrast (around mid grey), saturation (0 grey, 1 unchanged) and gamma;
// weights are the channel weights of grey. The grain is the noise texture's
// red, centred on 0 and scaled by noiseFactor; it moves with iTime, and each
// pass of a chain takes it from elsewhere in the texture.
uniform int renderpass;
uniform sampler2D composite;
uniform sampler2D noise;
uniform float noiseFactor;
uniform float iTime;
uniform vec3 weights;
uniform vec4 shader_coeff;
varying vec2 v_uv;

void main() {
    vec4 c = texture2D(composite, v_uv);
    vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
    rgb = (rgb - 0.5) * shader_coeff.y + 0.5 + shader_coeff.x;
    rgb = mix(vec3(dot(rgb, weights)), rgb, shader_coeff.z);
    rgb = pow(max(rgb, 0.0), vec3(1.0 / max(shader_coeff.w, 0.0001)));
    vec2 grainAt = v_uv + vec2(iTime * 0.37, iTime * 0.71) + float(renderpass) * 0.113;
    rgb += (texture2D(noise, grainAt).r - 0.5) * noiseFactor;
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0) * c.a, c.a);
}
