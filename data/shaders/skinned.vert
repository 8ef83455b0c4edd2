// Skinned 3D models: up to four bones per vertex. A vertex whose weights add
// up to nothing is not skinned.
attribute vec4 inPosition;
attribute vec3 inNormal;
attribute vec4 inColor;
attribute vec2 inTexCoord;
attribute vec4 inBoneIndices;
attribute vec4 inBoneWeights;
uniform mat4 modelMatrix;
uniform mat4 modelViewProjectionMatrix;
uniform mat4 boneMatrices[60];
varying vec3 v_normal;
varying vec4 v_color;
varying vec2 v_uv;
varying vec3 v_world;

mat4 Skin() {
    float total = dot(inBoneWeights, vec4(1.0));
    if (total <= 0.0) return mat4(1.0);
    return boneMatrices[int(inBoneIndices.x)] * inBoneWeights.x +
           boneMatrices[int(inBoneIndices.y)] * inBoneWeights.y +
           boneMatrices[int(inBoneIndices.z)] * inBoneWeights.z +
           boneMatrices[int(inBoneIndices.w)] * inBoneWeights.w;
}

void main() {
    mat4 skin = Skin();
    vec4 position = skin * inPosition;
    vec4 world = modelMatrix * position;
    v_world = world.xyz;
    v_normal = normalize((modelMatrix * (skin * vec4(inNormal, 0.0))).xyz);
    v_color = inColor;
    v_uv = inTexCoord;
    gl_Position = modelViewProjectionMatrix * position;
}
