// Rotation helpers of the engine's math types.
#include "platform/core/Math.h"

namespace platform {

// The axis may have any length because it is normalized here, but it must be longer than 1e-5 for
// the result to be a unit quaternion. For 90 degrees about up, half is 45 degrees and the result
// is about (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * DEG2RAD * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied about z first, then x, then y: yaw is outermost, as a figure turning on the ground expects.
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
}

// Undoes Euler, though not always with the same numbers: asin keeps x within 90 degrees of level,
// so Euler(100, 0, 0) reads back as about (80, 180, 180), the same rotation.
Vector3 Quaternion::EulerAngles() const {
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // Within about a degree of straight up or down, y and z turn about nearly the same axis and
    // can't be told apart, so z is set to 0 and y takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    } else {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float rad) {
        // Brings the angle into 0 up to but not including 360, so -90 becomes 270. A tiny negative
        // such as -1e-6 rounds to exactly 360 when 360 is added, which the last line turns into 0.
        float d = rad * RAD2DEG;
        if (d < 0.0f) d += 360.0f;
        return d >= 360.0f ? d - 360.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.Normalized();
    // Normalized gives a zero vector for a forward of almost no length, which has no direction to
    // look along.
    if (f.SqrMagnitude() < 1e-8f) return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // The cross product vanishes when up and forward are parallel. With the default up, forward is
    // then vertical and world right is perpendicular to it.
    if (r.SqrMagnitude() < 1e-8f) r = Vector3::Right();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch divides by four times one quaternion component, picked so that it is well away
    // from zero. Looking along -z gives a trace of -1 and u.y = 1, so the third branch runs with s
    // = 4 and yields (0, 1, 0, 0), a half turn about up.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping one end makes the blend take the shorter way
    // round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa;
    float wb;
    // Nearly equal rotations make sin(theta) close to zero, so the weights become linear instead
    // of dividing by it.
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = std::acos(d);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // The linear weights give a result slightly shorter than 1; scaling restores unit length.
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The dot product is the cosine of half the angle. Its absolute value treats q and -q alike,
    // which keeps the result in 0 to 180 degrees.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * RAD2DEG;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. Slerp clamps t, so a negative limit stays
    // at `from`.
    return Slerp(from, to, maxDegrees / angle);
}

}  // namespace platform
