#include "game/entities/en_pickup.h"

#include "game/entities/play_field.h"

namespace {

// The record in the contact is a copy taken when the touch began; the sword may have struck
// something since, earlier in the same step.
bool spent(const cGamePhisicObj* record) {
    return record->m_idFixture == kFixtureIdSpent ||
           (record->m_owner && record->m_owner->m_userData.m_idFixture == kFixtureIdSpent);
}

}  // namespace

void cEnPickup::beginContact(cGamePhisicObj* other, cGamePhisicObj* own, sPhisicsContact) {
    cPlayField* field = cPlayField::current;
    if (!field || m_collected || spent(other) || spent(own)) return;
    field->AddEntityForDeleteFromShield(this);
    m_collected = true;
}
