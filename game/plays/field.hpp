#pragma once
// The field the plays are simulated on: the bases, the named spots, where each fielder stands
// for each infield alignment, and the paths between. Ground points in feet (see
// play_timeline.hpp: x toward the first-base side, z toward centre field, home at the origin).
#include <vector>

#include "game/plays/play.hpp"
#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays::Field {

/// The point of a spot given by angle (degrees from the third-base line through second base
/// to the first-base line) and distance from home.
Point FromAngle(float angle, float distance);
/// The bag of a base (Home and None: home plate).
Point BagOf(Base base);
/// The ground point of a named spot.
Point SpotPoint(Spot spot);
/// The front of the pitcher's rubber.
Point Rubber();
/// Where a fielder stands before the pitch with the infield playing at that depth.
Point Station(Fielder fielder, Infield infield);
/// Where a fielder takes a throw at a base: on the bag, a step toward the throw's side.
Point ReceivingPoint(Base base, Point throwFrom);
/// Where a back-up stands: behind the base on the line of a throw from `from`, far enough to
/// stop a ball that gets by.
Point BackUpPoint(Base base, Point from);
/// Where a cut-off or relay man stands on a throw from `from` to the base: share of the way.
Point LinePoint(Point from, Point to, float share);

float Distance(Point a, Point b);
/// a moved toward b by feet (never past b).
Point Toward(Point a, Point b, float feet);
/// The angle of a ground point (as in FromAngle).
float AngleOf(Point p);
/// True for a point in fair territory.
bool Fair(Point p);

/// The next base round the diamond (Home after Third; None after Home).
Base Next(Base base);
/// The base behind (None before First).
Base Previous(Base base);

} // namespace Games::Pennantia::Plays::Field
