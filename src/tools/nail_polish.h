#pragma once

#include <string>

#include <glm/glm.hpp>

#include "game_core/vocabulary/color_id.h"
#include "game_core/vocabulary/activity_identifier.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/ref.h"
#include "tools/paint_tool_color.h"
#include "tools/tool_touch.h"

namespace np {
class Animator;
class GameObject;
class MeshRenderer;
class PaintBetweenTwoPoints;
class PaintSphere;
class ParticleSystem;
}  // namespace np
class NailPolishSwipeBasedRotation;

// The polish bottle's brush. It paints (through `PaintingHitSystem`) only while the finger is
// down and the tip is over a nail, bends its bristles with the stroke, dips and lifts through
// its animation, carries the chosen colour onto its bristles, particles and paint, and lets the
// customer react to whether the colour is the one she asked for.
class NailPolish : public PaintToolColor {
public:
    static constexpr const char* kPaintingState = "PaintingState";
    static constexpr int kColorMaterialIndex = 2;
    static constexpr float kTipSweepRadius = 0.1f;
    static constexpr float kTipSweepLength = 10.0f;
    static constexpr float kTipSweepLeadIn = 0.3f;  // how far behind the tip the sweep starts
    static constexpr float kReactionInterval = 5.0f;

    const np::Texture* nailPolishColor = nullptr;
    glm::vec3 previousFramePosition{0.0f};
    glm::vec3 thisFramePosition{0.0f};
    np::Ref<np::GameObject> PaintTip;
    np::LayerMask PaintableMeshesLayerMask;
    np::Ref<np::MeshRenderer> SkinMeshRenderer;
    float BlendSpeed = 20.0f;
    np::Ref<np::PaintSphere> PaintSetting;
    np::Ref<np::PaintBetweenTwoPoints> PaintingHitSystem;
    np::Ref<NailPolishSwipeBasedRotation> NailPolishRotationController;
    np::Ref<np::GameObject> ParticleEjectionPointForDropLets;
    np::Ref<np::ParticleSystem> PaintBrushRubbingParticleEffect;
    std::string nailPolishDownSoundEffect;
    std::string nailPolishUpSoundEffect;
    std::string nailPolishDragSoundEffect;
    int group = 0;
    np::Ref<np::GameObject> PaintingObject;
    np::Ref<np::Animator> NailPolishStickAnimator;

    bool nailPolishDropAlreadyGeneratedOnThisStroke = false;
    bool lastMovementWasDownWards = false;
    float swipeTime = 0.0f;
    float swipeWait = 0.0f;

    bool isNailPolishDown() const { return _isNailPolishDown; }
    bool hasUpSoundPlayed() const { return _hasUpSoundPlayed; }
    np::PaintSphere* paintSphereToPaint() const { return _paintSphereToPaint.get(); }

    void InitializeNailColor(const np::Texture* paintTexture, np::Color color) override;
    void ChangeNailColor(const np::Texture* paintTexture, np::Color color, Enums::ColorID id);
    void NextActivityInvoked();

    // True while the pointer (or the finger of a touch that has just begun) is on the interface.
    bool IsPointerOverUIObject() const;

    // The per-frame step (what Update runs), for a frame of `deltaTime` seconds.
    void PolishStep(float deltaTime);
    void ActivateBristlesBlendShapeWhenOverPaintableObject(float deltaTime);
    void DetermineWhichBlendShapeToApplyPerFrame(float deltaTime);
    void ActivateEventsAccordingly();
    // Tells the interface the finger has let go of the bottle.
    void ReleaseHold();

    // Bound to the brush's animation and to interface events.
    void PlaySFXAccordingly();
    void PlayBrushDragSfx();
    void StopBrushSfx();
    void SpawnNailPolishDroplets();
    // Fills the whole painted layer of `object` with the current paint, so it looks fully
    // covered whatever the strokes missed.
    void FillPaintComplete(np::GameObject* object);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // --- Where the nail-art brush differs (the polish's answers are the defaults) --------
    // Which material of the brush mesh shows the colour.
    virtual int ColorMaterialIndex() const { return kColorMaterialIndex; }
    // Below this forward component a movement counts as downwards for the bristles.
    virtual float DownwardsThreshold() const;
    // Who the customer's face reacts to.
    virtual Enums::ActivityIdentifier ToolIdentifier() const { return Enums::ActivityIdentifier::NailPolish; }
    // Called every frame the tip is over a nail with the finger down; false paints nothing this
    // frame (the brush still loading).
    virtual bool ReadyToPaint(float /*deltaTime*/) { return true; }
    // Whether the colour being painted is the one wanted now.
    virtual bool PaintsTheWantedColour() const;
    // Where the tip's sweep met the nail in a painting frame.
    virtual void TouchedAt(const np::RaycastHit& /*hit*/) {}
    // The finger was lifted outside the interface.
    virtual void Released() {}
    // The log line of a new paint texture; the brush keeps quiet.
    virtual void LogNewPaint(const np::Texture* paintTexture) const;

    void BlendBristle(int shape, float target, float factor);
    void SetPainting(bool painting);
    bool IsHeld() const;

private:

    np::Ref<np::PaintSphere> _paintSphereToPaint;
    bool _isNailPolishDown = false;
    bool _hasUpSoundPlayed = false;
    bool subscribed_ = false;
    bool holdAnnounced_ = false;  // OnNailPolishHold raised, its release not yet
    ToolTouch touch_;
};
