#pragma once
// The rules of play that more than one part of the game must agree on: the board plays by them,
// the ships and swords judge their edges by them, and the built-in player and the tools predict
// the board with them. One copy, so a change of rule cannot leave a reader behind.

// The field is designed at 750 x 1334; a taller screen shows more sea above, never more width.
constexpr float kFieldWidth = 750;
constexpr float kFieldHeight = 1334;
// Taps in the strips along the bottom and the top of the visible field throw nothing: the
// buttons and counters live there.
constexpr float kStripHeight = 100;
// Two throwing taps closer than this throw one sword.
constexpr double kThrowInterval = 0.1;
// A sword leaves straight up at this speed, in metres per second, from this point above the
// sword template's own position (pixels).
constexpr float kSwordSpeed = 14;
constexpr float kSwordStartX = 354, kSwordStartY = 150;
// A ship sailing left has escaped once its far end is this many pixels past the left edge; one
// sailing right, once it is past the right edge.
constexpr float kEscapeMargin = 50;
// The share of each frame the field plays while slow motion is on, and during the bonus clips:
// the slow-motion clip itself (under slow motion, or not) and the extra sword and life clips.
constexpr float kSlowMotion = 0.7f;
constexpr float kSlowClipSlowed = 0.3f, kSlowClipPlain = 1.0f;
constexpr float kBonusClip = 0.2f;
// After a continue a ship may already be at the edge: the player gets this long to look first.
constexpr float kContinueGrace = 2.0f;

// What a ship is to the player: the ship line's "Enemy" value, copied into each ship it makes.
// A value not named here takes hits and never breaks: it leaves only by sailing across.
enum eShipKind {
    skEnemy = 1,    // counts for the stage, scores when sunk, costs a life when it escapes
    skDecoy = 2,    // breaks at its first hit, giving nothing
    skBonus = 3,    // a hit starts a bonus
    skBlocker = 4,  // starts anywhere along its line and soaks up swords
};

// The board's status; every value the board uses, and no other. What each status is (in a stage,
// a bonus clip, may pause, ...) the board's status table tells: statusIs in board.h.
enum eBoardStatus {
    bsReset = 0,
    bsPause = 1,
    bsResume = 2,
    bsPlay = 3,
    bsStageClear = 4,
    bsGiveSword = 5,
    bsNextStage = 6,
    bsLost = 7,
    bsGameOver = 8,
    bsAfterGameOver = 9,
    bsContinueOffer = 10,
    bsContinue = 11,
    bsDeclineContinue = 12,
    bsBossIntro = 13,
    bsPrize = 14,
    bsBonusSlow = 15,
    bsBonusSword = 16,
    bsBonusLife = 17,
    bsMenuDemo = 20,
};
