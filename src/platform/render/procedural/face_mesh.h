#pragma once

#include <array>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/mesh.h"

namespace np {

// The moving parts of a stylised face, laid over the front (+z) of an ellipsoid head: upper
// eyelids with lashes, brows, lips and the inside of the mouth. The eyes themselves are
// separate objects (they can turn); their centres are given here so the lids fit them.
//
// Sub-meshes: 0 lids (skin), 1 lashes, 2 brows, 3 lips, 4 inside of the mouth.
// Shape targets, in this order, each at weight 100 the full expression part:
//   "Smile", "Frown", "MouthOpen", "BrowsUp", "BrowsAngry", "EyesClosed", "EyesWide".
struct FaceParams {
    glm::vec3 headCenter{0.0f};
    glm::vec3 headRadii{1.8f, 1.7f, 1.65f};
    glm::vec3 eyeCenter{0.62f, 0.05f, 1.3f};  // the eye on +x; the other is mirrored
    float eyeRadius = 0.4f;
    float lidRest = 30.0f;  // elevation of the lid's edge when relaxed, degrees above the middle
    float mouthY = -0.8f;   // below the head's centre
    float mouthWidth = 0.34f;  // half width
    float lipThickness = 0.06f;
    float restSmile = 0.05f;   // curve of the relaxed mouth (corners up)
    float browY = 0.62f;       // above the eye centre
    float browLength = 0.55f;
    float browThickness = 0.09f;
    int detail = 12;
};

inline constexpr std::array<const char*, 7> kFaceBlendShapeNames = {"Smile",      "Frown",      "MouthOpen", "BrowsUp",
                                                                     "BrowsAngry", "EyesClosed", "EyesWide"};
inline constexpr std::array<const char*, 5> kFaceSlotNames = {"skin", "lashes", "brows", "lips", "mouth"};

std::shared_ptr<Mesh> MakeFaceMesh(const FaceParams& p, const std::string& name = "Face");

}  // namespace np
