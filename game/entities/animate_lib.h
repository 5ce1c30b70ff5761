#pragma once
// One named alternative look of an entity ("left", "right", "rope"...).
#include <string>

class cPicture;

struct sAnimateLib {
    cPicture* m_picture = nullptr;  // owned by the entity's layer
    std::string m_name;
};
