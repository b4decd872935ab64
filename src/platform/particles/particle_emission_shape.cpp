/*
 * Turns one shape setting into a random start position and unit direction for a new particle. The
 * switch samples in the shape's own frame, then the shape's rotation and offset carry the result
 * into the emitter's frame. The caller supplies the generator, whose state advances with the call.
 */
#include "platform/particles/particle_emission_shape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/transform.h"

namespace np {

namespace {

// Uniform over the sphere: equal slices of z cover equal areas, so a flat z and a flat angle need
// no rejection loop.
glm::vec3 RandomUnitVector(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float phi = random.Range(0.0f, glm::two_pi<float>());
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

void SampleEmissionShape(const ParticleShapeModule& shape, Random& random, glm::vec3& position, glm::vec3& direction) {
    switch (shape.type) {
        case ParticleShapeType::Point:
            position = glm::vec3(0.0f);
            direction = RandomUnitVector(random);
            break;
        case ParticleShapeType::Sphere: {
            direction = RandomUnitVector(random);
            // Drawn for the shell too, so switching emitFromShell does not shift the random
            // sequence.
            const float u = random.Value();
            // The cube root spreads points evenly by volume: u = 0.125 gives half the radius,
            // which encloses an eighth of the ball.
            const float distance = shape.emitFromShell ? shape.radius : shape.radius * std::cbrt(u);
            position = direction * distance;
            break;
        }
        case ParticleShapeType::Cone: {
            // Uniform over the disc's area, and over the solid angle of the cone.
            const float rho = shape.radius * std::sqrt(random.Value());
            const float around = random.Range(0.0f, glm::two_pi<float>());
            position = {rho * std::cos(around), rho * std::sin(around), 0.0f};
            const float halfAngle = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f));
            const float cosTheta = random.Range(std::cos(halfAngle), 1.0f);
            const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
            const float phi = random.Range(0.0f, glm::two_pi<float>());
            direction = {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
            break;
        }
        case ParticleShapeType::Box: {
            const float x = random.Range(-0.5f, 0.5f);
            const float y = random.Range(-0.5f, 0.5f);
            const float z = random.Range(-0.5f, 0.5f);
            position = glm::vec3(x, y, z) * shape.boxSize;
            direction = {0.0f, 0.0f, 1.0f};
            break;
        }
    }
    if (shape.rotation != glm::vec3(0.0f)) {
        const glm::quat q = QuaternionFromEuler(shape.rotation);
        // Rotation comes before the offset, which would otherwise be turned as well.
        position = q * position;
        direction = q * direction;
    }
    position += shape.position;
}

}  // namespace np
