// The class for each entity kind.
#include "game/entities/en_knife.h"
#include "game/entities/en_pickup.h"
#include "game/entities/en_ship.h"

namespace {

template <class T>
cEntity* madeWithCode(int32_t code) {
    T* e = eng::make<T>();
    e->m_type = code;
    return e;
}

}  // namespace

// Returns null for toPlain and for a number without a case; newEntityOfKind turns that null into a
// plain cEntity, so its callers need no check.
cEntity* createEntityOfKind(int kind) {
    switch (kind) {
    case toKnife: return madeWithCode<cEnKnife>(gocSword);
    case toCoint: return madeWithCode<cEnCoint>(gocCoin);
    case toDiamond: return madeWithCode<cEnDiamond>(gocDiamond);
    case toHeart: return madeWithCode<cEnHeart>(gocHeart);
    case toShip: {
        cEntity* ship = madeWithCode<cEnShip>(gocShip);
        // cEntity::loadFromXML assigns the same 8 and 16 before it reads the settings.
        ship->m_categoryBits = 8;
        ship->m_maskBits = 16;
        return ship;
    }
    default: return nullptr;
    }
}

cEntity* newEntityOfKind(int kind) {
    cEntity* e = createEntityOfKind(kind);
    return e ? e : eng::make<cEntity>();
}
