/*
 * Keeps a texel count registered with a paint texture, set up lazily. Each setter drops the
 * registration and stores its new input, and the next query registers again through Bind, so
 * several setters in a row cost one mask build. The running count lives in a counter obtained from
 * the texture, and only a plain pointer to it is kept here.
 */
#include "platform/paint/channel_counter.h"

#include "platform/paint/paint_receiver.h"
#include "platform/paint/uv_mask.h"
#include "platform/scene/game_object.h"

namespace np {

ChannelCounter::~ChannelCounter() { Unbind(); }

// Must run while texture_ still names the texture that handed out the counter, so the setters call
// it before they assign anything.
void ChannelCounter::Unbind() const {
    if (texture_ && counter_) texture_->RemoveCounter(counter_);
    counter_ = nullptr;
    maskTexels_ = 0;
}

bool ChannelCounter::Bind() const {
    if (counter_) return true;
    // A texture found here stays in texture_ through later Unbind calls, so the search repeats
    // only until it succeeds.
    if (!texture_ && !textureSet_) {
        if (const PaintReceiver* receiver = PaintReceiver::FindFirst(gameObject(), true))
            texture_ = receiver->paintTexture();
    }
    if (!texture_) return false;
    const int w = texture_->width();
    const int h = texture_->height();
    std::shared_ptr<std::vector<std::uint8_t>> mask;
    if (maskMesh_) {
        mask = std::make_shared<std::vector<std::uint8_t>>(MeshTexelMask(*maskMesh_, w, h));
    } else if (maskPicture_) {
        mask = std::make_shared<std::vector<std::uint8_t>>(TextureTexelMask(*maskPicture_, w, h, maskThreshold_));
    }
    counter_ = texture_->AddCounter(rule_, mask);
    // counter_ stays null on failure, so the next query tries again, mask building included.
    if (!counter_) return false;
    maskTexels_ = mask ? MaskTexelCount(*mask) : w * h;
    return true;
}

void ChannelCounter::SetRule(const TexelCountRule& rule) {
    Unbind();
    rule_ = rule;
}

void ChannelCounter::SetTexture(std::shared_ptr<PaintTexture> texture) {
    Unbind();
    texture_ = std::move(texture);
    // Setting null clears the flag too, which lets the next Bind search the receivers again.
    textureSet_ = texture_ != nullptr;
}

const std::shared_ptr<PaintTexture>& ChannelCounter::texture() const {
    Bind();
    return texture_;
}

void ChannelCounter::SetMaskMesh(std::shared_ptr<const Mesh> mesh) {
    Unbind();
    maskMesh_ = std::move(mesh);
    maskPicture_.reset();
}

void ChannelCounter::SetMaskTexture(std::shared_ptr<const Texture> picture, float threshold) {
    Unbind();
    maskPicture_ = std::move(picture);
    maskThreshold_ = threshold;
    maskMesh_.reset();
}

void ChannelCounter::ClearMask() {
    Unbind();
    maskMesh_.reset();
    maskPicture_.reset();
}

int ChannelCounter::count() const {
    if (!Bind()) return 0;
    texture_->SyncCounters();
    return counter_->count();
}

int ChannelCounter::maskTexelCount() const { return Bind() ? maskTexels_ : 0; }

int ChannelCounter::CountFromScratch() const {
    if (!Bind()) return 0;
    return counter_->CountFromScratch(*texture_->texture());
}

void ChannelCounter::Recount() {
    if (Bind()) counter_->Recount(*texture_->texture());
}

}  // namespace np
