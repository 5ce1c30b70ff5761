#include "game/entities/en_pickup.h"

#include "game/board/board.h"

namespace {

// The record in the contact is a copy taken when the touch began; the sword may have struck
// something since, earlier in the same step.
bool spent(const cGamePhisicObj* record) {
    return record->m_idFixture == kFixtureIdSpent ||
           (record->m_owner && record->m_owner->m_userData.m_idFixture == kFixtureIdSpent);
}

}  // namespace

void cEnPickup::beginContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact) {
    cBoard* board = cSingleton<cBoard>::m_this;
    if (!board || m_collected || spent(other) || spent(own)) return;
    board->AddEntityForDeleteFromShield(this);
    m_collected = true;
}
