// Draw orders from content: a picture's "ZSort" is any int the file gives, added to the board's
// order for the entity's wave line.
#include <climits>

#include "entity_fixture.h"
#include "game/widgets/picture.h"

TEST_F(EntityTest, DrawOrderStopsAtTheEndsOfItsRange) {
    struct Case {
        const char* zSort;
        int z, order;
    } cases[] = {
        {"4", 10, 14},
        {"2147483647", 5, INT_MAX},
        {"-2147483648", -5, INT_MIN},
    };
    for (const Case& c : cases) {
        cEntity* e = load(std::string("<Entity_pic><Picture Texture='game/coin.png' ZSort='") + c.zSort +
                          "'/></Entity_pic><EntitySetting TypeBody='2'/>");
        e->updateZsortPicture(c.z);
        EXPECT_EQ(e->localZOrder(), c.order) << c.zSort;
        EXPECT_EQ(e->m_picture->localZOrder(), c.order) << c.zSort;
    }
}
