// Skinned 3D models: up to four bones per vertex. Only the first three
// weights are read; the fourth is what they leave of 1.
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

void main() {
    vec4 w = inBoneWeights;
    w.w = 1.0 - (w.x + w.y + w.z);
    mat4 skin = boneMatrices[int(inBoneIndices.x)] * w.x + boneMatrices[int(inBoneIndices.y)] * w.y +
                boneMatrices[int(inBoneIndices.z)] * w.z + boneMatrices[int(inBoneIndices.w)] * w.w;
    vec4 position = skin * inPosition;
    vec3 normal = (modelMatrix * (skin * vec4(inNormal, 0.0))).xyz;
    v_normal = vec3(normal.x, -normal.y, normal.z);
    v_world = (modelMatrix * position).xyz;
    v_color = inColor / 255.0;
    v_uv = inTexCoord;
    gl_Position = modelViewProjectionMatrix * position;
}
