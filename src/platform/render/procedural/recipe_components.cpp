/*
 * Turns the JSON objects for lights, cameras and environments into recipe structs. Each function
 * starts from a default struct and passes its own values as fallbacks, so a missing field keeps
 * the struct's default. Finish() has to come last, because it rejects whatever has not been read
 * by then.
 */
#include "platform/render/procedural/recipe_components.h"

namespace np {

LightRecipe ParseLight(ParamReader& l) {
    LightRecipe lr;
    const std::string type = l.String("type", "point");
    // The check comes before the text is reduced to a flag, as any other word would otherwise
    // count as a point light.
    if (type != "point" && type != "directional") l.Fail("type", "expected \"point\" or \"directional\"");
    lr.directional = type == "directional";
    lr.color = l.ColorValue("color", lr.color);
    lr.intensity = l.Float("intensity", lr.intensity);
    lr.range = l.PositiveFloat("range", lr.range);
    lr.shadows = l.Bool("shadows", lr.shadows);
    lr.shadowStrength = l.Float("shadowStrength", lr.shadowStrength);
    lr.shadowSoftness = l.Float("shadowSoftness", lr.shadowSoftness);
    lr.enabled = l.Bool("enabled", lr.enabled);
    l.Finish();
    return lr;
}

CameraRecipe ParseCamera(ParamReader& c) {
    CameraRecipe cr;
    cr.orthographic = c.Bool("orthographic", cr.orthographic);
    cr.size = c.PositiveFloat("size", cr.size);
    cr.fieldOfView = c.PositiveFloat("fov", cr.fieldOfView);
    cr.nearPlane = c.PositiveFloat("near", cr.nearPlane);
    cr.farPlane = c.PositiveFloat("far", cr.farPlane);
    cr.depth = c.Float("depth", cr.depth);
    // Floats() also accepts a lone number as a list of one, which the size check then turns down.
    const std::vector<float> vp = c.Floats("viewport", {0, 0, 1, 1});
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
    er.ambient = e.Float("ambient", er.ambient);
    er.rim = e.ColorValue("rim", er.rim);
    e.Finish();
    return er;
}

}  // namespace np
