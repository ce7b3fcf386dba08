#pragma once
// The figures the play simulation runs on, in feet, seconds and miles per hour, with where
// they come from. They are the numbers coaches time and scouts grade players by; the model
// is only as honest as they are, so change them here and nowhere else.
namespace Games::Pennantia::Plays::Figures {

// -- The field (the rule book's diagram).
inline constexpr float kBaseDistance = 90;     ///< base to base
inline constexpr float kMoundDistance = 60.5f; ///< front of the rubber to the point of home

// -- Runners. Scouts time home to first from contact: about 4.3 s for an average runner,
// 3.9 s fast, 4.7 s slow (the 20-80 scouting scale's 50, 70 and 30 grades). Top sprint
// speed is about 27 ft/s (23 slow to 30 elite, the league's sprint-speed tables). A runner
// needs about a second out of the box (the end of the swing and getting up to speed), so
// the batter's figures are 0.95 s and the 92 ft from the box to the bag at his top speed,
// close to the scouts' times.
inline constexpr float kSlowSpeed = 24;      ///< ft/s: home to first 4.8 s
inline constexpr float kAverageSpeed = 27;   ///< ft/s: home to first 4.35 s
inline constexpr float kFastSpeed = 30;      ///< ft/s: home to first 4.0 s
inline constexpr float kOutOfTheBox = 0.95f; ///< s lost by the batter leaving the box
/// A batter bunting for a hit is already moving toward first as he bunts: about 0.3 s quicker
/// out of the box (a drag bunt; a sacrifice bunter squares around and is not).
inline constexpr float kBuntOutOfTheBox = 0.65f;
/// The runners' shuffle of the secondary lead while the pitch is on its way: about 10 ft/s.
inline constexpr float kShufflePace = 10;
/// A runner on base reacting to contact and getting up to speed from his lead: about 0.3 s
/// to react (a human's reaction to a visual cue) and 0.45 s of acceleration lost.
inline constexpr float kRunnerReaction = 0.3f;
inline constexpr float kRunnerAcceleration = 0.45f;
/// Rounding a base on the way to the next costs a wider path and a moment: about 0.3 s.
inline constexpr float kRoundingBase = 0.3f;
/// Leads, in feet off the bag toward the next base: a primary lead of about 12 ft at first
/// and second (a step and a half more at second: 15 ft), a walking lead of 10 ft at third in
/// foul ground; the shuffle of the secondary lead adds about 6 ft while the pitch is on its way.
inline constexpr float kLeadAtFirst = 12;
inline constexpr float kLeadAtSecond = 15;
inline constexpr float kLeadAtThird = 10;
inline constexpr float kSecondaryLead = 6;
/// A runner held close stands about 6 ft off; a big (walking, daring) lead is about 8 ft more
/// than the usual one.
inline constexpr float kShortLead = 6;
inline constexpr float kBigLeadExtra = 8;
/// A runner tagging up leaves as the ball touches the glove: he watches it, so his start is
/// the catch plus a short reaction.
inline constexpr float kTagUpReaction = 0.2f;

// -- Fielders. Reaction to the ball off the bat: about 0.3 s. Running: infielders about
// 26 ft/s, outfielders 28 ft/s (their sprint speeds run a little above the league's
// average), catchers 22 ft/s and pitchers 24 ft/s.
inline constexpr float kFielderReaction = 0.3f;
inline constexpr float kInfielderSpeed = 26;
inline constexpr float kOutfielderSpeed = 28;
inline constexpr float kCatcherSpeed = 22;
inline constexpr float kPitcherSpeed = 24;
/// From the glove to the release of a throw: an infielder's exchange on a ground ball about
/// 0.7 s (a flip to a base a few steps away 0.4 s), a pivot at second on the double play
/// 0.6 s, an outfielder's catch-and-crow-hop about 1.1 s, a catcher's exchange about 0.8 s (the
/// rest of a 2.0 s pop time is the flight).
inline constexpr float kInfieldExchange = 0.7f;
inline constexpr float kFlipExchange = 0.4f;
/// A bunt or slow roller barehanded on the run and thrown in one motion: about 0.5 s.
inline constexpr float kBarehandExchange = 0.5f;
inline constexpr float kPivotExchange = 0.6f;
inline constexpr float kOutfieldExchange = 1.1f;
inline constexpr float kCatcherExchange = 0.8f;
/// Catching a throw and applying a tag to a sliding runner: about 0.25 s.
inline constexpr float kTagTime = 0.25f;
/// A fielder taking a throw must be on the bag: he times his arrival, but the throw does not
/// wait longer than this for him to settle.
inline constexpr float kSettleOnBag = 0.1f;

// -- Throws (radar-gun velocities): infielders 75-85 mph, outfielders 80-95 mph, a catcher's
// throw to second about 80 mph, a pitcher's pick-off about 80 mph. A throw's ground speed is
// a little under its release velocity (the arc and drag): 0.9 of it, and long throws lose
// more (air drag takes about a fifth of the speed over 300 ft), so the share falls by
// kCarryLossPerFoot for each foot beyond kLongThrow.
inline constexpr float kMph = 1.4667f; ///< ft/s per mile per hour
inline constexpr float kThrowCarry = 0.9f;
inline constexpr float kLongThrow = 120;
inline constexpr float kCarryLossPerFoot = 0.0008f;
inline constexpr float kShortstopArm = 84;  ///< mph
inline constexpr float kThirdBaseArm = 84;  ///< mph
inline constexpr float kSecondBaseArm = 76; ///< mph
inline constexpr float kFirstBaseArm = 76;  ///< mph
inline constexpr float kPitcherArm = 80;    ///< mph, to a base
inline constexpr float kCatcherArm = 80;    ///< mph
inline constexpr float kOutfieldArm = 88;   ///< mph
/// Throws under this distance are underhand flips at about 40 ft/s.
inline constexpr float kTossDistance = 35;
inline constexpr float kTossSpeed = 40;

// -- The pitch. From the pitcher's first move out of the stretch to the release about 0.9 s,
// then about 0.42 s to the plate at 90 mph: 1.3 s to the catcher's glove, the figure
// coaches time with a stopwatch. From the windup, about 1.5 s.
inline constexpr float kDelivery = 0.9f;
inline constexpr float kPitchFlight = 0.42f;

// -- Batted balls. A ground ball's average pace over the ground falls well under its exit
// velocity (it hops and slows on the grass): about 55 ft/s soft, 85 routine, 115 hard. A
// bunt rolls at about 25 ft/s. Line drives about 130 ft/s, a few feet off the ground. Fly
// balls hang 4 to 5.5 s (longer the deeper they go), infield pop-ups 5 to 6 s.
inline constexpr float kSoftGrounder = 55;
inline constexpr float kRoutineGrounder = 85;
inline constexpr float kHardGrounder = 115;
inline constexpr float kBuntPace = 25;
inline constexpr float kLineDrivePace = 130;
inline constexpr float kLineDriveHeight = 9;
inline constexpr float kFlyHangBase = 3.0f;   ///< s, plus the distance over kFlyHangPerFoot
inline constexpr float kFlyHangPerFoot = 160; ///< ft a further second of hang takes
inline constexpr float kPopUpHang = 5.5f;
/// A soft pop-up (a bunt popped up, a check-swing blooper) hangs about 2 s.
inline constexpr float kSoftPopUpHang = 2.2f;
inline constexpr float kGravity = 32.2f; ///< ft/s², for the height of a ball in the air
/// Contact and catch heights.
inline constexpr float kContactHeight = 3;
inline constexpr float kGloveHeight = 4;
inline constexpr float kReleaseHeight = 6;

} // namespace Games::Pennantia::Plays::Figures
