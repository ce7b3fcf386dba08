/*
 * Turns baseball positions into ground points in feet and back. Nearly everything rests on one
 * polar convention, an angle from the third-base line plus a distance from home: FromAngle
 * converts it to x and z, and AngleOf recovers the angle, so the two must change together. The
 * remaining functions place fielders along the line of a throw or step round the bases.
 */
#include "game/plays/field.hpp"

#include <cmath>

#include "game/plays/baseball_figures.hpp"

namespace Games::Pennantia::Plays::Field {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;
} // namespace

Point FromAngle(float angle, float distance) {
    // Taking off 45 makes the line through second base the z axis: angle 90 at 100 feet gives
    // about (70.7, 70.7).
    const float bearing = (angle - 45.0f) * kRadians;
    return {distance * std::sin(bearing), distance * std::cos(bearing)};
}

Point BagOf(Base base) {
    const float d = Figures::kBaseDistance;
    switch (base) {
    case Base::First:
        return FromAngle(90, d);
    case Base::Second:
        // Second is the far corner of the square, so its distance is the diagonal: 90-foot sides
        // give about 127.3.
        return FromAngle(45, d * std::sqrt(2.0f));
    case Base::Third:
        return FromAngle(0, d);
    default:
        return {0, 0};
    }
}

Point SpotPoint(Spot spot) {
    const SpotPlace& place = PlaceOf(spot);
    return FromAngle(place.angle, place.distance);
}

Point Rubber() {
    return {0, Figures::kMoundDistance};
}

Point Station(Fielder fielder, Infield infield) {
    const bool in = infield == Infield::In, dp = infield == Infield::DoublePlay,
               bunt = infield == Infield::Bunt;
    switch (fielder) {
    case Fielder::Pitcher:
        return {0, Figures::kMoundDistance - 3};
    case Fielder::Catcher:
        return {0, -5};
    case Fielder::FirstBaseman:
        // The corner infielders have no double-play depth of their own and keep their normal
        // place.
        return in ? FromAngle(83, 82) : bunt ? FromAngle(84, 84) : FromAngle(84, 108);
    case Fielder::SecondBaseman:
        return in     ? FromAngle(62, 112)
               : dp   ? FromAngle(57, 136)
               : bunt ? FromAngle(62, 140)
                      : FromAngle(62, 148);
    case Fielder::ThirdBaseman:
        return in ? FromAngle(8, 82) : bunt ? FromAngle(6, 84) : FromAngle(7, 108);
    case Fielder::Shortstop:
        return in     ? FromAngle(30, 112)
               : dp   ? FromAngle(34, 136)
               : bunt ? FromAngle(30, 142)
                      : FromAngle(31, 148);
    case Fielder::LeftFielder:
        return FromAngle(22, 280);
    case Fielder::CenterFielder:
        return FromAngle(45, 310);
    case Fielder::RightFielder:
        return FromAngle(68, 280);
    default:
        return {0, Figures::kMoundDistance};
    }
}

float Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Point Toward(Point a, Point b, float feet) {
    const float d = Distance(a, b);
    // Stops at b instead of overshooting, and keeps the division below away from a zero distance.
    if (d <= feet || d <= 0)
        return b;
    return a + (b - a) * (feet / d);
}

Point ReceivingPoint(Base base, Point throwFrom) {
    const Point bag = BagOf(base);
    return Toward(bag, throwFrom, 2);
}

Point BackUpPoint(Base base, Point from) {
    const Point bag = BagOf(base);
    const float d = Distance(from, bag);
    // A throw from the bag itself has no direction to extend.
    if (d <= 0)
        return bag;
    // Scales the throw's direction to 35 feet past the bag: from home to second at z 127.3, the
    // back-up stands at z 162.3.
    Point behind = bag + (bag - from) * (35.0f / d);
    // Home has the backstop behind it: the back-up stands up the line in foul ground.
    if (base == Base::Home)
        behind = {behind.x, std::max(behind.z, -40.0f)};
    return behind;
}

Point LinePoint(Point from, Point to, float share) {
    return from + (to - from) * share;
}

float AngleOf(Point p) {
    // x comes first because the angle is measured from the z axis. Home plate itself reads as 45.
    return std::atan2(p.x, p.z) / kRadians + 45.0f;
}

bool Fair(Point p) {
    if (p.x == 0 && p.z == 0)
        return true;
    const float a = AngleOf(p);
    // Both ends count, so the foul lines are fair; a spot at -12 or 102 degrees is foul.
    return a >= 0 && a <= 90;
}

Base Next(Base base) {
    // None leads back to First, so a loop over the bases must stop at None itself.
    switch (base) {
    case Base::None:
        return Base::First;
    case Base::First:
        return Base::Second;
    case Base::Second:
        return Base::Third;
    case Base::Third:
        return Base::Home;
    default:
        return Base::None;
    }
}

Base Previous(Base base) {
    switch (base) {
    case Base::Home:
        return Base::Third;
    case Base::Third:
        return Base::Second;
    case Base::Second:
        return Base::First;
    default:
        return Base::None;
    }
}

} // namespace Games::Pennantia::Plays::Field
