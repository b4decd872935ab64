#pragma once

#include <cstdint>
#include <string>

#include "platform/render/gl/gl_api.h"

namespace np::gl {

// The software rasteriser (Mesa's llvmpipe) turns a program into machine code only when it is
// first drawn, once for every combination of the program with the vertex layout, the target's
// formats, blending, the depth test and offset, and the kind of each texture it samples
// (format, power-of-two size, mipmaps, wrapping, filtering). Such a compile takes 20 to 50 ms,
// so each one in play is a dropped frame. The renderer draws every combination it will use
// while the loading picture shows; this log, when counting, reads each draw's combination back
// from GL and counts the ones first seen after that warm-up, so a test can hold the frames of
// a whole run to none.
//
// Reading the state back costs some hundred GL queries per draw: counting is off unless asked.
class DrawVariants {
public:
    static void SetCounting(bool on);
    static bool counting();
    // Call right before a draw; `textureUnits` has bit i set for each texture unit i the bound
    // program samples.
    static void Note(unsigned textureUnits);
    // Call right before glBlitFramebuffer (the driver draws blits with programs of its own).
    static void NoteBlit(GLbitfield mask, GLenum filter);
    // Call right before glGenerateMipmap on the texture bound to unit 0's 2D target.
    static void NoteMipmaps();
    // From now on, combinations not seen before count as first used in play.
    static void EndWarmUp();
    // Combinations first used since EndWarmUp (0 before it).
    static int firstUsedAfterWarmUp();
    // Distinct combinations seen so far.
    static int distinct();
    // The name a program is printed with when new combinations are logged.
    static void NameProgram(GLuint program, const std::string& name);
    // Forgets everything (a new context).
    static void Reset();
    // What the last combination first used after the warm-up was, for the error line.
    static const std::string& lastFirstUse();
};

}  // namespace np::gl
