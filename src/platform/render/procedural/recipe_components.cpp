/*
 * Reads the light, camera and environment objects of a recipe part into plain structs. Each
 * function starts from a default-built recipe and passes that recipe's own values as fallbacks, so
 * a field left out keeps the struct's default. Finish() comes last in each one, because it can
 * tell leftover fields from known ones only after all the reads.
 */
#include "platform/render/procedural/recipe_components.h"

namespace np {

LightRecipe ParseLight(ParamReader& l) {
    LightRecipe lr;
    const std::string type = l.String("type", "point");
    // Both names are checked here so that the single comparison below can treat everything other
    // than "directional" as a point light.
    if (type != "point" && type != "directional") l.Fail("type", "expected \"point\" or \"directional\"");
    lr.directional = type == "directional";
    lr.color = l.ColorValue("color", lr.color);
    lr.intensity = l.Float("intensity", lr.intensity, NumberRange{0.0, 100.0});
    lr.range = l.Float("range", lr.range, kPositiveSize);
    lr.shadows = l.Bool("shadows", lr.shadows);
    lr.shadowStrength = l.Float("shadowStrength", lr.shadowStrength, kUnitRange);
    lr.shadowSoftness = l.Float("shadowSoftness", lr.shadowSoftness, NumberRange{0.0, 100.0});
    lr.enabled = l.Bool("enabled", lr.enabled);
    l.Finish();
    return lr;
}

CameraRecipe ParseCamera(ParamReader& c) {
    CameraRecipe cr;
    cr.orthographic = c.Bool("orthographic", cr.orthographic);
    cr.size = c.Float("size", cr.size, kPositiveSize);
    cr.fieldOfView = c.Float("fov", cr.fieldOfView, Positive(179.0));
    cr.nearPlane = c.Float("near", cr.nearPlane, kPositiveSize);
    cr.farPlane = c.Float("far", cr.farPlane, kPositiveSize);
    cr.depth = c.Float("depth", cr.depth, NumberRange{-100.0, 100.0});
    const std::vector<float> vp = c.Floats("viewport", {0, 0, 1, 1}, kUnitRange);
    // The four numbers are indexed right below, so a list of another length must stop here. Each
    // is range checked by itself; x + width is not.
    if (vp.size() != 4) c.Fail("viewport", "expected [x, y, width, height]");
    cr.viewport = {vp[0], vp[1], vp[2], vp[3]};
    cr.background = c.ColorValue("background", cr.background);
    cr.clear = c.Bool("clear", cr.clear);
    cr.enabled = c.Bool("enabled", cr.enabled);
    c.Finish();
    return cr;
}

EnvironmentRecipe ParseEnvironment(ParamReader& e) {
    EnvironmentRecipe er;
    er.sky = e.ColorValue("sky", er.sky);
    er.ground = e.ColorValue("ground", er.ground);
    er.ambient = e.Float("ambient", er.ambient, kUnitRange);
    er.rim = e.ColorValue("rim", er.rim);
    e.Finish();
    return er;
}

}  // namespace np
