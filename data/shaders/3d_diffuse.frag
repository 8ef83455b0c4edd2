// Lambert lighting of a skinned model: ambient plus diffuse from a point
// light, on the vertex colour, textured when useTexture is not 0.
uniform vec3 lightPosition;
uniform vec4 lightAmbientColor;
uniform vec4 lightDiffuseColor;
uniform int useTexture;
uniform sampler2D _texture;
varying vec3 v_normal;
varying vec4 v_color;
varying vec2 v_uv;
varying vec3 v_world;

void main() {
    vec4 base = useTexture != 0 ? v_color * texture2D(_texture, v_uv) : v_color;
    float diffuse = max(dot(normalize(v_normal), normalize(lightPosition - v_world)), 0.0);
    vec3 lit = base.rgb * (lightAmbientColor.rgb + lightDiffuseColor.rgb * diffuse);
    gl_FragColor = vec4(lit, base.a);
}
